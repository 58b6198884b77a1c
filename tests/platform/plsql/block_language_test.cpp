// The PL/SQL language as the runner reads it: lexical forms, expressions with Oracle's NULL and
// conversion rules, and the blocks the system sends word for word.

#include "block_fixture.h"

namespace nexor::db::dialect::testing {
namespace {

class BlockLanguageTest : public BlockTest {
 protected:
  // Runs `:R := expression` with R a text parameter and returns what came back.
  Value evaluate(const std::string& expression) {
    Result r = block("BEGIN :R := " + expression + "; END;", {{"R", Value(), FieldType::Text}});
    const Value* v = output(r, "R");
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(evaluate(c.expression), c.expected);
  }
}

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

TEST_P(BlockLanguageTest, DeclaredTypesConvertWhatIsAssigned) {
  Result r = block(
      "DECLARE D DATE := '15/03/2024'; N NUMBER(5,2) := '3,14159'; I INTEGER := 2.5; T VARCHAR2(10) := 0.25; "
      "BEGIN :D := D + 1; :N := N; :I := I; :T := T; END;",
      {{"D", Value(), FieldType::DateTime},
       {"N", Value(), FieldType::Float},
       {"I", Value(), FieldType::Float},
       {"T", Value(), FieldType::Text}});
  EXPECT_EQ(*output(r, "D"), Value(DateTime{45367}));
  EXPECT_EQ(*output(r, "N"), Value(3.14));
  EXPECT_EQ(*output(r, "I"), Value(3.0));
  EXPECT_EQ(*output(r, "T"), Value(",25"));

  EXPECT_EQ(firstLine(blockError("DECLARE N NUMBER(3,1); BEGIN N := 1234; END;").message()),
            "ORA-06502: PL/SQL: numeric or value error: number precision too large");
  EXPECT_EQ(blockError("DECLARE N NUMBER NOT NULL := NULL; BEGIN NULL; END;").code(), 6502);
}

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
    sql("DELETE FROM NEXOR__LOG");
    block(text);
    EXPECT_EQ(logTexts(), std::vector<std::string>{"x"});
  }
}

TEST_P(BlockLanguageTest, TextsThatLookLikeBindsStayText) {
  block("BEGIN INSERT INTO NEXOR__LOG (TEXTO) VALUES ('SR:' || :H || ' HH24:mi:ss'); END;",
        {{"H", Value("host"), FieldType::Text}});
  EXPECT_EQ(logTexts(), std::vector<std::string>{"SR:host HH24:mi:ss"});
}

class VerbatimBlockTest : public BlockTest {
 protected:
  static std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
  }

  static void SetUpTestSuite() {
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
    recorder("NEXOR.SET_NLS_PARAMETERS", 0);
    recorder("NEXOR.PKG_NEXOR.SET_EMPRESA", 1);
    recorder("NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0);
    recorder("NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0);
    recorder("NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA", 2);
    recorder("NEXOR_VEN.PKG_PEDIDO.CANCELAR", 3);
    recorder("NEXOR_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO", 2);
    recorder("NEXOR_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", 1);
  }

  void SetUp() override {
    BlockTest::SetUp();
    calls().clear();
  }
};

NEXOR_ON_EACH_ENGINE(VerbatimBlockTest);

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
    calls().clear();
    block(c.text, c.binds);
    EXPECT_EQ(calls(), std::vector<std::string>{c.call});
    EXPECT_FALSE(db->inTransaction());
  }
}

TEST_P(VerbatimBlockTest, DmlBlocksOnMappedNames) {
  sql("INSERT INTO NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (1, 5), (2, 5), (3, 6)");
  block("BEGIN  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE FROM NEXOR__LOG;END;");
  EXPECT_EQ(calls(), std::vector<std::string>{"NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA()"});

  block("BEGIN DELETE FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; COMMIT; END;",
        {{"SEQUENCIAL_PEDIDO", Value(5.0), FieldType::Float}});
  EXPECT_EQ(count("NEXOR_VEN__ITEM_PEDIDO"), 1);
}

}  // namespace
}  // namespace nexor::db::dialect::testing
