// The postal-code lookup against a loopback SOAP service: which codes are sent, the envelope the
// service receives, storing new cities and codes, failures, and the search by address.

#include <QSpinBox>

#include "platform/db/error.h"
#include "services/U_CEP.h"
#include "services/WS_CEP.h"
#include "services/registry_fixture.h"

namespace registry_test {
namespace {

// One service record; the code comes without its hyphen, as the service sends it.
std::string item(const std::string& codMunic, const std::string& cep, const std::string& endereco,
                 const std::string& uf, const std::string& municipio, const std::string& bairro) {
  return "<item xsi:type=\"NS2:CepStruct\"><cod_munic>" + codMunic + "</cod_munic><cep>" + cep + "</cep><endereco>" +
         endereco + "</endereco><uf>" + uf + "</uf><nome_munic>" + municipio + "</nome_munic><bairro>" + bairro +
         "</bairro></item>";
}

// Wraps items in the service's response envelope for the named operation; with no items it reads
// as nothing found.
std::string resposta(const std::string& operacao, const std::string& itens) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body><NS1:" +
         operacao + "Response xmlns:NS1=\"urn:U_TVR-ITVRCep\"><return xsi:type=\"SOAP-ENC:Array\" " +
         "xmlns:NS2=\"urn:ActionWebService\">" + itens + "</return></NS1:" + operacao +
         "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// A SOAP fault envelope, served with status 500 in the failure tests.
const char* const kFalha =
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><SOAP-ENV:Fault>"
    "<faultcode>SOAP-ENV:Server</faultcode><faultstring>Chave invalida</faultstring></SOAP-ENV:Fault>"
    "</SOAP-ENV:Body></SOAP-ENV:Envelope>";

// A fresh TF_CEP for each test, released before the base fixture tears down the database.
class CepTest : public nexor::test::EmCadaMotor<RegistryDatabase> {
 protected:
  void SetUp() override {
    RegistryDatabase::SetUp();
    f = std::make_unique<TF_CEP>();
  }
  void TearDown() override {
    f.reset();
    RegistryDatabase::TearDown();
  }
  std::unique_ptr<TF_CEP> f;
};

// Worked cases: "13015-904" has nine characters with the hyphen at index 5 and is sent;
// "13015-9044" has ten and is not; with an empty answer each call returns -1.
TEST_P(CepTest, OnlyACodeWrittenWithItsHyphenAfterTheFifthCharacterIsSent) {
  cep.responde(200, resposta("ConsultaCep", ""));
  const std::pair<const char*, bool> casos[] = {{"13015-904", true},  {"ABCDE-FGH", true},   {"13015904", false},
                                                {"1301-5904", false}, {"13015-9044", false}, {"", false},
                                                {"13015 904", false}};
  for (const auto& [codigo, envia] : casos) {
    SCOPED_TRACE(codigo);
    const std::size_t antes = cep.pedidos();
    EXPECT_EQ(f->Consulta(codigo), -1);
    EXPECT_EQ(cep.pedidos() - antes, envia ? 1u : 0u);
  }
  // The eight characters go as written, digits or not.
  EXPECT_NE(cep.ultimo().body.find("<cep xsi:type=\"xsd:string\">ABCDEFGH</cep>"), std::string::npos);
}

TEST_P(CepTest, EnvelopeCarriesTheActionTheConfiguredKeyAndTheArgumentsInOrderWithNoSessionDetails) {
  cep.responde(200, resposta("ConsultaCep", ""));
  f->Consulta("13015-904");
  mock_http::Request r = cep.ultimo();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/soap/ITVRCep");
  EXPECT_EQ(r.header("soapaction"), "\"urn:U_TVR-ITVRCep#ConsultaCep\"");
  EXPECT_EQ(r.header("content-type"), "text/xml; charset=utf-8");
  EXPECT_NE(r.body.find("<NS1:ConsultaCep xmlns:NS1=\"urn:U_TVR-ITVRCep\"><pHashAut xsi:type=\"xsd:string\">"
                        "CHAVE-INSTALACAO</pHashAut><cep xsi:type=\"xsd:string\">13015904</cep>"
                        "<pInfo xsi:type=\"xsd:string\"></pInfo></NS1:ConsultaCep>"),
            std::string::npos)
      << r.body;
  // No host, database or user name of the installation leaves it.
  for (const std::string& segredo :
       {std::string(kUsuario), conexao->session().serverHost, conexao->session().osUser, conexao->databaseName()})
    if (!segredo.empty()) {
      // Empty values are skipped because find of an empty string always matches at position 0.
      EXPECT_EQ(r.body.find(segredo), std::string::npos) << segredo;
    }

  cep.responde(200, resposta("ConsultaEndereco", ""));
  f->edtEnd->setText("Rua Barao");
  f->edtBairro->setText("centro");
  f->edtMunic->setText("campinas");
  f->edtUf->setText("sp");
  // The search sends its fields in upper case ("Rua Barao" as RUA BARAO) with a limit of 30 when
  // the spinner is not changed.
  f->B_LocalizaClick(nullptr);
  r = cep.ultimo();
  EXPECT_EQ(r.header("soapaction"), "\"urn:U_TVR-ITVRCep#ConsultaEndereco\"");
  EXPECT_NE(r.body.find("<pHashAut xsi:type=\"xsd:string\">CHAVE-INSTALACAO</pHashAut>"
                        "<endereco xsi:type=\"xsd:string\">RUA BARAO</endereco>"
                        "<bairro xsi:type=\"xsd:string\">CENTRO</bairro>"
                        "<nome_munic xsi:type=\"xsd:string\">CAMPINAS</nome_munic>"
                        "<uf xsi:type=\"xsd:string\">SP</uf><limit xsi:type=\"xsd:int\">30</limit>"
                        "<pInfo xsi:type=\"xsd:string\"></pInfo>"),
            std::string::npos)
      << r.body;
}

TEST_P(CepTest, FoundCodeFillsDadosReusesAKnownCityAndStoresANewCityAndCodeOnce) {
  // A known city (CAMPINAS, SP, id 7): reused, the code stored once.
  cep.responde(200,
               resposta("ConsultaCep", item("3509502", "13015904", "RUA BARAO DE JAGUARA", "SP", "CAMPINAS", "CENTRO") +
                                           item("1", "99999999", "OUTRA", "RJ", "OUTRA", "X")));
  // Only the first item fills Dados; the code is written back with its hyphen and the known city's
  // id, 7, is reused.
  ASSERT_EQ(f->Consulta("13015-904"), 0);
  EXPECT_EQ(f->Dados.CEP, "13015-904");
  EXPECT_EQ(f->Dados.CodigoMunicipio, "3509502");
  EXPECT_EQ(f->Dados.Endereco, "RUA BARAO DE JAGUARA");
  EXPECT_EQ(f->Dados.Municipio, "CAMPINAS");
  EXPECT_EQ(f->Dados.Bairro, "CENTRO");
  EXPECT_EQ(f->Dados.IDCidade, 7);
  ASSERT_EQ(f->Consulta("13015-904"), 0);
  // A second lookup of the same code adds no row to either table.
  EXPECT_EQ(conta("NEXOR_FIN.CIDADE"), 1);
  EXPECT_EQ(conta("NEXOR_FIN.CEP"), 1);
  EXPECT_EQ(escalar("SELECT CODIGO_CIDADE || '|' || LOGRADOURO || '|' || BAIRRO FROM NEXOR_FIN.CEP WHERE CEP = "
                    "'13015-904'")
                .toText(),
            "7|RUA BARAO DE JAGUARA|CENTRO");

  // A new city: its id from the sequence, as id and code both.
  const double proximo = escalar("SELECT NEXOR_FIN.SQ_CIDADE.NEXTVAL FROM DUAL").toFloat() + 1;
  // The test takes a value from the sequence itself, so the form's next one is one higher: if the
  // test gets n, the new city is n + 1.
  cep.responde(200, resposta("ConsultaCep",
                             item("3304557", "20040002", "AVENIDA RIO BRANCO", "RJ", "RIO DE JANEIRO", "CENTRO")));
  ASSERT_EQ(f->Consulta("20040-002"), 0);
  EXPECT_EQ(f->Dados.IDCidade, proximo);
  // The new city uses that number as both id and code, and keeps the service's municipal code.
  EXPECT_EQ(escalar("SELECT ID_CIDADE || '|' || CODIGO || '|' || CODIGO_MUNICIPIO_IBGE FROM NEXOR_FIN.CIDADE WHERE "
                    "DESCRICAO = 'RIO DE JANEIRO' AND UF = 'RJ'")
                .toText(),
            std::to_string(static_cast<int>(proximo)) + "|" + std::to_string(static_cast<int>(proximo)) + "|3304557");
  EXPECT_EQ(escalar("SELECT CODIGO_CIDADE FROM NEXOR_FIN.CEP WHERE CEP = '20040-002'").toFloat(), proximo);
}

TEST_P(CepTest, FaultsUnreachableServiceBadCityCodesAndMissingSettingsGiveNine) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
  };
  const std::vector<Caso> casos = {
      {"fault", [&] { cep.responde(500, kFalha); }},
      {"not xml", [&] { cep.responde(200, "Service Unavailable"); }},
      {"city code not numeric",
       [&] { cep.responde(200, resposta("ConsultaCep", item("ABC", "20040002", "AV", "RJ", "RIO DE JANEIRO", "C"))); }},
      {"unreachable",
       [&] {
         ::setenv("NEXOR_CEP_URL", ("http://127.0.0.1:" + std::to_string(mock_http::Server::closedPort())).c_str(), 1);
       }},
      {"no address", [&] { ::unsetenv("NEXOR_CEP_URL"); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.prepara();
    // Each failure gives 9: a fault, a body that is not XML, a non-numeric city code, a port
    // nothing listens on, or no service address.
    EXPECT_EQ(f->Consulta("20040-002"), 9);
  }
  EXPECT_EQ(conta("NEXOR_FIN.CEP"), 0);
  // Nothing is stored: the non-numeric city code case adds no city either.
  EXPECT_EQ(conta("NEXOR_FIN.CIDADE"), 1);

  // Without the access key nothing is sent.
  ::setenv("NEXOR_CEP_URL", (cep.origem() + "/soap/ITVRCep").c_str(), 1);
  ::unsetenv("NEXOR_CEP_CHAVE_ACESSO");
  const std::size_t antes = cep.pedidos();
  // With no access key the call returns 9 without sending any request.
  EXPECT_EQ(f->Consulta("20040-002"), 9);
  EXPECT_EQ(cep.pedidos(), antes);
}

TEST_P(CepTest, CodeStoredMeanwhileByAnotherWorkstationStillCountsAsFound) {
  cep.responde(200, resposta("ConsultaCep", item("3509502", "13015904", "RUA", "SP", "CAMPINAS", "CENTRO")));
  // The other workstation's row is there, but was not yet when this one looked.
  sql("INSERT INTO NEXOR_FIN.CEP (CEP, LOGRADOURO, CODIGO_CIDADE, BAIRRO) VALUES ('13015-904', 'RUA', 7, 'CENTRO')");
  f->Q_CEP.sql().clear();
  // The replaced query never finds a row, so the form takes the code as new while another
  // workstation's row already holds it; storing meets that row, yet the lookup returns 0 and one
  // row remains.
  f->Q_CEP.sql().add("select cep from nexor_fin.cep where cep = :cep and 1 = 0");
  EXPECT_EQ(f->Consulta("13015-904"), 0);
  EXPECT_EQ(conta("NEXOR_FIN.CEP"), 1);
}

TEST_P(CepTest, SearchListsTheAnsweredCodesAndAFailureKeepsThePreviousRows) {
  std::string itens;
  for (int i = 0; i < 3; ++i)
    itens += item("3509502", "1301590" + std::to_string(i), "RUA " + std::to_string(i), "SP", "CAMPINAS", "CENTRO");
  cep.responde(200, resposta("ConsultaEndereco", itens));
  f->spnLimite->setValue(3);
  f->B_LocalizaClick(nullptr);
  ASSERT_EQ(f->CDS.recordCount(), 3);
  f->CDS.first();
  EXPECT_EQ(f->CDS.fieldByName("Cep").asString(), "13015-900");
  EXPECT_EQ(f->CDS.fieldByName("Municipio").asString(), "CAMPINAS");
  EXPECT_NE(cep.ultimo().body.find("<limit xsi:type=\"xsd:int\">3</limit>"), std::string::npos);

  cep.responde(500, kFalha);
  // A fault raises ESOAPFalha and keeps the previous three rows.
  EXPECT_THROW(f->B_LocalizaClick(nullptr), ESOAPFalha);
  EXPECT_EQ(f->CDS.recordCount(), 3);

  cep.responde(200, resposta("ConsultaEndereco", ""));
  f->B_LocalizaClick(nullptr);
  // An empty answer clears the list.
  EXPECT_EQ(f->CDS.recordCount(), 0);
}

TEST_P(CepTest, PesquisaLooksUpTheChosenRowOrReportsTheCancel) {
  // One responder serves both operations: the search lists two codes, and the lookup echoes
  // 13015905 only when the request carries it.
  cep.responde([](const mock_http::Request& r) {
    const bool busca = r.header("soapaction").find("ConsultaEndereco") != std::string::npos;
    return mock_http::Response(
        200, busca ? resposta("ConsultaEndereco", item("3509502", "13015904", "RUA A", "SP", "CAMPINAS", "CENTRO") +
                                                      item("3509502", "13015905", "RUA B", "SP", "CAMPINAS", "CENTRO"))
                   : resposta("ConsultaCep",
                              item("3509502", r.body.find("13015905") != std::string::npos ? "13015905" : "00000000",
                                   "RUA B", "SP", "CAMPINAS", "CENTRO")));
  });
  // Inside the modal form: search, move to the second row and double-click it, which looks that
  // code up.
  respostas.modal("F_CEP", [](QWidget& w) {
    auto& form = static_cast<TF_CEP&>(w);
    form.B_Localiza->click();
    form.CDS.next();
    form.cxGrid1DblClick(nullptr);
    return nexor::ui::ModalResult::None;
  });
  // 0 with Dados filled from the row chosen; Cancel instead returns -2.
  EXPECT_EQ(f->Pesquisa(), 0);
  EXPECT_EQ(f->Dados.CEP, "13015-905");
  EXPECT_EQ(f->Dados.Endereco, "RUA B");

  respostas.modal("F_CEP", [](QWidget& w) {
    static_cast<TF_CEP&>(w).B_Cancela->click();
    return nexor::ui::ModalResult::None;
  });
  EXPECT_EQ(f->Pesquisa(), -2);
}

NEXOR_ON_EACH_ENGINE(CepTest);

}  // namespace
}  // namespace registry_test
