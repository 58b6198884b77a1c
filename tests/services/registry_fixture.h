#pragma once
// What the registry, postal-code and load-check tests share: a database file with the stand-in
// schema and three accounts, the library's data module attached to it as the host would (user
// VENDAS, company 1), fixed clocks, scripted answers for every message and window, and loopback
// mocks of the invoice manager and the postal-code service.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/U_DataModule_Library.h"
#include "platform/db/datetime.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/credential_store.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/net/mock_http_server.h"
#include "platform/ui/scripted.h"
#include "services/U_RelogioLocal.h"

namespace registry_test {

using nexor::db::BindList;
using nexor::db::DateTime;
using nexor::db::Result;
using nexor::db::Value;

inline constexpr const char* kUsuario = "VENDAS";
inline constexpr const char* kSenhaSessao = "senha-da-sessao";
// A release user whose password has capitals: it must be used as typed.
inline constexpr const char* kSupervisor = "SUPERVISOR";
inline constexpr const char* kSenhaSupervisor = "Libera-2024";
inline constexpr const char* kOperador = "OPERADOR";
inline constexpr const char* kSenhaOperador = "Operador-1";
inline constexpr const char* kCnpjEmpresa = "11.111.111/0001-11";
inline constexpr const char* kUsuarioEdoc = "nfe";
inline constexpr const char* kSenhaEdoc = "S3nha:eDoc";
// 2024-05-10 12:00 on both clocks.
inline const DateTime kAgora = nexor::db::encodeDateTime({2024, 5, 10, 12, 0, 0, 0});

inline QApplication& aplicacao() {
  static int argc = 1;
  static char nome[] = "test_services";
  static char* argv[] = {nome, nullptr};
  static QApplication* app = qApp ? qobject_cast<QApplication*>(qApp) : new QApplication(argc, argv);
  return *app;
}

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

class RegistryDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    aplicacao();
    nexor::db::dialect::installOracleDialect();
    nexor::db::sqlite::setPasswordHashCost(nexor::db::sqlite::PasswordHashCost::Minimal);
    FixaRelogioLocal(kAgora);
    nexor::db::ServerClock::setFixed(kAgora);
    ::setenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS", "127.0.0.1", 1);
    ::setenv("NEXOR_HTTP_TIMEOUT", "5", 1);
    ::setenv("NEXOR_SEFAZ_TIMEOUT", "0.5", 1);
    ::setenv("NEXOR_CEP_URL", (cep.origem() + "/soap/ITVRCep").c_str(), 1);
    ::setenv("NEXOR_CEP_CHAVE_ACESSO", "CHAVE-INSTALACAO", 1);

    dir_ = std::filesystem::temp_directory_path() /
           ("nexor-registry-" + std::to_string(::getpid()) + "-" + std::to_string(++contador()));
    std::filesystem::create_directories(dir_);
    const std::string arquivo = (dir_ / "nexor.db").string();
    std::filesystem::copy_file(modelo(), arquivo);
    conexao = nexor::db::sqlite::SqliteConnection::open(arquivo);
    conexao->session().user = kUsuario;
    conexao->session().uid = 101;
    conexao->session().company = Value(1);
    modulo_ = std::make_unique<TDataModule_Library>();
    DataModule_Library = modulo_.get();
    modulo_->Database1.attach(conexao);

    sql("INSERT INTO NEXOR_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'Frigorifico Teste', :CGC)",
        {{"CGC", Value(kCnpjEmpresa)}});
    sql("INSERT INTO NEXOR_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES (7, 7, "
        "'CAMPINAS', 'SP', 3509502)");
  }

  void TearDown() override {
    DataModule_Library = nullptr;
    modulo_.reset();
    conexao.reset();
    FixaRelogioLocal(std::nullopt);
    nexor::db::ServerClock::setFixed(std::nullopt);
    for (const char* nome : {"NEXOR_HTTP_BASIC_PLAIN_HOSTS", "NEXOR_HTTP_TIMEOUT", "NEXOR_SEFAZ_TIMEOUT",
                             "NEXOR_CEP_URL", "NEXOR_CEP_CHAVE_ACESSO"})
      ::unsetenv(nome);
    std::error_code ignorado;
    std::filesystem::remove_all(dir_, ignorado);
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

  Result sql(const std::string& texto, const BindList& binds = {}) { return conexao->execute(texto, binds); }
  Value escalar(const std::string& texto, const BindList& binds = {}) {
    Result r = sql(texto, binds);
    return r.rows.empty() ? Value() : r.rows[0][0];
  }
  long long conta(const std::string& tabela) { return escalar("SELECT COUNT(*) FROM " + tabela).toInteger(); }

  MockServico manager;
  MockServico cep;
  std::shared_ptr<nexor::db::sqlite::SqliteConnection> conexao;
  nexor::ui::ScriptedAnswerer respostas{[](const std::string& falha) { ADD_FAILURE() << falha; }};

 private:
  static int& contador() {
    static int n = 0;
    return n;
  }

  // The schema and the accounts, built once per test program and copied for each test.
  static const std::string& modelo() {
    static const std::string arquivo = [] {
      auto caminho = std::filesystem::temp_directory_path() / ("nexor-registry-" + std::to_string(::getpid()) + ".db");
      std::filesystem::remove(caminho);
      auto c = nexor::db::sqlite::SqliteConnection::open(caminho.string());
      for (const char* script : {"dictionary", "nexor", "nexor_fis", "nexor_fin", "nexor_mat", "nexor_ven", "nexor_rh",
                                 "nexor_nfe", "nexor_pcp", "nexor_pec"}) {
        std::ifstream in(std::string(NEXOR_SOURCE_DIR) + "/database/schema/" + script + ".sql");
        if (!in) throw std::runtime_error(std::string("schema script missing: ") + script);
        std::stringstream texto;
        texto << in.rdbuf();
        char* erro = nullptr;
        if (sqlite3_exec(c->handle(), texto.str().c_str(), nullptr, nullptr, &erro) != SQLITE_OK)
          throw std::runtime_error(std::string(script) + ": " + (erro ? erro : ""));
      }
      nexor::db::sqlite::createUser(*c, kUsuario, kSenhaSessao, 101);
      nexor::db::sqlite::createUser(*c, kSupervisor, kSenhaSupervisor, 202);
      nexor::db::sqlite::createUser(*c, kOperador, kSenhaOperador, 303);
      std::atexit([] {
        std::filesystem::remove(std::filesystem::temp_directory_path() /
                                ("nexor-registry-" + std::to_string(::getpid()) + ".db"));
      });
      return caminho.string();
    }();
    return arquivo;
  }

  std::filesystem::path dir_;
  std::unique_ptr<TDataModule_Library> modulo_;
};

}  // namespace registry_test
