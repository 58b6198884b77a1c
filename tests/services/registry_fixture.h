#pragma once
// What the registry, postal-code and load-check tests share: the shared service database with two
// more accounts, the library's data module attached to it as the host would (user VENDAS, company
// 1), scripted answers for every message and window, and loopback mocks of the invoice manager and
// the postal-code service.

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/net/mock_http_server.h"
#include "platform/ui/scripted.h"
#include "service_database_fixture.h"
#include "services/U_SEFAZ.h"

namespace registry_test {

using namespace service_test;

// A release user whose password has capitals: it must be used as typed.
inline constexpr const char* kSupervisor = "SUPERVISOR";
inline constexpr const char* kSenhaSupervisor = "Libera-2024";
inline constexpr const char* kOperador = "OPERADOR";
inline constexpr const char* kSenhaOperador = "Operador-1";
inline constexpr const char* kCnpjEmpresa = "11.111.111/0001-11";
inline constexpr const char* kUsuarioEdoc = "nfe";
inline constexpr const char* kSenhaEdoc = "S3nha:eDoc";

// A loopback server whose answer the test changes between calls.
class MockServico {
 public:
  MockServico()
      : server_([this](const mock_http::Request& r) {
          std::lock_guard lock(mutex_);
          return responder_ ? responder_(r) : mock_http::Response(404, "");
        }) {}
  void responde(std::function<mock_http::Response(const mock_http::Request&)> responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
  }
  void responde(int status, std::string body) {
    responde([status, body](const mock_http::Request&) {
      mock_http::Response r(status, body);
      r.contentType = "text/xml; charset=utf-8";
      return r;
    });
  }
  std::size_t pedidos() const { return server_.requests().size(); }
  mock_http::Request ultimo() const { return server_.lastRequest(); }
  int porta() const { return server_.port(); }
  std::string origem() const { return server_.origin(); }

 private:
  std::mutex mutex_;
  std::function<mock_http::Response(const mock_http::Request&)> responder_;
  mock_http::Server server_;
};

class RegistryDatabase : public ServiceDatabase {
 protected:
  RegistryDatabase() : ServiceDatabase({{kSupervisor, kSenhaSupervisor, 202}, {kOperador, kSenhaOperador, 303}}) {}

  void SetUp() override {
    // Long enough for a loopback answer on a busy machine; the time-out case shortens it.
    ::setenv("NEXOR_SEFAZ_TIMEOUT", "5", 1);
    ::setenv("NEXOR_CEP_URL", (cep.origem() + "/soap/ITVRCep").c_str(), 1);
    ::setenv("NEXOR_CEP_CHAVE_ACESSO", "CHAVE-INSTALACAO", 1);
    ServiceDatabase::SetUp();
    conexao->session().company = Value(1);
    modulo().Database1.attach(conexao);

    sql("INSERT INTO NEXOR_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'Frigorifico Teste', :CGC)",
        {{"CGC", Value(kCnpjEmpresa)}});
    sql("INSERT INTO NEXOR_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES (7, 7, "
        "'CAMPINAS', 'SP', 3509502)");
  }

  void TearDown() override {
    ServiceDatabase::TearDown();
    for (const char* nome : {"NEXOR_SEFAZ_TIMEOUT", "NEXOR_CEP_URL", "NEXOR_CEP_CHAVE_ACESSO"}) ::unsetenv(nome);
  }

  // The manager's settings for company 1, pointing at the mock.
  void parametrosEdoc(const std::string& host = "127.0.0.1") {
    sql("INSERT INTO NEXOR_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO, "
        "EDOC_SENHA) VALUES (1, :HOST, :PORTA, 'GRUPO 1', :USUARIO, :SENHA)",
        {{"HOST", Value(host)},
         {"PORTA", Value(manager.porta())},
         {"USUARIO", Value(kUsuarioEdoc)},
         {"SENHA", Value(kSenhaEdoc)}});
  }

  void cliente(int codigo, const std::string& cgc, const std::string& uf, const std::string& tipoPessoa,
               const std::string& fantasia = "", const std::string& ie = "") {
    sql("INSERT INTO NEXOR_FIN.CLIENTE (CODIGO_CLIENTE, CGC, UF, TIPO_PESSOA, NOME_FANTAZIA, INSCRICAO_ESTADUAL) "
        "VALUES (:C, :CGC, :UF, :TP, :F, :IE)",
        {{"C", Value(codigo)},
         {"CGC", Value(cgc)},
         {"UF", Value(uf)},
         {"TP", tipoPessoa.empty() ? Value() : Value(tipoPessoa)},
         {"F", fantasia.empty() ? Value() : Value(fantasia)},
         {"IE", ie.empty() ? Value() : Value(ie)}});
  }

  MockServico manager;
  MockServico cep;
};

// The registry dialog over the manager's settings for company 1.
class SefazDatabase : public RegistryDatabase {
 protected:
  void SetUp() override {
    RegistryDatabase::SetUp();
    parametrosEdoc();
    sefaz = std::make_unique<TF_SEFAZ>();
  }
  void TearDown() override {
    sefaz.reset();
    RegistryDatabase::TearDown();
  }
  std::unique_ptr<TF_SEFAZ> sefaz;
};

}  // namespace registry_test
