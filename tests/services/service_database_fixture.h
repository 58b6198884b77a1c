#pragma once
// The opening every outside-service test shares: the library fixture on a database file (a
// second connection, the integration's, must reach the same data) with the session's account
// besides the test's own accounts, fixed clocks and loopback-friendly HTTP settings. The data
// module is left unattached: each fixture attaches or configures it itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "database/postgres/server_accounts.h"
#include "platform/db/datetime.h"
#include "platform/db/postgres/postgres_address.h"
#include "platform/db/sqlite/credential_store.h"
#include "platform/text/text.h"
#include "services/U_RelogioLocal.h"
#include "support/library_fixture.h"

namespace service_test {

using nexor::db::BindList;
using nexor::db::DateTime;
using nexor::db::Result;
using nexor::db::Value;

inline constexpr const char* kUsuario = "VENDAS";
inline constexpr int kUidUsuario = 101;
inline constexpr const char* kSenhaSessao = "senha-da-sessao";
// A fixed workstation and server clock: 2024-05-10 12:00.
inline const DateTime kAgora = nexor::db::encodeDateTime({2024, 5, 10, 12, 0, 0, 0});

struct Conta {
  const char* usuario;
  const char* senha;
  int uid;
};

class ServiceDatabase : public nexor::test::LibraryFixture {
 protected:
  // `contas` are created besides the session's account.
  explicit ServiceDatabase(std::vector<Conta> contas = {})
      : LibraryFixture(nexor::test::Sessao{.usuario = kUsuario,
                                           .uid = kUidUsuario,
                                           .empresa = std::nullopt,
                                           .anexa = false,
                                           .emArquivo = true,
                                           .recolheErros = false}),
        contas_(std::move(contas)) {
    agora = kAgora;
  }

  void SetUp() override {
    nexor::db::sqlite::setPasswordHashCost(nexor::db::sqlite::PasswordHashCost::Minimal);
    FixaRelogioLocal(kAgora);
    ::setenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS", "127.0.0.1", 1);
    ::setenv("NEXOR_HTTP_TIMEOUT", "5", 1);
    LibraryFixture::SetUp();
    if (IsSkipped()) return;
    // On the server the accounts are roles, which belong to the whole server: named per test, so
    // that cases running at once never share one.
    if (noServidor()) sufixo_ = "_" + std::to_string(std::random_device()() % 1000000);
    criaConta(kUsuario, kSenhaSessao, kUidUsuario);
    for (const Conta& c : contas_) criaConta(c.usuario, c.senha, c.uid);
  }

  void TearDown() override {
    LibraryFixture::TearDown();
    if (!funcoes_.empty()) {
      auto admin = nexor::db::postgres::PostgresConnection::open(server_test::serverAddress());
      for (const std::string& f : funcoes_) admin->executeNative("DROP ROLE IF EXISTS " + f);
      funcoes_.clear();
    }
    FixaRelogioLocal(std::nullopt);
    ::unsetenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS");
    ::unsetenv("NEXOR_HTTP_TIMEOUT");
  }

  Value escalar(const std::string& texto, const BindList& binds = {}) { return valor(texto, binds); }
  // By the table's Oracle name, through the dialect.
  long long conta(const std::string& tabela) { return escalar("SELECT COUNT(*) FROM " + tabela).toInteger(); }

  // Where the session's database is: the file, or the server's address without a login of its own.
  std::string arquivo() {
    return noServidor() ? nexor::db::postgres::withoutPassword(conexao->databaseName()) : arquivoBanco();
  }
  // The name an account logs in with on the engine under test.
  std::string login(const std::string& usuario) const { return usuario + sufixo_; }
  TDataModule_Library& modulo() { return *DataModule_Library; }

 private:
  void criaConta(const std::string& usuario, const std::string& senha, int uid) {
    if (!noServidor()) return nexor::db::sqlite::createUser(*semente, usuario, senha, uid);
    if (!dono_) {
      dono_ = std::dynamic_pointer_cast<nexor::db::postgres::PostgresConnection>(outraConexao());
      nexor::database::postgres::grantApplicationRights(*dono_);
    }
    nexor::database::postgres::createServerUser(*dono_, login(usuario), senha);
    funcoes_.push_back(nexor::text::lower(login(usuario)));
  }

  std::vector<Conta> contas_;
  std::string sufixo_;
  std::shared_ptr<nexor::db::postgres::PostgresConnection> dono_;
  std::vector<std::string> funcoes_;
};

}  // namespace service_test
