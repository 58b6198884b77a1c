/*
 * Tests routines from the process-wide RoutineRegistry as the SQLite engine runs them. Table
 * functions are used in FROM under their dotted names with underscores doubled, scalar functions
 * run through ora_call, and procedures fill Out and InOut arguments. The tests also cover refusals
 * shaped like Oracle errors, writes and commits blocked inside queries, a body re-running its
 * caller's text, and the per-connection fault switch. SetUp registers the routines after the
 * fixture's connection has opened, then creates and fills the product, stock and log tables the
 * bodies use. Bodies reach the database only through their CallContext's connection.
 */
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform/db/routines.h"

using namespace nexor::db;
using namespace engine_test;

namespace {

// Builds an In parameter without a default. inDefault marks the default as present and carries the
// value filled in when a caller leaves the argument out.
RoutineParam in(const char* name, FieldType type) { return {name, type, ParamMode::In, false, {}}; }
RoutineParam inDefault(const char* name, FieldType type, Value value) {
  return {name, type, ParamMode::In, true, value};
}

// Stock per product and warehouse; the table function reads it through the calling connection.
void registerStockRoutines() {
  Routine saldo;
  // Registered in lower case but called in upper case below, so lookups ignore case.
  saldo.name = "nexor_test.pkg_saldo.ppl_saldo";
  saldo.kind = RoutineKind::TableFunction;
  saldo.params = {in("P_PRODUTO", FieldType::Float), inDefault("P_ALMOXARIFADO", FieldType::Float, 1),
                  in("P_DATA", FieldType::DateTime)};
  saldo.columns = {
      {"ALMOXARIFADO", FieldType::Float, 0}, {"SALDO", FieldType::Float, 0}, {"DATA", FieldType::DateTime, 0}};
  // The body looks up stock for one product and warehouse through the calling connection. Each row
  // it finds becomes an output row, with the date argument repeated as the third column.
  saldo.tableFunction = [](CallContext& ctx, const std::vector<Value>& args) {
    EXPECT_EQ(args[2].type(), ValueType::DateTime) << "arguments arrive in their declared types";
    Result r = ctx.connection.execute(
        "SELECT ALMOXARIFADO, QUANTIDADE FROM NEXOR_TEST__ESTOQUE WHERE PRODUTO = :P AND ALMOXARIFADO = :A",
        {{"P", args[0]}, {"A", args[1]}});
    std::vector<std::vector<Value>> rows;
    for (auto& row : r.rows) rows.push_back({row[0], row[1], args[2]});
    return rows;
  };
  RoutineRegistry::global().add(saldo);

  Routine nome;
  nome.name = "NEXOR_TEST.PKG_PRODUTO.NOME";
  nome.kind = RoutineKind::Function;
  nome.params = {in("P_CODIGO", FieldType::Float), inDefault("P_PREFIXO", FieldType::Text, "Produto ")};
  nome.returnType = FieldType::Text;
  nome.function = [](CallContext& ctx, const std::vector<Value>& args) {
    // With code 2 and the default prefix this gives "Produto 2", and with prefix 'P' it gives
    // "P2". toInteger keeps 2.0 from printing a decimal part.
    return Value(args[1].toText() + std::to_string(args[0].toInteger()));
  };
  RoutineRegistry::global().add(nome);

  Routine grava;
  grava.name = "NEXOR_TEST.GRAVA_LOG";
  grava.kind = RoutineKind::Function;
  grava.params = {in("P_TEXTO", FieldType::Text)};
  // A body that writes, used to show the same call refused inside a query and allowed from code.
  grava.function = [](CallContext& ctx, const std::vector<Value>& args) {
    ctx.connection.execute("INSERT INTO NEXOR_TEST__LOG VALUES (:T)", {{"T", args[0]}});
    return Value(1);
  };
  RoutineRegistry::global().add(grava);

  Routine confirma;
  confirma.name = "NEXOR_TEST.CONFIRMA";
  // A body that commits, so a call from a query must be refused.
  confirma.function = [](CallContext& ctx, const std::vector<Value>&) {
    ctx.connection.commit();
    return Value(1);
  };
  RoutineRegistry::global().add(confirma);

  Routine totais;
  totais.name = "NEXOR_TEST.PKG_PEDIDO.TOTAIS";
  totais.kind = RoutineKind::Procedure;
  totais.params = {in("P_PEDIDO", FieldType::Float),
                   {"P_QTDE", FieldType::Float, ParamMode::Out, false, {}},
                   {"P_PESO", FieldType::Float, ParamMode::InOut, false, {}}};
  // args[1] (Out) receives the product's total quantity, and args[2] (InOut) gets that total
  // doubled added to its input. For product 1: 10.5 + 4 = 14.5, then 1.0 + 29 = 30.0.
  totais.procedure = [](CallContext& ctx, std::vector<Value>& args) {
    Value qtde =
        ctx.connection.execute("SELECT sum(QUANTIDADE) FROM NEXOR_TEST__ESTOQUE WHERE PRODUTO = :P", {{"P", args[0]}})
            .rows[0][0];
    args[1] = qtde;
    args[2] = Value(args[2].toFloat() + qtde.toFloat() * 2);
  };
  RoutineRegistry::global().add(totais);

  Routine nivel;
  nivel.name = "NEXOR_TEST.NIVEL";
  nivel.params = {in("P_N", FieldType::Float)};
  // Each level calls itself through the same SQL text with N - 1 and adds 1, stopping at 0. So N =
  // 3 returns 3.
  nivel.function = [](CallContext& ctx, const std::vector<Value>& args) {
    if (args[0].toInteger() == 0) return Value(0);
    Result inner =
        ctx.connection.execute("SELECT ora_call('NEXOR_TEST.NIVEL', :N) + 1", {{"N", args[0].toInteger() - 1}});
    return inner.rows[0][0];
  };
  RoutineRegistry::global().add(nivel);
}

class EngineRoutines : public EngineTest {
 protected:
  void SetUp() override {
    // The connection opens before the routines exist, as the host's does before the plug-in loads.
    registerStockRoutines();
    // Warehouse 1 holds products 1 and 2, and warehouse 2 holds products 1 and 3. The expected
    // rows in the tests below follow from this stock.
    for (const char* sql :
         {"CREATE TABLE NEXOR_TEST__PRODUTO (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(20))",
          "CREATE TABLE NEXOR_TEST__ESTOQUE (PRODUTO NUMBER(10), ALMOXARIFADO NUMBER(5), QUANTIDADE NUMBER(15,3))",
          "CREATE TABLE NEXOR_TEST__LOG (TEXTO VARCHAR2(40))",
          "INSERT INTO NEXOR_TEST__PRODUTO VALUES (1, 'Coxa'), (2, 'Asa'), (3, 'Peito')",
          "INSERT INTO NEXOR_TEST__ESTOQUE VALUES (1, 1, 10.5), (1, 2, 4), (2, 1, 7), (3, 2, 1)"})
      c->execute(sql);
  }
  std::shared_ptr<Connection> c = sqlite::openTrusted(":memory:", "tester");
};

}  // namespace

TEST_F(EngineRoutines, TableFunctionJoinsToTheTableOnItsLeftWithDefaultsAndDates) {
  Result r = c->execute(
      "SELECT P.CODIGO, T.SALDO, T.DATA FROM NEXOR_TEST__PRODUTO P, "
      "NEXOR_TEST__PKG_SALDO__PPL_SALDO(P.CODIGO, 1, :HOJE) AS T ORDER BY P.CODIGO",
      {{"HOJE", DateTime{45000}}});
  // Only products 1 and 2 have stock in warehouse 1. Product 3 gets no row from the function and
  // so drops out of the join.
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0], (std::vector<Value>{1.0, 10.5, DateTime{45000}}));
  EXPECT_EQ(r.rows[1], (std::vector<Value>{2.0, 7.0, DateTime{45000}}));
  EXPECT_EQ(r.columns[2].type, FieldType::DateTime);

  // Written with the function first, the plan still reads the products first.
  Result reordered = c->execute(
      "SELECT P.CODIGO, T.SALDO FROM NEXOR_TEST__PKG_SALDO__PPL_SALDO(P.CODIGO, 2, 45000) AS T, "
      "NEXOR_TEST__PRODUTO P ORDER BY P.CODIGO");
  ASSERT_EQ(reordered.rows.size(), 2u);
  // In warehouse 2, product 1 has 4 and product 3 has 1. The second row is therefore product 3
  // with 1.0.
  EXPECT_EQ(reordered.rows[1], (std::vector<Value>{3.0, 1.0}));
}

TEST_F(EngineRoutines, TableFunctionRegisteredByNameAndCalledFromCode) {
  auto sqlite = sqliteOf(c);
  // True for a registered name and false for an unknown one.
  EXPECT_TRUE(sqlite->ensureTableFunction("NEXOR_TEST.PKG_SALDO.PPL_SALDO"));
  EXPECT_FALSE(sqlite->ensureTableFunction("NEXOR_TEST.PKG_SALDO.NADA"));
  Result r = c->execute("SELECT * FROM NEXOR_TEST__PKG_SALDO__PPL_SALDO(1, 2, 45000)");
  ASSERT_EQ(r.columns.size(), 3u) << "argument columns stay hidden";
  EXPECT_EQ(r.rows.size(), 1u);

  CallContext context{*c, false};
  // Product 2 in warehouse 1 holds 7. The call uses the lower-case name directly, with no SQL.
  auto rows = callTableFunction(context, "nexor_test.pkg_saldo.ppl_saldo", {2, 1, DateTime{1}});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][1], Value(7.0));
}

TEST_F(EngineRoutines, TableFunctionsRegisteredAfterTheConnectionOpenedAreAttachedAsOneStatementNamesThem) {
  // Two functions unknown when the connection opened, both in one statement: each is attached in
  // turn, and a name that is still missing after that is an unknown table.
  for (const char* name : {"NEXOR_TEST.PKG_TARDE.PPL_FISICO", "NEXOR_TEST.PKG_TARDE.PPL_COMERCIAL"}) {
    Routine late;
    late.name = name;
    late.kind = RoutineKind::TableFunction;
    late.params = {in("P_PRODUTO", FieldType::Float)};
    late.columns = {{"SALDO", FieldType::Float, 0}};
    const bool fisico = std::string(name).ends_with("FISICO");
    // FISICO multiplies its argument by 10 and COMERCIAL returns it unchanged, so the argument 2
    // gives 20 and 2.
    late.tableFunction = [fisico](CallContext&, const std::vector<Value>& args) {
      return std::vector<std::vector<Value>>{{Value(args[0].toFloat() * (fisico ? 10 : 1))}};
    };
    RoutineRegistry::global().add(late);
  }
  // The second function is written in lower case in the SQL and is still found.
  Result r = c->execute(
      "SELECT SALDO FROM NEXOR_TEST__PKG_TARDE__PPL_FISICO(2) UNION ALL "
      "SELECT SALDO FROM nexor_test__pkg_tarde__ppl_comercial(2)");
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0][0], Value(20.0));
  EXPECT_EQ(r.rows[1][0], Value(2.0));

  Error e = errorOf([&] { c->execute("SELECT SALDO FROM NEXOR_TEST__PKG_TARDE__PPL_NADA(2)"); });
  EXPECT_EQ(e.code(), 942);
}

// A table function's failure, raised inside SQLite's scan, reaches the caller with its own code and
// text, and the statement it failed is usable again.
TEST_F(EngineRoutines, TableFunctionFailuresReachTheCallerUnchanged) {
  Routine grava;
  grava.name = "NEXOR_TEST.PKG_SALDO.PPL_GRAVA";
  grava.kind = RoutineKind::TableFunction;
  grava.params = {in("P_PRODUTO", FieldType::Float)};
  grava.columns = {{"SALDO", FieldType::Float, 0}};
  grava.tableFunction = [](CallContext& ctx, const std::vector<Value>& args) {
    // Product 0 raises a user error. Any other product tries to insert, which the query context
    // refuses.
    if (args[0].toInteger() == 0) throw Error::oracle(20001, "Produto sem saldo");
    ctx.connection.execute("INSERT INTO NEXOR_TEST__LOG VALUES ('x')");
    return std::vector<std::vector<Value>>{};
  };
  RoutineRegistry::global().add(grava);
  struct Case {
    const char* sql;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"SELECT * FROM NEXOR_TEST__PKG_SALDO__PPL_GRAVA(0)", 20001, "ORA-20001: Produto sem saldo"},
      {"SELECT * FROM NEXOR_TEST__PKG_SALDO__PPL_GRAVA(1)", 14551,
       "ORA-14551: cannot perform a DML operation inside a query"},
      {"SELECT P.CODIGO FROM NEXOR_TEST__PRODUTO P, NEXOR_TEST__PKG_SALDO__PPL_GRAVA(P.CODIGO - 1) T", 20001,
       "ORA-20001: Produto sem saldo"},
  };
  for (const Case& k : cases) {
    Error e = errorOf([&] { c->execute(k.sql); });
    EXPECT_EQ(e.code(), k.code) << k.sql;
    EXPECT_EQ(e.message(), k.message) << k.sql;
  }
  // The fault switch makes the named table function raise ORA-20999 with the given text instead of
  // running.
  setRoutineFault(*c, "NEXOR_TEST.PKG_SALDO.PPL_SALDO", "estoque bloqueado");
  Error faulted = errorOf([&] { c->execute("SELECT * FROM NEXOR_TEST__PKG_SALDO__PPL_SALDO(1, 1, 45000)"); });
  EXPECT_EQ(faulted.code(), 20999);
  EXPECT_EQ(faulted.message(), "ORA-20999: estoque bloqueado");
  clearRoutineFaults(*c);
  // Once the faults are cleared, the same call returns product 1's single stock row.
  EXPECT_EQ(c->execute("SELECT * FROM NEXOR_TEST__PKG_SALDO__PPL_SALDO(1, 1, 45000)").rows.size(), 1u);
  // The log is still empty, so the insert refused inside the query left nothing behind.
  EXPECT_EQ(scalar(*c, "SELECT count(*) FROM NEXOR_TEST__LOG").toInteger(), 0);
}

TEST_F(EngineRoutines, ScalarFunctionsRunFromSqlWithDefaults) {
  // The first call omits the prefix and gets the default "Produto ". The second passes 'P'
  // explicitly.
  Result r = c->execute(
      "SELECT ora_call('nexor_test.pkg_produto.nome', CODIGO), ora_call('NEXOR_TEST.PKG_PRODUTO.NOME', CODIGO, 'P') "
      "FROM NEXOR_TEST__PRODUTO WHERE CODIGO = 2");
  EXPECT_EQ(r.rows[0][0], Value("Produto 2"));
  EXPECT_EQ(r.rows[0][1], Value("P2"));
}

TEST_F(EngineRoutines, ProcedureAssignsOutArguments) {
  CallContext context{*c, false};
  // P_PEDIDO is 1, the Out slot starts NULL, and P_PESO's input is 1.0.
  std::vector<Value> args = {1, Value(), 1.0};
  callProcedure(context, "Nexor_Test.Pkg_Pedido.Totais", args);
  EXPECT_EQ(args[1], Value(14.5));
  EXPECT_EQ(args[2], Value(30.0));
}

TEST_F(EngineRoutines, BadCallsAreRefusedInOracleForm) {
  CallContext context{*c, false};
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  // An unknown name raises PLS-00201. Too few arguments (P_CODIGO has no default) or too many
  // (three for two) raise PLS-00306. A function called as a procedure raises PLS-00221. The same
  // unknown name raised through ora_call gives the same message.
  const Case cases[] = {
      {[&] { callFunction(context, "NEXOR_TEST.NADA", {}); },
       "ORA-06550: line 1, column 7: PLS-00201: identifier 'NEXOR_TEST.NADA' must be declared"},
      {[&] { callFunction(context, "NEXOR_TEST.PKG_PRODUTO.NOME", {}); },
       "ORA-06550: line 1, column 7: PLS-00306: wrong number or types of arguments in call to 'NOME'"},
      {[&] {
         callFunction(context, "NEXOR_TEST.PKG_PRODUTO.NOME", {1, "a", "b"});
       },
       "ORA-06550: line 1, column 7: PLS-00306: wrong number or types of arguments in call to 'NOME'"},
      {[&] {
         std::vector<Value> args = {1};
         callProcedure(context, "NEXOR_TEST.PKG_PRODUTO.NOME", args);
       },
       "ORA-06550: line 1, column 7: PLS-00221: 'NOME' is not a procedure or is undefined"},
      {[&] { c->execute("SELECT ora_call('NEXOR_TEST.NADA') FROM DUAL"); },
       "ORA-06550: line 1, column 7: PLS-00201: identifier 'NEXOR_TEST.NADA' must be declared"},
  };
  for (const Case& k : cases) EXPECT_EQ(errorOf(k.call).message(), k.message);
}

TEST_F(EngineRoutines, RoutinesCalledFromAQueryCannotWrite) {
  Error e = errorOf([&] { c->execute("SELECT ora_call('NEXOR_TEST.GRAVA_LOG', 'x') FROM DUAL"); });
  EXPECT_EQ(e.message(), "ORA-14551: cannot perform a DML operation inside a query");
  EXPECT_EQ(scalar(*c, "SELECT count(*) FROM NEXOR_TEST__LOG").toInteger(), 0);
  // A commit inside a query raises a different code from a write.
  EXPECT_EQ(errorOf([&] { c->execute("SELECT ora_call('NEXOR_TEST.CONFIRMA') FROM NEXOR_TEST__PRODUTO"); }).message(),
            "ORA-14552: cannot perform a DDL, commit or rollback inside a query or DML");
  // Called from code, the same body may write.
  CallContext context{*c, false};
  // Called from code rather than from a query, the same body writes, and the log count rises to
  // one.
  EXPECT_EQ(callFunction(context, "NEXOR_TEST.GRAVA_LOG", {"y"}), Value(1));
  EXPECT_EQ(scalar(*c, "SELECT count(*) FROM NEXOR_TEST__LOG").toInteger(), 1);
}

TEST_F(EngineRoutines, ABodyMayRunTheTextThatCalledIt) {
  // The same statement text nests three levels deep; each level needs its own prepared statement.
  EXPECT_EQ(scalar(*c, "SELECT ora_call('NEXOR_TEST.NIVEL', :N) + 1", {{"N", 3}}), Value(4.0));
  // With N = 1 the routine returns 1 and the outer + 1 gives 2.
  EXPECT_EQ(scalar(*c, "SELECT ora_call('NEXOR_TEST.NIVEL', :N) + 1", {{"N", 1}}), Value(2.0));
}

TEST_F(EngineRoutines, TheFaultSwitchMakesANamedRoutineFailOnItsConnectionOnly) {
  // The fault is set under a lower-case name and still applies to the routine.
  setRoutineFault(*c, "nexor_test.pkg_produto.nome", "serviço fora do ar");
  const char* chamada = "SELECT ora_call('nexor_test.pkg_produto.nome', 2) FROM DUAL";
  EXPECT_EQ(errorOf([&] { c->execute(chamada); }).message(), "ORA-20999: serviço fora do ar");
  CallContext context{*c, false};
  std::vector<Value> args = {1, Value(), 1.0};
  setRoutineFault(*c, "NEXOR_TEST.PKG_PEDIDO.TOTAIS", "bloqueado");
  EXPECT_EQ(errorOf([&] { callProcedure(context, "Nexor_Test.Pkg_Pedido.Totais", args); }).message(),
            "ORA-20999: bloqueado");
  EXPECT_TRUE(args[1].isNull()) << "the body did not run";

  auto outra = sqlite::openTrusted(":memory:", "tester");
  // A second connection is unaffected by c's fault and runs the routine normally.
  EXPECT_EQ(scalar(*outra, chamada), Value("Produto 2"));
  clearRoutineFaults(*c);
  EXPECT_EQ(scalar(*c, chamada), Value("Produto 2"));
}
