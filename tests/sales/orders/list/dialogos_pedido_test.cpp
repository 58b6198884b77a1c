// The list's move and cancel dialogs and their routines: refusals before the package is called,
// nothing half done when a step fails, and the card voided only for an order whose cancel is
// committed (against a loopback mock of the acquirer).

#include <QApplication>
#include <mutex>

#include "database/routines/database_routines.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/db/routines.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/U_DigitacaoPedidoCancelamento.h"
#include "sales/orders/list/U_DigitacaoPedidoMover.h"
#include "services/checkout_fixture.h"
#include "support/mock_http_server.h"
#include "tests/sales/orders/list/pedidos_fixture.h"

namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Each test opens the order list over the shared order data, seeded with three cancel reasons, and
// runs once per database engine.
class DialogosPedidoTest : public nexor::test::EmCadaMotor<pedidos_testing::PedidosTest> {
 protected:
  void SetUp() override {
    PedidosTest::SetUp();
    // Reason 1 is seeded on purpose; the cancel test expects the dialog never to offer it.
    nativo(
        "INSERT INTO NEXOR_VEN__MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES "
        "(1, 'Automático'), (2, 'Desistência do cliente'), (3, 'Preço')");
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  void TearDown() override {
    // Cleared before the list closes, so a routine failure injected by one test cannot reach the
    // next.
    semFalhasNasRotinas();
    lista.reset();
    PedidosTest::TearDown();
  }
  // An ASSERT inside this void helper only leaves the helper; the calling test goes on, so a
  // failed locate appears as later failures too.
  void vaiPara(int pedido) { ASSERT_TRUE(lista->MainTable.locate("SEQUENCIAL_PEDIDO", Value(pedido))); }
  // The column name is joined into the SQL text as given; only the order number is bound.
  Value campo(int pedido, const std::string& coluna) {
    return valor("SELECT " + coluna + " FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", Value(pedido)}});
  }
  long long pedidosDaEmpresa(int empresa) {
    return valor("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE CODIGO_EMPRESA = :E", {{"E", Value(empresa)}})
        .toInteger();
  }

  std::unique_ptr<TF_DigitacaoPedido> lista;
};

// Moving order 103 is expected to offer company 2 as the only destination, cancel the source, add
// one order to company 2 whose number is its own sequence written with no decimals, copy its 2
// items worth 237,035, and leave no transaction open.
TEST_P(DialogosPedidoTest, MovingRecreatesTheOrderWithItsItemsInTheChosenCompanyAndCancelsTheSource) {
  vaiPara(103);
  TF_DigitacaoPedidoMover f(*lista);
  f.show();
  EXPECT_EQ(f.txtPedido->text(), "103");
  EXPECT_EQ(f.txtEmpresa->text(), "1 - (01) Frigorífico");
  EXPECT_EQ(f.txtAgente->text(), "700 - Agente Sete");
  EXPECT_EQ(f.txtTotalPedido->text(), "588,87");
  ASSERT_EQ(f.ComboEmpresa->count(), 1) << "the order's own company is not offered";
  EXPECT_EQ(f.ComboEmpresa->keyValue().toInteger(), 2);
  const long long antes = pedidosDaEmpresa(2);
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation,
                   "O Pedido 103 será cancelado na Empresa 1 e será movido para a Empresa 2. Confirma a operação?");
  f.B_Confirmar->click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(campo(103, "SITUACAO"), Value("C"));
  EXPECT_EQ(pedidosDaEmpresa(2), antes + 1);
  // This relies on company 2 holding only order 301 besides the newly created one.
  const Value novo =
      valor("SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN.PEDIDO WHERE CODIGO_EMPRESA = 2 AND SEQUENCIAL_PEDIDO <> 301");
  EXPECT_EQ(valor("SELECT NUMERO_PEDIDO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", novo}}).toText(),
            nexor::db::formatFloat("0", novo.toFloat()));
  EXPECT_EQ(valor("SELECT COUNT(*) || '/' || SUM(VALOR_UNITARIO * QUANTIDADE) FROM NEXOR_VEN.ITEM_PEDIDO "
                  "WHERE SEQUENCIAL_PEDIDO = :P",
                  {{"P", novo}})
                .toText(),
            "2/237,035");
  EXPECT_FALSE(conexao->inTransaction());
}

// The list's "Mover" shows the moved order cancelled as soon as the dialog closes, still on it.
TEST_P(DialogosPedidoTest, TheListShowsTheMovedOrderAsItIsNow) {
  // The modal handler confirms inside the dialog and then returns Cancel, yet the list must still
  // stand on 104 and show it as cancelled.
  vaiPara(104);
  respostas.modal("F_DigitacaoPedidoMover", [](QWidget& w) {
    auto& f = static_cast<TF_DigitacaoPedidoMover&>(w);
    f.B_Confirmar->click();
    return ModalResult::Cancel;
  });
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "O Pedido 104 será cancelado na Empresa 1");
  lista->B_MoverPedido->click();
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(lista->MainTable.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 104);
  EXPECT_EQ(lista->MainTable.fieldByName("SITUACAO_PED").asString(), "Cancelado");
}

// With the user's link to company 2 removed, the combo is empty and confirming warns and aborts.
// After it is restored, a failing package must raise, keep the dialog open and leave order 101
// open with no new order in company 2. Answering No afterwards must neither throw nor close the
// dialog.
TEST_P(DialogosPedidoTest, MovingIsRefusedWithoutADestinationAndLeftUndoneWhenThePackageFails) {
  vaiPara(101);
  nativo("DELETE FROM NEXOR__EMPRESA_USUARIO WHERE CODIGO_EMPRESA = 2");
  {
    TF_DigitacaoPedidoMover f(*lista);
    f.show();
    EXPECT_EQ(f.ComboEmpresa->count(), 0);
    respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_EmpresaDestinoNaoInformada);
    EXPECT_THROW(f.B_Confirmar->click(), nexor::db::Abort);
  }
  nativo("INSERT INTO NEXOR__EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('VENDAS', 2)");
  falhaNaRotina("NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA", "falha no pacote");
  TF_DigitacaoPedidoMover f(*lista);
  f.show();
  const long long antes = pedidosDaEmpresa(2);
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation);
  EXPECT_THROW(f.B_Confirmar->click(), nexor::db::Error);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(campo(101, "SITUACAO"), Value("A"));
  EXPECT_EQ(pedidosDaEmpresa(2), antes);
  respostas.answer(ModalResult::No, MessageKind::Confirmation);
  f.B_Confirmar->click();
  EXPECT_TRUE(f.isVisible());
}

TEST_P(DialogosPedidoTest, ThePackagesRefuseWhatCannotBeMovedOrCancelled) {
  // Order 104 gets a romaneio and order 105 an issued note, so the packages have a reason to
  // refuse each of them.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_ROMANEIO = 9 WHERE SEQUENCIAL_PEDIDO = 104");
  nativo("INSERT INTO NEXOR_MAT__NOTA_SAIDA (SEQUENCIAL_NOTA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (5, 105, 'I')");
  struct Caso {
    const char* bloco;
    int pedido;
    double destino;
    const char* motivo;
  };
  const Caso casos[] = {
      {"MOVER", 106, 2, "já está cancelado"},    {"MOVER", 104, 2, "romaneio"},
      {"MOVER", 101, 1, "empresa do pedido"},    {"MOVER", 101, 0, "Empresa destino"},
      {"MOVER", 101, 9, "não cadastrada"},       {"MOVER", 999, 2, "não encontrado"},
      {"CANCELAR", 106, 0, "já está cancelado"}, {"CANCELAR", 105, 0, "nota fiscal"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.bloco) + " " + std::to_string(c.pedido));
    // Each block commits on its own; on refusal the package error must carry ORA-20001 and the
    // row's reason text.
    const std::string texto = std::string(c.bloco) == "MOVER"
                                  ? "BEGIN NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(:P, :D); COMMIT; END;"
                                  : "BEGIN NEXOR_VEN.PKG_PEDIDO.CANCELAR(:P, SYSDATE, 2); COMMIT; END;";
    nexor::db::BindList binds = {{"P", Value(c.pedido)}};
    if (std::string(c.bloco) == "MOVER") binds.push_back({"D", Value(c.destino)});
    try {
      sql(texto, binds);
      // Reaching this line means the package accepted a case it must refuse.
      ADD_FAILURE() << "accepted";
    } catch (const nexor::db::Error& e) {
      EXPECT_NE(std::string(e.what()).find("ORA-20001"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.motivo), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(campo(104, "SITUACAO"), Value("A"));
  EXPECT_EQ(campo(105, "SITUACAO"), Value("A"));
}

// The reason combo holds a blank first row plus reasons 2 and 3. Confirming with the blank row
// warns, aborts and keeps the dialog open. With reason 3 the order is cancelled with that reason,
// the session user and the fixture's current date.
TEST_P(DialogosPedidoTest, CancellingAskForAReasonAndThenCancelsWithoutTheProvider) {
  TF_DigitacaoPedidoCancelamento f;
  f.pedido = 102;
  f.show();
  EXPECT_EQ(f.cmbMotivo->count(), 3) << "the blank row and reasons 2 and 3; never reason 1";
  EXPECT_EQ(f.cmbMotivo->currentText(), " ");
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_InformeMotivoCancelamento);
  EXPECT_THROW(f.btnConfirmar->click(), nexor::db::Abort);
  EXPECT_TRUE(f.isVisible());
  f.cmbMotivo->setKeyValue(Value(3));
  f.btnConfirmar->click();
  EXPECT_TRUE(f.Cancelado);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(campo(102, "SITUACAO"), Value("C"));
  EXPECT_EQ(campo(102, "SEQUENCIAL_MOTIVO_CANCELAMENTO").toInteger(), 3);
  EXPECT_EQ(campo(102, "USUARIO_CANCELAMENTO"), Value("VENDAS"));
  EXPECT_DOUBLE_EQ(campo(102, "DATA_CANCELAMENTO").toFloat(), agora.days);
}

// A failing package must raise, keep the dialog open and leave Cancelado false with the order
// still "E". A card charge species of type "CT" on the order then only warns, without throwing,
// and nothing is cancelled.
TEST_P(DialogosPedidoTest, AFailingCancelKeepsTheDialogOpenAndACardWithoutTheProviderSaysWhy) {
  falhaNaRotina("NEXOR_VEN.PKG_PEDIDO.CANCELAR", "falha no pacote");
  {
    TF_DigitacaoPedidoCancelamento f;
    f.pedido = 102;
    f.show();
    f.cmbMotivo->setKeyValue(Value(2));
    EXPECT_THROW(f.btnConfirmar->click(), nexor::db::Error);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.Cancelado);
    EXPECT_EQ(campo(102, "SITUACAO"), Value("E"));
  }
  semFalhasNasRotinas();
  nativo("INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (31, 'Cartão', 'CT')");
  nativo("UPDATE NEXOR_VEN__PEDIDO SET ID_ESPECIE_COBRANCA = 31 WHERE SEQUENCIAL_PEDIDO = 102");
  TF_DigitacaoPedidoCancelamento f;
  f.pedido = 102;
  f.show();
  f.cmbMotivo->setKeyValue(Value(2));
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_EspecieSemIntegracao);
  f.btnConfirmar->click();
  EXPECT_FALSE(f.Cancelado);
  EXPECT_EQ(campo(102, "SITUACAO"), Value("E"));
}

// The acquirer's checkout API as the cancel uses it; any path's answer can be replaced.
class Operadora {
 public:
  // Answers set through fixa win over the built-in ones, which cover only link lk-1 and order
  // ON-77; every other request gets 404.
  mock_http::Response operator()(const mock_http::Request& r) {
    std::lock_guard lock(mutex_);
    if (auto it = fixas_.find(r.method + " " + r.path); it != fixas_.end()) return it->second;
    if (r.method == "DELETE" && r.path == "/api/links/lk-1") return {204, ""};
    if (r.method == "GET" && r.path == "/api/links/lk-1/payments")
      return {200, R"({"orders":[{"orderNumber":"ON-77","payment":{"createdDate":"2024-05-10T11:00:00Z",)"
                   R"("status":"Paid","price":39600}}]})"};
    if (r.method == "PUT" && r.path == "/api/orders/ON-77/void") return {200, R"({"status":5})"};
    return {404, ""};
  }
  void fixa(const std::string& metodoCaminho, mock_http::Response resposta) {
    // The mutex guards fixas_, which the test writes through fixa while the server callback reads
    // it through operator().
    std::lock_guard lock(mutex_);
    fixas_[metodoCaminho] = std::move(resposta);
  }

 private:
  std::mutex mutex_;
  std::map<std::string, mock_http::Response> fixas_;
};

class CancelamentoCartaoTest : public nexor::test::EmCadaMotor<checkout_test::CheckoutDatabase> {
 protected:
  // Routines are registered before the base SetUp. If that base skips the engine, the rest returns
  // early instead of touching a database that is not there. The seeded order holds link lk-1 with
  // card status "P" and an authorization history valid for five more days.
  void SetUp() override {
    nexor::database::registerDatabaseRoutines(nexor::db::RoutineRegistry::global());
    CheckoutDatabase::SetUp();
    if (IsSkipped()) return;
    seedApi(servidor.origin() + "/api/");
    conexao->session().user = checkout_test::kUsuario;
    modulo().Database1.attach(conexao);
    sql("INSERT INTO NEXOR_VEN.MOTIVO_CANCELAMENTO (SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO) VALUES (2, 'Preço')");
    setPedido("ID_LINK = 'lk-1', URL_LINK = 'https://cielo.example/lk1', CARTAO_SITUACAO = 'P'");
    sql("INSERT INTO NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
        "OPERACAO, VIGENCIA_AUTORIZACAO, VALOR, STATUS) VALUES (NEXOR_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, 500, "
        "'A', :V, 396, 1)",
        {{"V", Value(nexor::db::DateTime{checkout_test::kAgora.days + 5})}});
  }
  void TearDown() override {
    semFalhasNasRotinas();
    CheckoutDatabase::TearDown();
  }
  // Runs the dialog with reason 2 and keeps its Cancelado. An exception from the click passes
  // through before cancelado is assigned, so the value stays as it was.
  void cancela() {
    TF_DigitacaoPedidoCancelamento f;
    f.pedido = checkout_test::kPedido;
    f.show();
    f.cmbMotivo->setKeyValue(Value(2));
    f.btnConfirmar->click();
    cancelado = f.Cancelado;
  }
  // The requests come back in the order the server got them, as "METHOD path", and they add up
  // over the whole test.
  std::vector<std::string> chamadas() {
    std::vector<std::string> out;
    for (const auto& r : servidor.requests()) out.push_back(r.method + " " + r.path);
    return out;
  }

  Operadora api;
  // api is declared first, so it is built before the server that calls it and destroyed after it.
  mock_http::Server servidor{[this](const mock_http::Request& r) { return api(r); }};
  nexor::ui::ScriptedAnswerer respostas{[](const std::string& falha) { ADD_FAILURE() << falha; }};
  bool cancelado = false;
};

using V = std::vector<std::string>;

// The payment is looked up, voided and then the link deleted, in that order. Card status and order
// status both end as "C" and the link id is cleared.
TEST_P(CancelamentoCartaoTest, ThePaymentIsVoidedAndTheLinkDeletedAfterTheCancelIsCommitted) {
  cancela();
  EXPECT_TRUE(cancelado);
  EXPECT_EQ(chamadas(), (V{"GET /api/links/lk-1/payments", "PUT /api/orders/ON-77/void", "DELETE /api/links/lk-1"}));
  EXPECT_EQ(pedido("SITUACAO"), Value("C"));
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("C"));
  EXPECT_TRUE(pedido("ID_LINK").isNull());
}

// A void answered with 400 still leaves the order cancelled, but the card stays "A", the link is
// kept and not deleted, and the single message says the charge "não foi estornado".
TEST_P(CancelamentoCartaoTest, ARefusedVoidIsReportedAndTheCardStatusStaysAsTheProviderHoldsIt) {
  api.fixa("PUT /api/orders/ON-77/void", {400, R"({"message":"Transação não pode ser cancelada"})"});
  respostas.answer(ModalResult::Ok, MessageKind::Error, "Erro cancelamento Cielo (CancelarTransacao)");
  cancela();
  EXPECT_TRUE(cancelado);
  EXPECT_EQ(pedido("SITUACAO"), Value("C"));
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("A"));
  EXPECT_EQ(pedido("ID_LINK"), Value("lk-1"));
  EXPECT_EQ(chamadas(), (V{"GET /api/links/lk-1/payments", "PUT /api/orders/ON-77/void"}));
  ASSERT_EQ(respostas.messages().size(), 1u);
  EXPECT_NE(respostas.messages()[0].text.find("não foi estornado"), std::string::npos);
}

TEST_P(CancelamentoCartaoTest, NoVoidForAnOrderThatStayedOpen) {
  // The cancel itself fails: the card is left alone.
  falhaNaRotina("NEXOR_VEN.PKG_PEDIDO.CANCELAR", "falha no pacote");
  // Only the payments lookup ran, so it happens before the cancel while the void does not.
  EXPECT_THROW(cancela(), nexor::db::Error);
  EXPECT_EQ(chamadas(), V{"GET /api/links/lk-1/payments"});
  EXPECT_NE(pedido("SITUACAO"), Value("C"));
  semFalhasNasRotinas();
  // The provider cannot say whether the card was charged: the order is not cancelled.
  setPedido("ORDER_NUMBER_LINK = NULL, CARTAO_SITUACAO = 'P', SITUACAO = 'E'");
  api.fixa("GET /api/links/lk-1/payments", {500, R"({"message":"indisponível"})"});
  respostas.answer(ModalResult::Ok, MessageKind::Error, "Erro cancelamento Cielo (ConsultarPagamentoIDLink)");
  cancela();
  EXPECT_FALSE(cancelado);
  EXPECT_EQ(pedido("SITUACAO"), Value("E"));
  // Two calls: the lookup from the first attempt above plus the failed lookup, and nothing after
  // it.
  EXPECT_EQ(chamadas().size(), 2u);
}

// A card order without a link was never charged through one: the provider is not called at all.
TEST_P(CancelamentoCartaoTest, ACardOrderWithoutALinkCallsNothing) {
  setPedido("ID_LINK = NULL, URL_LINK = NULL");
  cancela();
  EXPECT_TRUE(cancelado);
  EXPECT_TRUE(chamadas().empty());
  EXPECT_EQ(pedido("SITUACAO"), Value("C"));
}

// A card already voided ("C") whose link is still kept: nothing is voided again, nobody is told
// it "não foi estornado", and the link is deleted.
TEST_P(CancelamentoCartaoTest, AnAlreadyVoidedCardOnlyLosesItsLink) {
  setPedido("CARTAO_SITUACAO = 'C', ORDER_NUMBER_LINK = 'ON-77'");
  cancela();
  EXPECT_TRUE(cancelado);
  EXPECT_EQ(pedido("SITUACAO"), Value("C"));
  EXPECT_TRUE(pedido("ID_LINK").isNull());
  EXPECT_EQ(chamadas(), V{"DELETE /api/links/lk-1"});
}

// An empty payment list means nothing to void: the link is only deleted and the order cancelled.
TEST_P(CancelamentoCartaoTest, ALinkNeverPaidIsOnlyDeleted) {
  api.fixa("GET /api/links/lk-1/payments", {200, R"({"orders":[]})"});
  cancela();
  EXPECT_TRUE(cancelado);
  EXPECT_EQ(chamadas(), (V{"GET /api/links/lk-1/payments", "DELETE /api/links/lk-1"}));
  EXPECT_EQ(pedido("SITUACAO"), Value("C"));
}

// Instantiates both suites once for each database engine.
NEXOR_ON_EACH_ENGINE(DialogosPedidoTest);
NEXOR_ON_EACH_ENGINE(CancelamentoCartaoTest);

}  // namespace
