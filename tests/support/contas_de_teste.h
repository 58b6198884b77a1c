#pragma once
// The accounts a test logs in with, on the engine under test: the credential store's on a file;
// on the server roles (members of the application role), which belong to the whole server, so
// each test names its own (name_<n>, `nome`) and drops them when it ends.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "database/postgres/server_accounts.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/credential_store.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/text/text.h"
#include "support/server_test_support.h"

namespace nexor::test {

class ContasDeTeste {
 public:
  // On a file, `arquivo` holds the accounts; on the server `dono` is a session of the database's
  // owner, and `arquivo` is not used.
  ContasDeTeste(std::shared_ptr<db::sqlite::SqliteConnection> arquivo,
                std::shared_ptr<db::postgres::PostgresConnection> dono)
      : arquivo_(std::move(arquivo)), dono_(std::move(dono)) {
    if (!dono_) return;
    sufixo_ = "_" + std::to_string(std::random_device()() % 1000000);
    database::postgres::grantApplicationRights(*dono_);
  }
  // After the test's database is gone (its owner's session with it), from the server's address.
  ~ContasDeTeste() {
    dono_.reset();
    if (funcoes_.empty()) return;
    try {
      auto admin = db::postgres::PostgresConnection::open(server_test::serverAddress());
      for (const std::string& f : funcoes_) admin->executeNative("DROP ROLE IF EXISTS " + f);
    } catch (const std::exception&) {
      // A server gone at the end of a test leaves its roles behind: the cluster is a throwaway.
    }
  }
  ContasDeTeste(const ContasDeTeste&) = delete;
  ContasDeTeste& operator=(const ContasDeTeste&) = delete;

  // The name `usuario` logs in with.
  std::string nome(const std::string& usuario) const { return usuario + sufixo_; }

  void cria(const std::string& usuario, const std::string& senha, int uid) {
    if (!dono_) {
      db::sqlite::setPasswordHashCost(db::sqlite::PasswordHashCost::Minimal);
      db::sqlite::createUser(*arquivo_, usuario, senha, uid);
      return;
    }
    database::postgres::createServerUser(*dono_, nome(usuario), senha);
    funcoes_.push_back(text::lower(nome(usuario)));
  }

 private:
  std::shared_ptr<db::sqlite::SqliteConnection> arquivo_;
  std::shared_ptr<db::postgres::PostgresConnection> dono_;
  std::string sufixo_;
  std::vector<std::string> funcoes_;
};

}  // namespace nexor::test
