// The change mark the stock screen's refresh asks before reading again: it moves when another
// workstation commits a write to the database, and for nothing else.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/db/connection.h"
#include "platform/db/postgres/postgres_connection.h"
#include "support/engine_database.h"
#include "support/server_test_support.h"

namespace nexor::test {
namespace {

// Runs every case once per engine. mark() reads through the fixture's own connection, while the
// cases write through a second session, so each change the mark sees comes from another
// workstation.
class ChangeMark : public OnEachEngine {
 protected:
  std::optional<db::ChangeMark> mark() { return connection().changeMark(); }
  void insertCompany(db::Connection& c, int code) {
    c.execute("INSERT INTO NEXOR_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:C, 'E')",
              {{"C", db::Value(code)}});
  }
};

// The steps go in order against one baseline: a read, a rolled-back insert and an uncommitted
// insert must each leave the mark equal to before, and only the commit may move it.
TEST_P(ChangeMark, MovesWithAnotherSessionsCommitAndNotWithItsRollbackOrReads) {
  auto other = database->connect();
  const auto before = mark();
  ASSERT_TRUE(before);
  other->execute("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO");
  EXPECT_EQ(mark(), before) << "a read is no change";

  // Company 7 is inserted and rolled back, so the row never exists for anyone else.
  other->startTransaction();
  insertCompany(*other, 7);
  other->rollback();
  EXPECT_EQ(mark(), before) << "a write rolled back is no change";

  // Company 8 differs from 7 so this insert cannot collide with anything the rollback left behind.
  other->startTransaction();
  insertCompany(*other, 8);
  EXPECT_EQ(mark(), before) << "nothing is committed yet";
  other->commit();
  EXPECT_NE(mark(), before);
}

// On a server, a write to another database of the same server must not move this database's mark.
// An embedded file has no such neighbour, so the case is skipped there.
TEST_P(ChangeMark, StaysWhenAnotherDatabaseOfTheServerIsWritten) {
  if (!onServer()) GTEST_SKIP() << "a file is a database of its own";
  // Opened on the bare server address, apart from the fixture's database; its temporary table
  // exists only in that session.
  auto elsewhere = db::postgres::PostgresConnection::open(server_test::serverAddress());
  elsewhere->executeNative("CREATE TEMP TABLE elsewhere (n integer)");
  const auto before = mark();
  ASSERT_TRUE(before);
  elsewhere->executeNative("INSERT INTO elsewhere VALUES (1)");
  EXPECT_EQ(mark(), before);
}

// Instantiates the parameterized cases for each engine the macro covers.
NEXOR_ON_EACH_ENGINE(ChangeMark);

}  // namespace
}  // namespace nexor::test
