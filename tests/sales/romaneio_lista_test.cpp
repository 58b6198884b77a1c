// The order list's "Gerar Romaneio": the permission, the orders handed over through IN-list key 2,
// the screen the company uses, and the search again afterwards.

#include <gtest/gtest.h>

#include "framework/U_ClausulaIn.h"
#include "romaneio_fixture.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneio.h"

namespace romaneio_testing {
namespace {

using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Each test runs once per engine; SetUp adds to the shared fixture what the order list needs
// before it can show orders and offer "Gerar Romaneio".
class RomaneioListaTest : public nexor::test::EmCadaMotor<RomaneioTest> {
 protected:
  void SetUp() override {
    RomaneioTest::SetUp();
    // GERAR_ROMANEIO_PEDIDO is set to 1 here and never cleared: the permission test removes only
    // the employee's flag, so the refusal it expects comes from that flag alone.
    nativo("INSERT INTO NEXOR__CONFIG_NEXOR (GERAR_ROMANEIO_PEDIDO) VALUES (1)");
    // What the list joins to show an order: today's 1001 and 1002 are listed.
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, CODIGO_EMPRESA) "
        "VALUES (10, 1, 'Tabela', 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) VALUES (20, 28, '28 dias')");
    nativo(
        "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (30, 'Boleto', 'BO')");
    // Only 1001 and 1002 get a price table, payment condition and billing species, so the other
    // open orders of today (1008, for one) stay out of the list, and through it out of the
    // screen's candidates.
    nativo(
        "UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_TABELA_PRECO = 10, SEQUENCIAL_CONDICAO_PAGAMENTO = 20, "
        "ID_ESPECIE_COBRANCA = 30 WHERE SEQUENCIAL_PEDIDO IN (1001, 1002)");
  }
  // The list is shown so that its search runs on opening; the tests assert MainTable is active
  // before handing its rows to the manifest screen.
  std::unique_ptr<TF_DigitacaoPedido> lista() {
    auto l = std::make_unique<TF_DigitacaoPedido>();
    l->show();
    return l;
  }
};

TEST_P(RomaneioListaTest, WithoutThePermissionNothingOpens) {
  // No WHERE clause: the flag goes to 0 for every employee row, VENDAS included.
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET PERMITE_GERAR_ROM_TELA_PEDIDO = 0");
  auto l = lista();
  respostas.answer(ModalResult::Ok, MessageKind::Warning, "sem permissão para gerar romaneio");
  GeraRomaneioPedido(*l);
  EXPECT_TRUE(respostas.done());
}

TEST_P(RomaneioListaTest, TheListedOrdersAreTheCandidatesAndTheListSearchesAgain) {
  auto l = lista();
  ASSERT_TRUE(l->MainTable.active());
  const int listados = l->MainTable.recordCount();
  ASSERT_GT(listados, 0);
  std::string candidatos;
  // The handler stands in for the modal run of the screen: it reads the candidates, adds 1001 and
  // sends, as a user would, before the call below returns.
  respostas.modal("F_AdicionaPedidoRomaneio", [&](QWidget& janela) {
    auto& tela = static_cast<TF_AdicionaPedidoRomaneio&>(janela);
    tela.show();
    // Each number is followed by a blank, which is why the expected text ends with one.
    for (int r = 0; r < tela.Q_Pedidos.recordCount(); ++r)
      candidatos += tela.Q_Pedidos.valueAt(r, tela.Q_Pedidos.fieldByName("SEQUENCIAL_PEDIDO")).toText() + " ";
    // The user puts 1001 on a new manifest and leaves by sending it.
    EXPECT_TRUE(tela.Q_Pedidos.locate("SEQUENCIAL_PEDIDO", nexor::db::Value(1001)));
    // Only the current row is selected, so b_Adiciona puts 1001 alone on the new manifest.
    tela.DBGrid1->setSelectedRecords({tela.Q_Pedidos.currentRow()});
    tela.b_Adiciona->click();
    tela.b_enviar->click();
    return ModalResult::Ok;
  });
  GeraRomaneioPedido(*l);
  // Only the listed orders are offered.
  EXPECT_EQ(candidatos, "1001 1002 ");
  // Key 2 holds one number per listed row; the count comes from the list itself, so it holds
  // whatever the list shows.
  EXPECT_EQ(NumerosClausulaIn(2)->size(), static_cast<std::size_t>(listados));
  // The row for 1001 now carries a manifest number, which only a new search after the screen
  // closed can show.
  ASSERT_TRUE(l->MainTable.locate("SEQUENCIAL_PEDIDO", nexor::db::Value(1001)));
  EXPECT_FALSE(l->MainTable.fieldByName("SEQUENCIAL_ROMANEIO").isNull());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(RomaneioListaTest, TheLoadingOrderCompanyGetsTheVariant) {
  // With UTILIZA_ORDEM_CARREGAMENTO on, the list must open the loading-order screen; the handler
  // is registered under that name only, and done() fails if it was never called.
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET UTILIZA_ORDEM_CARREGAMENTO = 1 WHERE CODIGO_EMPRESA = 1");
  auto l = lista();
  respostas.modal("F_AdicionaPedidoRomaneioCarregamento", [](QWidget&) { return ModalResult::Cancel; });
  GeraRomaneioPedido(*l);
  EXPECT_TRUE(respostas.done());
}

NEXOR_ON_EACH_ENGINE(RomaneioListaTest);

}  // namespace
}  // namespace romaneio_testing
