// The engine with the Oracle dialect installed: the system's SQL and blocks run as written.
#include "platform/db/sqlite/dialect/oracle_dialect.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/routines.h"
#include "platform/db/sqlite/sequences.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"

using namespace nexor::db;

namespace {

// Fixture giving each test a fresh in-memory SQLite connection with the Oracle dialect installed.
// The order and customer tables are created under their physical names, with one customer row and
// a sequence. The tests then reach those tables only through Oracle text such as NEXOR_VEN.PEDIDO.
class OracleDialect : public ::testing::Test {
 protected:
  // installOracleDialect takes no connection, so it sets process-wide state; TearDown removes it
  // after every test so other suites in the binary run without it.
  void SetUp() override {
    dialect::installOracleDialect();
    connection = sqlite::openTrusted(":memory:", "VENDAS");
    // The cast relies on openTrusted returning a SqliteConnection; executeNative skips the Oracle
    // path, which is why the physical names NEXOR_VEN__PEDIDO and NEXOR_FIN__CLIENTE can be used
    // here and nowhere else.
    auto& native = static_cast<sqlite::SqliteConnection&>(*connection);
    native.executeNative(
        "CREATE TABLE NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL, NUMERO_PEDIDO NUMBER(10), "
        "CODIGO_CLIENTE NUMBER(10), DATA_ENTREGA DATE, VALOR_TOTAL NUMBER(15,2), OBSERVACAO VARCHAR2(100), "
        "CONSTRAINT PK_PEDIDO PRIMARY KEY (SEQUENCIAL_PEDIDO))");
    native.executeNative(
        "CREATE TABLE NEXOR_FIN__CLIENTE (CODIGO_CLIENTE NUMBER(10) NOT NULL, RAZAO_SOCIAL VARCHAR2(100), "
        "CONSTRAINT PK_CLIENTE PRIMARY KEY (CODIGO_CLIENTE))");
    // Customer 10 is the only one, so any order naming another customer has no match in the join.
    native.executeNative("INSERT INTO NEXOR_FIN__CLIENTE VALUES (10, 'Açougue Central')");
    // The sequence is named in Oracle's schema.name form, as the inserts'
    // nexor_ven.sq_pedido.nextval refers to it.
    sqlite::createSequence(*connection, "NEXOR_VEN.SQ_PEDIDO", 100);
  }
  // Runs even when a test fails, so the installed dialect never outlives its test.
  void TearDown() override { dialect::uninstallOracleDialect(); }

  std::shared_ptr<Connection> connection;
};

}  // namespace

// Both the DML and the query use only Oracle forms: lower-case names, a comment inside INSERT,
// sequence nextval, named binds, NVL, DECODE and the (+) outer join.
TEST_F(OracleDialect, RunsTheSystemsStatementsThroughAQuery) {
  // The binds cover a DateTime of 45366 days, a number written as text with a decimal comma and an
  // empty string for OBS; the later DECODE reading 'sem' shows that the empty text was stored as
  // NULL.
  connection->execute(
      "insert /*PRG#270*/ into nexor_ven.pedido (sequencial_pedido, numero_pedido, codigo_cliente, data_entrega, "
      "valor_total, observacao) values (nexor_ven.sq_pedido.nextval, :numero, :cliente, :entrega, :valor, :obs)",
      {{"numero", 1}, {"cliente", 10}, {"entrega", DateTime{45366}}, {"valor", "1234,567"}, {"obs", ""}});
  // Customer 99 has no row, so this order appears only because of the (+) outer join, with a null
  // RAZAO_SOCIAL.
  connection->execute(
      "insert into nexor_ven.pedido (sequencial_pedido, numero_pedido, codigo_cliente) values "
      "(nexor_ven.sq_pedido.nextval, 2, 99)");

  // The statement is built line by line, with a comment line between WHERE and ORDER BY that must
  // not break the parse.
  Query q(connection);
  q.sql().add("SELECT P.NUMERO_PEDIDO, C.RAZAO_SOCIAL, NVL(P.VALOR_TOTAL, 0) VALOR,");
  q.sql().add("       DECODE(P.OBSERVACAO, NULL, 'sem', P.OBSERVACAO) OBS, P.DATA_ENTREGA");
  q.sql().add("  FROM NEXOR_VEN.PEDIDO P, NEXOR_FIN.CLIENTE C");
  // (+) marks CLIENTE as the optional side, so orders with no matching customer are kept.
  q.sql().add(" WHERE P.CODIGO_CLIENTE = C.CODIGO_CLIENTE(+)");
  q.sql().add("/* Clausula ORDER BY */");
  q.sql().add("ORDER BY C.RAZAO_SOCIAL DESC");
  q.open();
  ASSERT_EQ(q.recordCount(), 2);
  // Oracle puts NULLs first in a descending sort: the order without a customer comes first.
  EXPECT_EQ(q.fieldByName("NUMERO_PEDIDO").asFloat(), 2);
  // Field lookup ignores case: "razao_social" finds RAZAO_SOCIAL.
  EXPECT_TRUE(q.fieldByName("razao_social").isNull());
  q.next();
  EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL").asString(), "Açougue Central");
  // The text bound to a NUMBER(15,2) column was read with the decimal comma and rounded.
  EXPECT_EQ(q.fieldByName("VALOR").asFloat(), 1234.57);
  // The empty OBS came back as NULL, so DECODE chose its 'sem' branch.
  EXPECT_EQ(q.fieldByName("OBS").asString(), "sem");
  EXPECT_EQ(q.fieldByName("DATA_ENTREGA").dataType(), FieldType::DateTime);
  // A DATE column reads back as DateTime with the same day count that was bound.
  EXPECT_EQ(q.fieldByName("DATA_ENTREGA").asDateTime().days, 45366);
}

// A block that raises before its COMMIT must surface the application error and leave the table as
// it was before the block ran.
TEST_F(OracleDialect, RunsBlocksWithTheirTransactionRules) {
  // Runs under autocommit, so row 1 with NUMERO_PEDIDO 1 is stored before the block starts.
  connection->execute("insert into nexor_ven.pedido (sequencial_pedido, numero_pedido) values (1, 1)");
  try {
    connection->execute(
        "DECLARE V_ERRO VARCHAR2(250); BEGIN UPDATE NEXOR_VEN.PEDIDO SET NUMERO_PEDIDO = 5 WHERE "
        "SEQUENCIAL_PEDIDO = :SEQ; V_ERRO ::= 'Pedido sem itens'; IF V_ERRO IS NOT NULL THEN "
        "RAISE_APPLICATION_ERROR(-20001, V_ERRO); END IF; COMMIT; END;",
        {{"SEQ", 1}});
    // Reached only if execute returned, that is, if the raise did not propagate.
    FAIL() << "the block should raise";
  } catch (const Error& e) {
    // RAISE_APPLICATION_ERROR was given -20001, but the error code reads as positive 20001.
    EXPECT_EQ(e.code(), 20001);
    // Only the first 27 characters are compared, so the message may carry more text after the
    // ORA-prefixed line.
    EXPECT_EQ(e.message().substr(0, 27), "ORA-20001: Pedido sem itens");
  }
  Result r = connection->execute("select numero_pedido from nexor_ven.pedido where sequencial_pedido = 1");
  ASSERT_EQ(r.rows.size(), 1u);
  // Still 1, not 5: the block's UPDATE was undone with it, and its COMMIT never ran because the
  // raise came first.
  EXPECT_EQ(r.rows[0][0].toFloat(), 1);
}

// Two routines share state through the session's packageVariables map rather than a table; the
// setter is called with a bind inside a block and the getter inside a SELECT.
TEST_F(OracleDialect, CallsRegisteredRoutinesWithAndWithoutParentheses) {
  Routine getter;
  getter.name = "NEXOR.PKG_TESTE.GET_VALOR";
  getter.kind = RoutineKind::Function;
  getter.returnType = FieldType::Float;
  // Returns a null Value until SET_VALOR has stored something under the same key.
  getter.function = [](CallContext& c, const std::vector<Value>&) {
    auto it = c.connection.session().packageVariables.find("NEXOR.PKG_TESTE.VALOR");
    return it == c.connection.session().packageVariables.end() ? Value() : it->second;
  };
  Routine setter;
  setter.name = "NEXOR.PKG_TESTE.SET_VALOR";
  setter.kind = RoutineKind::Procedure;
  RoutineParam valor;
  valor.name = "P_VALOR";
  valor.type = FieldType::Float;
  setter.params = {valor};
  setter.procedure = [](CallContext& c, std::vector<Value>& args) {
    // args[0] is the value bound to :empresa (3.0); the session keeps it, so it is visible to
    // later statements on this connection.
    c.connection.session().packageVariables["NEXOR.PKG_TESTE.VALOR"] = args[0];
  };
  // The registry is global and TearDown does not clear it, so these routines stay registered for
  // later tests in the process.
  RoutineRegistry::global().add(getter);
  RoutineRegistry::global().add(setter);

  connection->execute("BEGIN NEXOR.PKG_TESTE.SET_VALOR(:empresa); END;", {{"empresa", 3.0}});
  // The name is written in mixed case and without parentheses, yet it resolves to the registered
  // function; the alias EMPRESA becomes the column name.
  Result r = connection->execute("select NEXOR.PKG_TESTE.Get_Valor EMPRESA from dual");
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.columns[0].name, "EMPRESA");
  EXPECT_EQ(r.rows[0][0].toFloat(), 3);
}

// A physical name typed in Oracle text is refused with 942, the same as an unknown table, so only
// the schema.table form reaches the data.
TEST_F(OracleDialect, RefusesMappedNamesAndUnknownTablesInOracleText) {
  try {
    connection->execute("select * from NEXOR_VEN__PEDIDO");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), 942);
  }
}

namespace {

// Returns the Error's code, or 0 if run completes; an exception of any other type is not caught
// here and reaches the test.
int errorCode(const std::function<void()>& run) {
  try {
    run();
  } catch (const Error& e) {
    return e.code();
  }
  return 0;
}

}  // namespace

// What a user can type (nexor-sql, the screens' filters) reaches only the Oracle path: the engine's
// own statements are refused there and change nothing, whichever account sends them.
TEST_F(OracleDialect, RefusedStatementKindsChangeNothing) {
  // The schema and the synchronous setting are read natively before and after, so any refused
  // statement that still took effect would show up as a difference.
  auto& native = static_cast<sqlite::SqliteConnection&>(*connection);
  auto schema = [&] { return native.executeNative("SELECT type, name, sql FROM sqlite_master ORDER BY name").rows; };
  const auto before = schema();
  const Value synchronous = native.executeNative("PRAGMA synchronous").rows.at(0).at(0);
  // Every statement in the list must fail with a non-zero code. The last two are INSERTs into a
  // real table, so the final empty-table check shows that neither stored a row.
  for (const char* sql : {"DROP TABLE SYS__CREDENTIALS", "CREATE TABLE NEXOR__COPIA AS SELECT * FROM SYS__CREDENTIALS",
                          "ALTER TABLE NEXOR_VEN__PEDIDO RENAME TO X", "PRAGMA synchronous = OFF",
                          "ATTACH DATABASE ':memory:' AS X", "VACUUM",
                          "INSERT INTO NEXOR_VEN.PEDIDO "
                          "(SEQUENCIAL_PEDIDO) VALUES (1) /* never closed",
                          "INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, OBSERVACAO) VALUES (2, 'caf\xE9')"}) {
    // Names the failing statement in the report, since the loop body is the same for every case.
    SCOPED_TRACE(sql);
    EXPECT_NE(errorCode([&] { connection->execute(sql); }), 0);
  }
  EXPECT_EQ(schema(), before);
  EXPECT_EQ(native.executeNative("PRAGMA synchronous").rows.at(0).at(0), synchronous);
  // Read through the Oracle path: no row 1 or row 2 from the refused INSERTs.
  EXPECT_TRUE(connection->execute("SELECT * FROM NEXOR_VEN.PEDIDO").rows.empty());
}

// COMMIT and ROLLBACK are the session's; savepoints live only inside a transaction, as under
// Oracle's auto-commit, and one that is not there is Oracle's ORA-01086.
TEST_F(OracleDialect, TransactionControlGoesThroughTheSession) {
  // Counts rows through the Oracle path, so it sees the session's uncommitted inserts.
  auto count = [&] { return connection->execute("SELECT COUNT(*) N FROM NEXOR_VEN.PEDIDO").rows[0][0].toInteger(); };
  // Accepted outside a transaction but does not open one, so there is nothing to roll back to.
  connection->execute("SAVEPOINT FORA");
  EXPECT_FALSE(connection->inTransaction());
  EXPECT_EQ(errorCode([&] { connection->execute("ROLLBACK TO SAVEPOINT FORA"); }), 1086);
  // COMMIT and ROLLBACK WORK with no transaction open are accepted without error.
  connection->execute("COMMIT");
  connection->execute("ROLLBACK WORK");

  connection->startTransaction();
  connection->execute("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
  connection->execute("SAVEPOINT GRAVA_REGISTRO_1");
  connection->execute("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (2)");
  // Undoes only insert 2; insert 1, made before the savepoint, stays.
  connection->execute("ROLLBACK TO SAVEPOINT GRAVA_REGISTRO_1");
  connection->execute("RELEASE SAVEPOINT GRAVA_REGISTRO_1");
  // The savepoint was released on the line above, so a second release finds none and gives 1086.
  EXPECT_EQ(errorCode([&] { connection->execute("RELEASE SAVEPOINT GRAVA_REGISTRO_1"); }), 1086);
  EXPECT_EQ(count(), 1);
  // COMMIT WORK ends the transaction opened by startTransaction, just as a call would.
  connection->execute("COMMIT WORK");
  EXPECT_FALSE(connection->inTransaction());

  connection->startTransaction();
  connection->execute("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (3)");
  connection->execute("ROLLBACK");
  EXPECT_FALSE(connection->inTransaction());
  // Still 1: the ROLLBACK dropped row 3 and kept the row committed earlier.
  EXPECT_EQ(count(), 1);
}

// The rows an UPDATE or DELETE touches are decided before it changes any, also where the WHERE
// reads the table through a stored function SQLite cannot see into.
TEST_F(OracleDialect, DeleteAndUpdateDecideTheirRowsBeforeChangingAny) {
  // MAIOR_NUMERO queries the table it is called from, so its answer changes as soon as the outer
  // statement changes a row.
  Routine highest;
  highest.name = "NEXOR.PKG_TESTE.MAIOR_NUMERO";
  highest.kind = RoutineKind::Function;
  highest.params = {RoutineParam{"P_CLIENTE", FieldType::Float, ParamMode::In, false, {}}};
  highest.returnType = FieldType::Float;
  highest.function = [](CallContext& c, const std::vector<Value>& args) {
    // Executes a nested statement on the same connection while the outer DELETE or UPDATE is still
    // running.
    return c.connection
        .execute("SELECT MAX(NUMERO_PEDIDO) FROM NEXOR_VEN.PEDIDO WHERE CODIGO_CLIENTE = :C",
                 {{"C", args[0], FieldType::Float}})
        .rows[0][0];
  };
  RoutineRegistry::global().add(highest);
  // Joins the numbers in ascending order with single spaces, e.g. "1 2".
  auto numbers = [&] {
    std::string out;
    for (const auto& row : connection->execute("SELECT NUMERO_PEDIDO FROM NEXOR_VEN.PEDIDO ORDER BY 1").rows)
      out += (out.empty() ? "" : " ") + row[0].toText();
    return out;
  };
  // Row 3, the maximum, is inserted first. If rows were judged one at a time after earlier
  // changes, removing 3 would make 2 the maximum and row 2 would match too.
  auto fill = [&] {
    connection->execute("DELETE FROM NEXOR_VEN.PEDIDO");
    for (int n : {3, 1, 2})
      connection->execute(
          "INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_CLIENTE) VALUES (:N, :N, 10)",
          {{"N", n}});
  };
  fill();
  // Exactly one row, the one with the maximum 3, may go; judged row by row, the result would be
  // two rows and "1".
  EXPECT_EQ(connection
                ->execute("DELETE FROM NEXOR_VEN.PEDIDO P WHERE NUMERO_PEDIDO = "
                          "NEXOR.PKG_TESTE.MAIOR_NUMERO(P.CODIGO_CLIENTE)")
                .rowsAffected,
            1);
  EXPECT_EQ(numbers(), "1 2");
  fill();
  // Same check for UPDATE: setting 3 to 0 must not make 2 the new maximum, which would give "0 0
  // 1".
  EXPECT_EQ(connection
                ->execute("UPDATE NEXOR_VEN.PEDIDO P SET NUMERO_PEDIDO = 0 WHERE NUMERO_PEDIDO = "
                          "NEXOR.PKG_TESTE.MAIOR_NUMERO(P.CODIGO_CLIENTE)")
                .rowsAffected,
            1);
  EXPECT_EQ(numbers(), "0 1 2");
}
