// The PL/SQL language as the runner reads it: lexical forms, expressions with Oracle's NULL and
// conversion rules, and the blocks the system sends word for word.

#include <utility>

#include "block_fixture.h"

namespace nexor::db::dialect::testing {
namespace {

// Each case is checked by running it inside a block, so the runner's own expression evaluator, not
// SQLite, produces the result.
class BlockLanguageTest : public BlockTest {
 protected:
  // Runs `:R := expression` with R a text parameter and returns what came back.
  Value evaluate(const std::string& expression) {
    // R is passed with no value and a text type so the runner hands it back as an output. The
    // expression is pasted into the block text as is, so it must be one expression with no
    // semicolon.
    Result r = block("BEGIN :R := " + expression + "; END;", {{"R", Value(), FieldType::Text}});
    const Value* v = output(r, "R");
    // An expression that yields NULL still comes back as an output holding an empty Value. Only a
    // block that never assigned R reaches this marker text, which matches no expected case.
    return v ? *v : Value("<not assigned>");
  }
};

NEXOR_ON_EACH_ENGINE(BlockLanguageTest);

TEST_P(BlockLanguageTest, ExpressionsFollowOracleRules) {
  struct Case {
    const char* expression;
    Value expected;
  } cases[] = {
      {"1 + 2 * 3", Value("7")},
      {"10 / 4", Value("2,5")},
      {"-0.5", Value("-,5")},
      {"2 ** 10", Value("1024")},
      {"'Nota: ' || 12.5", Value("Nota: 12,5")},
      {"'a' || NULL || 'b'", Value("ab")},
      {"NULL || ''", Value()},
      {"'1234,5' + 1", Value("1235,5")},
      {"NULL + 1", Value()},
      {"CASE WHEN NULL = NULL THEN 'igual' ELSE 'desconhecido' END", Value("desconhecido")},
      {"CASE 2 WHEN 1 THEN 'um' WHEN 2 THEN 'dois' END", Value("dois")},
      {"CASE 3 WHEN 1 THEN 'um' END", Value()},
      {"CASE WHEN 3 BETWEEN 1 AND 5 AND 'abc' LIKE 'a_c' AND 2 IN (1, 2) THEN 'sim' END", Value("sim")},
      {"CASE WHEN 'abc' LIKE 'A%' THEN 'sim' ELSE 'nao' END", Value("nao")},
      {"CASE WHEN 'ação' LIKE 'a_ão' THEN 'sim' END", Value("sim")},
      {"CASE WHEN '10%' LIKE '10\\%' ESCAPE '\\' THEN 'sim' END", Value("sim")},
      {"CASE WHEN NOT (NULL > 1) THEN 'v' ELSE 'f' END", Value("f")},
      {"CASE WHEN NULL > 1 OR 1 = 1 THEN 'v' END", Value("v")},
      {"CASE WHEN NULL > 1 AND 1 = 0 THEN 'v' ELSE 'f' END", Value("f")},
      {"CASE WHEN 3 NOT IN (1, NULL) THEN 'v' ELSE 'desconhecido' END", Value("desconhecido")},
      {"CASE WHEN '' IS NULL THEN 'nulo' END", Value("nulo")},
      {"CASE WHEN 10 > '9' THEN 'numero' END", Value("numero")},
      {"CASE WHEN 'b' > 'a' AND 1 != 2 AND 1 ^= 2 THEN 'texto' END", Value("texto")},
  };
  // The cases run in one test, so a failure must name its expression to be found.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(evaluate(c.expression), c.expected);
  }
}

// 1476 comes from the division by zero. 6502 comes from text that cannot become a number.
TEST_P(BlockLanguageTest, ExpressionErrorsRaiseOracleCodes) {
  struct Case {
    const char* expression;
    int code;
  } cases[] = {
      {"1 / 0", 1476},
      {"'1.5' + 1", 6502},  // the decimal character is the comma
      {"'abc' * 2", 6502},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(
        blockError(std::string("BEGIN :R := ") + c.expression + "; END;", {{"R", Value(), FieldType::Text}}).code(),
        c.code);
  }
}

// B and N are never assigned, so both start NULL. IF B and IF NOT B are then both false, and so
// are N > 0 and N <= 0, which sends each IF to its ELSE.
TEST_P(BlockLanguageTest, ConditionsTreatNullAsFalse) {
  Result r = block(
      "DECLARE B BOOLEAN; N NUMBER; BEGIN "
      "IF B THEN :A := 'v'; ELSIF NOT B THEN :A := 'f'; ELSE :A := 'nulo'; END IF; "
      "IF N > 0 THEN :C := 'maior'; ELSIF N <= 0 THEN :C := 'menor'; ELSE :C := 'nenhum'; END IF; "
      "B := 1 < 2; IF B AND TRUE AND NOT FALSE THEN :D := 'sim'; END IF; END;",
      {{"A", Value(), FieldType::Text}, {"C", Value(), FieldType::Text}, {"D", Value(), FieldType::Text}});
  EXPECT_EQ(*output(r, "A"), Value("nulo"));
  EXPECT_EQ(*output(r, "C"), Value("nenhum"));
  EXPECT_EQ(*output(r, "D"), Value("sim"));
}

// Each value is converted to the declared type when it is assigned. '3,14159' is rounded to two
// places, giving 3.14. INTEGER rounds 2.5 up to 3. VARCHAR2 turns 0.25 into ",25". The DATE text
// is read day first.
TEST_P(BlockLanguageTest, DeclaredTypesConvertWhatIsAssigned) {
  Result r = block(
      "DECLARE D DATE := '15/03/2024'; N NUMBER(5,2) := '3,14159'; I INTEGER := 2.5; T VARCHAR2(10) := 0.25; "
      "BEGIN :D := D + 1; :N := N; :I := I; :T := T; END;",
      {{"D", Value(), FieldType::DateTime},
       {"N", Value(), FieldType::Float},
       {"I", Value(), FieldType::Float},
       {"T", Value(), FieldType::Text}});
  // This is one day after the DateTime{45366} that the CANCELAR case below writes as 15/03/2024,
  // so D + 1 added a single day to the parsed date.
  EXPECT_EQ(*output(r, "D"), Value(DateTime{45367}));
  EXPECT_EQ(*output(r, "N"), Value(3.14));
  EXPECT_EQ(*output(r, "I"), Value(3.0));
  EXPECT_EQ(*output(r, "T"), Value(",25"));

  // NUMBER(3,1) leaves room for two digits before the decimal point, so 1234 overflows. Only the
  // first line is compared because the message can carry further lines after it.
  EXPECT_EQ(firstLine(blockError("DECLARE N NUMBER(3,1); BEGIN N := 1234; END;").message()),
            "ORA-06502: PL/SQL: numeric or value error: number precision too large");
  // A NOT NULL variable given NULL fails with 6502 when the block runs, not as a compile error.
  EXPECT_EQ(blockError("DECLARE N NUMBER NOT NULL := NULL; BEGIN NULL; END;").code(), 6502);
}

// These are forms the runner must accept: lowercase or mixed-case keywords, no space before END,
// both comment styles, a COMMIT inside the block, the `::=` assignment, and a label repeated after
// its END. Every one of these texts inserts exactly one 'x'.
TEST_P(BlockLanguageTest, LexicalFormsTheSystemSends) {
  const char* texts[] = {
      "begin insert into NEXOR__LOG (texto) values ('x'); end;",
      "BEGIN  INSERT INTO NEXOR__LOG (TEXTO) VALUES ('x');END;",
      " BEGIN /*PRG# 0263*/\n   INSERT INTO NEXOR__LOG (TEXTO) VALUES ('x'); \n   COMMIT;  \n END;       ",
      "-- antes\nBEGIN /* um */ INSERT /* dois */ INTO NEXOR__LOG (TEXTO) VALUES ('x') /* tres */; -- quatro\nEND; -- "
      "fim",
      "DECLARE V VARCHAR2(1); BEGIN V ::= 'x'; INSERT INTO NEXOR__LOG (TEXTO) VALUES (V); END;",
      "DeClArE v varchar2(1) := 'x'; BeGiN <<rotulo>> BEGIN insert into NEXOR__LOG (texto) values (V); END rotulo; "
      "End;",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The log is emptied before each text, so each text is judged by its own single insert.
    sql("DELETE FROM NEXOR__LOG");
    block(text);
    EXPECT_EQ(logTexts(), std::vector<std::string>{"x"});
  }
}

// Only :H stands outside quotes. The :mi and :ss inside the literal must stay as text.
TEST_P(BlockLanguageTest, TextsThatLookLikeBindsStayText) {
  block("BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('SR:' || :H || ' HH24:mi:ss'); END;",
        {{"H", Value("host"), FieldType::Text}});
  EXPECT_EQ(logTexts(), std::vector<std::string>{"SR:host HH24:mi:ss"});
}

// Blocks that only call routines are sent to recorders: procedures that note each call as text
// instead of doing the work.
class VerbatimBlockTest : public BlockTest {
 protected:
  // This is a function-local static that the routine lambdas reach without capturing it. It lives
  // across tests, so SetUp clears it.
  static std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
  }

  // The recorders go into the process-wide registry once per suite, and nothing in this class
  // removes them.
  static void SetUpTestSuite() {
    // Each recorder takes arity IN parameters named P1..Pn of unknown type. Its call text is the
    // name followed by the arguments' toText joined by commas with no spaces, so SET_EMPRESA with
    // 3.0 records "NEXOR.PKG_NEXOR.SET_EMPRESA(3)".
    auto recorder = [](const std::string& name, std::size_t arity) {
      Routine routine;
      routine.name = name;
      routine.kind = RoutineKind::Procedure;
      for (std::size_t i = 0; i < arity; ++i)
        routine.params.push_back({"P" + std::to_string(i + 1), FieldType::Unknown, ParamMode::In, false, {}});
      routine.procedure = [name](CallContext&, std::vector<Value>& args) {
        std::string call = name + "(";
        for (std::size_t i = 0; i < args.size(); ++i) call += (i ? "," : "") + args[i].toText();
        calls().push_back(call + ")");
      };
      RoutineRegistry::global().add(std::move(routine));
    };
    for (const auto& [name, arity] : recorders()) recorder(name, arity);
  }

  static std::vector<std::pair<std::string, std::size_t>> recorders() {
    return {{"NEXOR.SET_NLS_PARAMETERS", 0},
            {"NEXOR.PKG_NEXOR.SET_EMPRESA", 1},
            {"NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0},
            {"NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0},
            {"NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA", 2},
            {"NEXOR_VEN.PKG_PEDIDO.CANCELAR", 3},
            {"NEXOR_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO", 2},
            {"NEXOR_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", 1}};
  }

  void SetUp() override {
    BlockTest::SetUp();
    // If the base setup skipped the test, no server objects are created.
    if (IsSkipped()) return;
    calls().clear();
    if (onServer()) {
      // The same recorders as the server's procedures, writing to a table of the test's schema; a
      // date argument is written as the client writes it.
      ddl("CREATE TABLE NEXOR_CALLS (ID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, TEXTO varchar(200))");
      std::string script;
      for (const auto& [name, arity] : recorders()) {
        // "NEXOR_VEN.PKG_PEDIDO.CANCELAR" becomes schema NEXOR_VEN and procedure
        // PKG_PEDIDO__CANCELAR. For a two-part name like "NEXOR.SET_NLS_PARAMETERS" no inner dot
        // is found and the name stays as it is.
        const std::size_t dot = name.find('.');
        std::string function = name.substr(dot + 1);
        if (const std::size_t inner = function.find('.'); inner != std::string::npos) function.replace(inner, 1, "__");
        std::string params, values;
        for (std::size_t i = 1; i <= arity; ++i) {
          const std::string p = "p" + std::to_string(i);
          params += (i > 1 ? ", " : "") + p + " varchar";
          // Every parameter is a varchar. A value shaped like a midnight timestamp is rewritten
          // day first, so the server records the same "15/03/2024" that the in-process recorder
          // gets.
          values +=
              (i > 1 ? ", " : "") + ("CASE WHEN " + p + " ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2} 00:00:00' THEN to_char(CAST(" +
                                     p + " AS timestamp), 'DD/MM/YYYY') ELSE " + p + " END");
        }
        // A procedure with no parameters concatenates '', which records "name()" just as the
        // in-process recorder does.
        script += "CREATE PROCEDURE " + name.substr(0, dot) + "." + function + "(" + params +
                  ") LANGUAGE plpgsql AS $$ BEGIN INSERT INTO nexor_calls (texto) VALUES ('" + name + "(' || " +
                  (values.empty() ? "''" : "concat_ws(',', " + values + ")") + " || ')'); END $$;\n";
      }
      serverRoutines({"nexor", "nexor_fis", "nexor_ven"}, script);
    }
  }

  // The calls the recorders saw, then forgotten.
  std::vector<std::string> recorded() {
    // std::exchange returns the list and leaves it empty in one step.
    if (!onServer()) return std::exchange(calls(), {});
    std::vector<std::string> out;
    for (const auto& row : sql("SELECT TEXTO FROM NEXOR_CALLS ORDER BY ID").rows) out.push_back(row[0].toText());
    // The rows are deleted after reading so the next call returns only new calls.
    sql("DELETE FROM NEXOR_CALLS");
    return out;
  }
};

NEXOR_ON_EACH_ENGINE(VerbatimBlockTest);

// The text may be in any case, but the recorded name is always upper case. Numbers arrive as
// integers, and the date bind arrives day first.
TEST_P(VerbatimBlockTest, RoutineCallBlocksReachTheRegistry) {
  struct Case {
    const char* text;
    BindList binds;
    const char* call;
  } cases[] = {
      {"BEGIN NEXOR.SET_NLS_PARAMETERS; END;", {}, "NEXOR.SET_NLS_PARAMETERS()"},
      {" BEGIN NEXOR.SET_NLS_PARAMETERS; END;", {}, "NEXOR.SET_NLS_PARAMETERS()"},
      {"BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:empresa); END;",
       {{"empresa", Value(3.0), FieldType::Float}},
       "NEXOR.PKG_NEXOR.SET_EMPRESA(3)"},
      {"BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;",
       {},
       "NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA()"},
      {"begin nexor_ven.pkg_pedido.atualiza_perc_pre_autorizacao(:p_sequencial_pedido); commit; end;",
       {{"p_sequencial_pedido", Value(12.0), FieldType::Float}},
       "NEXOR_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO(12)"},
      {" BEGIN \n   NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(:SEQUENCIAL_PEDIDO_ORIGEM, :CODIGO_EMPRESA_DESTINO); \n"
       "   COMMIT;  \n END;       ",
       {{"SEQUENCIAL_PEDIDO_ORIGEM", Value(5.0), FieldType::Float},
        {"CODIGO_EMPRESA_DESTINO", Value(2.0), FieldType::Float}},
       "NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(5,2)"},
      {" BEGIN /*PRG# 0263*/ \n   nexor_ven.pkg_pedido.cancelar(:sequencial_pedido, :data, :sequencial_motivo ); \n"
       "   COMMIT;  \n END;       ",
       {{"sequencial_pedido", Value(5.0), FieldType::Float},
        {"data", Value(DateTime{45366}), FieldType::DateTime},
        {"sequencial_motivo", Value(4.0), FieldType::Float}},
       "NEXOR_VEN.PKG_PEDIDO.CANCELAR(5,15/03/2024,4)"},
      {"BEGIN\nNEXOR_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, "
       ":SEQUENCIAL_PEDIDO);\nCOMMIT;\nEND;",
       {{"SEQUENCIAL_ROMANEIO", Value(7.0), FieldType::Float}, {"SEQUENCIAL_PEDIDO", Value(1.0), FieldType::Float}},
       "NEXOR_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO(7,1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    block(c.text, c.binds);
    EXPECT_EQ(recorded(), std::vector<std::string>{c.call});
    // This check follows every case, including those without COMMIT, so none may leave a
    // transaction open.
    EXPECT_FALSE(db->inTransaction());
  }
}

TEST_P(VerbatimBlockTest, DmlBlocksOnMappedNames) {
  // Order 5 has items 1 and 2, and order 6 has item 3. Deleting order 5's items should leave one
  // row.
  sql("INSERT INTO NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (1, 5), (2, 5), (3, 6)");
  // A call and a DML statement share one block, with no space between the last ';' and END.
  block("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE FROM NEXOR__LOG;END;");
  EXPECT_EQ(recorded(), std::vector<std::string>{"NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA()"});

  block("BEGIN DELETE FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; COMMIT; END;",
        {{"SEQUENCIAL_PEDIDO", Value(5.0), FieldType::Float}});
  EXPECT_EQ(count("NEXOR_VEN__ITEM_PEDIDO"), 1);
}

}  // namespace
}  // namespace nexor::db::dialect::testing
