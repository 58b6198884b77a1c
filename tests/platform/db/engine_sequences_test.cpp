#include <gtest/gtest.h>

#include <set>

#include "engine_test_support.h"
#include "platform/db/sqlite/sequences.h"

using namespace nexor::db;
using namespace engine_test;

class EngineSequences : public EngineTest {};

namespace {

std::int64_t lastNumber(Connection& c, const char* name) {
  return scalar(c, "SELECT LAST_NUMBER FROM SYS__SEQUENCES WHERE NAME = :N", {{"N", name}}).toInteger();
}

}  // namespace

TEST_F(EngineSequences, NumbersAreNotReissuedAfterRollback) {
  auto c = sqlite::openTrusted(":memory:", "tester");
  sqlite::createSequence(*c, "NEXOR_VEN.SQ_PEDIDO", 10);
  c->execute("CREATE TABLE NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) PRIMARY KEY)");

  c->startTransaction();
  c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (ora_nextval('NEXOR_VEN.SQ_PEDIDO'))");
  EXPECT_EQ(sqlite::nextValue(*c, "nexor_ven.sq_pedido"), 11);
  c->rollback();

  EXPECT_EQ(scalar(*c, "SELECT ora_nextval('Nexor_Ven.Sq_Pedido') FROM DUAL").toInteger(), 12);
  // The table follows once no transaction can take the numbers back.
  EXPECT_EQ(lastNumber(*c, "NEXOR_VEN.SQ_PEDIDO"), 13);
}

TEST_F(EngineSequences, EvaluatedPerRowAndWrittenWithTheCommit) {
  auto c = sqlite::openTrusted(":memory:", "tester");
  sqlite::createSequence(*c, "NEXOR.SQ_LOG", 1, 5);
  c->execute("CREATE TABLE NEXOR__LOG (ID NUMBER, TXT VARCHAR2(10))");
  c->startTransaction();
  c->execute("INSERT INTO NEXOR__LOG SELECT ora_nextval('NEXOR.SQ_LOG'), DUMMY FROM DUAL UNION ALL SELECT 0, 'Y'");
  c->execute("UPDATE NEXOR__LOG SET ID = ora_nextval('NEXOR.SQ_LOG') WHERE TXT = 'Y'");
  c->commit();
  Result r = c->execute("SELECT ID FROM NEXOR__LOG ORDER BY ID");
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0][0], Value(1.0));
  EXPECT_EQ(r.rows[1][0], Value(6.0));
  EXPECT_EQ(lastNumber(*c, "NEXOR.SQ_LOG"), 11);
}

TEST_F(EngineSequences, TwoConnectionsNeverShareANumberAndTheTableKeepsTheHighest) {
  TempDatabase file;
  std::set<std::int64_t> seen;
  {
    auto a = sqlite::openTrusted(file.path(), "a");
    auto b = sqlite::openTrusted(file.path(), "b");
    sqlite::createSequence(*a, "NEXOR_VEN.SQ_ROMANEIO", 1);
    a->startTransaction();
    for (int i = 0; i < 5; ++i) {
      EXPECT_TRUE(seen.insert(sqlite::nextValue(*a, "NEXOR_VEN.SQ_ROMANEIO")).second);
      // b's counter cannot reach the table while a holds the write lock; it still draws fresh numbers.
      EXPECT_TRUE(seen.insert(scalar(*b, "SELECT ora_nextval('NEXOR_VEN.SQ_ROMANEIO') FROM DUAL").toInteger()).second);
    }
    a->execute("UPDATE DUAL SET DUMMY = 'X'");
    a->rollback();
  }
  auto again = sqlite::openTrusted(file.path(), "c");
  EXPECT_EQ(lastNumber(*again, "NEXOR_VEN.SQ_ROMANEIO"), 11);
  EXPECT_EQ(sqlite::nextValue(*again, "NEXOR_VEN.SQ_ROMANEIO"), 11);
}

TEST_F(EngineSequences, UnknownAndDuplicateNamesAreRefused) {
  auto c = sqlite::openTrusted(":memory:", "tester");
  Error unknown = errorOf([&] { c->execute("SELECT ora_nextval('NEXOR.SQ_NADA') FROM DUAL"); });
  EXPECT_EQ(unknown.message(), "ORA-02289: sequence does not exist");
  EXPECT_EQ(errorOf([&] { sqlite::nextValue(*c, "NEXOR.SQ_NADA"); }).code(), 2289);
  sqlite::createSequence(*c, "NEXOR.SQ_A", 1);
  EXPECT_EQ(errorOf([&] { sqlite::createSequence(*c, "nexor.sq_a", 1); }).code(), 955);
}

TEST_F(EngineSequences, RowsInsertedBySqlStartWhereTheySay) {
  // The schema scripts insert their sequences as plain rows; LAST_NUMBER is the next number.
  auto c = sqlite::openTrusted(":memory:", "tester");
  c->execute("INSERT INTO SYS__SEQUENCES (NAME, LAST_NUMBER, INCREMENT_BY) VALUES ('NEXOR_FIN.SQ_OCORRENCIA', 500, 1)");
  EXPECT_EQ(sqlite::nextValue(*c, "NEXOR_FIN.SQ_OCORRENCIA"), 500);
  EXPECT_EQ(sqlite::nextValue(*c, "NEXOR_FIN.SQ_OCORRENCIA"), 501);
}

TEST_F(EngineSequences, AutocommitInsertWritesItsNumbersWithItsRows) {
  TempDatabase file;
  auto a = sqlite::openTrusted(file.path(), "a");
  auto b = sqlite::openTrusted(file.path(), "b");
  sqlite::createSequence(*a, "NEXOR_VEN.SQ_ITEM", 1);
  a->execute("CREATE TABLE NEXOR_VEN__ITEM (ID NUMBER PRIMARY KEY)");
  // An open transaction elsewhere holds back idle writes of the counters, not a commit's own.
  a->startTransaction();
  a->execute("SELECT count(*) FROM NEXOR_VEN__ITEM");
  b->execute("INSERT INTO NEXOR_VEN__ITEM VALUES (ora_nextval('NEXOR_VEN.SQ_ITEM'))");
  EXPECT_FALSE(b->inTransaction());
  EXPECT_EQ(lastNumber(*b, "NEXOR_VEN.SQ_ITEM"), 2);
  a->rollback();
}

// Another program holding the write lock (a bare handle here) leaves no way to make a number safe
// before it is handed out: the draw fails as a write would, and whatever the session was given is
// never given again to the next one, after this process is gone.
TEST_F(EngineSequences, NumbersDrawnWhileAnotherProgramHoldsTheLockAreNeverReissued) {
  TempDatabase file;
  std::string key;
  {
    auto c = sqlite::openTrusted(file.path(), "a");
    sqlite::createSequence(*c, "NEXOR_VEN.SQ_PEDIDO", 1201);
    c->execute("CREATE TABLE NEXOR_VEN__PEDIDO (N NUMBER)");
    key = sqliteOf(c)->databaseKey();
  }
  const char* draw = "SELECT ora_nextval('NEXOR_VEN.SQ_PEDIDO') FROM DUAL";
  std::set<std::int64_t> handedOut;
  for (bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "inside a transaction that has read" : "auto-commit");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
      auto session = sqlite::openTrusted(file.path(), "s");
      if (inTransaction) {
        session->startTransaction();
        session->execute("SELECT COUNT(*) FROM NEXOR_VEN__PEDIDO");
      }
      Error busy = errorOf([&] { handedOut.insert(scalar(*session, draw).toInteger()); });
      EXPECT_EQ(busy.code(), 54);
      if (inTransaction) session->commit();
    }
    // The session and its process end while the other program still holds the lock.
    sqlite::forgetSequences(key);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    auto next = sqlite::openTrusted(file.path(), "s");
    EXPECT_TRUE(handedOut.insert(scalar(*next, draw).toInteger()).second);
  }
  EXPECT_EQ(handedOut, (std::set<std::int64_t>{1201, 1202}));
}
