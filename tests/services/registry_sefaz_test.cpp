// The registry lookup against a loopback invoice manager: result codes over canned replies, the
// request the manager receives, failures that must never read as "exempt", and the one-day cache
// on the database clock.

#include <QByteArray>

#include "services/registry_fixture.h"

namespace registry_test {
namespace {

const char* const kCnpj = "22.222.222/0001-22";

std::string infCad(const std::string& cSit, const std::string& ie, const std::string& nome, const std::string& ender) {
  return "<infCad><IE>" + ie + "</IE><CNPJ>22222222000122</CNPJ><UF>SP</UF><cSit>" + cSit + "</cSit><xNome>" + nome +
         "</xNome><xFant>FANT " + ie + "</xFant><xRegApur>NORMAL</xRegApur><CNAE>1011201</CNAE>" + ender + "</infCad>";
}

std::string ender(const std::string& lgr, const std::string& cpl, const std::string& mun, const std::string& cep) {
  return "<ender><xLgr>" + lgr + "</xLgr><nro>10</nro><xCpl>" + cpl + "</xCpl><xBairro>CENTRO</xBairro>" +
         "<cMun>3509502</cMun><xMun>" + mun + "</xMun><CEP>" + cep + "</CEP></ender>";
}

std::string retorno(const std::string& cStat, const std::string& blocos) {
  return "<retConsCad><infCons><UF>SP</UF><CNPJ>22222222000122</CNPJ><cStat>" + cStat +
         "</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo>" + blocos + "</infCons></retConsCad>";
}

class SefazTest : public nexor::test::EmCadaMotor<SefazDatabase> {
 protected:
  int consulta(const std::string& uf = "SP") { return sefaz->ConsultaCNPJ(1, kCnpj, uf); }
  long long cacheRows() { return conta("NEXOR.CACHE_CADASTRO"); }
};

struct CasoResultado {
  const char* nome;
  std::string resposta;
  int esperado;
  const char* ie;  // of the block the result comes from
};

TEST_P(SefazTest, ResultCodesFollowTheRegistryStatusAndTheCustomersOwnRegistration) {
  cliente(10, kCnpj, "SP", "J", "", "222.333.444");
  const std::string semEnder = "";
  const std::vector<CasoResultado> casos = {
      {"111 enabled", retorno("111", infCad("1", "111", "A", ender("RUA A", "", "SAO PAULO", "01001000"))), 0, "111"},
      {"111 not enabled", retorno("111", infCad("0", "111", "A", semEnder)), 1, "111"},
      {"112 first enabled", retorno("112", infCad("1", "900", "P", semEnder) + infCad("0", "901", "S", semEnder)), 0,
       "900"},
      {"112 none enabled, none the customer's",
       retorno("112", infCad("0", "900", "P", semEnder) + infCad("2", "901", "S", semEnder) +
                          infCad("0", "902", "T", semEnder)),
       1, "902"},
      {"112 second is the customer's",
       retorno("112", infCad("0", "900", "P", semEnder) + infCad("0", "222333444", "S", semEnder) +
                          infCad("1", "903", "T", semEnder)),
       1, "222333444"},
      {"259 not registered", retorno("259", ""), -1, ""},
      {"112 without any registration", retorno("112", ""), 9, ""},
      {"not a registry reply", "<html><body>Bad gateway</body></html>", 9, ""},
      {"exception text", "EspdManNFeException|Erro; no certificado EXCEPTION", 9, ""},
  };
  for (const CasoResultado& c : casos) {
    SCOPED_TRACE(c.nome);
    sql("DELETE FROM NEXOR.CACHE_CADASTRO");
    manager.responde(200, c.resposta);
    EXPECT_EQ(consulta(), c.esperado);
    EXPECT_EQ(sefaz->XMLCadastro.IE, c.ie);
    EXPECT_EQ(sefaz->XMLCadastro.XML, c.resposta);
  }
  // The exception text is shown without its markers and separators.
  EXPECT_EQ(sefaz->XMLCadastro.MotivoRetorno, "Erro no certificado ");
}

TEST_P(SefazTest, EnabledReplyFillsTheRecordWithDecodedNamesAndAHyphenatedPostalCode) {
  manager.responde(200, retorno("111", infCad("1", "111", "A&amp;B &#199;ARNES &lt;SP&gt;",
                                              ender("RUA D&apos;OESTE", "FUNDOS", "-", "13015-904"))));
  ASSERT_EQ(consulta(), 0);
  const TXMLCadastro& x = sefaz->XMLCadastro;
  EXPECT_EQ(x.SituacaoRetorno, "111");
  EXPECT_EQ(x.Nome, "A&B ÇARNES <SP>");
  EXPECT_EQ(x.Fantasia, "FANT 111");
  EXPECT_EQ(x.Endereco, "RUA D'OESTE, FUNDOS");
  EXPECT_EQ(x.Numero, "10");
  // "-" as the city: the city table's name for the IBGE code in the same state.
  EXPECT_EQ(x.Cidade, "CAMPINAS");
  EXPECT_EQ(x.CEP, "13015-904");
  EXPECT_EQ(x.RegimeApuracao, "NORMAL");
  EXPECT_EQ(sefaz->R_endereco1->text().toStdString(), "RUA D'OESTE, FUNDOS 10 CENTRO CAMPINAS-SP");
  EXPECT_EQ(sefaz->L_cep->text().toStdString(), "13015-904");
}

TEST_P(SefazTest, CityCodeOfTheReplyIsLookedUpWithTheReplysStateBound) {
  const std::string injecao = "SP' OR '1'='1";
  manager.responde(200, retorno("111", "<infCad><cSit>1</cSit><UF>" + injecao +
                                           "</UF><ender><cMun>3509502</cMun><xMun>-</xMun></ender></infCad>"));
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(sefaz->XMLCadastro.Cidade, "");
  EXPECT_EQ(sefaz->XMLCadastro.UF, injecao);
  EXPECT_EQ(conta("NEXOR_FIN.CIDADE"), 1);
}

TEST_P(SefazTest, RequestCarriesTheQueryHeadersAndBasicCredentialsOnTheFirstCall) {
  manager.responde(200, retorno("259", ""));
  consulta("MG");
  ASSERT_EQ(manager.pedidos(), 1u);
  const mock_http::Request r = manager.ultimo();
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.path, "/ManagerAPIWeb/nfe/conscad");
  // A blank in the group would end the request line: it goes percent-encoded.
  EXPECT_EQ(r.query, "grupo=GRUPO%201&cnpj=11.111.111/0001-11&CNPJConsCad=22.222.222/0001-22&UF=MG");
  EXPECT_EQ(r.header("encode"), "true");
  EXPECT_EQ(r.header("cnpj"), kCnpjEmpresa);
  EXPECT_EQ(r.header("grupo"), "GRUPO 1");
  const std::string credenciais = std::string(kUsuarioEdoc) + ":" + kSenhaEdoc;
  EXPECT_EQ(r.header("authorization"), "Basic " + QByteArray::fromStdString(credenciais).toBase64().toStdString());
}

TEST_P(SefazTest, NoManagerAnswerIsAFailedLookupNeverAnExemptOne) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
  };
  const std::vector<Caso> casos = {
      {"401", [&] { manager.responde(401, "<erro>nao autorizado</erro>"); }},
      {"500", [&] { manager.responde(500, retorno("111", infCad("1", "111", "A", ""))); }},
      {"redirect",
       [&] {
         manager.responde([](const mock_http::Request&) {
           mock_http::Response r(302, "");
           r.headers.push_back({"Location", "http://127.0.0.1:1/"});
           return r;
         });
       }},
      {"time-out",
       [&] {
         ::setenv("NEXOR_SEFAZ_TIMEOUT", "0.5", 1);
         manager.responde([](const mock_http::Request&) {
           mock_http::Response r(200, retorno("111", infCad("1", "111", "A", "")));
           r.delay = std::chrono::milliseconds(1500);
           return r;
         });
       }},
      {"refused",
       [&] {
         sql("UPDATE NEXOR_NFE.PARAMETROS SET EDOC_PORTA = :P", {{"P", Value(mock_http::Server::closedPort())}});
       }},
      {"no port", [&] { sql("UPDATE NEXOR_NFE.PARAMETROS SET EDOC_PORTA = NULL"); }},
      {"no settings", [&] { sql("DELETE FROM NEXOR_NFE.PARAMETROS"); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.prepara();
    EXPECT_EQ(consulta(), 9);
    EXPECT_EQ(sefaz->XMLCadastro.SituacaoRetorno, "");
    EXPECT_FALSE(sefaz->XMLCadastro.MotivoRetorno.empty());
    EXPECT_EQ(cacheRows(), 0);
  }
  EXPECT_EQ(sefaz->XMLCadastro.MotivoRetorno, MSG_ParametrosNFE);
}

TEST_P(SefazTest, CredentialsAreNotSentOverPlainHttpToAnUnlistedHost) {
  ::setenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS", "", 1);
  manager.responde(200, retorno("111", infCad("1", "111", "A", "")));
  EXPECT_EQ(consulta(), 9);
  EXPECT_EQ(manager.pedidos(), 0u);
}

TEST_P(SefazTest, ReplyOfTheLastDayAnswersFromTheCacheAndAnOlderOneAsksAgain) {
  manager.responde(200, retorno("259", ""));
  EXPECT_EQ(consulta(), -1);
  EXPECT_EQ(cacheRows(), 1);
  EXPECT_EQ(escalar("SELECT DATA FROM NEXOR.CACHE_CADASTRO").toFloat(), kAgora.days);

  // 23 hours later: the stored reply, no request.
  manager.responde(200, retorno("111", infCad("1", "111", "A", "")));
  nexor::db::ServerClock::setFixed(DateTime{kAgora.days + 23.0 / 24});
  EXPECT_EQ(consulta(), -1);
  EXPECT_EQ(manager.pedidos(), 1u);

  // 25 hours later: a new request, whose reply replaces the row.
  nexor::db::ServerClock::setFixed(DateTime{kAgora.days + 25.0 / 24});
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(manager.pedidos(), 2u);
  EXPECT_EQ(cacheRows(), 1);
  EXPECT_NEAR(escalar("SELECT DATA FROM NEXOR.CACHE_CADASTRO").toFloat(), kAgora.days + 25.0 / 24, 1e-6);
}

TEST_P(SefazTest, CacheKeepsOnlyRepliesWithAStatusWithinTheColumnAndDropsRowsBeforeTheDayBeforeYesterday) {
  // A stored text without cStat is no answer: the manager is asked.
  sql("INSERT INTO NEXOR.CACHE_CADASTRO (CNPJ, UF, XML) VALUES (:C, 'SP', '<retConsCad/>')", {{"C", Value(kCnpj)}});
  // Another customer's rows: one from before the day before yesterday, one from that day.
  sql("INSERT INTO NEXOR.CACHE_CADASTRO (CNPJ, UF, DATA, XML) VALUES ('velho', 'SP', :D, 'x')",
      {{"D", Value(DateTime{kAgora.days - 2.6})}});
  sql("INSERT INTO NEXOR.CACHE_CADASTRO (CNPJ, UF, DATA, XML) VALUES ('recente', 'SP', :D, 'x')",
      {{"D", Value(DateTime{kAgora.days - 2.4})}});
  manager.responde(200, retorno("111", infCad("1", "111", "A", "")));
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(manager.pedidos(), 1u);
  EXPECT_EQ(escalar("SELECT COUNT(*) FROM NEXOR.CACHE_CADASTRO WHERE CNPJ = 'velho'").toInteger(), 0);
  EXPECT_EQ(escalar("SELECT COUNT(*) FROM NEXOR.CACHE_CADASTRO WHERE CNPJ = 'recente'").toInteger(), 1);
  EXPECT_EQ(escalar("SELECT XML FROM NEXOR.CACHE_CADASTRO WHERE CNPJ = :C", {{"C", Value(kCnpj)}}).toText(),
            retorno("111", infCad("1", "111", "A", "")));

  // Over 4000 characters: used, not stored.
  sql("DELETE FROM NEXOR.CACHE_CADASTRO");
  const std::string longo = retorno("111", infCad("1", "111", std::string(4000, 'X'), ""));
  manager.responde(200, longo);
  EXPECT_EQ(consulta(), 0);
  EXPECT_EQ(sefaz->XMLCadastro.Nome, std::string(4000, 'X'));
  EXPECT_EQ(cacheRows(), 0);
}

TEST(SefazTextos, TagSearchDecodingAndPostalCodeHyphen) {
  EXPECT_EQ(GetValueTag("cStat", "<a><cStat>111</cStat><cStat>2</cStat></a>"), "111");
  EXPECT_EQ(GetValueTag("cStat", "<cStat>111"), "");
  EXPECT_EQ(GetValueTag("cStat", "</cStat><cStat>1"), "");
  EXPECT_EQ(GetValueTag("UF", "<ns:UF>SP</ns:UF>"), "");
  EXPECT_EQ(DecodificaHTML("&amp;lt; &#x41;&#66; &bogus; &"), "&lt; AB &bogus; &");
  const std::pair<const char*, const char*> ceps[] = {
      {"01001000", "01001-000"}, {"12345", "12345-"}, {"123", "123-"}, {"", "-"}};
  for (const auto& [entrada, saida] : ceps) EXPECT_EQ(InsereHifenCEP(entrada), saida) << entrada;
}

NEXOR_ON_EACH_ENGINE(SefazTest);

}  // namespace
}  // namespace registry_test
