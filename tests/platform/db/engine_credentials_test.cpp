#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform/db/sqlite/credential_store.h"

using namespace nexor::db;
using namespace engine_test;

namespace {

class EngineCredentials : public EngineTest {
 protected:
  void SetUp() override {
    sqlite::setPasswordHashCost(sqlite::PasswordHashCost::Minimal);
    auto admin = sqlite::openTrusted(file.path(), "admin");
    sqlite::createUser(*sqliteOf(admin), "vendas", "s3nh@Forte", 42);
  }
  void TearDown() override { sqlite::setPasswordHashCost(sqlite::PasswordHashCost::Interactive); }
  TempDatabase file;
};

}  // namespace

TEST_F(EngineCredentials, RightPasswordLogsInAndFillsTheSession) {
  auto c = sqlite::connect({file.path(), "Vendas", "s3nh@Forte"});
  const SessionState& s = c->session();
  EXPECT_EQ(s.user, "VENDAS");
  EXPECT_EQ(s.uid, 42);
  EXPECT_EQ(s.databaseName, "NEXOR");
  EXPECT_FALSE(s.serverHost.empty());
  EXPECT_FALSE(s.osUser.empty());
  EXPECT_EQ(c->databaseName(), file.path());
  Result r = c->execute(
      "SELECT ora_user(), ora_uid(), ora_sys_context('USERENV', 'SESSION_USER'), "
      "ora_sys_context('userenv', 'db_name'), ora_sys_context('USERENV', 'HOST') FROM DUAL");
  EXPECT_EQ(r.rows[0][0], Value("VENDAS"));
  EXPECT_EQ(r.rows[0][1], Value(42.0));
  EXPECT_EQ(r.rows[0][2], Value("VENDAS"));
  EXPECT_EQ(r.rows[0][3], Value("NEXOR"));
  EXPECT_EQ(r.rows[0][4], Value(s.clientHost));
}

TEST_F(EngineCredentials, WrongPasswordOrUnknownUserIsRefused) {
  struct Case {
    const char* user;
    const char* password;
  };
  for (const Case& k : {Case{"vendas", "s3nh@forte"}, Case{"vendas", ""}, Case{"outro", "s3nh@Forte"}}) {
    SCOPED_TRACE(k.user);
    Error e = errorOf([&] { sqlite::connect({file.path(), k.user, k.password}); });
    EXPECT_EQ(e.message(), "ORA-01017: invalid username/password; logon denied");
  }
}

TEST_F(EngineCredentials, PasswordIsNeverStoredInClearAndCanBeChanged) {
  auto admin = sqlite::openTrusted(file.path(), "admin");
  Result r = admin->execute("SELECT USERNAME, USER_ID, PASSWORD_HASH FROM SYS__CREDENTIALS");
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0][0], Value("VENDAS"));
  std::string hash = r.rows[0][2].toText();
  EXPECT_EQ(hash.find("s3nh@Forte"), std::string::npos);
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);

  sqlite::setPassword(*sqliteOf(admin), "VENDAS", "nova");
  EXPECT_THROW(sqlite::connect({file.path(), "vendas", "s3nh@Forte"}), Error);
  EXPECT_NO_THROW(sqlite::connect({file.path(), "vendas", "nova"}));
}

// One account may be hashed cheaper than the setting (the demo's); the others keep its strength.
TEST_F(EngineCredentials, AnAccountsOwnCostLeavesTheSettingForTheOthers) {
  auto admin = sqlite::openTrusted(file.path(), "admin");
  sqlite::setPasswordHashCost(sqlite::PasswordHashCost::Interactive);
  sqlite::createUser(*sqliteOf(admin), "demo", "demo", 43, sqlite::PasswordHashCost::Minimal);
  sqlite::createUser(*sqliteOf(admin), "real", "s3nh@Forte", 44);
  auto hash = [&](const char* user) {
    return scalar(*admin, std::string("SELECT PASSWORD_HASH FROM SYS__CREDENTIALS WHERE USERNAME = '") + user + "'")
        .toText();
  };
  EXPECT_NE(hash("DEMO").find("$m=8,t=1,"), std::string::npos) << hash("DEMO");
  EXPECT_NE(hash("REAL").find("$m=65536,t=2,"), std::string::npos) << hash("REAL");
  EXPECT_EQ(sqlite::connect({file.path(), "demo", "demo"})->session().uid, 43);
  EXPECT_EQ(sqlite::connect({file.path(), "real", "s3nh@Forte"})->session().uid, 44);
}

TEST_F(EngineCredentials, BadAccountRequestsChangeNothing) {
  auto admin = sqlite::openTrusted(file.path(), "admin");
  auto& store = *sqliteOf(admin);
  EXPECT_EQ(errorOf([&] { sqlite::createUser(store, "VENDAS", "x", 1); }).code(), 1920);
  EXPECT_EQ(errorOf([&] { sqlite::createUser(store, "  ", "x", 1); }).code(), 1935);
  EXPECT_EQ(errorOf([&] { sqlite::createUser(store, "novo", "", 1); }).code(), 988);
  Error unknown = errorOf([&] { sqlite::setPassword(store, "ninguem", "segredo"); });
  EXPECT_EQ(unknown.code(), 1918);
  EXPECT_EQ(unknown.message().find("segredo"), std::string::npos);
  EXPECT_EQ(scalar(*admin, "SELECT count(*) FROM SYS__CREDENTIALS").toInteger(), 1);
  EXPECT_EQ(sqlite::userId(store, "vendas"), 42);
}

TEST_F(EngineCredentials, TrustedOpenTakesTheUsersNumberWithoutPassword) {
  auto c = sqlite::openTrusted(file.path(), "vendas");
  EXPECT_EQ(c->session().user, "VENDAS");
  EXPECT_EQ(c->session().uid, 42);
  EXPECT_EQ(sqlite::openTrusted(file.path(), "sem_conta")->session().uid, 0);
}
