// How routines are called, the same on both engines: from SQL (select list, WHERE, a table
// function in FROM), from blocks (Out and InOut arguments, a raising body) and from C++, with the
// fault switch, the session state their bodies set and SYSDATE under a fixed clock. The routines
// here are the test's own: C++ bodies on the file, the same bodies in PL/pgSQL on the server.

#include <gtest/gtest.h>

#include <optional>

#include "database/routine_cases.h"
#include "database/routines/routine_builders.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/routines.h"
#include "platform/db/server_clock.h"

namespace nexor::test {
namespace {

using database::function;
using database::in;
using database::procedure;
using db::Bind;
using db::BindList;
using db::CallContext;
using db::FieldType;
using db::ParamMode;
using db::Value;

// Builds an In parameter through in() and changes only its mode, for SOMA's Out and InOut
// arguments.
db::RoutineParam param(const char* name, ParamMode mode) {
  db::RoutineParam p = in(name);
  p.mode = mode;
  return p;
}

// PL/pgSQL twins of the C++ bodies registered below, loaded per test on the server. Package and
// routine are joined by a double underscore, and FAIXA returns a TABLE. RECUSA raises with the
// ORA-20042 text. GRAVA calls ora_require_write where the C++ body checks fromQuery. AUSENTE has
// no twin.
const char* const kServerBodies = R"(
CREATE FUNCTION nexor_ven.pkg_chamada_teste__dobro(p_valor numeric) RETURNS numeric
LANGUAGE plpgsql AS $$ BEGIN RETURN p_valor * 2; END $$;

CREATE FUNCTION nexor_ven.pkg_chamada_teste__faixa(p_ate numeric DEFAULT 1) RETURNS TABLE(n numeric, nome varchar)
LANGUAGE plpgsql AS $$ BEGIN
  RETURN QUERY SELECT CAST(g AS numeric), CAST('item ' || g AS varchar) FROM generate_series(1, CAST(p_ate AS integer)) g;
END $$;

CREATE PROCEDURE nexor_ven.pkg_chamada_teste__soma(p_valor numeric, INOUT p_dobro numeric, INOUT p_total numeric)
LANGUAGE plpgsql AS $$ BEGIN
  p_dobro := p_valor * 2;
  p_total := p_total + p_valor;
END $$;

CREATE PROCEDURE nexor_ven.pkg_chamada_teste__recusa(p_codigo numeric)
LANGUAGE plpgsql AS $$ BEGIN
  INSERT INTO nexor.mensagem_erro (codigo_erro, mensagem) VALUES (p_codigo, 'antes da recusa');
  RAISE EXCEPTION 'ORA-20042: Recusado: %', p_codigo;
END $$;

CREATE FUNCTION nexor_ven.pkg_chamada_teste__grava(p_codigo numeric) RETURNS numeric
LANGUAGE plpgsql AS $$ BEGIN
  PERFORM nexor_oracle.ora_require_write();
  INSERT INTO nexor.mensagem_erro (codigo_erro, mensagem) VALUES (p_codigo, 'gravada');
  RETURN 1;
END $$;

CREATE FUNCTION nexor_ven.pkg_chamada_teste__agora() RETURNS timestamp(0)
LANGUAGE plpgsql AS $$ BEGIN RETURN nexor_oracle.ora_sysdate(); END $$;
)";

// Registers the test routines once per suite on the global registry. Before each test it loads the
// server bodies when on the server and adds message 2, so both engines start every test with the
// same routines and rows.
class RoutineCallTest : public OnEachEngine {
 protected:
  static void SetUpTestSuite() {
    auto& registry = db::RoutineRegistry::global();
    registry.add(function("NEXOR_VEN.PKG_CHAMADA_TESTE.DOBRO", {in("P_VALOR")}, FieldType::Float,
                          [](CallContext&, const std::vector<Value>& args) {
                            // A null argument gives null rather than a number.
                            return args[0].isNull() ? Value() : Value(args[0].toFloat() * 2);
                          }));
    // Built field by field because its parameter needs a default: P_ATE defaults to 1, so FAIXA
    // called with no arguments yields one row.
    db::Routine range;
    range.name = "NEXOR_VEN.PKG_CHAMADA_TESTE.FAIXA";
    range.kind = db::RoutineKind::TableFunction;
    range.params = {in("P_ATE")};
    range.params[0].hasDefault = true;
    range.params[0].defaultValue = Value(1.0);
    // Columns as name, type and width; SELECT * returns these two in this order.
    range.columns = {{"N", FieldType::Float, 0}, {"NOME", FieldType::Text, 20}};
    range.tableFunction = [](CallContext&, const std::vector<Value>& args) {
      std::vector<std::vector<Value>> rows;
      // One row per n from 1 up to the argument, so 3 gives (1, item 1) through (3, item 3), and 0
      // or less gives none.
      for (int n = 1; n <= args[0].toInteger(); ++n)
        rows.push_back({Value(static_cast<double>(n)), Value("item " + std::to_string(n))});
      return db::TableRows(std::move(rows));
    };
    registry.add(std::move(range));
    // P_DOBRO is only written and P_TOTAL is read and written back: value 3.5 with total 10
    // returns 7 and 13.5.
    registry.add(procedure("NEXOR_VEN.PKG_CHAMADA_TESTE.SOMA",
                           {in("P_VALOR"), param("P_DOBRO", ParamMode::Out), param("P_TOTAL", ParamMode::InOut)},
                           [](CallContext&, std::vector<Value>& args) {
                             args[1] = Value(args[0].toFloat() * 2);
                             args[2] = Value(args[2].toFloat() + args[0].toFloat());
                           }));
    registry.add(
        procedure("NEXOR_VEN.PKG_CHAMADA_TESTE.RECUSA", {in("P_CODIGO")}, [](CallContext& c, std::vector<Value>& args) {
          // Writes before it throws, so the tests can see the raise undo this insert along with
          // the caller's block.
          c.connection.execute("INSERT INTO NEXOR.MENSAGEM_ERRO (CODIGO_ERRO, MENSAGEM) VALUES (:C, 'antes da recusa')",
                               {{"C", args[0], FieldType::Float}});
          throw db::Error::oracle(20042, "Recusado: " + renderValue(args[0]));
        }));
    registry.add(function("NEXOR_VEN.PKG_CHAMADA_TESTE.GRAVA", {in("P_CODIGO")}, FieldType::Float,
                          [](CallContext& c, const std::vector<Value>& args) {
                            // Checked before the insert, so a call from a query writes nothing and
                            // fails with 14551.
                            if (c.fromQuery)
                              throw db::Error::oracle(14551, "cannot perform a DML operation inside a query");
                            c.connection.execute(
                                "INSERT INTO NEXOR.MENSAGEM_ERRO (CODIGO_ERRO, MENSAGEM) VALUES (:C, 'gravada')",
                                {{"C", args[0], FieldType::Float}});
                            return Value(1.0);
                          }));
    // Reads the server clock inside the body, so a fixed clock reaches calls made from statements
    // too.
    registry.add(function("NEXOR_VEN.PKG_CHAMADA_TESTE.AGORA", {}, FieldType::DateTime,
                          [](CallContext&, const std::vector<Value>&) { return Value(db::ServerClock::now()); }));
    // Registered, with no body on the server.
    registry.add(function("NEXOR_VEN.PKG_CHAMADA_TESTE.AUSENTE", {in("P_VALOR")}, FieldType::Float,
                          [](CallContext&, const std::vector<Value>&) { return Value(1.0); }));
  }

  void SetUp() override {
    OnEachEngine::SetUp();
    if (IsSkipped()) return;
    // Only the server needs the PL/pgSQL bodies, created after the base setup has opened the
    // connection.
    if (onServer()) dynamic_cast<db::postgres::PostgresConnection&>(connection()).executeScript(kServerBodies);
    // Message 2 sits beside the message coded 1 that the tests expect already present; the WHERE
    // and join cases rely on exactly these two codes.
    connection().execute("INSERT INTO NEXOR.MENSAGEM_ERRO (CODIGO_ERRO, MENSAGEM) VALUES (2, 'Dois')");
  }

  void TearDown() override {
    // Faults are cleared only when a database was set up, and before the base teardown; the fixed
    // clock is reset so one test cannot leave it on for the next.
    if (database) db::clearRoutineFaults(connection());
    db::ServerClock::setFixed(std::nullopt);
    OnEachEngine::TearDown();
  }

  // Renders every cell through renderValue, so expectations compare text such as "5" or
  // "15/03/2024 10:30:00".
  std::vector<std::vector<std::string>> rows(const std::string& sql, const BindList& binds = {}) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : connection().execute(sql, binds).rows) {
      std::vector<std::string> line;
      for (const Value& v : row) line.push_back(renderValue(v));
      out.push_back(std::move(line));
    }
    return out;
  }

  // Returns the error the statement raises; when none comes, it records a failure and returns an
  // error with code 0 so the caller's checks fail too.
  db::Error errorOf(const std::string& sql, const BindList& binds = {}) {
    try {
      connection().execute(sql, binds);
    } catch (const db::Error& e) {
      return e;
    }
    ADD_FAILURE() << "no error from: " << sql;
    return db::Error(0, "");
  }

  // Keeps the text before the first newline; with none, find gives npos and the whole text is
  // kept.
  static std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
};

NEXOR_ON_EACH_ENGINE(RoutineCallTest);

TEST_P(RoutineCallTest, FunctionsInTheSelectListAndWhere) {
  // The text '1,25' is expected to be read with a comma decimal, 1.25, doubling to 2.5.
  EXPECT_EQ(rows("SELECT NEXOR_VEN.PKG_CHAMADA_TESTE.DOBRO(:V), NEXOR_VEN.PKG_CHAMADA_TESTE.DOBRO('1,25') FROM DUAL",
                 {{"V", Value(2.5), FieldType::Float}}),
            (std::vector<std::vector<std::string>>{{"5", "2.5"}}));
  // DOBRO runs per row in WHERE; only code 2 doubles to 4.
  EXPECT_EQ(
      rows("SELECT CODIGO_ERRO FROM NEXOR.MENSAGEM_ERRO WHERE NEXOR_VEN.PKG_CHAMADA_TESTE.DOBRO(CODIGO_ERRO) = 4"),
      (std::vector<std::vector<std::string>>{{"2"}}));
}

TEST_P(RoutineCallTest, TableFunctionsInFromJoinTables) {
  // FAIXA(2) gives N 1 and 2, each joined to the message with that code.
  EXPECT_EQ(
      rows("SELECT T.N, T.NOME, M.MENSAGEM FROM TABLE(NEXOR_VEN.PKG_CHAMADA_TESTE.FAIXA(2)) T, "
           "NEXOR.MENSAGEM_ERRO M WHERE M.CODIGO_ERRO = T.N ORDER BY T.N"),
      (std::vector<std::vector<std::string>>{{"1", "item 1", "Registro já cadastrado"}, {"2", "item 2", "Dois"}}));
  // Without an alias, without arguments (the default), every column.
  EXPECT_EQ(rows("SELECT NOME FROM TABLE(NEXOR_VEN.PKG_CHAMADA_TESTE.FAIXA(3)) WHERE N = 2"),
            (std::vector<std::vector<std::string>>{{"item 2"}}));
  // No parentheses and no arguments, so P_ATE takes its default.
  const db::Result all = connection().execute("SELECT * FROM TABLE(NEXOR_VEN.PKG_CHAMADA_TESTE.FAIXA)");
  ASSERT_EQ(all.columns.size(), 2u);
  EXPECT_EQ(all.columns[1].name, "NOME");
  // The default 1 yields a single row.
  EXPECT_EQ(all.rows.size(), 1u);
  // The argument taken from the table before it, row by row.
  EXPECT_EQ(rows("SELECT M.CODIGO_ERRO, T.NOME FROM NEXOR.MENSAGEM_ERRO M, "
                 "TABLE(NEXOR_VEN.PKG_CHAMADA_TESTE.FAIXA(M.CODIGO_ERRO)) T ORDER BY M.CODIGO_ERRO, T.N"),
            (std::vector<std::vector<std::string>>{{"1", "item 1"}, {"2", "item 1"}, {"2", "item 2"}}));
}

TEST_P(RoutineCallTest, ProceduresGiveOutAndInOutValuesBackToTheBlock) {
  // V_TOTAL starts at 10 and V is 3.5, so D comes back 7 and T 13.5; V, an In bind only, does not
  // appear among the outputs.
  const db::Result result = connection().execute(
      "DECLARE V_TOTAL NUMBER := 10; BEGIN NEXOR_VEN.PKG_CHAMADA_TESTE.SOMA(:V, :D, V_TOTAL); :T := V_TOTAL; END;",
      {{"V", Value(3.5), FieldType::Float}, {"D", Value(), FieldType::Float}, {"T", Value(), FieldType::Float}});
  std::vector<std::string> outputs;
  for (const Bind& b : result.outputs) outputs.push_back(b.name + "=" + renderValue(b.value));
  EXPECT_EQ(outputs, (std::vector<std::string>{"D=7", "T=13.5"}));
}

TEST_P(RoutineCallTest, CallsFromCxxRunWhereTheEngineKeepsTheBodies) {
  // A CallContext over the test connection calls the routines directly from C++, and the same
  // results are expected on either engine.
  CallContext context{connection()};
  EXPECT_EQ(renderValue(db::callFunction(context, "NEXOR_VEN.PKG_CHAMADA_TESTE.DOBRO", {Value(4.0)})), "8");
  // The Out argument starts null and the InOut at 1: value 2 gives 4 and 1 + 2 = 3.
  std::vector<Value> args = {Value(2.0), Value(), Value(1.0)};
  db::callProcedure(context, "NEXOR_VEN.PKG_CHAMADA_TESTE.SOMA", args);
  EXPECT_EQ(renderValue(args[1]) + "/" + renderValue(args[2]), "4/3");
  const db::TableRows range = db::callTableFunction(context, "NEXOR_VEN.PKG_CHAMADA_TESTE.FAIXA", {Value(3.0)});
  ASSERT_EQ(range.size(), 3u);
  EXPECT_EQ(range[2][1].toText(), "item 3");
}

TEST_P(RoutineCallTest, ARaisingBodyKeepsItsCodeAndUndoesTheBlock) {
  const char* const block =
      "BEGIN INSERT INTO NEXOR.MENSAGEM_ERRO (CODIGO_ERRO, MENSAGEM) VALUES (50, 'bloco'); "
      "NEXOR_VEN.PKG_CHAMADA_TESTE.RECUSA(51); END;";
  const char* const written = "SELECT CODIGO_ERRO FROM NEXOR.MENSAGEM_ERRO WHERE CODIGO_ERRO >= 50 ORDER BY 1";
  // Alone, and inside the client's transaction, whose earlier work stays.
  db::Error error = errorOf(block);
  // RECUSA's code survives the call, and the first line of the message carries the ORA prefix and
  // the argument.
  EXPECT_EQ(error.code(), 20042);
  EXPECT_EQ(firstLine(error.message()), "ORA-20042: Recusado: 51");
  // Neither the block's insert of 50 nor the body's insert of 51 remains.
  EXPECT_TRUE(rows(written).empty());

  // Inside the client's transaction the failed block is undone, but the earlier insert of 60 is
  // kept and then committed.
  connection().startTransaction();
  connection().execute("INSERT INTO NEXOR.MENSAGEM_ERRO (CODIGO_ERRO, MENSAGEM) VALUES (60, 'antes')");
  EXPECT_EQ(errorOf(block).code(), 20042);
  connection().commit();
  EXPECT_EQ(rows(written), (std::vector<std::vector<std::string>>{{"60"}}));
}

TEST_P(RoutineCallTest, AFunctionThatWritesRefusesWhenSqlCallsIt) {
  // From a query GRAVA refuses with 14551; from a block (71) and from C++ (72) it writes.
  EXPECT_EQ(errorOf("SELECT NEXOR_VEN.PKG_CHAMADA_TESTE.GRAVA(70) FROM DUAL").code(), 14551);
  connection().execute("DECLARE V NUMBER; BEGIN V := NEXOR_VEN.PKG_CHAMADA_TESTE.GRAVA(71); END;");
  CallContext context{connection()};
  db::callFunction(context, "NEXOR_VEN.PKG_CHAMADA_TESTE.GRAVA", {Value(72.0)});
  // A context marked as coming from a query makes the C++ call refuse too, so 73 is never written.
  CallContext fromQuery{connection(), true};
  EXPECT_THROW(db::callFunction(fromQuery, "NEXOR_VEN.PKG_CHAMADA_TESTE.GRAVA", {Value(73.0)}), db::Error);
  EXPECT_EQ(rows("SELECT CODIGO_ERRO FROM NEXOR.MENSAGEM_ERRO WHERE CODIGO_ERRO >= 70 ORDER BY 1"),
            (std::vector<std::vector<std::string>>{{"71"}, {"72"}}));
}

TEST_P(RoutineCallTest, TheFaultSwitchHoldsForEveryKindOfCall) {
  // Each fault names one routine and a message; calls then fail with code 20999 and that message,
  // whether from SQL, a block or C++.
  db::setRoutineFault(connection(), "NEXOR_VEN.PKG_CHAMADA_TESTE.DOBRO", "fora do ar");
  db::setRoutineFault(connection(), "NEXOR_VEN.PKG_CHAMADA_TESTE.SOMA", "sem soma");
  EXPECT_EQ(firstLine(errorOf("SELECT NEXOR_VEN.PKG_CHAMADA_TESTE.DOBRO(1) FROM DUAL").message()),
            "ORA-20999: fora do ar");
  EXPECT_EQ(errorOf("DECLARE D NUMBER; T NUMBER := 0; BEGIN NEXOR_VEN.PKG_CHAMADA_TESTE.SOMA(1, D, T); END;").code(),
            20999);
  CallContext context{connection()};
  EXPECT_THROW(db::callFunction(context, "NEXOR_VEN.PKG_CHAMADA_TESTE.DOBRO", {Value(1.0)}), db::Error);
  // Clearing restores the normal body, which doubles 1 to 2.
  db::clearRoutineFaults(connection());
  EXPECT_EQ(rows("SELECT NEXOR_VEN.PKG_CHAMADA_TESTE.DOBRO(1) FROM DUAL"),
            (std::vector<std::vector<std::string>>{{"2"}}));
}

TEST_P(RoutineCallTest, ARoutineTheServerLacksIsRefusedByName) {
  // The embedded engine has AUSENTE's C++ body, which returns 1.
  if (!onServer()) {
    EXPECT_EQ(rows("SELECT NEXOR_VEN.PKG_CHAMADA_TESTE.AUSENTE(1) FROM DUAL"),
              (std::vector<std::vector<std::string>>{{"1"}}));
    return;
  }
  for (const char* call : {"SELECT NEXOR_VEN.PKG_CHAMADA_TESTE.AUSENTE(1) FROM DUAL",
                           "DECLARE V NUMBER; BEGIN V := NEXOR_VEN.PKG_CHAMADA_TESTE.AUSENTE(1); END;"}) {
    SCOPED_TRACE(call);
    const db::Error error = errorOf(call);
    // The server refuses with 904 or 6550, and the message must name the routine.
    EXPECT_TRUE(error.code() == 904 || error.code() == 6550) << error.message();
    EXPECT_NE(error.message().find("AUSENTE"), std::string::npos) << error.message();
  }
}

TEST_P(RoutineCallTest, PackageStateABodySetsReachesTheClientsSession) {
  // SET_EMPRESA's body sets the session's company, which the client connection then reports as 4.
  connection().execute("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:E); END;", {{"E", Value(4.0), FieldType::Float}});
  EXPECT_EQ(renderValue(connection().session().company), "4");
  // The next statement, after a rollback that the server's settings do not survive, still sees it.
  connection().startTransaction();
  connection().execute("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(5); END;");
  // The 5 set inside the rolled-back transaction is still what GET_EMPRESA returns.
  connection().rollback();
  EXPECT_EQ(rows("SELECT NEXOR.PKG_NEXOR.GET_EMPRESA FROM DUAL"), (std::vector<std::vector<std::string>>{{"5"}}));
}

TEST_P(RoutineCallTest, SysdateFollowsAFixedClockInStatementsAndBodies) {
  // 0.4375 of a day is 10.5 hours, so 10:30.
  db::ServerClock::setFixed(db::DateTime{db::encodeDate(2024, 3, 15).days + 0.4375});  // 10:30
  EXPECT_EQ(rows("SELECT SYSDATE, NEXOR_VEN.PKG_CHAMADA_TESTE.AGORA FROM DUAL"),
            (std::vector<std::vector<std::string>>{{"15/03/2024 10:30:00", "15/03/2024 10:30:00"}}));
  db::ServerClock::setFixed(std::nullopt);
  // Once unfixed, SYSDATE follows the real clock, expected here to give a year other than 2024.
  EXPECT_NE(rows("SELECT TO_CHAR(SYSDATE, 'YYYY') FROM DUAL"), (std::vector<std::vector<std::string>>{{"2024"}}));
}

}  // namespace
}  // namespace nexor::test
