#pragma once
// The opening every outside-service test shares: a fresh copy of a database file with the stand-in
// schema and the session's account (besides the test's own accounts), the fixture's own connection
// to it, fixed clocks, loopback-friendly HTTP settings, and the library's data module pointing at
// it. The fixture attaches or configures the data module itself.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "platform/db/datetime.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/credential_store.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "services/U_RelogioLocal.h"
#include "support/schema_database.h"

namespace service_test {

using nexor::db::BindList;
using nexor::db::DateTime;
using nexor::db::Result;
using nexor::db::Value;

inline constexpr const char* kUsuario = "VENDAS";
inline constexpr const char* kSenhaSessao = "senha-da-sessao";
// A fixed workstation and server clock: 2024-05-10 12:00.
inline const DateTime kAgora = nexor::db::encodeDateTime({2024, 5, 10, 12, 0, 0, 0});

struct Conta {
  const char* usuario;
  const char* senha;
  int uid;
};

class ServiceDatabase : public ::testing::Test {
 protected:
  // `prefixo` names the temporary files; `contas` are created besides the session's account.
  explicit ServiceDatabase(std::string prefixo, std::vector<Conta> contas = {})
      : prefixo_(std::move(prefixo)), contas_(std::move(contas)) {}

  void SetUp() override {
    nexor::db::dialect::installOracleDialect();
    nexor::db::sqlite::setPasswordHashCost(nexor::db::sqlite::PasswordHashCost::Minimal);
    FixaRelogioLocal(kAgora);
    nexor::db::ServerClock::setFixed(kAgora);
    ::setenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS", "127.0.0.1", 1);
    ::setenv("NEXOR_HTTP_TIMEOUT", "5", 1);

    dir_ = std::filesystem::temp_directory_path() /
           (prefixo_ + "-" + std::to_string(::getpid()) + "-" + std::to_string(++contador()));
    std::filesystem::create_directories(dir_);
    arquivo_ = (dir_ / "nexor.db").string();
    std::filesystem::copy_file(modelo(), arquivo_);
    conexao = nexor::db::sqlite::SqliteConnection::open(arquivo_);
    modulo_ = std::make_unique<TDataModule_Library>();
    DataModule_Library = modulo_.get();
  }

  void TearDown() override {
    DataModule_Library = nullptr;
    modulo_.reset();
    conexao.reset();
    FixaRelogioLocal(std::nullopt);
    nexor::db::ServerClock::setFixed(std::nullopt);
    ::unsetenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS");
    ::unsetenv("NEXOR_HTTP_TIMEOUT");
    std::error_code ignorado;
    std::filesystem::remove_all(dir_, ignorado);
  }

  // Oracle SQL on the fixture's own connection.
  Result sql(const std::string& texto, const BindList& binds = {}) { return conexao->execute(texto, binds); }
  Value escalar(const std::string& texto, const BindList& binds = {}) {
    Result r = sql(texto, binds);
    return r.rows.empty() ? Value() : r.rows[0][0];
  }
  long long conta(const std::string& tabela) { return escalar("SELECT COUNT(*) FROM " + tabela).toInteger(); }

  const std::string& arquivo() const { return arquivo_; }
  TDataModule_Library& modulo() { return *modulo_; }

  std::shared_ptr<nexor::db::sqlite::SqliteConnection> conexao;

 private:
  static int& contador() {
    static int n = 0;
    return n;
  }

  // The templates by prefix, removed when the test program ends.
  static std::map<std::string, std::string>& modelos() {
    static std::map<std::string, std::string> arquivos;
    return arquivos;
  }

  // The schema and the accounts, built once per test program and copied for each test.
  const std::string& modelo() {
    auto achado = modelos().find(prefixo_);
    if (achado != modelos().end()) return achado->second;
    auto caminho = std::filesystem::temp_directory_path() / (prefixo_ + "-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(caminho);
    auto c = nexor::test::openOnSchema(caminho.string());
    nexor::db::sqlite::createUser(*c, kUsuario, kSenhaSessao, 101);
    for (const Conta& conta : contas_) nexor::db::sqlite::createUser(*c, conta.usuario, conta.senha, conta.uid);
    if (modelos().empty())
      std::atexit([] {
        for (const auto& [prefixo, arquivo] : modelos()) std::filesystem::remove(arquivo);
      });
    return modelos().emplace(prefixo_, caminho.string()).first->second;
  }

  std::string prefixo_;
  std::vector<Conta> contas_;
  std::filesystem::path dir_;
  std::string arquivo_;
  std::unique_ptr<TDataModule_Library> modulo_;
};

}  // namespace service_test
