#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

using namespace nexor::db;

namespace {

struct Session : ::testing::Test {
  engine_test::TempDatabase file;
  Database db{"Data_Base"};
  std::vector<std::string> log;

  void SetUp() override {
    db.params().setText("SERVER NAME=" + file.path() + "\nUSER NAME=vendas\nPASSWORD=segredo\nDEFAULT COMPANY=1");
    db.setConnectionFactory([this](const ConnectParams& p) {
      log.push_back("connect " + p.user + " " + p.password);
      return sqlite::openTrusted(p.database, p.user);
    });
    db.afterConnect = [this](Database& d) {
      log.push_back("after connect");
      d.connection().execute("CREATE TABLE IF NOT EXISTS NEXOR__CONFIG (N NUMBER)");
    };
  }

  std::int64_t countOn(Connection& c) {
    return engine_test::scalar(c, "SELECT count(*) FROM NEXOR__CONFIG").toInteger();
  }
};

}  // namespace

TEST_F(Session, OpenConnectsWithItsParametersThenRunsAfterConnect) {
  EXPECT_EQ(db.params().value("server name"), file.path());
  db.open();
  EXPECT_TRUE(db.connected());
  EXPECT_EQ(log, (std::vector<std::string>{"connect vendas segredo", "after connect"}));
  db.open();
  EXPECT_EQ(log.size(), 2u) << "an open session does not connect again";
}

TEST_F(Session, AFailingAfterConnectLeavesTheSessionClosed) {
  db.afterConnect = [](Database&) { throw Error(1031, "ORA-01031: insufficient privileges"); };
  EXPECT_THROW(db.open(), Error);
  EXPECT_FALSE(db.connected());
  EXPECT_THROW(db.connection(), Error);
}

TEST_F(Session, AttachingTakesTheHostsConnectionWithoutAfterConnect) {
  auto host = sqlite::openTrusted(file.path(), "HOST");
  db.attach(host);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(db.handle(), host);
  Query q(&db);
  q.sql().add("SELECT 1 AS N FROM DUAL");
  q.open();
  db.detach();
  EXPECT_FALSE(q.active()) << "queries close with the session";
  EXPECT_FALSE(db.connected());
  EXPECT_NO_THROW(host->execute("SELECT 1 FROM DUAL")) << "detaching closes nothing of the host's";
}

TEST_F(Session, TransactionsRollBackAndCommitAndOutsideOneEachStatementCommits) {
  Query q(&db);  // opens the session on first use
  q.sql().add("INSERT INTO NEXOR__CONFIG VALUES (1)");
  db.open();
  auto other = sqlite::openTrusted(file.path(), "OTHER");

  db.startTransaction();
  EXPECT_TRUE(db.inTransaction());
  q.execSql();
  db.rollback();
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(countOn(*other), 0);

  db.startTransaction();
  q.execSql();
  db.commit();
  EXPECT_EQ(countOn(*other), 1);

  q.execSql();
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(countOn(*other), 2) << "auto-commit outside a transaction";
}

TEST_F(Session, AQueryOpensItsSessionAndClosesWithIt) {
  Query q(&db);
  q.sql().add("SELECT 1 AS N FROM DUAL");
  q.open();
  EXPECT_TRUE(db.connected());
  db.close();
  EXPECT_FALSE(q.active());
  {
    Database gone("Other");
    gone.setConnectionFactory([&](const ConnectParams& p) { return sqlite::openTrusted(file.path(), p.user); });
    q.setDatabase(&gone);
    q.open();
  }
  EXPECT_FALSE(q.active());
  EXPECT_EQ(q.database(), nullptr) << "a session going away lets go of its queries";
  EXPECT_THROW(q.open(), Error);
}

TEST(SessionDefaults, TheDefaultFactoryIsTheEnginesCheckedLogin) {
  engine_test::TempDatabase file;
  Database db("Data_Base");
  db.params().add("SERVER NAME=" + file.path());
  db.params().add("USER NAME=NOBODY");
  db.params().add("PASSWORD=wrong");
  try {
    db.open();
    FAIL() << "logged in without an account";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), 1017);
  }
  EXPECT_FALSE(db.connected());
}
