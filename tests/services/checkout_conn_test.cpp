// The integration connection's REST call: request building, the status table with its exchange
// log, the expired-link answer, transport failures and what it keeps secret.

#include <gtest/gtest.h>

#include "../platform/net/mock_http_server.h"
#include "checkout_fixture.h"
#include "services/U_BrivantaCheckoutConn.h"

using namespace checkout_test;
using namespace std::chrono_literals;
using nexor::db::Value;
using Json = nlohmann::ordered_json;

namespace {

mock_http::Response responde(const mock_http::Request& r) {
  const std::string prefixo = "/api/status/";
  if (r.path.rfind(prefixo, 0) == 0) {
    int status = std::stoi(r.path.substr(prefixo.size()));
    if (status == 302) {
      mock_http::Response redireciona(302, "");
      redireciona.headers = {{"Location", "/api/status/200"}};
      return redireciona;
    }
    return {status, "corpo " + std::to_string(status)};
  }
  if (r.path == "/api/vazio/404") return {404, ""};
  if (r.path == "/api/lento") {
    mock_http::Response lento(200, "{}");
    lento.delay = 2s;
    return lento;
  }
  if (r.path == "/api/eco") return {400, R"({"senha":"S3nh4-API","detalhe":"token TOKEN-VIGENTE-123 recusado"})"};
  return {200, R"({"ok":true})"};
}

class CheckoutConn : public nexor::test::EmCadaMotor<CheckoutDatabase> {
 protected:
  void SetUp() override {
    CheckoutDatabase::SetUp();
    seedApi(servidor.origin() + "/api/");
  }

  struct Chamada {
    std::string resultado;
    int status = 0;
    std::string retorno;
  };
  Chamada chama(const std::string& servico, const std::string& parametro = "", const std::string& operacao = "G",
                const std::string& recurso = "CriarLinkPagamento", TAutenticacao auth = TAutenticacao::OAUTH2,
                bool verifica = false, bool vigente = true, const Json& corpo = Json::object()) {
    TBrivantaCheckoutConn conn;
    Chamada c;
    c.resultado = conn.RequestJson("1", operacao, servico, recurso, "500", corpo, parametro, c.status, c.retorno,
                                   operacao, auth, verifica, vigente);
    return c;
  }
  // The latest exchange-log row, by column.
  Value log(const std::string& coluna) {
    return scalar("SELECT " + coluna +
                  " FROM NEXOR_MAT.INTEGRACAO_LOG WHERE ID_INTEGRACAO_LOG = (SELECT MAX(ID_INTEGRACAO_LOG) FROM "
                  "NEXOR_MAT.INTEGRACAO_LOG)");
  }
  Value recurso(const std::string& coluna, const std::string& nome = "CriarLinkPagamento") {
    return scalar("SELECT " + coluna + " FROM NEXOR_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = :N",
                  {{"N", Value(nome)}});
  }
  static std::string mensagem(const std::string& erroJson) { return Json::parse(erroJson).at("message"); }

  mock_http::Server servidor{responde};
};

}  // namespace

TEST_P(CheckoutConn, StatusTableDrivesResultLogRowAndResourceStamp) {
  struct Caso {
    int status;
    int final;  // after redirects
    const char* situacao;
    const char* ultima;
  } casos[] = {
      {200, 200, "Integração Concluida", "Integração OK"},
      {201, 201, "Integração Concluida", "Integração OK"},
      {302, 200, "Integração Concluida", "Integração OK"},
      {400, 400, "Integração Pendente (Cliente)", "Integração com pendências"},
      {404, 404, "Integração Pendente (Cliente)", "Integração com pendências"},
      {414, 414, "Integração Pendente (Cliente)", "Integração com pendências"},
      {415, 415, "ERRO DESCONHECIDO", "Integração com pendências"},
      {429, 429, "ERRO DESCONHECIDO", "Integração com pendências"},
      {500, 500, "Integração Pendente (Servidor)", "Integração com pendências"},
      {503, 503, "Integração Pendente (Servidor)", "Integração com pendências"},
      {512, 512, "ERRO DESCONHECIDO", "Integração com pendências"},
  };
  for (const auto& c : casos) {
    const std::string codigo = std::to_string(c.status);
    Chamada r = chama("status/" + codigo);
    const bool sucesso = c.final < 300;
    const std::string corpo = "corpo " + std::to_string(c.final);
    EXPECT_EQ(r.status, c.final) << codigo;
    EXPECT_EQ(r.retorno, corpo) << codigo;
    if (sucesso) {
      EXPECT_EQ(r.resultado, "OK") << codigo;
      EXPECT_EQ(log("JSON_RETORNO"), Value(corpo));
    } else {
      ASSERT_NE(r.resultado, "OK") << codigo;
      Json erro = Json::parse(r.resultado);
      EXPECT_EQ(erro.dump(),
                Json({{"errorCode", codigo}, {"status", "Erro"}, {"message", "Erro ao executar " + corpo}}).dump());
      EXPECT_EQ(log("JSON_RETORNO"), Value(r.resultado)) << codigo;
    }
    EXPECT_EQ(log("SITUACAO"), Value(c.situacao)) << codigo;
    EXPECT_EQ(log("RESOLVE_INTEGRACAO").toInteger(), sucesso ? 0 : 1) << codigo;
    EXPECT_EQ(log("MENSAGEM_RETORNO"), log("JSON_RETORNO"));
    EXPECT_EQ(log("JSON_ENVIO"), Value("{}"));
    EXPECT_EQ(log("IDENTIFICADOR"), Value("CONSULTA"));
    EXPECT_EQ(log("CHAVE"), Value("500"));
    EXPECT_EQ(log("ID_INTEGRACAO_RECURSO").toInteger(), 2);
    EXPECT_NEAR(log("TIMESTAMP_LOG").toFloat(), kAgora.days, 1e-6);
    EXPECT_EQ(recurso("ULTIMA_MENSAGEM"), Value(c.ultima)) << codigo;
    EXPECT_NEAR(recurso("PONTEIRO_INTEGRACAO").toFloat(), kAgora.days, 1e-6);
  }
  EXPECT_EQ(count("NEXOR_MAT.INTEGRACAO_LOG"), std::size(casos));
}

TEST_P(CheckoutConn, AnEmpty404OfAnExpiredLinkAnswersAsAnExpiredPayment) {
  Chamada expirado = chama("vazio", "404", "G", "ConsultarPagamentoIDLink", TAutenticacao::OAUTH2, true, false);
  EXPECT_EQ(expirado.resultado, "OK");
  EXPECT_EQ(expirado.status, 404);
  EXPECT_EQ(expirado.retorno,
            R"({"$id":"1","productId":"","createdDate":"2024-05-10T12:00:00Z","orders":[{"$id":"2","orderNumber":null,)"
            R"("createdDate":"2024-05-10T12:00:00Z","payment":{"$id":"3","price":"0","numberOfPayments":"1",)"
            R"("createdDate":"2024-05-10T12:00:00Z","status":"EXPIRED"}}]})");
  EXPECT_EQ(log("SITUACAO"), Value("Integração Pendente (Cliente)"));
  EXPECT_EQ(log("JSON_RETORNO"), Value(expirado.retorno));

  struct Caso {
    const char* servico;
    bool verifica, vigente;
  } falhas[] = {{"vazio", true, true}, {"vazio", false, false}, {"status", true, false}};
  for (const auto& c : falhas) {
    Chamada r = chama(c.servico, "404", "G", "ConsultarPagamentoIDLink", TAutenticacao::OAUTH2, c.verifica, c.vigente);
    ASSERT_NE(r.resultado, "OK") << c.servico << c.verifica << c.vigente;
    EXPECT_EQ(mensagem(r.resultado),
              std::string("Erro ao executar ") + (std::string(c.servico) == "vazio" ? "" : "corpo 404"));
  }
}

TEST_P(CheckoutConn, JoinsBaseServiceAndParameterWithoutDoublingSlashes) {
  struct Caso {
    const char* url;
    const char* servico;
    const char* parametro;
    const char* caminho;
    const char* query;
  } casos[] = {
      {"/api/", "links", "", "/api/links", ""},
      {"/api", "links", "", "/api/links", ""},
      {"/api/", "/links", "ab12", "/api/links/ab12", ""},
      {"/api/", "orders", "ON1/capture?amount=45000", "/api/orders/ON1/capture", "amount=45000"},
  };
  for (const auto& c : casos) {
    sql("UPDATE NEXOR_MAT.INTEGRACAO_API SET URL = :U", {{"U", Value(servidor.origin() + c.url)}});
    Chamada r = chama(c.servico, c.parametro);
    EXPECT_EQ(r.resultado, "OK") << r.resultado;
    EXPECT_EQ(servidor.lastRequest().path, c.caminho) << c.url << c.servico << c.parametro;
    EXPECT_EQ(servidor.lastRequest().query, c.query);
  }
}

TEST_P(CheckoutConn, VerbLetterAuthenticationAndBodyReachTheServer) {
  struct Caso {
    const char* letra;
    const char* verbo;
    const char* identificador;
  } casos[] = {{"I", "POST", "INCLUSÃO"},   {"U", "PUT", "ALTERAÇÃO"}, {"G", "GET", "CONSULTA"},
               {"D", "DELETE", "EXCLUSÃO"}, {"X", "PATCH", "PATCH"},   {"", "PATCH", "PATCH"}};
  for (const auto& c : casos) {
    Chamada r = chama("links", "", c.letra, "CriarLinkPagamento", TAutenticacao::OAUTH2, false, true,
                      Json{{"b", 1}, {"a", "x"}});
    EXPECT_EQ(r.resultado, "OK");
    auto pedido = servidor.lastRequest();
    EXPECT_EQ(pedido.method, c.verbo) << c.letra;
    EXPECT_EQ(pedido.body, R"({"b":1,"a":"x"})") << c.letra;
    EXPECT_EQ(pedido.header("content-type"), "application/json");
    EXPECT_EQ(pedido.header("authorization"), std::string("Bearer ") + kTokenValido);
    EXPECT_EQ(log("IDENTIFICADOR"), Value(c.identificador));
    EXPECT_EQ(log("JSON_ENVIO"), Value(R"({"b":1,"a":"x"})"));
  }
  Chamada basic = chama("token", "", "I", "", TAutenticacao::BASIC);
  EXPECT_EQ(basic.resultado, "OK");
  // trim(user) ":" trim(password), base64
  EXPECT_EQ(servidor.lastRequest().header("authorization"), "Basic Y2xpZW50ZS1pZDpTM25oNC1BUEk=");
}

TEST_P(CheckoutConn, ACallWithoutAConfiguredResourceLeavesNoLogRow) {
  Chamada r = chama("links", "", "G", "RecursoInexistente");
  EXPECT_EQ(r.resultado, "OK");
  EXPECT_EQ(servidor.requests().size(), 1u);
  EXPECT_EQ(count("NEXOR_MAT.INTEGRACAO_LOG"), 0);
  EXPECT_TRUE(recurso("PONTEIRO_INTEGRACAO").isNull());
  // The resource name matches whatever its case.
  chama("links", "", "G", "criarlinkpagamento");
  EXPECT_EQ(count("NEXOR_MAT.INTEGRACAO_LOG"), 1);
}

TEST_P(CheckoutConn, AnApiWithoutUrlSendsNothingAndFailsWith500) {
  for (const char* url : {"", "/"}) {
    sql("UPDATE NEXOR_MAT.INTEGRACAO_API SET URL = :U", {{"U", *url ? Value(url) : Value()}});
    Chamada r = chama("links");
    EXPECT_EQ(r.status, 500) << url;
    EXPECT_EQ(r.resultado, R"({"errorCode":"500","status":"Erro","message":"URL API não informado."})");
    EXPECT_EQ(r.retorno, r.resultado);
    EXPECT_EQ(log("SITUACAO"), Value("Integração Pendente (Servidor)"));
  }
  EXPECT_TRUE(servidor.requests().empty());
}

TEST_P(CheckoutConn, TransportFailuresKeepTheCallerStatusAndNameTheCause) {
  sql("UPDATE NEXOR_MAT.INTEGRACAO_API SET URL = :U",
      {{"U", Value("http://127.0.0.1:" + std::to_string(mock_http::Server::closedPort()) + "/api")}});
  Chamada recusada = chama("links");
  EXPECT_EQ(recusada.status, 0);
  EXPECT_EQ(recusada.retorno, "");
  ASSERT_NE(recusada.resultado, "OK");
  EXPECT_EQ(mensagem(recusada.resultado).rfind("Erro ao executar conexão recusada", 0), 0u) << recusada.resultado;
  EXPECT_EQ(log("SITUACAO"), Value("Conexão Recusada (Servidor não está online)"));
  EXPECT_EQ(recurso("ULTIMA_MENSAGEM"), Value("Não Houve Integração"));

  sql("UPDATE NEXOR_MAT.INTEGRACAO_API SET URL = :U", {{"U", Value(servidor.origin() + "/api")}});
  ::setenv("NEXOR_HTTP_TIMEOUT", "0.3", 1);
  Chamada lenta = chama("lento");
  EXPECT_EQ(lenta.status, 0);
  ASSERT_NE(lenta.resultado, "OK");
  EXPECT_EQ(mensagem(lenta.resultado).rfind("Erro ao executar tempo de espera esgotado", 0), 0u) << lenta.resultado;
  EXPECT_EQ(log("SITUACAO"), Value("ERRO DESCONHECIDO"));
  EXPECT_EQ(log("RESOLVE_INTEGRACAO").toInteger(), 1);
}

TEST_P(CheckoutConn, BasicAuthenticationOverPlainHttpIsRefusedUnlessTheHostIsAllowed) {
  ::unsetenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS");
  Chamada r = chama("token", "", "I", "Token", TAutenticacao::BASIC);
  ASSERT_NE(r.resultado, "OK");
  EXPECT_TRUE(servidor.requests().empty());
  EXPECT_NE(mensagem(r.resultado).find("Basic"), std::string::npos);
  // The bearer token is no password: it goes.
  EXPECT_EQ(chama("links").resultado, "OK");
}

TEST_P(CheckoutConn, PasswordAndTokenNeverReachTheLogOrTheMessage) {
  Chamada r = chama("eco", "", "I", "CriarLinkPagamento", TAutenticacao::OAUTH2, false, true,
                    Json{{"client_secret", "abc"}, {"valor", 1}});
  ASSERT_NE(r.resultado, "OK");
  for (const std::string& texto : {r.resultado, log("JSON_RETORNO").toText(), log("JSON_ENVIO").toText()}) {
    EXPECT_EQ(texto.find(kSenhaApi), std::string::npos) << texto;
    EXPECT_EQ(texto.find(kTokenValido), std::string::npos) << texto;
    EXPECT_EQ(texto.find("abc"), std::string::npos) << texto;
  }
  EXPECT_EQ(log("JSON_ENVIO"), Value(R"({"client_secret":"***","valor":1})"));
  // What the caller reads is the reply as it came.
  EXPECT_NE(r.retorno.find(kSenhaApi), std::string::npos);
}

TEST_P(CheckoutConn, AFailingExchangeLogDoesNotChangeTheResult) {
  if (noServidor()) {
    semeia();
    nativo("DROP SEQUENCE NEXOR_MAT.SQ_INTEGRACAO_LOG");
  } else {
    nativo("DELETE FROM SYS__SEQUENCES WHERE NAME = 'NEXOR_MAT.SQ_INTEGRACAO_LOG'");
  }
  EXPECT_EQ(chama("links").resultado, "OK");
  EXPECT_NE(chama("status/500").resultado, "OK");
  EXPECT_EQ(count("NEXOR_MAT.INTEGRACAO_LOG"), 0);
}

TEST_P(CheckoutConn, ServicePathsAndEnabledResourcesComeFromTheConfiguration) {
  TBrivantaCheckoutConn conn;
  EXPECT_TRUE(conn.RecursoHabilitado("1", "ExcluirLinkPagamento"));
  EXPECT_TRUE(conn.RecursoHabilitado("1", "EXCLUIRLINKPAGAMENTO"));
  EXPECT_FALSE(conn.RecursoHabilitado("1", "Outro"));
  EXPECT_FALSE(conn.RecursoHabilitado("2", "ExcluirLinkPagamento"));
  EXPECT_EQ(conn.RetornaNomeServico("1", "capturartransacao"), "orders");
  EXPECT_EQ(conn.RetornaNomeServico("1", "Outro"), "Outro");
  sql("UPDATE NEXOR_MAT.INTEGRACAO_API SET URL = NULL");
  EXPECT_FALSE(conn.RecursoHabilitado("1", "ExcluirLinkPagamento"));
  EXPECT_EQ(TBrivantaCheckoutConn::RetornaOperacao("Delete"), "delete");
  EXPECT_EQ(TBrivantaCheckoutConn::RetornaOperacao("I"), "insert");
  EXPECT_EQ(TBrivantaCheckoutConn::RetornaOperacao("G"), "update");
  EXPECT_EQ(TBrivantaCheckoutConn::RetornaHeadJson("NF 1", "I", "42").dump(),
            R"({"documento":"NF 1","operacao":"I","id_integracao":42})");
}

TEST_P(CheckoutConn, TheConnectionNeedsTheSessionCredentials) {
  DataModule_Library->Database1.params().setValue("PASSWORD", "errada");
  Chamada r = chama("links");
  ASSERT_NE(r.resultado, "OK");
  EXPECT_NE(mensagem(r.resultado).find("ORA-01017"), std::string::npos) << r.resultado;
  EXPECT_TRUE(servidor.requests().empty());

  DataModule_Library->Database1.params().setValue("SERVER NAME", "");
  r = chama("links");
  EXPECT_EQ(mensagem(r.resultado), "Não foi possível conectar ao banco de dados.");
}

TEST_P(CheckoutConn, TheOwnConnectionGetsTheInstallationsNlsAndNoCompany) {
  TBrivantaCheckoutConn conn;
  // A session that starts with other settings than the installation's.
  conn.FDConnection.setConnectionFactory([](const nexor::db::ConnectParams& p) {
    std::shared_ptr<nexor::db::Connection> c = nexor::db::sqlite::openTrusted(":memory:", p.user);
    c->session().nls["NLS_NUMERIC_CHARACTERS"] = ".,";
    c->session().nls["NLS_DATE_FORMAT"] = "YYYY-MM-DD";
    return c;
  });
  nexor::db::Connection& propria = conn.Conexao();
  EXPECT_EQ(propria.session().nls.at("NLS_NUMERIC_CHARACTERS"), ",.");
  EXPECT_EQ(propria.session().nls.at("NLS_DATE_FORMAT"), "DD/MM/YYYY HH24:MI:SS");
  EXPECT_TRUE(propria.session().company.isNull());
}

TEST_P(CheckoutConn, EachLogRowTakesTheNextNumberOfTheLogsSequence) {
  const std::string proximo = "SELECT NEXOR_MAT.SQ_INTEGRACAO_LOG.NEXTVAL FROM DUAL";
  const double antes = scalar(proximo).toFloat();
  chama("status/200");
  chama("status/200");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NEXOR_MAT.INTEGRACAO_LOG").toFloat(), 2);
  EXPECT_EQ(log("ID_INTEGRACAO_LOG").toFloat(), antes + 2);
  EXPECT_EQ(scalar(proximo).toFloat(), antes + 3);
}

NEXOR_ON_EACH_ENGINE(CheckoutConn);
