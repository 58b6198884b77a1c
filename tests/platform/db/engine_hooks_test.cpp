/*
 * Tests the process-wide hooks a SQLite connection consults (a statement translator factory, a
 * runner for PL/SQL blocks and a per-connection setup callback), plus classifyStatement.
 * EchoTranslator rewrites texts that start with SHOW into a one-bind query with a declared
 * DateTime column and counts the schemaChanged calls it receives. Every other text goes to
 * PassThroughTranslator. Each hook is installed after the connection has already opened, and the
 * tests check that the open connection picks it up.
 */
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform/db/sqlite/statement_translator.h"

using namespace nexor::db;
using namespace nexor::db::sqlite;
using namespace engine_test;

namespace {

// Turns the text "SHOW :X" into a query echoing the bind with a described column, and counts the
// schema changes it hears of.
class EchoTranslator : public StatementTranslator {
 public:
  // Holds a reference to the caller's counter, so that counter must outlive the translator.
  explicit EchoTranslator(int& changes) : changes_(changes) {}
  TranslatedStatement translate(std::string_view text, const std::vector<BindType>& binds) override {
    // rfind with position 0 is a prefix test: only texts beginning with SHOW are rewritten.
    if (text.rfind("SHOW", 0) != 0) return PassThroughTranslator().translate(text, binds);
    EXPECT_EQ(binds.size(), 1u);
    // The translator sees each bind's name and declared type before any SQL exists, so a DateTime
    // bind still arrives as DateTime here.
    EXPECT_EQ(binds[0].type, FieldType::DateTime);
    TranslatedStatement echo;
    echo.kind = StatementKind::Query;
    echo.sql = "SELECT ?1";
    // ?1 is SQLite's numbered parameter, and bindNames ties position 1 to the caller's bind name.
    echo.bindNames = {binds[0].name};
    // Declaring the column as DateTime is what turns the echoed float 45000 back into a DateTime
    // in the result.
    echo.columns = std::vector<ColumnInfo>{{"VALOR", FieldType::DateTime, 0}};
    return echo;
  }
  void schemaChanged() override { ++changes_; }

 private:
  int& changes_;
};

class EngineHooks : public EngineTest {};

}  // namespace

TEST_F(EngineHooks, TranslatorInstalledAfterOpenTranslatesAndHearsOfSchemaChanges) {
  auto c = openTrusted(":memory:", "tester");
  // The connection has already run a statement before the factory is set, so the translator has to
  // reach a connection that is in use.
  c->execute("SELECT 1");
  int changes = 0;
  setTranslatorFactory([&](const Catalog&) { return std::make_unique<EchoTranslator>(changes); });
  // The bind is named dia, while the text says :DIA. The name passes through the translator and is
  // matched to the value without regard to case.
  Result r = c->execute("SHOW :DIA", {{"dia", 45000.0, FieldType::DateTime}});
  EXPECT_EQ(r.columns, (std::vector<ColumnInfo>{{"VALOR", FieldType::DateTime, 0}}));
  EXPECT_EQ(r.rows[0][0], Value(DateTime{45000}));
  c->execute("CREATE TABLE NEXOR__T (A NUMBER)");
  c->execute("SELECT 1");
  // The CREATE TABLE is followed by another statement. The counter shows schemaChanged was called
  // exactly once.
  EXPECT_EQ(changes, 1);

  // Removed again, the connection is back to plain SQLite text.
  setTranslatorFactory(nullptr);
  EXPECT_EQ(errorOf([&] { c->execute("SHOW :DIA", {{"dia", 45000.0, FieldType::DateTime}}); }).code(), 600);
}

TEST_F(EngineHooks, BlocksGoToTheRunnerAndSetupReachesOpenConnections) {
  auto c = openTrusted(":memory:", "tester");
  std::string seen;
  // The runner receives the untouched block text with its binds. It computes the output through
  // the same connection and returns it as the named output P_OUT.
  setBlockRunner([&](Connection& connection, std::string_view text, const BindList& binds) {
    seen = std::string(text);
    Result r;
    r.outputs = {{"P_OUT", connection.execute("SELECT :A * 2", binds).rows[0][0]}};
    return r;
  });
  Result r = c->execute("DECLARE X NUMBER; BEGIN :P_OUT := :A * 2; END;", {{"A", 21}});
  EXPECT_EQ(seen, "DECLARE X NUMBER; BEGIN :P_OUT := :A * 2; END;");
  // With A = 21 the runner's SELECT gives 42, which comes back as the float 42.0.
  EXPECT_EQ(r.outputs[0].value, Value(42.0));
  // A bare BEGIN is classified Other, not Block, so it skips the runner and opens a real
  // transaction.
  EXPECT_TRUE(c->execute("BEGIN").columns.empty()) << "SQLite's own BEGIN is transaction control";
  EXPECT_TRUE(c->inTransaction());
  // Rolling back closes the transaction that BEGIN opened, so the rest of the test runs in
  // autocommit.
  c->rollback();

  int setups = 0;
  setConnectionSetup([&](SqliteConnection& connection) {
    ++setups;
    // The function registered is named dobro, takes one argument, and returns twice its integer
    // value.
    sqlite3_create_function(
        connection.handle(), "dobro", 1, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** v) { sqlite3_result_int(ctx, 2 * sqlite3_value_int(v[0])); },
        nullptr, nullptr);
  });
  // c was opened before the setup hook existed, yet it can call dobro, so setting the hook runs it
  // on connections already open.
  EXPECT_EQ(scalar(*c, "SELECT dobro(4)"), Value(8.0));
  auto later = openTrusted(":memory:", "tester");
  EXPECT_EQ(scalar(*later, "SELECT dobro(5)"), Value(10.0));
  // Two calls: one for the connection already open and one for the connection opened afterwards.
  EXPECT_EQ(setups, 2);
}

TEST_F(EngineHooks, StatementKindComesFromTheFirstKeyword) {
  struct Case {
    const char* text;
    StatementKind kind;
  };
  // The cases show that leading whitespace, comments and parentheses are skipped and keywords
  // match in any case. BEGIN alone or with IMMEDIATE is Other, while BEGIN followed by statements
  // is a Block. DELETE without FROM and MERGE are both Dml. SET ROLE, comment-only and empty texts
  // are NoOp.
  const Case cases[] = {
      {"BEGIN NEXOR.SET_NLS_PARAMETERS; END;", StatementKind::Block},
      {"  /* bloco */ begin\n null;\nend;", StatementKind::Block},
      {"DECLARE V_ERRO VARCHAR2(250); BEGIN NULL; END;", StatementKind::Block},
      {"select /*PRG#270*/ 1 from dual", StatementKind::Query},
      {"-- lista\nWITH X AS (SELECT 1) SELECT * FROM X", StatementKind::Query},
      {"((SELECT 1) UNION (SELECT 2))", StatementKind::Query},
      {"insert /*PRG#270*/ into T values (1)", StatementKind::Dml},
      {"Update T set A = 1", StatementKind::Dml},
      {"DELETE NEXOR.CLAUSULA_IN WHERE CHAVE = :Chave", StatementKind::Dml},
      {"MERGE INTO T USING (SELECT 1 X FROM DUAL) S ON (1 = 0) WHEN NOT MATCHED THEN INSERT (A) VALUES (1)",
       StatementKind::Dml},
      {"SET ROLE NEXOR_USER IDENTIFIED BY segredo", StatementKind::NoOp},
      {"/* Clausula WHERE */\n-- nada", StatementKind::NoOp},
      {"", StatementKind::NoOp},
      {"BEGIN", StatementKind::Other},
      {"BEGIN IMMEDIATE", StatementKind::Other},
      {"SAVEPOINT bloco", StatementKind::Other},
      {"CREATE TABLE T (A NUMBER)", StatementKind::Other},
  };
  for (const Case& k : cases) EXPECT_EQ(classifyStatement(k.text), k.kind) << k.text;
}
