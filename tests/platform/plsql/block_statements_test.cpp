// Statements inside blocks: SELECT INTO, cursor attributes, loops, procedure calls with OUT
// arguments, variables bound into SQL, and the errors these raise.

#include "block_fixture.h"

namespace nexor::db::dialect::testing {
namespace {

// Each test starts with orders 1 to 3: situation 'A', FECHADO 0, loading order equal to the key,
// and all on romaneio 7.
class BlockStatementTest : public BlockTest {
 protected:
  void SetUp() override {
    BlockTest::SetUp();
    if (IsSkipped()) return;
    for (int i = 1; i <= 3; ++i) {
      sql("INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, SITUACAO, FECHADO, ORDEM_CARREGAMENTO, "
          "SEQUENCIAL_ROMANEIO) VALUES (" +
          std::to_string(i) + ", 'A', 0, " + std::to_string(i) + ", 7)");
    }
  }

  std::vector<std::string> column(const std::string& query) {
    std::vector<std::string> out;
    for (const auto& row : sql(query).rows) out.push_back(row[0].toText());
    return out;
  }
};

NEXOR_ON_EACH_ENGINE(BlockStatementTest);

TEST_P(BlockStatementTest, SelectIntoRaisesNoDataFoundAndTooManyRows) {
  struct Case {
    const char* where;
    int code;
    const char* text;
  } cases[] = {
      {"SEQUENCIAL_PEDIDO = 99", 1403, "ORA-01403: no data found"},
      {"SEQUENCIAL_ROMANEIO = 7", 1422, "ORA-01422: exact fetch returns more than requested number of rows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Error error = blockError(std::string("DECLARE V NUMBER;\nBEGIN\n  SELECT SEQUENCIAL_PEDIDO INTO V FROM "
                                         "NEXOR_VEN__PEDIDO WHERE ") +
                             c.where + ";\nEND;");
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(error.message(), std::string(c.text) + "\nORA-06512: at line 3");
  }
}

// Handlers match by name whatever their order. The last SELECT INTO fills a host bind and a
// variable together: order 2 gives 'A' and 2.
TEST_P(BlockStatementTest, HandlersCatchSelectIntoErrorsByName) {
  Result r = block(
      "DECLARE V NUMBER; BEGIN "
      "BEGIN SELECT FECHADO INTO V FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = 99; "
      "EXCEPTION WHEN TOO_MANY_ROWS THEN :A := 'muitos'; WHEN NO_DATA_FOUND THEN :A := 'nenhum'; END; "
      "BEGIN SELECT FECHADO INTO V FROM NEXOR_VEN__PEDIDO; "
      "EXCEPTION WHEN NO_DATA_FOUND THEN :B := 'nenhum'; WHEN TOO_MANY_ROWS THEN :B := 'muitos'; END; "
      "SELECT SITUACAO, ORDEM_CARREGAMENTO INTO :C, V FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = 2; "
      ":D := V; END;",
      {{"A", Value(), FieldType::Text},
       {"B", Value(), FieldType::Text},
       {"C", Value(), FieldType::Text},
       {"D", Value(), FieldType::Float}});
  EXPECT_EQ(*output(r, "A"), Value("nenhum"));
  EXPECT_EQ(*output(r, "B"), Value("muitos"));
  EXPECT_EQ(*output(r, "C"), Value("A"));
  EXPECT_EQ(*output(r, "D"), Value(2.0));
}

// Before any DML, SQL%NOTFOUND is NULL, so the first IF is false. After the update of three rows,
// ROWCOUNT is 3. The update of order 99 touches nothing, which makes NOTFOUND true and FOUND
// false.
TEST_P(BlockStatementTest, SqlAttributesAreNullBeforeAnyDmlAndDescribeTheLastOne) {
  // As the bulk price release tests it: before any DML, SQL%NOTFOUND is NULL and nothing is inserted.
  block(
      "BEGIN IF SQL%NOTFOUND THEN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('nao'); END IF; "
      "IF SQL%ROWCOUNT IS NULL AND SQL%FOUND IS NULL THEN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('nulo'); END IF; "
      "END;");
  EXPECT_EQ(logTexts(), std::vector<std::string>{"nulo"});

  Result r = block(
      "BEGIN UPDATE NEXOR_VEN__PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_ROMANEIO = 7; :N := SQL%ROWCOUNT; "
      "UPDATE NEXOR_VEN__PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = 99; "
      "IF SQL%NOTFOUND THEN :NF := 1; END IF; IF NOT SQL%FOUND THEN :F := 0; END IF; END;",
      {{"N", Value(), FieldType::Float}, {"NF", Value(), FieldType::Float}, {"F", Value(), FieldType::Float}});
  EXPECT_EQ(*output(r, "N"), Value(3.0));
  EXPECT_EQ(*output(r, "NF"), Value(1.0));
  EXPECT_EQ(*output(r, "F"), Value(0.0));
}

// Order 2 exists and is updated to 'F'. Order 8 does not exist, so it is inserted with 'N' and
// sorts last.
TEST_P(BlockStatementTest, UpsertInsertsOnlyWhenTheUpdateFoundNothing) {
  const std::string upsert =
      "BEGIN UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = :SITUACAO WHERE SEQUENCIAL_PEDIDO = :SEQ; "
      "IF SQL%NOTFOUND THEN INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, SITUACAO) VALUES (:SEQ, :SITUACAO); "
      "END IF; END;";
  block(upsert, {{"SITUACAO", Value("F"), FieldType::Text}, {"SEQ", Value(2.0), FieldType::Float}});
  block(upsert, {{"SITUACAO", Value("N"), FieldType::Text}, {"SEQ", Value(8.0), FieldType::Float}});
  EXPECT_EQ(column("SELECT SITUACAO FROM NEXOR_VEN__PEDIDO ORDER BY SEQUENCIAL_PEDIDO"),
            (std::vector<std::string>{"A", "F", "A", "N"}));
}

// The bind is named P_SEQUENCIAL_ROMANEIO while the text says :p_sequencial_romaneio, so bind
// names must match regardless of case. The loop reads orders 3, 2, 1 and renumbers them 1, 2, 3.
TEST_P(BlockStatementTest, CursorRowsStayStableWhileTheLoopUpdatesThem) {
  // The loading-order reversal: the loop renumbers the rows it is reading.
  block(
      "DECLARE V_ORDEM NUMBER := 0; BEGIN FOR R IN (SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN__PEDIDO WHERE "
      "SEQUENCIAL_ROMANEIO = :p_sequencial_romaneio ORDER BY ORDEM_CARREGAMENTO DESC) LOOP V_ORDEM := V_ORDEM + 1; "
      "UPDATE NEXOR_VEN__PEDIDO SET ORDEM_CARREGAMENTO = V_ORDEM WHERE SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO; "
      "END LOOP; END;",
      {{"P_SEQUENCIAL_ROMANEIO", Value(7.0), FieldType::Float}});
  EXPECT_EQ(column("SELECT ORDEM_CARREGAMENTO FROM NEXOR_VEN__PEDIDO ORDER BY SEQUENCIAL_PEDIDO"),
            (std::vector<std::string>{"3", "2", "1"}));

  // Rows the loop inserts into its own table are not visited.
  block(
      "DECLARE CURSOR C IS SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN__PEDIDO; BEGIN FOR R IN C LOOP "
      "INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO) VALUES (R.SEQUENCIAL_PEDIDO + 10); END LOOP; END;");
  // Three rows, each inserting one more, give six. Had rows 11 to 13 been read back by the loop,
  // the count would keep growing.
  EXPECT_EQ(count("NEXOR_VEN__PEDIDO"), 6);
}

TEST_P(BlockStatementTest, CursorWithParametersAndLoopExits) {
  Result r = block(
      "DECLARE CURSOR C(P_ROMANEIO NUMBER, P_MINIMO NUMBER := 2) IS SELECT SEQUENCIAL_PEDIDO S FROM NEXOR_VEN__PEDIDO "
      "WHERE SEQUENCIAL_ROMANEIO = P_ROMANEIO AND SEQUENCIAL_PEDIDO >= P_MINIMO ORDER BY 1; "
      "V_TEXTO VARCHAR2(100); I NUMBER := 0; BEGIN "
      "FOR R IN C(7) LOOP V_TEXTO := V_TEXTO || R.S || ';'; END LOOP; "
      "FOR K IN REVERSE 1..3 LOOP V_TEXTO := V_TEXTO || K; EXIT WHEN K = 2; END LOOP; "
      "LOOP I := I + 1; EXIT WHEN I >= 4; END LOOP; "
      "WHILE I < 6 LOOP I := I + 1; END LOOP; "
      ":T := V_TEXTO; :I := I; END;",
      {{"T", Value(), FieldType::Text}, {"I", Value(), FieldType::Float}});
  EXPECT_EQ(*output(r, "T"), Value("2;3;32"));
  EXPECT_EQ(*output(r, "I"), Value(6.0));
}

// This adds registered routines to the seeded orders: a procedure with OUT, IN OUT and defaulted
// arguments, a text-returning validator, and a function with no arguments.
class BlockCallTest : public BlockStatementTest {
 protected:
  static void SetUpTestSuite() {
    auto& registry = RoutineRegistry::global();
    // OUT and IN OUT arguments, in the shape of the re-invoicing quantity routine.
    registry.add(Routine{"PLSQL_TEST.PKG_CALC.QUANTIDADE",
                         RoutineKind::Procedure,
                         {{"P_QUANTIDADE", FieldType::Float, ParamMode::In, false, {}},
                          {"P_DOBRO", FieldType::Float, ParamMode::Out, false, {}},
                          {"P_ACUMULADO", FieldType::Float, ParamMode::InOut, false, {}},
                          {"P_FATOR", FieldType::Float, ParamMode::In, true, Value(2.0)}},
                         FieldType::Unknown,
                         {},
                         {},
                         [](CallContext&, std::vector<Value>& args) {
                           // args follow declaration order whatever order the call used: the
                           // doubled value goes to the OUT slot, and the quantity is added to the
                           // IN OUT slot.
                           args[1] = Value(args[0].toFloat() * args[3].toFloat());
                           args[2] = Value(args[2].toFloat() + args[0].toFloat());
                         },
                         {}});
    registry.add(Routine{"PLSQL_TEST.PKG_PEDIDO.VALIDAR_PEDIDO",
                         RoutineKind::Function,
                         {{"P_SEQUENCIAL_PEDIDO", FieldType::Float, ParamMode::In, false, {}}},
                         FieldType::Text,
                         {},
                         [](CallContext& c, const std::vector<Value>& args) -> Value {
                           Result items = c.connection.execute(
                               "SELECT COUNT(*) FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :S",
                               {{"S", args[0], FieldType::Float}});
                           // NULL means the order has items and may be closed.
                           if (items.rows[0][0].toInteger() > 0) return Value();
                           // For order 3 the text has 251 characters, one more than V_ERRO can
                           // hold in kClose.
                           return Value(args[0].toFloat() == 3 ? std::string(251, 'x') : "Pedido sem itens");
                         },
                         {},
                         {}});
    registry.add(Routine{"PLSQL_TEST.GET_EMPRESA",
                         RoutineKind::Function,
                         {},
                         FieldType::Float,
                         {},
                         [](CallContext&, const std::vector<Value>&) -> Value { return Value(5.0); },
                         {},
                         {}});
  }

  void SetUp() override {
    BlockStatementTest::SetUp();
    // The server procedure declares the OUT parameter P_DOBRO as INOUT and names the package part
    // with a double underscore.
    if (IsSkipped() || !onServer()) return;
    serverRoutines({"plsql_test"}, R"(
      CREATE PROCEDURE plsql_test.pkg_calc__quantidade(p_quantidade numeric, INOUT p_dobro numeric,
                                                       INOUT p_acumulado numeric, p_fator numeric DEFAULT 2)
      LANGUAGE plpgsql AS $$ BEGIN
        p_dobro := p_quantidade * p_fator;
        p_acumulado := p_acumulado + p_quantidade;
      END $$;
      CREATE FUNCTION plsql_test.pkg_pedido__validar_pedido(p_sequencial_pedido numeric) RETURNS varchar
      LANGUAGE plpgsql AS $$ BEGIN
        IF (SELECT count(*) FROM nexor_ven__item_pedido WHERE sequencial_pedido = p_sequencial_pedido) > 0 THEN
          RETURN NULL;
        END IF;
        RETURN CASE WHEN p_sequencial_pedido = 3 THEN repeat('x', 251) ELSE 'Pedido sem itens' END;
      END $$;
      CREATE FUNCTION plsql_test.get_empresa() RETURNS numeric LANGUAGE sql AS $$ SELECT 5 $$;)");
  }

  // The order close block as the detail screen sends it, `::=` included.
  static constexpr const char* kClose =
      "DECLARE V_ERRO VARCHAR2(250); BEGIN V_ERRO ::= PLSQL_TEST.PKG_PEDIDO.VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO); "
      "IF V_ERRO IS NOT NULL THEN RAISE_APPLICATION_ERROR(-20001, V_ERRO); END IF; "
      "UPDATE NEXOR_VEN__PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; COMMIT; END;";
};

NEXOR_ON_EACH_ENGINE(BlockCallTest);

TEST_P(BlockCallTest, OutArgumentsComeBackToBindsAndVariables) {
  // The text '2,5' becomes 2.5, and the omitted P_FATOR takes its default of 2, so D is 5 and A is
  // 1 + 2.5 = 3.5. Q is an IN argument, so only D and A come back.
  Result r = block(
      "BEGIN PLSQL_TEST.PKG_CALC.QUANTIDADE(:Q, :D, :A); END;",
      {{"Q", Value("2,5"), FieldType::Text}, {"D", Value(), FieldType::Float}, {"A", Value(1.0), FieldType::Float}});
  ASSERT_EQ(r.outputs.size(), 2u);
  EXPECT_EQ(*output(r, "D"), Value(5.0));
  EXPECT_EQ(*output(r, "A"), Value(3.5));

  // With named arguments in any order, 4 * 3 = 12 and 10 + 4 = 14.
  r = block(
      "DECLARE V_D NUMBER; V_A NUMBER := 10; BEGIN "
      "PLSQL_TEST.PKG_CALC.QUANTIDADE(p_fator => 3, p_quantidade => 4, p_dobro => V_D, p_acumulado => V_A); "
      ":R := V_D || '/' || V_A; END;",
      {{"R", Value(), FieldType::Text}});
  EXPECT_EQ(*output(r, "R"), Value("12/14"));
}

TEST_P(BlockCallTest, OutArgumentMustBeAssignable) {
  // The literal 2 sits in the OUT position. The bind :A in the IN OUT position would have been
  // accepted.
  Error error =
      blockError("BEGIN PLSQL_TEST.PKG_CALC.QUANTIDADE(1, 2, :A); END;", {{"A", Value(1.0), FieldType::Float}});
  EXPECT_EQ(error.code(), 6550);
  EXPECT_NE(error.message().find("PLS-00363"), std::string::npos);
}

TEST_P(BlockCallTest, CloseBlockRaisesTheValidationTextAndKeepsTheOrderOpen) {
  sql("INSERT INTO NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (10, 1)");
  // Order 1 has an item, the validator returns NULL, and the order is closed.
  block(kClose, {{"SEQUENCIAL_PEDIDO", Value(1.0), FieldType::Float}});

  Error error = blockError(kClose, {{"SEQUENCIAL_PEDIDO", Value(2.0), FieldType::Float}});
  EXPECT_EQ(error.code(), 20001);
  EXPECT_EQ(firstLine(error.message()), "ORA-20001: Pedido sem itens");
  EXPECT_EQ(error.message(), "ORA-20001: Pedido sem itens\nORA-06512: at line 1");

  // A validation text of 251 characters does not fit V_ERRO.
  error = blockError(kClose, {{"SEQUENCIAL_PEDIDO", Value(3.0), FieldType::Float}});
  EXPECT_EQ(error.code(), 6502);
  EXPECT_EQ(firstLine(error.message()), "ORA-06502: PL/SQL: numeric or value error: character string buffer too small");

  // Only order 1 is closed. In the failed blocks the UPDATE never ran.
  EXPECT_EQ(column("SELECT FECHADO FROM NEXOR_VEN__PEDIDO ORDER BY SEQUENCIAL_PEDIDO"),
            (std::vector<std::string>{"1", "0", "0"}));
}

TEST_P(BlockCallTest, FunctionsWithoutParenthesesAndBuiltinsInExpressions) {
  Result r = block("BEGIN :E := PLSQL_TEST.GET_EMPRESA; :U := upper('ação') || '-' || coalesce(NULL, 7); END;",
                   {{"E", Value(), FieldType::Float}, {"U", Value(), FieldType::Text}});
  EXPECT_EQ(*output(r, "E"), Value(5.0));
  // Only the first letter and the end are checked, so the test does not depend on how the accented
  // letters are upper-cased.
  EXPECT_EQ(output(r, "U")->toText().substr(0, 1), "A");
  EXPECT_EQ(output(r, "U")->toText().substr(output(r, "U")->toText().size() - 2), "-7");
}

TEST_P(BlockCallTest, RaiseApplicationErrorOutsideTheRangeIsRefused) {
  // -20001 and -20010 are accepted in other tests, while -1 is refused with 21000.
  Error error = blockError("BEGIN RAISE_APPLICATION_ERROR(-1, 'x'); END;");
  EXPECT_EQ(error.code(), 21000);
  EXPECT_EQ(firstLine(error.message()),
            "ORA-21000: error number argument to raise_application_error of -1 is out of range");
}

TEST_P(BlockStatementTest, VariablesAndHostBindsReachSqlWithCurrentValues) {
  // :S three times, V_TEXTO twice, and a loop variable changing each iteration.
  block(
      "DECLARE V_TEXTO VARCHAR2(20) := 'ok'; BEGIN FOR I IN 1..2 LOOP "
      "INSERT INTO NEXOR__LOG (TEXTO) SELECT V_TEXTO || :S || I || V_TEXTO FROM NEXOR_VEN__PEDIDO "
      "WHERE SEQUENCIAL_PEDIDO = :S AND :S IS NOT NULL; END LOOP; END;",
      {{"S", Value(1), FieldType::Integer}});
  EXPECT_EQ(logTexts(), (std::vector<std::string>{"ok11ok", "ok12ok"}));
}

TEST_P(BlockStatementTest, ColumnsAndAliasesWinOverVariablesOfTheSameName) {
  // Inside SQL a column named like a variable is the column, and an alias named like a loop record
  // is the alias, as Oracle resolves them.
  block(
      "DECLARE SITUACAO VARCHAR2(1) := 'Z'; BEGIN FOR R IN (SELECT 1 SEQUENCIAL_PEDIDO FROM DUAL) LOOP "
      "UPDATE NEXOR_VEN__PEDIDO SET FECHADO = 9 WHERE SITUACAO = 'A' AND SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO; "
      "INSERT INTO NEXOR__LOG (TEXTO) SELECT R.SITUACAO || SITUACAO FROM NEXOR_VEN__PEDIDO R "
      "WHERE R.SEQUENCIAL_PEDIDO = 2; END LOOP; END;");
  EXPECT_EQ(column("SELECT FECHADO FROM NEXOR_VEN__PEDIDO ORDER BY SEQUENCIAL_PEDIDO"),
            (std::vector<std::string>{"9", "0", "0"}));
  EXPECT_EQ(logTexts(), std::vector<std::string>{"AA"});
}

TEST_P(BlockStatementTest, AnchoredTypeTakesTheColumnSize) {
  // OBSERVACAO is VARCHAR2(5), so six characters raise 6502. W V%TYPE is anchored to the variable
  // and takes the same size.
  Error error = blockError("DECLARE V NEXOR_VEN__ITEM_PEDIDO.OBSERVACAO%TYPE; BEGIN V := 'abcdef'; END;");
  EXPECT_EQ(error.code(), 6502);
  block("DECLARE V NEXOR_VEN__ITEM_PEDIDO.OBSERVACAO%TYPE := 'abcde'; W V%TYPE := V; BEGIN NULL; END;");
}

TEST_P(BlockStatementTest, CompileErrorsRunNothing) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('x'); V_NADA := 1; END;",
       "ORA-06550: line 1, column 52: PLS-00201: identifier 'V_NADA' must be declared"},
      {"BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('x');\n  NEXOR_NADA.PKG.PROC(1); END;",
       "ORA-06550: line 2, column 3: PLS-00201: identifier 'NEXOR_NADA.PKG.PROC' must be declared"},
      {"DECLARE C CONSTANT NUMBER := 1; BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('x'); C := 2; END;",
       "ORA-06550: line 1, column 84: PLS-00363: expression 'C' cannot be used as an assignment target"},
      {"BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('x'); NULL END;",
       "ORA-06550: line 1, column 57: PLS-00103: Encountered the symbol \"END\" when expecting \";\""},
      {"BEGIN NULL; EXCEPTION WHEN NADA_FOUND THEN NULL; END;",
       "ORA-06550: line 1, column 1: PLS-00201: identifier 'NADA_FOUND' must be declared"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Error error = blockError(c.text);
    EXPECT_EQ(error.code(), 6550);
    EXPECT_EQ(error.message(), c.expected);
    // Each block is rejected before its INSERT runs, so the log stays empty.
    EXPECT_TRUE(logTexts().empty());
  }
}

TEST_P(BlockStatementTest, EngineErrorsKeepTheirCodeAndMapToNamedHandlers) {
  Error error = blockError("BEGIN\n INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1);\nEND;");
  EXPECT_EQ(error.code(), 1);
  EXPECT_NE(error.message().find("\nORA-06512: at line 2"), std::string::npos);

  Result r = block(
      "DECLARE V NUMBER; E_PROPRIA EXCEPTION; E_APP EXCEPTION; PRAGMA EXCEPTION_INIT(E_APP, -20010); BEGIN "
      "BEGIN INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1); "
      "EXCEPTION WHEN DUP_VAL_ON_INDEX THEN :A := 'dup'; END; "
      "BEGIN V := 1 / 0; EXCEPTION WHEN ZERO_DIVIDE THEN :B := SQLCODE; END; "
      "BEGIN V := 'abc'; EXCEPTION WHEN VALUE_ERROR THEN :C := SQLERRM; END; "
      "BEGIN RAISE E_PROPRIA; EXCEPTION WHEN E_APP THEN :D := 'errado'; WHEN E_PROPRIA THEN :D := 'propria'; END; "
      "BEGIN RAISE_APPLICATION_ERROR(-20010, 'app'); EXCEPTION WHEN E_APP THEN :E := SQLERRM; END; "
      "END;",
      {{"A", Value(), FieldType::Text},
       {"B", Value(), FieldType::Float},
       {"C", Value(), FieldType::Text},
       {"D", Value(), FieldType::Text},
       {"E", Value(), FieldType::Text}});
  EXPECT_EQ(*output(r, "A"), Value("dup"));
  EXPECT_EQ(*output(r, "B"), Value(-1476.0));
  EXPECT_EQ(*output(r, "C"), Value("ORA-06502: PL/SQL: numeric or value error: character to number conversion error"));
  EXPECT_EQ(*output(r, "D"), Value("propria"));
  EXPECT_EQ(*output(r, "E"), Value("ORA-20010: app"));
}

TEST_P(BlockStatementTest, UnhandledUserExceptionSurfacesAsOra06510) {
  // A user-defined exception that no handler catches surfaces as 6510 with the location of the
  // RAISE.
  Error error = blockError("DECLARE E EXCEPTION; BEGIN RAISE E; END;");
  EXPECT_EQ(error.code(), 6510);
  EXPECT_EQ(error.message(), "ORA-06510: PL/SQL: unhandled user-defined exception\nORA-06512: at line 1");
}

}  // namespace
}  // namespace nexor::db::dialect::testing
