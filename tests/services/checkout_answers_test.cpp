// The card-payment answer handlers: order card columns and history rows per answer.

#include <gtest/gtest.h>

#include "checkout_fixture.h"
#include "services/U_CieloCheckout.h"

using namespace checkout_test;
using nexor::db::DateTime;
using nexor::db::Value;

namespace {

class CheckoutAnswers : public nexor::test::EmCadaMotor<CheckoutDatabase> {
 protected:
  TCieloCheckout checkout;
  std::string erro(const std::function<void()>& acao) {
    try {
      acao();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  long long historicos() { return count("NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO"); }
};

}  // namespace

TEST(RetornaStatusPagamento, MapsAnswerTextsAfterAsciiUpperCase) {
  const std::pair<const char*, int> casos[] = {{"PENDENTE", 1},
                                               {"pending", 1},
                                               {"PAGO", 2},
                                               {"paid", 2},
                                               {"Negado", 3},
                                               {"DENIED", 3},
                                               {"EXPIRADO", 4},
                                               {"expired", 4},
                                               {"CANCELADO", 5},
                                               {"Canceled", 5},
                                               {"ANULADO", 5},
                                               {"voided", 5},
                                               {"NÃO FINALIZADO", 6},
                                               {"não finalizado", 0},
                                               {"Not Finished", 6},
                                               {"AUTORIZADO", 7},
                                               {"authorized", 7},
                                               {"chargeback", 8},
                                               {"", 0},
                                               {"PAGO ", 0}};
  for (const auto& [texto, numero] : casos) EXPECT_EQ(RetornaStatusPagamento(texto), numero) << texto;
}

TEST_P(CheckoutAnswers, LinkAnswerSetsLinkAndPendingStatusAndNotifies) {
  checkout.TrataRetornoLink("500", R"({"id":"lk-1","shortUrl":"https://c.io/x","price":"45050"})", *admin_, "I");
  EXPECT_EQ(pedido("ID_LINK"), Value("lk-1"));
  EXPECT_EQ(pedido("URL_LINK"), Value("https://c.io/x"));
  EXPECT_EQ(pedido("SITUACAO"), Value("E"));
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("P"));
  EXPECT_EQ(historico("OPERACAO"), Value("A"));
  EXPECT_EQ(historico("STATUS").toInteger(), 1);
  EXPECT_DOUBLE_EQ(historico("VALOR").toFloat(), 450.50);
  EXPECT_EQ(historico("LINK_PREAUTORIZACAO"), Value("https://c.io/x"));
  // Without an expiration date the link counts as valid for 360 hours.
  EXPECT_NEAR(historico("VIGENCIA_AUTORIZACAO").toFloat(), kAgora.days + 15, 1e-6);
  EXPECT_NEAR(historico("DATA").toFloat(), kAgora.days, 1e-6);
  EXPECT_EQ(count("NEXOR_VEN.NOTIFICACAO_LINK"), 1);
}

TEST_P(CheckoutAnswers, LinkAnswerTakesTheExpirationDateAndNumericPrice) {
  checkout.TrataRetornoLink(
      "500", R"({"id":"lk-1","shortUrl":"u","price":1000,"expirationDate":"2024-05-20T15:30:00Z"})", *admin_, "G");
  EXPECT_NEAR(historico("VIGENCIA_AUTORIZACAO").toFloat(), nexor::db::encodeDateTime({2024, 5, 20, 15, 30, 0, 0}).days,
              1e-6);
  EXPECT_DOUBLE_EQ(historico("VALOR").toFloat(), 10.0);
}

TEST_P(CheckoutAnswers, QueryingTheLinkOfAnApprovedOrderKeepsItApproved) {
  setPedido("SITUACAO = 'A', CARTAO_SITUACAO = 'A'");
  for (const char* tipo : {"U", "G", "I"}) {
    checkout.TrataRetornoLink("500", R"({"id":"lk-2","shortUrl":"u2","price":"100"})", *admin_, tipo);
    EXPECT_EQ(pedido("SITUACAO"), Value("A")) << tipo;
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("A")) << tipo;
    EXPECT_EQ(pedido("ID_LINK"), Value("lk-2")) << tipo;
  }
  // A rejected card may get a new link, which waits for approval again.
  setPedido("SITUACAO = 'C', CARTAO_SITUACAO = 'R'");
  checkout.TrataRetornoLink("500", R"({"id":"lk-3","shortUrl":"u3","price":"100"})", *admin_, "I");
  EXPECT_EQ(pedido("SITUACAO"), Value("E"));
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("P"));
}

TEST_P(CheckoutAnswers, LinkDeletionClearsTheLinkKeepsTheOrderStatusAndDoesNotNotify) {
  setPedido("ID_LINK = 'lk-1', URL_LINK = 'u', SITUACAO = 'E', CARTAO_SITUACAO = 'P'");
  checkout.TrataRetornoLink("500", "", *admin_, "D");
  EXPECT_TRUE(pedido("ID_LINK").isNull());
  EXPECT_TRUE(pedido("URL_LINK").isNull());
  EXPECT_EQ(pedido("SITUACAO"), Value("E"));
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("C"));
  EXPECT_EQ(historico("OPERACAO"), Value("C"));
  EXPECT_EQ(historico("STATUS").toInteger(), 5);
  EXPECT_TRUE(historico("VALOR").isNull());
  EXPECT_TRUE(historico("VIGENCIA_AUTORIZACAO").isNull());
  EXPECT_EQ(count("NEXOR_VEN.NOTIFICACAO_LINK"), 0);
}

TEST_P(CheckoutAnswers, BadAnswersFailWithAClearTextAndWriteNothing) {
  struct Caso {
    const char* resposta;
    const char* texto;  // empty: the reader's own text, not pinned
  } casos[] = {
      {"", "Retorno da API vazio. Por favor verifique."},
      {"<html>502</html>", ""},
      {"[1,2]", ""},
      {R"({"shortUrl":"u","price":"1"})", ""},
      {R"({"id":"x","shortUrl":"u","price":"12,50"})", ""},
      {R"({"id":"x","shortUrl":"u","price":"1","expirationDate":"amanhã"})", ""},
  };
  for (const auto& c : casos) {
    std::string texto = erro([&] { checkout.TrataRetornoLink("500", c.resposta, *admin_, "I"); });
    if (*c.texto)
      EXPECT_EQ(texto, c.texto);
    else
      EXPECT_FALSE(texto.empty()) << c.resposta;
  }
  EXPECT_EQ(historicos(), 0);
  EXPECT_TRUE(pedido("ID_LINK").isNull());
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value());
}

TEST_P(CheckoutAnswers, AFailingNotificationUndoesTheWholeLinkBlock) {
  nexor::db::Routine falha;
  falha.name = "NEXOR_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO";
  falha.kind = nexor::db::RoutineKind::Procedure;
  falha.params.resize(1);
  falha.params[0].name = "P_SEQUENCIAL_PEDIDO";
  falha.procedure = [](nexor::db::CallContext&, std::vector<Value>&) {
    throw nexor::db::Error::oracle(20999, "notificação indisponível");
  };
  nexor::db::RoutineRegistry::global().add(falha);
  // The server runs its own body: the test's database gets one that fails the same way.
  if (noServidor()) {
    noServidorComoDono(
        "CREATE OR REPLACE PROCEDURE nexor_ven.pkg_pedido__inserir_notificacao_link_pgto(p_sequencial_pedido numeric) "
        "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'ORA-20999: notificação indisponível'; END $$");
  }
  std::string texto =
      erro([&] { checkout.TrataRetornoLink("500", R"({"id":"lk","shortUrl":"u","price":"1"})", *admin_, "I"); });
  EXPECT_NE(texto.find("notificação indisponível"), std::string::npos) << texto;
  EXPECT_TRUE(pedido("ID_LINK").isNull());
  EXPECT_EQ(historicos(), 0);
}

TEST_P(CheckoutAnswers, LinkPaymentStatusesDriveOrderAndCardStatus) {
  struct Caso {
    const char* status;
    const char* situacao;  // nullptr: nothing written
    const char* cartao;
    const char* operacao;
    int numero;
  } casos[] = {
      {"PAID", "A", "A", "P", 2},      {"authorized", "A", "A", "P", 7},     {"DENIED", "C", "R", "C", 3},
      {"EXPIRED", "C", "C", "C", 4},   {"Voided", "C", "C", "C", 5},         {"CHARGEBACK", "C", "C", "C", 8},
      {"PENDING", nullptr, "", "", 1}, {"NOT FINISHED", nullptr, "", "", 6}, {"não finalizado", nullptr, "", "", 0},
  };
  for (const auto& c : casos) {
    setPedido("SITUACAO = 'E', CARTAO_SITUACAO = 'P', ORDER_NUMBER_LINK = 'ON-1'");
    const long long antes = historicos();
    std::string resposta = std::string(R"({"orders":[{"orderNumber":null,"payment":{"createdDate":)") +
                           R"("2024-05-09T10:00:00Z","status":")" + c.status + R"(","price":"30000"}}]})";
    checkout.TrataRetornoPagamentoLink("500", resposta, *admin_);
    EXPECT_FALSE(admin_->session().replicationMode);
    if (!c.situacao) {
      EXPECT_EQ(historicos(), antes) << c.status;
      EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("P")) << c.status;
      continue;
    }
    EXPECT_EQ(pedido("SITUACAO"), Value(c.situacao)) << c.status;
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value(c.cartao)) << c.status;
    EXPECT_EQ(pedido("ORDER_NUMBER_LINK"), Value("ON-1")) << c.status;
    EXPECT_EQ(historico("OPERACAO"), Value(c.operacao)) << c.status;
    EXPECT_EQ(historico("STATUS").toInteger(), c.numero) << c.status;
    EXPECT_DOUBLE_EQ(historico("VALOR").toFloat(), 300.0);
    EXPECT_TRUE(historico("LINK_PREAUTORIZACAO").isNull());
    EXPECT_NEAR(historico("VIGENCIA_AUTORIZACAO").toFloat(), kAgora.days + 15, 1e-6);
    EXPECT_NEAR(pedido("DATA_ALTERACAO").toFloat(), kAgora.days, 1e-6);
  }
}

TEST_P(CheckoutAnswers, LinkPaymentTakesANewOrderNumberAndIgnoresAnEmptyList) {
  checkout.TrataRetornoPagamentoLink("500", R"({"orders":[]})", *admin_);
  EXPECT_EQ(historicos(), 0);
  checkout.TrataRetornoPagamentoLink(
      "500",
      R"({"orders":[{"orderNumber":"ON-9","payment":{"createdDate":"2024-05-09T10:00:00Z","status":"PAGO","price":5}}]})",
      *admin_);
  EXPECT_EQ(pedido("ORDER_NUMBER_LINK"), Value("ON-9"));
  checkout.TrataRetornoPagamentoLink(
      "500",
      R"({"orders":[{"orderNumber":"","payment":{"createdDate":"2024-05-09T10:00:00Z","status":"PAGO","price":5}}]})",
      *admin_);
  EXPECT_EQ(pedido("ORDER_NUMBER_LINK"), Value("ON-9"));
}

TEST_P(CheckoutAnswers, AFailedLinkPaymentBlockLeavesReplicationModeOff) {
  // No such order: the history row has no order to belong to.
  std::string texto = erro([&] {
    checkout.TrataRetornoPagamentoLink(
        "999", R"({"orders":[{"payment":{"createdDate":"2024-05-09T10:00:00Z","status":"PAID","price":1}}]})", *admin_);
  });
  EXPECT_FALSE(texto.empty());
  EXPECT_FALSE(admin_->session().replicationMode);
  EXPECT_EQ(historicos(), 0);
}

TEST_P(CheckoutAnswers, OrderNumberPaymentUpdatesADifferentCardStatusAndAlwaysAddsHistory) {
  const char* resposta =
      R"({"cart":{"items":[{"unitPrice":"12345"}]},"payment":{"createdDate":"2024-05-09T10:00:00Z",)"
      R"("finishedDate":"2024-05-09T10:05:00Z","status":"%s","authorizationCode":"AUT1","brand":"Visa"}})";
  auto com = [&](const char* status) {
    char texto[512];
    std::snprintf(texto, sizeof texto, resposta, status);
    return std::string(texto);
  };
  struct Caso {
    const char* antes;  // card status before; "" for NULL
    const char* status;
    const char* depois;
    const char* operacao;  // nullptr: nothing written
  } casos[] = {
      {"P", "PAID", "A", "F"},    {"A", "PAGO", "A", "F"}, {"P", "DENIED", "R", "C"},
      {"P", "EXPIRED", "C", "C"}, {"", "PAID", "", "F"},   {"P", "PENDING", "P", nullptr},
  };
  for (const auto& c : casos) {
    setPedido(*c.antes ? std::string("CARTAO_SITUACAO = '") + c.antes + "'" : "CARTAO_SITUACAO = NULL");
    const long long antes = historicos();
    checkout.TrataRetornoPagamentoOrderNumber("500", com(c.status), *admin_);
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), *c.depois ? Value(c.depois) : Value()) << c.antes << c.status;
    if (!c.operacao) {
      EXPECT_EQ(historicos(), antes);
      continue;
    }
    EXPECT_EQ(historicos(), antes + 1);
    EXPECT_EQ(historico("OPERACAO"), Value(c.operacao));
    EXPECT_DOUBLE_EQ(historico("VALOR").toFloat(), 123.45);
    EXPECT_EQ(historico("BANDEIRA"), Value("Visa"));
    EXPECT_EQ(historico("CODIGO_AUTORIZACAO"), Value("AUT1"));
    EXPECT_NEAR(historico("VIGENCIA_AUTORIZACAO").toFloat(),
                nexor::db::encodeDateTime({2024, 5, 9, 10, 5, 0, 0}).days + 15, 1e-6);
    EXPECT_NEAR(historico("DATA_EVENTO").toFloat(), nexor::db::encodeDateTime({2024, 5, 9, 10, 0, 0, 0}).days, 1e-6);
  }
}

TEST_P(CheckoutAnswers, OrderNumberPaymentWithoutCartItemsFailsAndWritesNothing) {
  setPedido("CARTAO_SITUACAO = 'P'");
  std::string texto = erro([&] {
    checkout.TrataRetornoPagamentoOrderNumber(
        "500",
        R"({"cart":{"items":[]},"payment":{"createdDate":"2024-05-09T10:00:00Z","finishedDate":"2024-05-09T10:00:00Z","status":"PAID"}})",
        *admin_);
  });
  EXPECT_FALSE(texto.empty());
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("P"));
  EXPECT_EQ(historicos(), 0);
  // An item without a unit price records the payment with a value of zero.
  checkout.TrataRetornoPagamentoOrderNumber(
      "500",
      R"({"cart":{"items":[{}]},"payment":{"createdDate":"2024-05-09T10:00:00Z","finishedDate":"2024-05-09T10:00:00Z","status":"PAID"}})",
      *admin_);
  EXPECT_DOUBLE_EQ(historico("VALOR").toFloat(), 0.0);
  EXPECT_TRUE(historico("BANDEIRA").isNull());
}

TEST_P(CheckoutAnswers, CaptureAndVoidStatusTables) {
  struct Caso {
    const char* tipo;
    int status;
    const char* erro;  // nullptr: written
  } casos[] = {
      {"U", 2, nullptr},
      {"U", 7, nullptr},
      {"U", 1, "Erro ao capturar a transação: Transação em processamento"},
      {"U", 6, "Erro ao capturar a transação: Transação em processamento"},
      {"U", 3, "Erro ao capturar a transação: Transação não autorizada"},
      {"U", 4, "Erro ao capturar a transação: Transação expirada"},
      {"U", 5, "Erro ao capturar a transação: Transação cancelada pelo logista"},
      {"U", 8, "Erro ao capturar a transação: Transação cancelada pelo cliente"},
      {"U", 0, "Erro ao capturar a transação: Situação da transação não reconhecida (0)"},
      {"U", 9, "Erro ao capturar a transação: Situação da transação não reconhecida (9)"},
      {"D", 5, nullptr},
      {"D", 3, nullptr},
      {"D", 4, nullptr},
      {"D", 8, nullptr},
      {"D", 2, "Erro ao cancelar a transação: Transação continua paga"},
      {"D", 7, "Erro ao cancelar a transação: Transação continua autorizada"},
      {"D", 1, "Erro ao cancelar a transação: Transação em processamento"},
      {"D", 6, "Erro ao cancelar a transação: Transação em processamento"},
      {"D", 10, "Erro ao cancelar a transação: Situação da transação não reconhecida (10)"},
  };
  for (const auto& c : casos) {
    setPedido("CARTAO_SITUACAO = 'P'");
    const long long antes = historicos();
    std::string texto = erro([&] {
      checkout.TrataRetornoTransacao("500", "{\"status\":" + std::to_string(c.status) + "}", *admin_, "45000", c.tipo);
    });
    if (c.erro) {
      EXPECT_EQ(texto, c.erro);
      EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("P")) << c.tipo << c.status;
      EXPECT_EQ(historicos(), antes) << c.tipo << c.status;
      continue;
    }
    EXPECT_EQ(texto, "") << c.tipo << c.status;
    const bool captura = std::string(c.tipo) == "U";
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value(captura ? "A" : "C"));
    EXPECT_EQ(historico("OPERACAO"), Value(captura ? "V" : "C"));
    EXPECT_EQ(historico("STATUS").toInteger(), c.status);
    EXPECT_DOUBLE_EQ(historico("VALOR").toFloat(), 450.0);
  }
  // The status may come as a numeric text.
  checkout.TrataRetornoTransacao("500", R"({"status":"2"})", *admin_, "100", "U");
  EXPECT_EQ(historico("STATUS").toInteger(), 2);
  EXPECT_FALSE(erro([&] { checkout.TrataRetornoTransacao("500", R"({"status":"dois"})", *admin_, "1", "U"); }).empty());
}

TEST_P(CheckoutAnswers, AuthorisationValidityFollowsTheLatestLinkOrTheDeliveryDate) {
  EXPECT_FALSE(checkout.AutorizacaoVigente("500", *admin_));  // no link history
  auto linkAte = [&](const Value& vigencia) {
    sql("INSERT INTO NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
        "OPERACAO, VIGENCIA_AUTORIZACAO) VALUES (NEXOR_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, 500, 'A', :V)",
        {{"V", vigencia, nexor::db::FieldType::DateTime}});
  };
  linkAte(Value(DateTime{kAgora.days - 1}));
  EXPECT_FALSE(checkout.AutorizacaoVigente("500", *admin_));
  linkAte(Value(DateTime{kAgora.days + 0.25}));
  EXPECT_TRUE(checkout.AutorizacaoVigente("500", *admin_));
  nexor::db::ServerClock::setFixed(DateTime{kAgora.days + 0.5});
  EXPECT_FALSE(checkout.AutorizacaoVigente("500", *admin_));

  sql("DELETE FROM NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO");
  linkAte(Value());
  EXPECT_TRUE(checkout.AutorizacaoVigente("500", *admin_));  // delivery date in three days
  setPedido("DATA_ENTREGA = NULL");
  EXPECT_FALSE(checkout.AutorizacaoVigente("500", *admin_));
}

NEXOR_ON_EACH_ENGINE(CheckoutAnswers);
