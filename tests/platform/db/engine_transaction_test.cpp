#include <gtest/gtest.h>

#include <cstdio>

#include "engine_test_support.h"
#include "platform/db/sqlite/sqlite_connection.h"

using namespace nexor::db;
using namespace engine_test;

class EngineTransactions : public EngineTest {};

namespace {

const char* twoSchemas[] = {
    "CREATE TABLE NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL CONSTRAINT PK_PEDIDO PRIMARY KEY, "
    "OBS VARCHAR2(40))",
    "CREATE TABLE NEXOR_FIN__LANCAMENTO (ID NUMBER(10) NOT NULL CONSTRAINT PK_LANCAMENTO PRIMARY KEY, "
    "VALOR NUMBER(15,2) NOT NULL)",
};

void createTables(Connection& c) {
  for (const char* ddl : twoSchemas) c.execute(ddl);
}

std::int64_t count(Connection& c, const char* table) {
  return scalar(c, std::string("SELECT count(*) FROM ") + table).toInteger();
}

}  // namespace

TEST_F(EngineTransactions, RollbackLeavesNothingAndCommitKeepsBothSchemas) {
  auto c = sqlite::openTrusted(":memory:", "tester");
  createTables(*c);

  c->startTransaction();
  EXPECT_TRUE(c->inTransaction());
  c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (1, 'a')");
  c->execute("INSERT INTO NEXOR_FIN__LANCAMENTO VALUES (1, 10)");
  c->rollback();
  EXPECT_FALSE(c->inTransaction());
  EXPECT_EQ(count(*c, "NEXOR_VEN__PEDIDO"), 0);
  EXPECT_EQ(count(*c, "NEXOR_FIN__LANCAMENTO"), 0);

  c->startTransaction();
  c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (2, 'b')");
  c->execute("INSERT INTO NEXOR_FIN__LANCAMENTO VALUES (2, 20)");
  c->commit();
  EXPECT_EQ(count(*c, "NEXOR_VEN__PEDIDO"), 1);
  EXPECT_EQ(count(*c, "NEXOR_FIN__LANCAMENTO"), 1);
}

TEST_F(EngineTransactions, FailedStatementInsideTransactionKeepsEarlierWorkUntilRollback) {
  auto c = sqlite::openTrusted(":memory:", "tester");
  createTables(*c);
  c->startTransaction();
  c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (1, 'a')");
  EXPECT_EQ(errorOf([&] { c->execute("INSERT INTO NEXOR_FIN__LANCAMENTO VALUES (1, NULL)"); }).code(), 1400);
  EXPECT_TRUE(c->inTransaction());
  EXPECT_EQ(count(*c, "NEXOR_VEN__PEDIDO"), 1);
  c->rollback();
  EXPECT_EQ(count(*c, "NEXOR_VEN__PEDIDO"), 0);
}

TEST_F(EngineTransactions, CommitAndRollbackWithoutTransactionSucceedAndNestedStartIsRefused) {
  auto c = sqlite::openTrusted(":memory:", "tester");
  EXPECT_NO_THROW(c->commit());
  EXPECT_NO_THROW(c->rollback());
  c->startTransaction();
  EXPECT_THROW(c->startTransaction(), Error);
  // A COMMIT sent as a statement (as a block does) ends the transaction; the client's Commit then
  // finds none and succeeds.
  c->execute("COMMIT");
  EXPECT_FALSE(c->inTransaction());
  EXPECT_NO_THROW(c->commit());
}

TEST_F(EngineTransactions, SavepointsPassThrough) {
  auto c = sqlite::openTrusted(":memory:", "tester");
  createTables(*c);
  c->startTransaction();
  c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (1, 'kept')");
  c->execute("SAVEPOINT bloco");
  c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (2, 'undone')");
  c->execute("ROLLBACK TO bloco");
  c->execute("RELEASE bloco");
  c->commit();
  Result r = c->execute("SELECT OBS FROM NEXOR_VEN__PEDIDO");
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0][0], Value("kept"));
}

TEST_F(EngineTransactions, WriteMeetingAnotherConnectionsWriteFailsAtOnceWithResourceBusy) {
  TempDatabase file;
  auto a = sqlite::openTrusted(file.path(), "a");
  createTables(*a);
  auto b = sqlite::openTrusted(file.path(), "b");

  a->startTransaction();
  a->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (1, 'a')");

  const std::string busy = "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";
  Error autocommitWrite = errorOf([&] { b->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (2, 'b')"); });
  EXPECT_EQ(autocommitWrite.code(), 54);
  EXPECT_EQ(autocommitWrite.message(), busy);

  b->startTransaction();
  EXPECT_EQ(count(*b, "NEXOR_VEN__PEDIDO"), 0) << "readers see only committed rows";
  EXPECT_EQ(errorOf([&] { b->execute("UPDATE NEXOR_FIN__LANCAMENTO SET VALOR = 1"); }).message(), busy);
  b->rollback();

  a->commit();
  b->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (2, 'b')");
  EXPECT_EQ(count(*a, "NEXOR_VEN__PEDIDO"), 2);
}

TEST_F(EngineTransactions, TransactionThatOnlyReadSeesLaterCommitsAndWrites) {
  TempDatabase file;
  auto a = sqlite::openTrusted(file.path(), "a");
  createTables(*a);
  auto b = sqlite::openTrusted(file.path(), "b");

  a->startTransaction();
  EXPECT_EQ(count(*a, "NEXOR_VEN__PEDIDO"), 0);
  b->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (1, 'b')");
  // As under Oracle's read committed: the write goes through and the next read sees b's row.
  a->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (2, 'a')");
  EXPECT_EQ(count(*a, "NEXOR_VEN__PEDIDO"), 2);
  a->rollback();
  EXPECT_EQ(count(*a, "NEXOR_VEN__PEDIDO"), 1);

  // With a savepoint open a fresh start would lose it: the write fails instead.
  a->startTransaction();
  a->execute("SAVEPOINT bloco");
  EXPECT_EQ(count(*a, "NEXOR_VEN__PEDIDO"), 1);
  b->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (3, 'b')");
  EXPECT_EQ(errorOf([&] { a->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (4, 'a')"); }).code(), 54);
  a->rollback();
}

TEST_F(EngineTransactions, SessionTablesHoldEachConnectionsOwnRowsWhichNoRestartDrops) {
  TempDatabase file;
  auto a = std::dynamic_pointer_cast<sqlite::SqliteConnection>(sqlite::openTrusted(file.path(), "a"));
  createTables(*a);
  a->executeNative("CREATE TABLE NEXOR__CLAUSULA_IN (CHAVE NUMBER(10) NOT NULL, NUMERO NUMBER)");
  a->executeNative("CREATE INDEX NEXOR__IX_CLAUSULA_IN_CHAVE ON NEXOR__CLAUSULA_IN (CHAVE, NUMERO)");
  a->executeNative("CREATE TABLE SYS__SESSION_TABLES (NAME VARCHAR2(128) NOT NULL PRIMARY KEY)");
  a->executeNative("INSERT INTO SYS__SESSION_TABLES VALUES ('NEXOR__CLAUSULA_IN')");
  a->attachSessionTables();
  a->attachSessionTables();  // twins already made are kept
  auto b = std::dynamic_pointer_cast<sqlite::SqliteConnection>(sqlite::openTrusted(file.path(), "b"));

  a->execute("INSERT INTO NEXOR__CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 1)");
  a->execute("INSERT INTO NEXOR__CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 2)");
  b->execute("DELETE FROM NEXOR__CLAUSULA_IN WHERE CHAVE = 2");
  b->execute("INSERT INTO NEXOR__CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 9)");
  const char* lista = "SELECT COUNT(*) FROM NEXOR__CLAUSULA_IN WHERE CHAVE = 2";
  EXPECT_EQ(scalar(*a, lista).toInteger(), 2);
  EXPECT_EQ(scalar(*b, lista).toInteger(), 1);
  EXPECT_EQ(a->executeNative("SELECT COUNT(*) FROM main.NEXOR__CLAUSULA_IN").rows[0][0].toInteger(), 0);
  EXPECT_EQ(a->executeNative("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'index'").rows[0][0].toInteger(), 1);

  // A transaction that filled its list and then meets a commit of another connection on its first
  // write is not started again behind its back: that would drop the list.
  a->startTransaction();
  a->execute("INSERT INTO NEXOR__CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 3)");
  EXPECT_EQ(count(*a, "NEXOR_VEN__PEDIDO"), 0);
  b->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (1, 'b')");
  EXPECT_EQ(errorOf([&] { a->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (2, 'a')"); }).code(), 54);
  EXPECT_EQ(scalar(*a, lista).toInteger(), 3);
  a->rollback();
  EXPECT_EQ(scalar(*a, lista).toInteger(), 2);
}

TEST_F(EngineTransactions, OpeningSomethingThatIsNoDatabaseFailsInOracleForm) {
  TempDatabase file;
  {
    std::FILE* f = std::fopen(file.path().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is a text file, not a database, and long enough to have a header of sorts", f);
    std::fclose(f);
  }
  Error notDatabase = errorOf([&] { sqlite::openTrusted(file.path(), "tester"); });
  EXPECT_EQ(notDatabase.code(), 600);
  EXPECT_NE(notDatabase.message().find("file is not a database"), std::string::npos) << notDatabase.message();
  EXPECT_EQ(errorOf([&] { sqlite::openTrusted(file.path() + "/no/such/folder.db", "tester"); }).code(), 1157);
}

// A query's rows may be reused while the mark stands still: it moves with every write of the
// connection and every commit of another, and there is none inside a write transaction.
TEST_F(EngineTransactions, ChangeMarkMovesWithEveryChangeTheConnectionCanSee) {
  TempDatabase file;
  auto a = sqlite::openTrusted(file.path(), "a");
  createTables(*a);
  auto b = sqlite::openTrusted(file.path(), "b");
  auto mark = [&] { return a->changeMark(); };

  const auto first = mark();
  ASSERT_TRUE(first);
  count(*a, "NEXOR_VEN__PEDIDO");
  EXPECT_EQ(mark(), first) << "reading changes nothing";
  b->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (1, 'b')");
  const auto afterOther = mark();
  EXPECT_NE(afterOther, first) << "another connection's commit, with no read of a's in between";
  a->execute("UPDATE NEXOR_VEN__PEDIDO SET OBS = OBS");
  const auto afterOwn = mark();
  EXPECT_NE(afterOwn, afterOther) << "its own write, even one that leaves the values";

  a->startTransaction();
  count(*a, "NEXOR_VEN__PEDIDO");
  EXPECT_EQ(mark(), afterOwn) << "a transaction that only read";
  a->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (2, 'a')");
  EXPECT_FALSE(mark()) << "what it wrote may yet be rolled back";
  a->rollback();
  EXPECT_TRUE(mark());
}
