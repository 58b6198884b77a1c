// Re-invoicing of return bulletins: the order goes on the bulletin's shipped manifest, and a step
// that fails leaves no manifest, link or order change behind; the undo takes the order away.

#include <gtest/gtest.h>

#include "platform/db/error.h"
#include "platform/db/mem_dataset.h"
#include "romaneio_fixture.h"
#include "sales/stock_and_manifests/U_RefaturamentoBoletim.h"

namespace romaneio_testing {
namespace {

using nexor::db::FieldType;
using nexor::db::Value;

// Bulletin 70 stands pending re-invoicing; three in-memory datasets carry the bulletin row, the
// transport data and the header that the re-invoicing reads.
class RefaturamentoTest : public nexor::test::EmCadaMotor<RomaneioTest> {
 protected:
  void SetUp() override {
    RomaneioTest::SetUp();
    nativo(
        "INSERT INTO NEXOR_VEN__BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, "
        "REFATURAMENTO, PENDENTE_REFATURAMENTO) VALUES (70, 1005, 1, 1)");
    // Only the bulletin's id is filled: PENDENTE_REFATURAMENTO and DESC_RAFATURAMENTO stay null
    // until an undo writes them, which is what the undo test checks.
    boletim.addFieldDef({"ID_BOLETIM_OCORRENCIA_DEV", FieldType::Float});
    boletim.addFieldDef({"PENDENTE_REFATURAMENTO", FieldType::Float});
    boletim.addFieldDef({"DESC_RAFATURAMENTO", FieldType::Text, 3});
    boletim.open();
    boletim.append();
    boletim.fieldByName("ID_BOLETIM_OCORRENCIA_DEV").setValue(Value(70));
    boletim.post();
    // The plate has blanks around it and seven characters, so the manifest gets "ABC 1234"; the
    // eight-character trailer plate passes unchanged, the empty seal ends as NULL, and the
    // carrier, never set, stays NULL.
    for (const char* c : {"UF_PLACA", "PLACA_VEICULO", "PLACA_CARRETA", "PLACA_CARRETA2", "NUMERO_LACRE"})
      transporte.addFieldDef({c, FieldType::Text, 10});
    for (const char* c : {"CODIGO_VEICULO", "SEQUENCIAL_TRANSPORTADORA"}) transporte.addFieldDef({c, FieldType::Float});
    transporte.open();
    transporte.append();
    transporte.fieldByName("UF_PLACA").setValue(Value("SP"));
    transporte.fieldByName("PLACA_VEICULO").setValue(Value(" ABC1234 "));
    transporte.fieldByName("PLACA_CARRETA").setValue(Value("XYZ98765"));
    transporte.fieldByName("NUMERO_LACRE").setValue(Value(""));
    transporte.fieldByName("CODIGO_VEICULO").setValue(Value(3));
    transporte.post();
    // The header gives company 1 and today's emission date; its region field is left empty.
    cabecalho.addFieldDef({"CODIGO_EMPRESA", FieldType::Float});
    cabecalho.addFieldDef({"DATA_EMISSAO", FieldType::DateTime});
    cabecalho.addFieldDef({"SEQUENCIAL_REGIAO_VENDA", FieldType::Float});
    cabecalho.open();
    cabecalho.append();
    cabecalho.fieldByName("CODIGO_EMPRESA").setValue(Value(1));
    cabecalho.fieldByName("DATA_EMISSAO").setValue(Value(nexor::db::DateTime{hoje()}));
    cabecalho.post();
    // MantemPendente starts false; the undo test turns it on for its second half.
    contextoBoletim = {&boletim, &transporte, &cabecalho, false};
    // The re-invoiced orders, saved open by the order detail.
    pedido(1020, {.fechado = 0});
    item(1020, 1, "P", 10, 10);
    pedido(1021, {.fechado = 0});
    item(1021, 1, "P", 10, 10);
  }

  // Counts every manifest row; the failure test compares it with the count taken before.
  long long romaneios() { return conta("NEXOR_VEN__ROMANEIO"); }

  nexor::db::MemDataset boletim, transporte, cabecalho;
  TContextoBoletim contextoBoletim;
};

TEST_P(RefaturamentoTest, ReinvoicedOrdersShareTheBulletinsShippedManifest) {
  // The first re-invoiced order finds no pending manifest for bulletin 70 and creates one;
  // RomaneioBoletimPendente then returns its number.
  GeraRomaneioRefaturamento(contextoBoletim, 1020, 70);
  const double romaneio = RomaneioBoletimPendente(70);
  ASSERT_GT(romaneio, 0);
  const auto r = sql("SELECT LIBERADO, EXPEDIDO, PLACA_VEICULO, PLACA_CARRETA, NUMERO_LACRE, CODIGO_VEICULO, "
                     "SEQUENCIAL_TRANSPORTADORA, USUARIO_VISTO FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R",
                     {{"R", Value(romaneio)}})
                     .rows.at(0);
  // The manifest is born released and shipped, the plate formatted, the empty seal as NULL, and
  // the user is the session's.
  EXPECT_EQ(r[0].toFloat(), 1);
  EXPECT_EQ(r[1].toFloat(), 1);
  EXPECT_EQ(r[2].toText(), "ABC 1234");
  EXPECT_EQ(r[3].toText(), "XYZ98765");
  EXPECT_TRUE(r[4].isNull());
  EXPECT_EQ(r[5].toFloat(), 3);
  EXPECT_TRUE(r[6].isNull());
  EXPECT_EQ(r[7].toText(), "VENDAS");
  // Re-invoiced orders get loading order 0: they are never numbered.
  EXPECT_EQ(ordens(static_cast<int>(romaneio)), "1020:0");
  EXPECT_EQ(valor("SELECT FECHADO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1020").toFloat(), 1);

  // The second order finds the pending manifest and joins it; one link row per order.
  GeraRomaneioRefaturamento(contextoBoletim, 1021, 70);
  EXPECT_EQ(ordens(static_cast<int>(romaneio)), "1020:0 1021:0");
  EXPECT_EQ(conta("NEXOR_VEN__BOLETIM_PEDIDO_REFATURADO"), 2);
  // An order whose outgoing invoice was cancelled no longer holds the manifest open, an invoiced one
  // neither: once both are so, the next re-invoiced order gets a new manifest.
  nativo("INSERT INTO NEXOR_MAT__NOTA_SAIDA (SEQUENCIAL_NOTA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (1, 1020, 'C')");
  // The cancelled invoice frees 1020, but 1021 is still open, so the same manifest stays pending.
  EXPECT_EQ(RomaneioBoletimPendente(70), romaneio) << "1021 is still open";
  sql("UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 1021");
  // With 1021 invoiced ('F') no order holds the manifest any more, and 0 means none is pending.
  EXPECT_EQ(RomaneioBoletimPendente(70), 0);
  pedido(1022, {.fechado = 0});
  item(1022, 1, "P", 10, 10);
  // A new manifest is made; its number is larger, and the old one keeps its two orders.
  GeraRomaneioRefaturamento(contextoBoletim, 1022, 70);
  const double novo = RomaneioBoletimPendente(70);
  EXPECT_GT(novo, romaneio);
  EXPECT_EQ(ordens(static_cast<int>(novo)), "1022:0");
  EXPECT_EQ(ordens(static_cast<int>(romaneio)), "1020:0 1021:0");
}

TEST_P(RefaturamentoTest, AFailingStepLeavesNothingBehind) {
  struct Caso {
    const char* nome;
    std::function<void()> falha;
    const char* mensagem;
  };
  // One case per write: the manifest insert, the bulletin link insert, the update of order 1020;
  // each expects the error whose text begins with its own message.
  const Caso casos[] = {
      {"o romaneio", [&] { falhaAoIncluir("NEXOR_VEN__ROMANEIO"); }, MSG_ProblemasGerarRomaneio},
      {"a ligação", [&] { falhaAoIncluir("NEXOR_VEN__BOLETIM_PEDIDO_REFATURADO"); },
       MSG_ProblemasRelacionarPedidoBoletim},
      {"o pedido", [&] { falhaAoAlterar("NEXOR_VEN__PEDIDO", "OLD.SEQUENCIAL_PEDIDO = 1020"); },
       MSG_ProblemasRelacionarPedidoRomaneio},
  };
  // Taken once for all cases: since each failure must undo everything, the count never moves
  // between them.
  const long long antes = romaneios();
  for (const Caso& c : casos) {
    c.falha();
    try {
      GeraRomaneioRefaturamento(contextoBoletim, 1020, 70);
      ADD_FAILURE() << c.nome << ": no failure";
    } catch (const nexor::db::Error& e) {
      // rfind with position 0 only matches at the start, so this checks the message is a prefix of
      // e.what().
      EXPECT_EQ(std::string(e.what()).rfind(c.mensagem, 0), 0u) << c.nome << ": " << e.what();
    }
    EXPECT_EQ(romaneios(), antes) << c.nome;
    EXPECT_EQ(conta("NEXOR_VEN__BOLETIM_PEDIDO_REFATURADO"), 0) << c.nome;
    // A sum of 0 means FECHADO is still 0 and no manifest was set: the order is as SetUp saved it.
    EXPECT_EQ(valor("SELECT NVL(FECHADO, 0) + NVL(SEQUENCIAL_ROMANEIO, 0) FROM NEXOR_VEN.PEDIDO WHERE "
                    "SEQUENCIAL_PEDIDO = 1020")
                  .toFloat(),
              0)
        << c.nome;
    // The trigger is dropped before the next case, so each case has exactly one fault in place.
    semFalhas();
  }
}

TEST_P(RefaturamentoTest, UndoDeletesTheOrderAndLeavesTheBulletinPending) {
  GeraRomaneioRefaturamento(contextoBoletim, 1020, 70);
  // The bulletin row is put in edit so that the undo can write its flag and description into it.
  boletim.edit();
  DesfazPedidoRefaturamento(contextoBoletim, 1020);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1020").toFloat(), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1020").toFloat(), 0);
  EXPECT_EQ(conta("NEXOR_VEN__BOLETIM_PEDIDO_REFATURADO"), 0);
  // Its goods were not re-invoiced after all: not "done".
  EXPECT_EQ(valor("SELECT PENDENTE_REFATURAMENTO FROM NEXOR_VEN.BOLETIM_OCORRENCIA_DEV").toFloat(), 1);
  EXPECT_EQ(boletim.fieldByName("PENDENTE_REFATURAMENTO").asFloat(), 1);
  EXPECT_EQ(boletim.fieldByName("DESC_RAFATURAMENTO").asString(), "NÃO");
  boletim.cancel();

  // With the keep-pending switch the bulletin's flag stays as it is; a row not being edited is not
  // written.
  nativo("UPDATE NEXOR_VEN__BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 0");
  contextoBoletim.MantemPendente = true;
  // 1021 was never re-invoiced here, yet the undo still deletes it; the bulletin row is no longer
  // in edit, so its description stays null.
  DesfazPedidoRefaturamento(contextoBoletim, 1021);
  EXPECT_EQ(valor("SELECT PENDENTE_REFATURAMENTO FROM NEXOR_VEN.BOLETIM_OCORRENCIA_DEV").toFloat(), 0);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1021").toFloat(), 0);
  EXPECT_TRUE(boletim.fieldByName("DESC_RAFATURAMENTO").isNull());
}

TEST_P(RefaturamentoTest, TheDetailsRoadUndoesAFailedOrder) {
  falhaAoIncluir("NEXOR_VEN__BOLETIM_PEDIDO_REFATURADO");
  // The failed link insert must show this error, then undo the order: 1020 is gone and the
  // bulletin stays pending.
  respostas.answer(nexor::ui::ModalResult::Ok, nexor::ui::MessageKind::Error, MSG_NaoFoiPossivelIncluirPedido);
  EXPECT_FALSE(RefaturaPedido(contextoBoletim, 1020, 70));
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1020").toFloat(), 0);
  EXPECT_EQ(valor("SELECT PENDENTE_REFATURAMENTO FROM NEXOR_VEN.BOLETIM_OCORRENCIA_DEV").toFloat(), 1);
}

NEXOR_ON_EACH_ENGINE(RefaturamentoTest);

}  // namespace
}  // namespace romaneio_testing
