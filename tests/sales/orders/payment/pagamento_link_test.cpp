// The order's card-payment link from the detail against a loopback checkout: what a close does
// with the link, the query of its payment, its deletion, a failing answer, and the history button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/error.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePagamento.h"
#include "sales/orders/payment/U_HistoricoTransacaoPagamento.h"
#include "sales/orders/payment/pagamento_fixture.h"

namespace {

using nexor::db::Value;
using nexor::ui::ModalResult;
using V = std::vector<std::string>;

// Every test runs once per database engine the parameter names, each time on the payment fixture's
// loopback checkout and open order 101 charged by species 60.
class PagamentoLinkTest : public nexor::test::EmCadaMotor<pagamento_testing::PagamentoTest> {
 protected:
  // The detail of order 101, read again from the database, open while `Script` runs.
  void detalhe(std::function<void(TF_DigitacaoPedidoDetalhe&)> Script) {
    // Reopening the list's main table before opening the detail makes it load the values that
    // nativo just wrote; otherwise the detail could show the rows read when the list was first
    // shown.
    lista->MainTable.close();
    lista->MainTable.open();
    abreDetalhe(*lista, 101, [&](TF_DigitacaoPedidoDetalhe& d) {
      Script(d);
      // The script closes the detail itself and answers Cancel, so abreDetalhe's modal ends as
      // soon as the script returns.
      d.close();
      return ModalResult::Cancel;
    });
  }
  std::string situacaoMostrada(TF_DigitacaoPedidoDetalhe& d) { return d.DBSituacaoPagamento->text().toStdString(); }
  // The text of the error `Acao` raises; empty when it raises none.
  template <class F>
  std::string erro(F Acao) {
    // Only std::exception is caught and its what() returned; any other throw still fails the test,
    // and an empty result means the action raised nothing.
    try {
      Acao();
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }
};

// A plain decision table with no database: among these cases only type 'CT' with integration type
// 1 yields an operation; with a link and situation 'P' it updates, with 'A' it does nothing, and
// with no situation, 'R', 'C', or 'P' without a link it creates a new link.
TEST(OperacaoLinkFechamento, OnlyACardOfThisCheckoutHasALinkAndAPendingOneIsUpdated) {
  struct Caso {
    const char* tipo;
    double integracao;
    const char* situacao;
    const char* link;
    TOperacaoLink esperado;
  };
  const Caso casos[] = {
      {"CT", 1, "", "", TOperacaoLink::Cria},    {"CT", 1, "P", "lk-1", TOperacaoLink::Atualiza},
      {"CT", 1, "P", "", TOperacaoLink::Cria},   {"CT", 1, "R", "lk-1", TOperacaoLink::Cria},
      {"CT", 1, "C", "", TOperacaoLink::Cria},   {"CT", 1, "A", "lk-1", TOperacaoLink::Nenhuma},
      {"CT", 2, "", "", TOperacaoLink::Nenhuma}, {"BO", 1, "", "", TOperacaoLink::Nenhuma},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + "/" + std::to_string(c.integracao) + "/" + c.situacao + "/" + c.link);
    EXPECT_EQ(OperacaoLinkFechamento(c.tipo, c.integracao, c.situacao, c.link), c.esperado);
  }
}

// Takes one order through create, update, payment query and a refused regeneration.
// servidor.clear() between steps makes each chamadas() check see only that step's requests.
TEST_P(PagamentoLinkTest, TheCloseCreatesTheLinkUpdatesItWhilePendingAndLeavesAPaidOneAlone) {
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.btnSituacaoPagamento->isEnabled());
    EXPECT_TRUE(d.GeraSuperLinkCartao());
    EXPECT_EQ(chamadas(), V{"POST /api/links"});
    EXPECT_EQ(pedido("ID_LINK").toText(), "lk-1");
    EXPECT_EQ(pedido("CARTAO_SITUACAO").toText(), "P");
    EXPECT_EQ(situacaoMostrada(d), "Aguardando Aprovação Financeira");
    EXPECT_EQ(d.MainTable->state(), nexor::db::DatasetState::Edit) << "the header goes back to editing";

    servidor.clear();
    EXPECT_TRUE(d.GeraSuperLinkCartao());
    EXPECT_EQ(chamadas(), V{"PUT /api/links/lk-1"}) << "one link per order";

    servidor.clear();
    EXPECT_TRUE(d.ConsultaSuperLinkCartao());
    EXPECT_EQ(chamadas(), V{"GET /api/links/lk-1/payments"});
    EXPECT_EQ(pedido("CARTAO_SITUACAO").toText(), "A");
    EXPECT_EQ(pedido("ORDER_NUMBER_LINK").toText(), "ON-101");
    EXPECT_EQ(situacaoMostrada(d), "Financeiro Aprovado");

    servidor.clear();
    EXPECT_FALSE(d.GeraSuperLinkCartao()) << "a paid order keeps its link";
    EXPECT_TRUE(chamadas().empty());
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  // The expected 3 matches the three calls that reached the checkout; the refused call on the paid
  // order adds no row.
  EXPECT_EQ(
      valor("SELECT COUNT(*) FROM NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO WHERE SEQUENCIAL_PEDIDO = 101").toInteger(), 3);
}

// Species 61 is 'CT' with integration type 2 and species 30 is not 'CT'. Even with ID_LINK set,
// all three link actions must return false without sending a request.
TEST_P(PagamentoLinkTest, ASpeciesOfAnotherIntegrationOrKindCallsNothing) {
  for (int especie : {61, 30}) {
    SCOPED_TRACE(especie);
    nativo("UPDATE NEXOR_VEN__PEDIDO SET ID_ESPECIE_COBRANCA = " + std::to_string(especie) +
           ", ID_LINK = 'lk-1' WHERE SEQUENCIAL_PEDIDO = 101");
    detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
      EXPECT_FALSE(d.GeraSuperLinkCartao());
      EXPECT_FALSE(d.ConsultaSuperLinkCartao());
      EXPECT_FALSE(d.ExcluiSuperLinkCartao());
    });
  }
  EXPECT_TRUE(chamadas().empty());
  // The situation is never written, so it stays NULL after both species.
  EXPECT_TRUE(pedido("CARTAO_SITUACAO").isNull());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// The fake answers the POST with status 500 and a body that echoes the authorization header. The
// error text therefore carries the token unless it is filtered out, so the test checks that the
// text starts with the message constant, adds detail after it, and holds neither the token nor the
// API password.
TEST_P(PagamentoLinkTest, AFailingAnswerChangesNothingAndIsReportedPrefixedWithoutTheCredentials) {
  api.fixa("POST /api/links", {500, "ECO"});
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    const std::string texto = erro([&] { d.GeraSuperLinkCartao(); });
    // rfind(prefix, 0) == 0 is a starts-with check.
    EXPECT_EQ(texto.rfind(MSG_ErroComunicarCielo, 0), 0u) << texto;
    EXPECT_GT(texto.size(), std::string(MSG_ErroComunicarCielo).size());
    EXPECT_EQ(texto.find(pagamento_testing::kToken), std::string::npos) << texto;
    EXPECT_EQ(texto.find(pagamento_testing::kSenhaApi), std::string::npos) << texto;
    // After the failure the header is still in Edit, so the user's typing is kept.
    EXPECT_EQ(d.MainTable->state(), nexor::db::DatasetState::Edit);
    EXPECT_EQ(situacaoMostrada(d), "");
  });
  EXPECT_EQ(chamadas(), V{"POST /api/links"});
  EXPECT_TRUE(pedido("ID_LINK").isNull());
  EXPECT_TRUE(pedido("CARTAO_SITUACAO").isNull());
  // The failed create leaves no link, no situation and no history row.
  EXPECT_EQ(conta("NEXOR_VEN__HISTORICO_TRANSACAO_CARTAO"), 0);
  // Nothing the integration logged holds the credentials in the clear either.
  for (const auto& linha : sql("SELECT * FROM NEXOR_MAT.INTEGRACAO_LOG").rows)
    for (const Value& v : linha) {
      const std::string t = v.isNull() ? std::string() : v.toText();
      EXPECT_EQ(t.find(pagamento_testing::kToken), std::string::npos) << t;
      EXPECT_EQ(t.find(pagamento_testing::kSenhaApi), std::string::npos) << t;
    }
}

// Order 101 starts pending with a link, together with an 'A' history row valid for five more days.
TEST_P(PagamentoLinkTest, TheLinkIsDeletedUntilThePreAuthorisationIsSent) {
  nativo(
      "UPDATE NEXOR_VEN__PEDIDO SET ID_LINK = 'lk-1', URL_LINK = 'https://cielo.example/lk1', CARTAO_SITUACAO = 'P' "
      "WHERE SEQUENCIAL_PEDIDO = 101");
  sql("INSERT INTO NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, OPERACAO, "
      "VIGENCIA_AUTORIZACAO, VALOR, STATUS) VALUES (NEXOR_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, 101, 'A', :V, "
      "500, "
      "1)",
      {{"V", nexor::db::Value(nexor::db::DateTime{agora.days + 5}), nexor::db::FieldType::DateTime}});
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    nativo("UPDATE NEXOR_VEN__PEDIDO SET ORDER_NUMBER_LINK = 'ON-101' WHERE SEQUENCIAL_PEDIDO = 101");
    // ORDER_NUMBER_LINK is set after the detail has opened, yet deletion is refused with
    // MSG_PreAutorizacaoEnviada and no request is sent, so the check reads the database at
    // deletion time, not the loaded record.
    EXPECT_EQ(erro([&] { d.ExcluiSuperLinkCartao(); }), MSG_PreAutorizacaoEnviada);
    EXPECT_TRUE(chamadas().empty());

    nativo("UPDATE NEXOR_VEN__PEDIDO SET ORDER_NUMBER_LINK = NULL WHERE SEQUENCIAL_PEDIDO = 101");
    // A deletion that went through still returns false here. Success is shown by the DELETE
    // request and the stored situation 'C', not by the return value.
    EXPECT_FALSE(d.ExcluiSuperLinkCartao());
    EXPECT_EQ(chamadas().back(), "DELETE /api/links/lk-1");
    EXPECT_EQ(situacaoMostrada(d), "Aprovação Cancelado");
    // The status shown is what the checkout stored: leaving has nothing to ask about.
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_TRUE(pedido("ID_LINK").isNull());
  EXPECT_EQ(pedido("CARTAO_SITUACAO").toText(), "C");
}

// Order 102's row is there so that a count of 1 shows the history is limited to order 101.
TEST_P(PagamentoLinkTest, TheSituationButtonShowsTheOrdersHistoryAndReleasesItEvenWhenShowingFails) {
  nativo(
      "INSERT INTO NEXOR_VEN__HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, OPERACAO, "
      "VALOR, STATUS) VALUES (1, 101, 'A', 500, 1), (2, 102, 'A', 90, 1)");
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    // QPointer becomes null when the widget is destroyed, so isNull() after each click shows the
    // history form was freed.
    QPointer<QWidget> historico;
    respostas.modal("F_HistoricoTransacaoPagamento", [&](QWidget& w) {
      historico = &w;
      auto& h = static_cast<TF_HistoricoTransacaoPagamento&>(w);
      EXPECT_EQ(h.windowTitle().toStdString(), "Histórico Transação Pagamento");
      EXPECT_EQ(h.Q_HistoricoTransacaoPagamento.recordCount(), 1) << "the order's own rows";
      return ModalResult::Ok;
    });
    d.btnSituacaoPagamento->click();
    EXPECT_TRUE(historico.isNull());

    respostas.modal("F_HistoricoTransacaoPagamento", [&](QWidget& w) -> ModalResult {
      historico = &w;
      // Throwing from inside the modal covers the error path. The form must still be freed, and
      // the error's text must reach the caller unchanged.
      throw nexor::db::Error(0, "falha ao mostrar");
    });
    EXPECT_EQ(erro([&] { d.btnSituacaoPagamento->click(); }), "falha ao mostrar");
    EXPECT_TRUE(historico.isNull());
  });
}

NEXOR_ON_EACH_ENGINE(PagamentoLinkTest);

}  // namespace
