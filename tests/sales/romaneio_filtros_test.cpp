// The manifest screens' candidate list keeps what the user chose: the delivery dates of "Filtrar",
// the own-orders box and a title sort hold through every action that reopens it, and the
// variant's manifest grid sorts by its titles too.

#include <gtest/gtest.h>

#include "platform/ui/qt_dates.h"
#include "romaneio_tela_fixture.h"

namespace romaneio_testing {
namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

class RomaneioFiltrosTest : public nexor::test::EmCadaMotor<RomaneioTelaTest> {
 protected:
  void SetUp() override {
    RomaneioTelaTest::SetUp();
    // The candidates deliver in two days, 1002 in five.
    sql("UPDATE NEXOR_VEN.PEDIDO SET DATA_ENTREGA = DATA_EMISSAO + 5 WHERE SEQUENCIAL_PEDIDO = 1002");
  }

  // "Data Entrega" ticked, both dates on the day after tomorrow, "Filtrar".
  void filtraEntrega(TF_AdicionaPedidoRomaneio& t) {
    t.CHK_FiltroData->setChecked(true);
    const QDate dia = nexor::ui::toQDate(nexor::db::DateTime{hoje() + 2});
    t.EDT_DataInicial->setDate(dia);
    t.EDT_DataFinal->setDate(dia);
    t.B_Filtrar->click();
  }
};

TEST_P(RomaneioFiltrosTest, TheDeliveryFilterAndTheSortHoldThroughEveryAction) {
  auto t = abre();
  filtraEntrega(*t);
  EXPECT_EQ(candidatos(*t), "1001 1008 1009");
  // By value: 1009 (100,00), 1008 (300,00), 1001 (1.000,00).
  t->DBGrid1->onTitleClick("VALOR_TOTAL");
  EXPECT_EQ(candidatos(*t), "1009 1008 1001");

  seleciona(*t, {1001});
  t->b_Adiciona->click();
  EXPECT_EQ(candidatos(*t), "1009 1008");
  t->DBGrid2->setSelectedRecords({0});
  t->b_Remove->click();
  EXPECT_EQ(candidatos(*t), "1009 1008 1001");
  t->chkMeusPedidos->setChecked(true);
  EXPECT_EQ(candidatos(*t), "1008 1001") << "1009 was typed by another user";
  t->chkMeusPedidos->setChecked(false);
  EXPECT_EQ(candidatos(*t), "1009 1008 1001");

  // ">>" adds what the list shows, in its order: not 1002, delivered later; the Marchant order
  // stays out.
  respostas.answer(ModalResult::Ok, MessageKind::Information, "1008, não serão incluidos");
  t->b_Adiciona_Todos->click();
  EXPECT_EQ(noRomaneio(*t), "1009 1001");
  EXPECT_EQ(candidatos(*t), "1008");
  t->b_Remove_Todos->click();
  EXPECT_EQ(candidatos(*t), "1009 1008 1001");

  // Unticked, "Filtrar" takes the emission period alone again.
  t->CHK_FiltroData->setChecked(false);
  t->B_Filtrar->click();
  EXPECT_EQ(candidatos(*t), "1009 1008 1002 1001");
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(RomaneioFiltrosTest, TheVariantAddsOnlyTheFilteredCandidatesAndSortsItsManifest) {
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 20 WHERE SEQUENCIAL_PEDIDO = 1003");
  sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 40 WHERE SEQUENCIAL_PEDIDO = 1004");
  auto t = abre<TF_AdicionaPedidoRomaneioCarregamento>();
  filtraEntrega(*t);
  EXPECT_EQ(candidatos(*t), "1001 1003 1004 1008 1009");
  t->b_Adiciona_Todos->click();
  const int romaneio = novoRomaneio(*t);
  EXPECT_EQ(ordens(romaneio), "1001:1 1003:2 1004:3 1008:4 1009:5");
  EXPECT_EQ(candidatos(*t), "");
  t->CHK_FiltroData->setChecked(false);
  t->B_Filtrar->click();
  EXPECT_EQ(candidatos(*t), "1002");

  // A title of the manifest grid sorts the manifest by value; the renumbering keeps to the loading
  // order.
  t->DBGrid2->onTitleClick("VALOR_TOTAL");
  EXPECT_EQ(noRomaneio(*t), "1009 1003 1008 1004 1001");
  seleciona(*t, {1002});
  t->b_Adiciona->click();
  EXPECT_EQ(ordens(romaneio), "1001:1 1002:6 1003:2 1004:3 1008:4 1009:5");
  EXPECT_EQ(noRomaneio(*t), "1009 1003 1008 1004 1002 1001") << "the sort survives the reopen";
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

NEXOR_ON_EACH_ENGINE(RomaneioFiltrosTest);

}  // namespace
}  // namespace romaneio_testing
