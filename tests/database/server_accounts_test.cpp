// The system's users on a server are roles that log in with their passwords and reach the schema
// through the application role (skipped without NEXOR_TEST_POSTGRES).

#include "database/postgres/server_accounts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/db/error.h"
#include "platform/db/open_database.h"
#include "platform/db/postgres/postgres_address.h"
#include "platform/text/text.h"
#include "support/engine_database.h"
#include "support/server_test_support.h"

namespace {

using namespace nexor;
using database::postgres::createServerUser;

// Each test gets its own database and user name, and an owner connection that has granted the
// application rights the users work through.
class ServerAccountsTest : public server_test::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // When the base fixture skips, database_ stays empty, so TearDown drops nothing.
    if (IsSkipped()) return;
    std::random_device random;
    // One random number names both, e.g. 123 gives nexor_accounts_123 and CONFERENTE_123, so runs
    // sharing a server don't meet.
    const std::string suffix = std::to_string(random());
    database_ = "nexor_accounts_" + suffix;
    user_ = "CONFERENTE_" + suffix;
    // The database is copied from the schema template, so its tables and sequences exist before
    // the owner connects.
    admin().executeNative("CREATE DATABASE " + database_ + " TEMPLATE " + test::serverSchemaTemplate(address()));
    owner_ = db::postgres::PostgresConnection::open(databaseAddress());
    database::postgres::grantApplicationRights(*owner_);
  }
  void TearDown() override {
    owner_.reset();
    if (!database_.empty()) {
      admin().executeNative("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
      // The role is dropped by its lower-case name, the form pg_authid holds it under in the first
      // test.
      admin().executeNative("DROP ROLE IF EXISTS " + text::lower(user_));
    }
    ServerTest::TearDown();
  }
  std::string databaseAddress() const { return server_test::addressOfDatabase(address(), database_); }
  // Returns 0 when the test's user logs in with the password, else the error's code, and checks
  // that a refusal never quotes the password tried.
  int loginCode(const std::string& password) {
    try {
      db::postgres::PostgresConnection::open(databaseAddress(), user_, password);
      return 0;
    } catch (const db::Error& e) {
      EXPECT_EQ(e.message().find(password), std::string::npos) << e.message();
      return e.code();
    }
  }

  std::string database_, user_;
  std::shared_ptr<db::postgres::PostgresConnection> owner_;
};

TEST_F(ServerAccountsTest, AUserLogsInWithItsPasswordAndWorksThroughTheApplicationRole) {
  createServerUser(*owner_, user_, "primeira senha");
  // As the supervisor's confirmation and the integration connection log in: the session's address
  // (no password in it), the user as typed in upper case, its password.
  auto session = db::connectDatabase({owner_->databaseName(), user_, "primeira senha"});
  // The session reports the user as given, upper case and all.
  EXPECT_EQ(session->session().user, user_);
  EXPECT_EQ(owner_->databaseName().find(db::postgres::passwordsOf(address()).at(0)), std::string::npos);
  auto& server = dynamic_cast<db::postgres::PostgresConnection&>(*session);
  // The new role writes a table of nexor_fin and advances a sequence of nexor_ven, both reached
  // through the application role.
  server.executeNative("INSERT INTO nexor_fin.indice (codigo_indice, descricao) VALUES (1, 'IPCA')");
  EXPECT_EQ(server.executeNative("SELECT count(*) FROM nexor_fin.indice").rows[0][0].toInteger(), 1);
  EXPECT_GE(server.executeNative("SELECT nextval('nexor_ven.sq_pedido')").rows[0][0].toInteger(), 1);
  // A wrong password is refused with the same code the replaced password gets below.
  EXPECT_EQ(loginCode("errada"), 1017);

  // Made again (the demo run a second time): the new password replaces the old.
  createServerUser(*owner_, user_, "segunda senha");
  EXPECT_EQ(loginCode("primeira senha"), 1017);
  EXPECT_EQ(loginCode("segunda senha"), 0);
  const std::string stored =
      admin()
          .executeNative("SELECT rolpassword FROM pg_authid WHERE rolname = :R", {{"R", db::Value(text::lower(user_))}})
          .rows[0][0]
          .toText();
  // What is stored is a SCRAM-SHA-256 verifier, and the password's text is not in it.
  EXPECT_EQ(stored.rfind("SCRAM-SHA-256$", 0), 0u);
  EXPECT_EQ(stored.find("segunda"), std::string::npos);
}

TEST_F(ServerAccountsTest, ANameThatIsNoIdentifierOrAnEmptyPasswordIsRefused) {
  struct Case {
    const char* user;
    const char* password;
    int code;
  };
  // Three names that are no identifier, the empty one among them, fail with one code; a valid name
  // with an empty password fails with another.
  for (const Case& c : {Case{"A B", "x", 1935}, Case{"X\"; DROP ROLE postgres; --", "x", 1935}, Case{"", "x", 1935},
                        Case{"VALIDO", "", 988}}) {
    try {
      createServerUser(*owner_, c.user, c.password);
      ADD_FAILURE() << c.user;
    } catch (const db::Error& e) {
      EXPECT_EQ(e.code(), c.code) << c.user;
    }
  }
  // Not even the valid name with the empty password left a role; it is sought in lower case, as
  // the server stores roles.
  EXPECT_TRUE(admin().executeNative("SELECT 1 FROM pg_roles WHERE rolname = 'valido'").rows.empty());
}

}  // namespace
