// The checkout client end to end against a loopback mock of the acquirer's checkout API.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "../platform/net/mock_http_server.h"
#include "checkout_fixture.h"
#include "services/U_CieloCheckout.h"

using namespace checkout_test;
using nexor::db::DateTime;
using nexor::db::Value;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kNovoToken = "NOVO-TOKEN-456";

// The acquirer's checkout API as far as the client uses it: the token, the links and their
// payments, and the transactions by order number. Any path's answer can be replaced.
class CheckoutApi {
 public:
  // Answers one request at a time in a fixed order: a fixed answer registered through fixa wins
  // first, even over the token check. Then comes the token endpoint. Every other path needs the
  // current bearer token, and an unknown path gets 404. Tests steer the client by replacing single
  // answers rather than by changing this routing.
  mock_http::Response operator()(const mock_http::Request& r) {
    // The lock serialises this with fixa, so a fixed answer the test sets and tokenValido_ are
    // never read while they change.
    std::lock_guard lock(mutex_);
    // The key has the same "METHOD path" form fixa stores, for example "POST /api/links". The
    // query string is not part of it.
    if (auto it = fixas_.find(r.method + " " + r.path); it != fixas_.end()) return it->second;
    if (r.method == "POST" && r.path == "/api/token") {
      // seedApi stores the user and password with surrounding spaces. This check passes only when
      // the client's Basic header equals this exact encoded value; anything else gets 401 and no
      // new token.
      if (r.header("authorization") != "Basic Y2xpZW50ZS1pZDpTM25oNC1BUEk=") return {401, R"({"error":"basic"})"};
      // After a successful exchange the seeded token stops working, so any later call proves which
      // token the client sent.
      tokenValido_ = kNovoToken;
      // expires_in is 1200 seconds. The renewal test expects the stored validity to be the present
      // plus 1200/86400, about 0.0139 days.
      return {201, std::string(R"({"access_token":")") + kNovoToken + R"(","token_type":"bearer","expires_in":1200})"};
    }
    // Every path other than the token endpoint passes only with "Bearer " plus the token issued
    // last; anything else gets 401.
    if (r.header("authorization") != "Bearer " + tokenValido_) return {401, R"({"message":"Unauthorized"})"};
    // Builds the link answer for create, update and query. It echoes the request's price, or
    // "39600" (396.00 in cents) when the body has none; the query sends "{}", so it gets the
    // default.
    auto link = [&](int status) {
      // An empty body becomes an empty object, because parsing an empty string with nlohmann::json
      // throws.
      Json corpo = r.body.empty() ? Json::object() : Json::parse(r.body);
      // Its expirationDate is what the create test expects in VIGENCIA_AUTORIZACAO.
      return mock_http::Response(status, Json{{"id", "lk-1"},
                                              {"shortUrl", "https://cielo.example/lk1"},
                                              {"price", corpo.value("price", "39600")},
                                              {"expirationDate", "2024-05-25T12:00:00Z"}}
                                             .dump());
    };
    if (r.method == "POST" && r.path == "/api/links") return link(201);
    if ((r.method == "PUT" || r.method == "GET") && r.path == "/api/links/lk-1") return link(200);
    // Deletion answers 204 with an empty body, so the client must accept success with nothing to
    // parse.
    if (r.method == "DELETE" && r.path == "/api/links/lk-1") return {204, ""};
    // The single payment carries order number ON-77, which ConsultarPagamentoIDLink stores in
    // ORDER_NUMBER_LINK.
    if (r.method == "GET" && r.path == "/api/links/lk-1/payments")
      return {200, R"({"orders":[{"orderNumber":"ON-77","payment":{"createdDate":"2024-05-10T11:00:00Z",)"
                   R"("status":"Paid","price":39600}}]})"};
    // unitPrice 39600 is in cents; the order-number query records it as 396.00 in the history,
    // with brand Master.
    if (r.method == "GET" && r.path == "/api/orders/ON-77")
      return {200, R"({"cart":{"items":[{"unitPrice":39600}]},"payment":{"createdDate":"2024-05-10T11:00:00Z",)"
                   R"("finishedDate":"2024-05-10T11:01:00Z","status":"Authorized","brand":"Master",)"
                   R"("authorizationCode":"A1"}})"};
    // Capture answers status 2. AFailureIsNeverReportedAsOk fixes it to 0 and expects a non-OK
    // result.
    if (r.method == "PUT" && r.path == "/api/orders/ON-77/capture") return {200, R"({"status":2})"};
    // Void answers status 5. AFailureIsNeverReportedAsOk fixes it to 2, which the client reports
    // as still paid.
    if (r.method == "PUT" && r.path == "/api/orders/ON-77/void") return {200, R"({"status":5})"};
    return {404, ""};
  }
  // A fixed answer lasts for the rest of the test, and a later call with the same key overwrites
  // it. There is no way to remove one.
  void fixa(const std::string& metodoCaminho, mock_http::Response resposta) {
    std::lock_guard lock(mutex_);
    fixas_[metodoCaminho] = std::move(resposta);
  }

 private:
  std::mutex mutex_;
  // Starts as the token seedApi stores with a validity ending tomorrow, so calls are accepted
  // without renewal until a test expires it.
  std::string tokenValido_ = kTokenValido;
  std::map<std::string, mock_http::Response> fixas_;
};

// Parameterised fixture over the checkout database; the instantiation at the end runs every TEST_P
// here.
class CieloCheckout : public nexor::test::EmCadaMotor<CheckoutDatabase> {
 protected:
  // The base SetUp comes first because seedApi writes rows. The API URL points at the mock server,
  // which member initialisation has already started.
  void SetUp() override {
    CheckoutDatabase::SetUp();
    seedApi(servidor.origin() + "/api/");
  }
  // A new TCieloCheckout per call keeps state from carrying between operations. retorno is cleared
  // so it holds only this call's returned text. The default id "500" is the seeded order.
  std::string executa(std::string (TCieloCheckout::*operacao)(const std::string&, std::string&),
                      const std::string& id = "500") {
    TCieloCheckout checkout;
    retorno.clear();
    return (checkout.*operacao)(id, retorno);
  }
  // Puts the order in the state a created link leaves: the mock's link id lk-1 and card status
  // 'P'.
  void comLink() { setPedido("ID_LINK = 'lk-1', URL_LINK = 'https://cielo.example/lk1', CARTAO_SITUACAO = 'P'"); }
  // A link validity in the history, as a created link leaves it.
  void linkValidoAte(double dias) {
    // Validity is kAgora plus dias, so a negative dias gives a link that already expired.
    sql("INSERT INTO NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
        "OPERACAO, VIGENCIA_AUTORIZACAO, VALOR, STATUS) VALUES (NEXOR_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, 500, "
        "'A', :V, 396, 1)",
        {{"V", Value(DateTime{kAgora.days + dias})}});
  }
  // What was sent for the card (the latest history value) and what was invoiced.
  void valores(double enviado, double nota) {
    // The sent amount goes in as the latest card-history row, which capture and void compare
    // against the invoice.
    sql("INSERT INTO NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
        "OPERACAO, VALOR, STATUS) VALUES (NEXOR_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, 500, 'P', :V, 2)",
        {{"V", Value(enviado)}});
    // The invoice total comes from this receivable title, which is tied to order 500 by the next
    // insert.
    sql("INSERT INTO NEXOR_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (1, :V)", {{"V", Value(nota)}});
    sql("INSERT INTO NEXOR_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO) VALUES "
        "(1, 500)");
  }
  // Lists each request received since the last servidor.clear() as "METHOD path?query"; the query
  // is omitted when empty.
  std::vector<std::string> chamadas() {
    std::vector<std::string> out;
    for (const auto& r : servidor.requests())
      out.push_back(r.method + " " + r.path + (r.query.empty() ? "" : "?" + r.query));
    return out;
  }
  // Reads the newest integration log row, which is the one the last operation wrote.
  Value log(const std::string& coluna) {
    return scalar("SELECT " + coluna +
                  " FROM NEXOR_MAT.INTEGRACAO_LOG WHERE ID_INTEGRACAO_LOG = (SELECT MAX(ID_INTEGRACAO_LOG) FROM "
                  "NEXOR_MAT.INTEGRACAO_LOG)");
  }

  // Declared before servidor so it is built before the server's handler can reach it and destroyed
  // after the server.
  CheckoutApi api;
  mock_http::Server servidor{[this](const mock_http::Request& r) { return api(r); }};
  std::string retorno;
};

using V = std::vector<std::string>;

}  // namespace

TEST_P(CieloCheckout, CreatesTheLinkFromTheOrderAndRecordsIt) {
  EXPECT_EQ(executa(&TCieloCheckout::CriarLinkPagamento), "OK");
  // The seeded token is valid until tomorrow, so creation needs no token exchange first.
  ASSERT_EQ(chamadas(), V{"POST /api/links"});
  Json corpo = Json::parse(servidor.lastRequest().body);
  // 12 kg at 25.00 and 3 boxes of 2 kg at 10.00 a kilo, plus 10 %: 396.00; 18 kg.
  std::vector<std::string> chaves;
  // ordered_json keeps the parsed key order, so this list checks the order in which the client
  // sent the fields.
  for (const auto& [chave, valor] : corpo.items()) chaves.push_back(chave);
  EXPECT_EQ(chaves,
            (V{"Type", "name", "description", "showDescription", "price", "weight", "shipping", "SoftDescriptor"}));
  EXPECT_EQ(corpo["Type"], "Asset");
  EXPECT_EQ(corpo["name"], "Pedido (500)");
  EXPECT_EQ(corpo["showDescription"], "true");
  // 12 × 25.00 = 300.00, plus 3 boxes × 2 kg × 10.00 = 60.00, gives 360.00; adding 10 % gives
  // 396.00, sent as 39600 cents.
  EXPECT_EQ(corpo["price"], "39600");
  // 12 kg plus 3 × 2 kg gives 18 kg, sent as 18000.
  EXPECT_EQ(corpo["weight"], "18000");
  EXPECT_EQ(corpo["shipping"].dump(), R"({"type":"Free"})");
  EXPECT_EQ(corpo["SoftDescriptor"], "Pedido500");
  const std::string descricao = corpo["description"];
  // "Picanha bovina resfriada" is cut to its first 20 characters, "Picanha bovina resfr".
  EXPECT_EQ(descricao.rfind("Picanha bovina resfr - ", 0), 0u) << descricao;
  EXPECT_NE(descricao.find("(KG) - "), std::string::npos) << descricao;
  // A shorter name is padded with spaces before " - ", and items are joined by '|'.
  EXPECT_NE(descricao.find("|Linguica             - "), std::string::npos) << descricao;
  EXPECT_EQ(descricao.find("|,"), std::string::npos) << descricao;
  EXPECT_EQ(descricao.back(), '|');

  // Creation stores the computed 396.00 as the pre-authorisation amount.
  EXPECT_EQ(scalar("SELECT VALOR FROM NEXOR_VEN.PRE_AUTORIZACAO WHERE SEQUENCIAL_PEDIDO = 500").toFloat(), 396.0);
  EXPECT_EQ(pedido("ID_LINK"), Value("lk-1"));
  EXPECT_EQ(pedido("URL_LINK"), Value("https://cielo.example/lk1"));
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("P"));
  EXPECT_EQ(historico("OPERACAO"), Value("A"));
  EXPECT_DOUBLE_EQ(historico("VALOR").toFloat(), 396.0);
  // The link validity comes from the mock's expirationDate.
  EXPECT_NEAR(historico("VIGENCIA_AUTORIZACAO").toFloat(), nexor::db::encodeDateTime({2024, 5, 25, 12, 0, 0, 0}).days,
              1e-6);
  EXPECT_EQ(count("NEXOR_VEN.NOTIFICACAO_LINK"), 1);
  EXPECT_EQ(log("IDENTIFICADOR"), Value("INCLUSÃO"));
  EXPECT_EQ(log("SITUACAO"), Value("Integração Concluida"));
  EXPECT_EQ(log("JSON_ENVIO"), Value(servidor.lastRequest().body));
  EXPECT_EQ(log("JSON_RETORNO"), Value(retorno));
}

TEST_P(CieloCheckout, UpdatesQueriesAndDeletesTheLink) {
  comLink();
  // The update sends the pre-authorisation amount as stored; only a creation computes it again.
  sql("INSERT INTO NEXOR_VEN.PRE_AUTORIZACAO (SEQUENCIAL_PEDIDO, VALOR) VALUES (500, 1234.5)");
  EXPECT_EQ(executa(&TCieloCheckout::AtualizarLinkPagamento), "OK");
  Json corpo = Json::parse(servidor.lastRequest().body);
  EXPECT_FALSE(corpo.contains("showDescription"));
  // The stored 1234.5 is sent as 123450 cents.
  EXPECT_EQ(corpo["price"], "123450");
  EXPECT_EQ(executa(&TCieloCheckout::ConsultarLinkPagamento), "OK");
  EXPECT_EQ(servidor.lastRequest().body, "{}");
  // Update and query each add one link notification.
  EXPECT_EQ(count("NEXOR_VEN.NOTIFICACAO_LINK"), 2);
  EXPECT_EQ(executa(&TCieloCheckout::ExcluirLinkPagamento), "OK");
  // Exactly three calls and no token request, since the seeded token is still valid.
  EXPECT_EQ(chamadas(), (V{"PUT /api/links/lk-1", "GET /api/links/lk-1", "DELETE /api/links/lk-1"}));
  EXPECT_TRUE(pedido("ID_LINK").isNull());
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("C"));
  EXPECT_EQ(historico("OPERACAO"), Value("C"));
  EXPECT_EQ(log("IDENTIFICADOR"), Value("EXCLUSÃO"));
  // One log row for each of the three operations.
  EXPECT_EQ(count("NEXOR_MAT.INTEGRACAO_LOG"), 3);
}

TEST_P(CieloCheckout, FindsThePaymentOfTheLinkAndItsOrderNumber) {
  comLink();
  linkValidoAte(5);
  EXPECT_EQ(executa(&TCieloCheckout::ConsultarPagamentoIDLink), "OK");
  EXPECT_EQ(chamadas(), V{"GET /api/links/lk-1/payments"});
  // A paid link moves both the order and its card status to 'A'.
  EXPECT_EQ(pedido("SITUACAO"), Value("A"));
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("A"));
  EXPECT_EQ(pedido("ORDER_NUMBER_LINK"), Value("ON-77"));
  EXPECT_EQ(historico("OPERACAO"), Value("P"));
  // What the cancel dialog takes from the answer.
  EXPECT_EQ(TCieloCheckout::getCamposJsonString(retorno, " ORDERNUMBER "), "ON-77");
}

TEST_P(CieloCheckout, ALinkGoneAfterItsValidityIsRecordedAsExpired) {
  comLink();
  // The stored order number and the NULL delivery date let the test show that an expired link
  // keeps ORDER_NUMBER_LINK.
  setPedido("ORDER_NUMBER_LINK = 'ON-1', DATA_ENTREGA = NULL");
  linkValidoAte(-1);
  // The link has vanished on the acquirer's side; because its validity ended yesterday, this
  // counts as expiry and not as an error.
  api.fixa("GET /api/links/lk-1/payments", {404, ""});
  EXPECT_EQ(executa(&TCieloCheckout::ConsultarPagamentoIDLink), "OK");
  EXPECT_EQ(pedido("SITUACAO"), Value("C"));
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("C"));
  EXPECT_EQ(pedido("ORDER_NUMBER_LINK"), Value("ON-1"));
  EXPECT_EQ(historico("OPERACAO"), Value("C"));
  // Expiry is recorded as status 4 with value 0, dated kAgora.
  EXPECT_EQ(historico("STATUS").toInteger(), 4);
  EXPECT_DOUBLE_EQ(historico("VALOR").toFloat(), 0.0);
  EXPECT_NEAR(historico("DATA_EVENTO").toFloat(), kAgora.days, 1e-6);
}

TEST_P(CieloCheckout, ALinkMissingWhileStillValidIsAnErrorThatWritesNothing) {
  comLink();
  linkValidoAte(5);
  api.fixa("GET /api/links/lk-1/payments", {404, ""});
  const long long antes = count("NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO");
  std::string resultado = executa(&TCieloCheckout::ConsultarPagamentoIDLink);
  // With the validity still five days ahead, the same 404 is returned as this error text, and no
  // row is written.
  EXPECT_EQ(resultado, R"({"errorCode":"404","status":"Erro","message":"Erro ao executar "})");
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("P"));
  EXPECT_EQ(count("NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO"), antes);
}

TEST_P(CieloCheckout, QueriesThePaymentByOrderNumber) {
  setPedido("ORDER_NUMBER_LINK = 'ON-77', CARTAO_SITUACAO = 'P'");
  EXPECT_EQ(executa(&TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber), "OK");
  EXPECT_EQ(chamadas(), V{"GET /api/orders/ON-77"});
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("A"));
  // The order-number query records operation 'F', with the amount taken from the answer's
  // unitPrice.
  EXPECT_EQ(historico("OPERACAO"), Value("F"));
  EXPECT_EQ(historico("BANDEIRA"), Value("Master"));
  EXPECT_DOUBLE_EQ(historico("VALOR").toFloat(), 396.0);
}

TEST_P(CieloCheckout, CaptureAndVoidSendTheInvoicedAmountWhenItDiffers) {
  struct Caso {
    double enviado, nota;
    const char* captura;  // expected call, or nullptr when refused
  } casos[] = {
      {500, 450, "PUT /api/orders/ON-77/capture?amount=45000"},
      {450, 450, "PUT /api/orders/ON-77/capture"},
      {400, 450, nullptr},
  };
  // Each case starts from empty history and titles, so the latest history row and title 1 belong
  // to this case alone.
  for (const auto& c : casos) {
    sql("DELETE FROM NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO");
    sql("DELETE FROM NEXOR_FIN.RELACIONAMENTO_TITULO_RECEBER");
    sql("DELETE FROM NEXOR_FIN.TITULO_RECEBER");
    setPedido("ORDER_NUMBER_LINK = 'ON-77', CARTAO_SITUACAO = 'A'");
    valores(c.enviado, c.nota);
    servidor.clear();
    std::string resultado = executa(&TCieloCheckout::CapturarTransacao);
    if (!c.captura) {
      EXPECT_EQ(
          resultado,
          "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique.");
      EXPECT_TRUE(chamadas().empty());
      continue;
    }
    EXPECT_EQ(resultado, "OK");
    EXPECT_EQ(chamadas(), V{c.captura});
    EXPECT_EQ(historico("OPERACAO"), Value("V"));
    EXPECT_DOUBLE_EQ(historico("VALOR").toFloat(), c.nota);
  }
  // The last case left sent 400 against invoice 450, so void is refused for the same reason.
  EXPECT_EQ(executa(&TCieloCheckout::CancelarTransacao),
            "O Valor Total da Nota Fiscal é maior que o Valor enviado para "
            "Pagamento Cartão de Crédito, Verifique.");
  // An invoice equal to the sent 400 lets the void go through.
  sql("UPDATE NEXOR_FIN.TITULO_RECEBER SET VALOR = 400");
  servidor.clear();
  EXPECT_EQ(executa(&TCieloCheckout::CancelarTransacao), "OK");
  EXPECT_EQ(chamadas(), V{"PUT /api/orders/ON-77/void"});
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("C"));
  // A second void is refused because the first left the card status at 'C'.
  EXPECT_EQ(executa(&TCieloCheckout::CancelarTransacao), "A Transação já está cancelado no sistema Cielo, Verifique.");
}

TEST_P(CieloCheckout, AnExpiredTokenIsRenewedWithBasicAuthenticationBeforeTheCall) {
  for (double validade : {-1.0, 0.0}) {  // a validity ending exactly now counts as passed
    // 'VELHO' is not a token the mock accepts, and a validity of now or earlier forces a renewal
    // first.
    sql("UPDATE NEXOR_MAT.INTEGRACAO_API SET TOKEN = 'VELHO', VALIDADE_TOKEN = :V",
        {{"V", Value(DateTime{kAgora.days + validade})}});
    servidor.clear();
    comLink();
    EXPECT_EQ(executa(&TCieloCheckout::ConsultarLinkPagamento), "OK") << validade;
    EXPECT_EQ(chamadas(), (V{"POST /api/token", "GET /api/links/lk-1"}));
    // The operation itself must use the token just obtained.
    EXPECT_EQ(servidor.lastRequest().header("authorization"), std::string("Bearer ") + kNovoToken);
    EXPECT_EQ(scalar("SELECT TOKEN FROM NEXOR_MAT.INTEGRACAO_API"), Value(kNovoToken));
    EXPECT_NEAR(scalar("SELECT VALIDADE_TOKEN FROM NEXOR_MAT.INTEGRACAO_API").toFloat(), kAgora.days + 1200.0 / 86400,
                1e-6);
  }
  // The token exchange leaves no log row: only the operations do.
  EXPECT_EQ(count("NEXOR_MAT.INTEGRACAO_LOG"), 2);
  // No log row may contain the new token.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NEXOR_MAT.INTEGRACAO_LOG WHERE JSON_RETORNO LIKE '%" +
                   std::string(kNovoToken) + "%'")
                .toInteger(),
            0);
  // While it is valid nobody asks for another.
  servidor.clear();
  EXPECT_EQ(executa(&TCieloCheckout::ConsultarLinkPagamento), "OK");
  EXPECT_EQ(chamadas(), V{"GET /api/links/lk-1"});
}

TEST_P(CieloCheckout, AFailedTokenRenewalStopsTheOperation) {
  // A NULL validity counts as expired, so every creation below must try a renewal first.
  sql("UPDATE NEXOR_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = NULL");
  api.fixa("POST /api/token", {500, R"({"error":"down"})"});
  EXPECT_EQ(executa(&TCieloCheckout::CriarLinkPagamento), "Falha ao gerar novo token.");
  EXPECT_EQ(chamadas(), V{"POST /api/token"});
  // A 200 answer whose body cannot be parsed fails the same way as a 500.
  api.fixa("POST /api/token", {200, "not json"});
  EXPECT_EQ(executa(&TCieloCheckout::CriarLinkPagamento), "Falha ao gerar novo token.");
  // Without the Token resource no request is made at all, but the message is the same.
  sql("DELETE FROM NEXOR_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'Token'");
  servidor.clear();
  EXPECT_EQ(executa(&TCieloCheckout::CriarLinkPagamento), "Falha ao gerar novo token.");
  EXPECT_TRUE(chamadas().empty());
  EXPECT_TRUE(pedido("ID_LINK").isNull());
  // A failed renewal leaves the stored token unchanged.
  EXPECT_EQ(scalar("SELECT TOKEN FROM NEXOR_MAT.INTEGRACAO_API"), Value(kTokenValido));
}

TEST_P(CieloCheckout, PreconditionsRefuseBeforeAnyCall) {
  struct Caso {
    std::string (TCieloCheckout::*operacao)(const std::string&, std::string&);
    const char* id;
    const char* ajuste;  // applied to the order first
    const char* texto;
  } casos[] = {
      {&TCieloCheckout::CriarLinkPagamento, "501", "", "Pedido não foi encontrado, Verifique."},
      {&TCieloCheckout::ConsultarLinkPagamento, "abc", "", "Pedido não foi encontrado, Verifique."},
      {&TCieloCheckout::AtualizarLinkPagamento, "500", "ID_LINK = '  '",
       "ID Link Checkout Cielo não localizado, Verifique."},
      {&TCieloCheckout::ExcluirLinkPagamento, "500", "ID_LINK = NULL",
       "ID Link Checkout Cielo não localizado, Verifique."},
      {&TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber, "500", "ORDER_NUMBER_LINK = NULL",
       "Order Number Link não gerado para o pedido, Verifique."},
      {&TCieloCheckout::CapturarTransacao, "500", "ORDER_NUMBER_LINK = NULL",
       "Order Number Link não gerado para o pedido, Verifique."},
      // Capture and void address the transaction by the link's order number: without it, nothing.
      {&TCieloCheckout::CancelarTransacao, "500", "ORDER_NUMBER_LINK = NULL",
       "Order Number Link não gerado para o pedido, Verifique."},
      {&TCieloCheckout::CapturarTransacao, "500", "ORDER_NUMBER_LINK = ''",
       "Order Number Link não gerado para o pedido, Verifique."},
      {&TCieloCheckout::CancelarTransacao, "500", "ORDER_NUMBER_LINK = ''",
       "Order Number Link não gerado para o pedido, Verifique."},
  };
  for (const auto& c : casos) {
    // Adjustments are never undone, so each case also sees the changes made by earlier cases; an
    // empty adjustment is skipped.
    if (*c.ajuste) setPedido(c.ajuste);
    EXPECT_EQ(executa(c.operacao, c.id), c.texto);
  }
  // The species decides before any token work.
  sql("UPDATE NEXOR_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = 0");
  // Had the token check come first, this NULL validity would have caused a token request; the
  // empty call list shows the species refused first.
  sql("UPDATE NEXOR_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = NULL");
  EXPECT_EQ(executa(&TCieloCheckout::CriarLinkPagamento),
            "Espécie de Cobrança não configurada para Checkout Cielo, Verifique.");
  EXPECT_TRUE(chamadas().empty());
  EXPECT_EQ(count("NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO"), 0);
}

TEST_P(CieloCheckout, AResourceThatIsNotConfiguredNeverChangesTheOrder) {
  comLink();
  // With the resources missing, the client returns before sending anything and reports an empty
  // API answer.
  sql("DELETE FROM NEXOR_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO IN ('ExcluirLinkPagamento', 'CriarLinkPagamento')");
  EXPECT_EQ(executa(&TCieloCheckout::ExcluirLinkPagamento), "Retorno da API vazio. Por favor verifique.");
  EXPECT_EQ(executa(&TCieloCheckout::CriarLinkPagamento), "Retorno da API vazio. Por favor verifique.");
  EXPECT_TRUE(chamadas().empty());
  EXPECT_EQ(pedido("ID_LINK"), Value("lk-1"));
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("P"));
  EXPECT_EQ(count("NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO"), 0);
}

TEST_P(CieloCheckout, AFailureIsNeverReportedAsOk) {
  struct Caso {
    mock_http::Response resposta;
    const char* situacao;
  } casos[] = {
      {{500, R"({"message":"erro interno"})"}, "Integração Pendente (Servidor)"},
      {{400, R"({"message":"price inválido"})"}, "Integração Pendente (Cliente)"},
      {{200, "<html>gateway</html>"}, "Integração Concluida"},
      {{201, ""}, "Integração Concluida"},
      {{200, R"({"id":"lk-9"})"}, "Integração Concluida"},
  };
  for (const auto& c : casos) {
    // Each case replaces the create answer; a 200 with bad, empty or incomplete JSON is logged as
    // concluded yet still not OK.
    api.fixa("POST /api/links", c.resposta);
    std::string resultado = executa(&TCieloCheckout::CriarLinkPagamento);
    EXPECT_NE(resultado, "OK") << c.resposta.body;
    EXPECT_FALSE(resultado.empty());
    // No case may store a link id.
    EXPECT_TRUE(pedido("ID_LINK").isNull());
    EXPECT_EQ(log("SITUACAO"), Value(c.situacao)) << c.resposta.body;
  }
  EXPECT_EQ(count("NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO"), 0);

  setPedido("ORDER_NUMBER_LINK = 'ON-77', CARTAO_SITUACAO = 'A'");
  // Sent and invoiced amounts are both 396, so only the status in the answer decides.
  valores(396, 396);
  api.fixa("PUT /api/orders/ON-77/void", {200, R"({"status":2})"});
  EXPECT_EQ(executa(&TCieloCheckout::CancelarTransacao), "Erro ao cancelar a transação: Transação continua paga");
  api.fixa("PUT /api/orders/ON-77/capture", {200, R"({"status":0})"});
  EXPECT_NE(executa(&TCieloCheckout::CapturarTransacao), "OK");
  EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("A"));
}

TEST_P(CieloCheckout, ASessionHoldingAWriteMakesTheOperationFailInsteadOfWaiting) {
  // The test's own connection holds an uncommitted change to the order row while the client runs.
  admin_->startTransaction();
  sql("UPDATE NEXOR_VEN.PEDIDO SET OBSERVACAO = 'em edição' WHERE SEQUENCIAL_PEDIDO = 500");
  std::string resultado = executa(&TCieloCheckout::CriarLinkPagamento);
  // The client must return an error carrying this code instead of waiting for the lock.
  EXPECT_NE(resultado.find("ORA-00054"), std::string::npos) << resultado;
  // After the rollback the lock is released and the same creation succeeds.
  admin_->rollback();
  EXPECT_EQ(executa(&TCieloCheckout::CriarLinkPagamento), "OK");
}

// The rows expect this. A key may sit at any depth, and the first match wins, including a nested
// one before a top-level one. Case is ignored. A number comes back as its digits, and null comes
// back empty. An array holding a non-object before the key gives empty. 'ã' turns into '?'. Text
// that is not JSON, or a top-level array, gives empty.
TEST(GetCamposJsonString, FindsTheFirstPairDepthFirstIgnoringCase) {
  struct Caso {
    const char* json;
    const char* nome;
    const char* valor;
  } casos[] = {
      {R"({"a":{"orderNumber":"X1"}})", "ORDERNUMBER", "X1"},
      {R"({"orders":[{"orderNumber":"X2"},{"orderNumber":"X3"}]})", "orderNumber", "X2"},
      {R"({"a":{"b":"1"},"b":"2"})", "b", "1"},
      {R"({"price":45000,"ok":true})", "price", "45000"},
      {R"({"n":null})", "n", ""},
      {R"({"a":[]})", "orderNumber", ""},
      {R"({"a":[1],"orderNumber":"X"})", "orderNumber", ""},
      {R"({"nome":"São Paulo"})", "nome", "S?o Paulo"},
      {"not json", "a", ""},
      {R"(["a"])", "a", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(TCieloCheckout::getCamposJsonString(c.json, c.nome), c.valor) << c.json;
}

TEST_P(CieloCheckout, ALongProductListIsCutToTheLimitWithoutBreakingACharacter) {
  sql("INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA) VALUES (3, "
      "'P3', 'Coração de frango çç', 'KG')");
  // Seventeen more items (3 to 19) push the description past its limit.
  for (int item = 3; item < 20; ++item)
    sql("INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
        "VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) VALUES (:I, 500, 3, 1, 9.99, 'P', 0)",
        {{"I", Value(item)}});
  EXPECT_EQ(executa(&TCieloCheckout::CriarLinkPagamento), "OK");
  const std::string descricao = Json::parse(servidor.lastRequest().body)["description"];
  std::size_t caracteres = 0;
  // Counts UTF-8 characters by skipping continuation bytes of the form 10xxxxxx.
  for (unsigned char c : descricao) caracteres += (c & 0xC0) != 0x80;
  EXPECT_LE(caracteres, 512u);
  // The cut must keep most of the limit, not stop far short of it.
  EXPECT_GT(caracteres, 400u);
  // "Coração de frango çç" is 20 characters but 24 bytes, and it must appear whole; the
  // 20-character cut therefore counts characters.
  EXPECT_NE(descricao.find("|Coração de frango çç - "), std::string::npos) << descricao;
}

TEST_P(CieloCheckout, NoReplyIsAnErrorThatKeepsTheOrderAndLogsTheCause) {
  comLink();
  ::setenv("NEXOR_HTTP_TIMEOUT", "0.3", 1);
  // The 2 s delay is longer than the 0.3 s timeout set above, so this answer is never read in
  // time.
  mock_http::Response tarde(200, R"({"orders":[]})");
  tarde.delay = std::chrono::seconds(2);
  api.fixa("GET /api/links/lk-1/payments", tarde);
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    const char* causa;
    const char* situacao;
  } casos[] = {
      {"time-out", [] {}, "tempo de espera esgotado", "ERRO DESCONHECIDO"},
      {"refused",
       [this] {
         // Pointing the API at a closed port makes the connection be refused; the cases run in
         // order, so this comes after the time-out case.
         sql("UPDATE NEXOR_MAT.INTEGRACAO_API SET URL = :U",
             {{"U", Value("http://127.0.0.1:" + std::to_string(mock_http::Server::closedPort()) + "/api/")}});
       },
       "conexão recusada", "Conexão Recusada (Servidor não está online)"},
  };
  for (const auto& c : casos) {
    c.prepara();
    std::string resultado = executa(&TCieloCheckout::ConsultarPagamentoIDLink);
    ASSERT_NE(resultado, "OK") << c.nome;
    EXPECT_NE(resultado.find(c.causa), std::string::npos) << c.nome << ": " << resultado;
    EXPECT_EQ(log("SITUACAO"), Value(c.situacao)) << c.nome;
    // Neither failure may change the order's card status or link.
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), Value("P")) << c.nome;
    EXPECT_EQ(pedido("ID_LINK"), Value("lk-1")) << c.nome;
  }
  EXPECT_EQ(count("NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO"), 0);
}

// Every TEST_P above runs through this instantiation of CieloCheckout.
NEXOR_ON_EACH_ENGINE(CieloCheckout);
