// How a block's work commits or is undone: autocommit, client transactions, COMMIT mid-block,
// handled exceptions and package state across a rollback.

#include "block_fixture.h"

namespace nexor::db::dialect::testing {
namespace {

class BlockTransactionTest : public BlockTest {};

constexpr const char* kInsertThenFail =
    "BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('bloco'); "
    "RAISE_APPLICATION_ERROR(-20001, 'Pedido sem itens'); END;";

NEXOR_ON_EACH_ENGINE(BlockTransactionTest);

TEST_P(BlockTransactionTest, FailureUnderAutocommitLeavesNothing) {
  Error error = blockError(kInsertThenFail);
  EXPECT_EQ(error.code(), 20001);
  EXPECT_TRUE(logTexts().empty());
  EXPECT_FALSE(db->inTransaction());
}

TEST_P(BlockTransactionTest, SuccessUnderAutocommitIsCommitted) {
  block("BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('a'); INSERT INTO NEXOR__LOG (TEXTO) VALUES ('b'); END;");
  EXPECT_FALSE(db->inTransaction());
  db->rollback();
  EXPECT_EQ(logTexts(), (std::vector<std::string>{"a", "b"}));
}

TEST_P(BlockTransactionTest, FailureInsideClientTransactionKeepsEarlierClientChanges) {
  db->startTransaction();
  sql("INSERT INTO NEXOR__LOG (TEXTO) VALUES ('cabecalho')");
  Error error = blockError(kInsertThenFail);
  EXPECT_EQ(error.code(), 20001);
  ASSERT_TRUE(db->inTransaction());
  EXPECT_EQ(logTexts(), std::vector<std::string>{"cabecalho"});
  db->commit();
  EXPECT_EQ(logTexts(), std::vector<std::string>{"cabecalho"});
}

TEST_P(BlockTransactionTest, BlockWithoutCommitInClientTransactionFollowsTheClient) {
  db->startTransaction();
  block("BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('bloco'); END;");
  ASSERT_TRUE(db->inTransaction());
  db->rollback();
  EXPECT_TRUE(logTexts().empty());
}

TEST_P(BlockTransactionTest, CommitThenFailureKeepsWhatPrecededTheCommit) {
  const std::string text =
      "BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('antes'); COMMIT; "
      "INSERT INTO NEXOR__LOG (TEXTO) VALUES ('depois'); RAISE_APPLICATION_ERROR(-20002, 'falhou'); END;";
  for (bool clientTransaction : {false, true}) {
    SCOPED_TRACE(clientTransaction ? "client transaction" : "autocommit");
    sql("DELETE FROM NEXOR__LOG");
    if (clientTransaction) {
      db->startTransaction();
      sql("INSERT INTO NEXOR__LOG (TEXTO) VALUES ('cliente')");
    }
    EXPECT_EQ(blockError(text).code(), 20002);
    // The block's COMMIT ended the client's transaction too; a later rollback undoes nothing of it.
    db->rollback();
    std::vector<std::string> expected = {"antes"};
    if (clientTransaction) expected.insert(expected.begin(), "cliente");
    EXPECT_EQ(logTexts(), expected);
  }
}

TEST_P(BlockTransactionTest, CommitAtTheEndLeavesNoTransactionForTheClient) {
  db->startTransaction();
  block("BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('x'); COMMIT; END;");
  EXPECT_FALSE(db->inTransaction());
  db->commit();  // the client's own commit is a harmless no-op
  EXPECT_EQ(logTexts(), std::vector<std::string>{"x"});
}

TEST_P(BlockTransactionTest, RollbackMidBlockUndoesTheWholeTransaction) {
  db->startTransaction();
  sql("INSERT INTO NEXOR__LOG (TEXTO) VALUES ('cliente')");
  block(
      "BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('bloco'); ROLLBACK; "
      "INSERT INTO NEXOR__LOG (TEXTO) VALUES ('depois'); END;");
  db->commit();
  EXPECT_EQ(logTexts(), std::vector<std::string>{"depois"});
}

TEST_P(BlockTransactionTest, HandledExceptionKeepsEarlierStatements) {
  sql("INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
  const char* cases[] = {
      // the handler of the block itself
      "BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('mantido'); "
      "INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1); "
      "EXCEPTION WHEN OTHERS THEN NULL; END;",
      // a nested block that swallows its failure
      "BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('mantido'); "
      "BEGIN INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1); EXCEPTION WHEN OTHERS THEN NULL; END; "
      "END;",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    sql("DELETE FROM NEXOR__LOG");
    block(text);
    EXPECT_EQ(logTexts(), std::vector<std::string>{"mantido"});
    EXPECT_EQ(count("NEXOR_VEN__PEDIDO"), 1);
  }
}

TEST_P(BlockTransactionTest, ReraisedExceptionUndoesTheBlock) {
  Error error = blockError(
      "BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('x'); "
      "BEGIN RAISE_APPLICATION_ERROR(-20005, 'Corte inválido'); "
      "EXCEPTION WHEN OTHERS THEN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('handler'); RAISE; END; END;");
  EXPECT_EQ(error.code(), 20005);
  EXPECT_EQ(firstLine(error.message()), "ORA-20005: Corte inválido");
  EXPECT_TRUE(logTexts().empty());
}

TEST_P(BlockTransactionTest, PackageStateSurvivesTheRollbackOfAFailedBlock) {
  RoutineRegistry::global().add(
      Routine{"PLSQL_TEST.PKG_RPL.ENABLE_REPLICATION_MODE",
              RoutineKind::Procedure,
              {},
              FieldType::Unknown,
              {},
              {},
              [](CallContext& c, std::vector<Value>&) { c.connection.session().replicationMode = true; },
              {}});
  if (onServer())
    serverRoutines({"plsql_test"}, R"(
      CREATE PROCEDURE plsql_test.pkg_rpl__enable_replication_mode() LANGUAGE plpgsql AS $$ BEGIN
        PERFORM set_config('nexor.replication_mode', '1', false);
      END $$;)");
  db->session().replicationMode = false;
  EXPECT_EQ(blockError("BEGIN PLSQL_TEST.PKG_RPL.ENABLE_REPLICATION_MODE; "
                       "INSERT INTO NEXOR__LOG (TEXTO) VALUES ('x'); "
                       "RAISE_APPLICATION_ERROR(-20001, 'x'); END;")
                .code(),
            20001);
  EXPECT_TRUE(db->session().replicationMode);
  EXPECT_TRUE(logTexts().empty());
}

TEST_P(BlockTransactionTest, FailedCommitAtTheEndUndoesTheBlock) {
  ddl("CREATE TABLE PAI (ID INTEGER PRIMARY KEY)");
  ddl("CREATE TABLE FILHO (ID INTEGER PRIMARY KEY, PAI INTEGER REFERENCES PAI (ID) DEFERRABLE INITIALLY DEFERRED)");
  for (const char* text : {"BEGIN INSERT INTO FILHO (ID, PAI) VALUES (1, 9); END;",
                           "BEGIN INSERT INTO FILHO (ID, PAI) VALUES (1, 9); COMMIT; END;"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(blockError(text).code(), 0);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count("FILHO"), 0);
  }
}

TEST_P(BlockTransactionTest, BlockRunThroughTheConnectionHook) {
  sql("BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES (:T); END;", {{"T", Value("via execute"), FieldType::Text}});
  EXPECT_EQ(logTexts(), std::vector<std::string>{"via execute"});
}

}  // namespace
}  // namespace nexor::db::dialect::testing
