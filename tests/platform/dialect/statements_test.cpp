// Statement kinds, binds and the rewrite cache.
#include <gtest/gtest.h>

#include "dialect_fixture.h"
#include "platform/db/dialect/tokenizer.h"

namespace nexor::db::dialect::testing {
namespace {

TEST_F(DialectTest, StatementKindsByFirstKeyword) {
  struct Case {
    const char* sql;
    StatementKind kind;
    bool keepsText;
  };
  const std::vector<Case> cases = {
      {" BEGIN /*PRG# 0263*/\n  nexor_ven.pkg_pedido.cancelar(:s); COMMIT;\n END;   ", StatementKind::Block, true},
      {"DECLARE V_ERRO VARCHAR2(250); BEGIN V_ERRO ::= 'x'; IF SQL%NOTFOUND THEN NULL; END IF; END;",
       StatementKind::Block, true},
      {"SET ROLE NEXOR_USER IDENTIFIED BY segredo", StatementKind::NoOp, false},
      {"/* update object of the criteria filter */", StatementKind::NoOp, false},
      {"  \n ", StatementKind::NoOp, false},
      {"COMMIT", StatementKind::Commit, false},
      {"rollback work", StatementKind::Rollback, false},
      {"-- a query\n(SELECT 1 FROM DUAL)", StatementKind::Query, false},
      {"WITH T AS (SELECT 1 A FROM DUAL) SELECT A FROM T", StatementKind::Query, false},
      {"delete nexor.cep", StatementKind::Dml, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    Rewrite rw = rewrite(c.sql);
    EXPECT_EQ(rw.kind, c.kind);
    if (c.keepsText) {
      EXPECT_EQ(rw.sql, c.sql);
    }
    // The password of SET ROLE never leaves the rewriter.
    EXPECT_EQ(rw.sql.find("segredo"), std::string::npos);
  }
}

// The savepoints the record editor's save and the block runner set, in each spelling Oracle has.
TEST_F(DialectTest, SavepointStatementsNameTheirSavepoint) {
  struct Case {
    const char* sql;
    SavepointAction action;
    const char* name;
  };
  const std::vector<Case> cases = {
      {"SAVEPOINT GRAVA_REGISTRO_1", SavepointAction::Set, "GRAVA_REGISTRO_1"},
      {"savepoint plsql_block_2", SavepointAction::Set, "PLSQL_BLOCK_2"},
      {"ROLLBACK TO SAVEPOINT GRAVA_REGISTRO_1", SavepointAction::RollbackTo, "GRAVA_REGISTRO_1"},
      {"ROLLBACK WORK TO \"Bloco\"", SavepointAction::RollbackTo, "Bloco"},
      {"ROLLBACK TO PLSQL_BLOCK_2", SavepointAction::RollbackTo, "PLSQL_BLOCK_2"},
      {"RELEASE SAVEPOINT GRAVA_REGISTRO_1", SavepointAction::Release, "GRAVA_REGISTRO_1"},
      {"/* ours */ RELEASE PLSQL_BLOCK_2", SavepointAction::Release, "PLSQL_BLOCK_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    Rewrite rw = rewrite(c.sql);
    EXPECT_EQ(rw.kind, StatementKind::Savepoint);
    EXPECT_EQ(rw.savepoint.action, c.action);
    EXPECT_EQ(rw.savepoint.name, c.name);
    EXPECT_EQ(rw.sql, "");
  }
}

TEST_F(DialectTest, EachBindNameIsOneParameterAndVariablesResolveAfterColumns) {
  Rewrite rw = rewrite(
      "SELECT :sequencial_item_pedido A, CEP FROM NEXOR.CEP WHERE CODIGO_CIDADE = :SEQUENCIAL_ITEM_PEDIDO "
      "OR :Sequencial_Item_Pedido IS NULL OR CEP = :1",
      {BindSpec{"SEQUENCIAL_ITEM_PEDIDO", FieldType::Float}, BindSpec{"1", FieldType::Text}});
  EXPECT_EQ(rw.bindNames, (std::vector<std::string>{"SEQUENCIAL_ITEM_PEDIDO", "1"}));
  EXPECT_EQ(rw.sql.find("?3"), std::string::npos);

  // A block's variables come as binds: a name that is no column takes the variable.
  Rewrite block = rewrite(
      "UPDATE NEXOR_VEN.PEDIDO SET ORDEM_CARREGAMENTO = V_ORDEM WHERE SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO "
      "AND FECHADO = FECHADO",
      {BindSpec{"V_ORDEM", FieldType::Float}, BindSpec{"R.SEQUENCIAL_PEDIDO", FieldType::Float},
       BindSpec{"FECHADO", FieldType::Float}});
  EXPECT_EQ(block.bindNames, (std::vector<std::string>{"V_ORDEM", "R.SEQUENCIAL_PEDIDO"}));
  EXPECT_NE(block.sql.find("(\"PEDIDO\".\"FECHADO\" = \"PEDIDO\".\"FECHADO\")"), std::string::npos) << block.sql;
  EXPECT_EQ(prepareError(block.sql), "") << block.sql;

  Rewrite both = rewrite("SELECT 1 FROM NEXOR.LOG_NEXOR WHERE USUARIO = USER AND ACTION = :USER",
                         {BindSpec{"USER", FieldType::Text}});
  EXPECT_NE(both.sql.find("(\"LOG_NEXOR\".\"USUARIO\" = ora_user())"), std::string::npos) << both.sql;
  EXPECT_EQ(both.bindNames, (std::vector<std::string>{"USER"}));
}

TEST_F(DialectTest, ColonEscapesAndQuotedTextAreNoBinds) {
  Rewrite rw = rewrite("SELECT 'SR:' || TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:mi:ss') X FROM DUAL");
  EXPECT_TRUE(rw.bindNames.empty());
  EXPECT_NE(rw.sql.find("'DD/MM/YYYY HH24:mi:ss'"), std::string::npos);
  std::vector<Token> tokens = tokenize("V_ERRO ::= F(:P) t.x (  + ) 'it''s' \"a\"\"b\"");
  std::vector<std::pair<TokenKind, std::string>> seen;
  for (const auto& t : tokens) seen.emplace_back(t.kind, t.text);
  EXPECT_EQ(seen, (std::vector<std::pair<TokenKind, std::string>>{{TokenKind::Word, "V_ERRO"},
                                                                  {TokenKind::Symbol, ":"},
                                                                  {TokenKind::Symbol, "="},
                                                                  {TokenKind::Word, "F"},
                                                                  {TokenKind::Symbol, "("},
                                                                  {TokenKind::Bind, "P"},
                                                                  {TokenKind::Symbol, ")"},
                                                                  {TokenKind::Word, "t"},
                                                                  {TokenKind::Symbol, "."},
                                                                  {TokenKind::Word, "x"},
                                                                  {TokenKind::OuterJoin, "(+)"},
                                                                  {TokenKind::String, "it's"},
                                                                  {TokenKind::QuotedName, "a\"b"},
                                                                  {TokenKind::End, ""}}));
}

TEST_F(DialectTest, CacheKeepsOneRewritePerTextAndBindTypes) {
  SqlitePrinter printer;
  Rewriter rewriter(catalog, printer);
  const std::string sql = "SELECT 1 FROM NEXOR.CEP WHERE CODIGO_CIDADE = :C";
  Rewrite asText = rewriter.rewrite(sql, {BindSpec{"C", FieldType::Text}});
  Rewrite asNumber = rewriter.rewrite(sql, {BindSpec{"c", FieldType::Float}});
  EXPECT_NE(asText.sql.find("ora_num(?1)"), std::string::npos);
  EXPECT_EQ(asNumber.sql.find("ora_num"), std::string::npos);
  EXPECT_EQ(rewriter.rewrite(sql, {BindSpec{"C", FieldType::Text}}).sql, asText.sql);
  EXPECT_EQ(rewriter.cachedCount(), 2u);
  EXPECT_THROW(rewriter.rewrite("SELECT 1 FROM NEXOR.NADA", {}), Error);
  EXPECT_EQ(rewriter.cachedCount(), 2u);
}

TEST(OracleTypeTest, DeclaredTypesParse) {
  struct Case {
    const char* text;
    std::optional<OracleType> type;
  };
  using K = OracleType::Kind;
  const std::vector<Case> cases = {
      {"NUMBER(15,2)", OracleType{K::Number, 0, 15, 2}},
      {"number(10)", OracleType{K::Number, 0, 10, 0}},
      {"NUMBER", OracleType{K::Number, 0, std::nullopt, std::nullopt}},
      {"VARCHAR2(100 CHAR)", OracleType{K::Varchar2, 100, std::nullopt, std::nullopt}},
      {"CHAR", OracleType{K::Char, 1, std::nullopt, std::nullopt}},
      {"DATE", OracleType{K::Date, 0, std::nullopt, std::nullopt}},
      {"CLOB", OracleType{K::Clob, 0, std::nullopt, std::nullopt}},
      {"BLOB", OracleType{K::Blob, 0, std::nullopt, std::nullopt}},
      {"VARCHAR2", std::nullopt},
      {"NUMBER(a)", std::nullopt},
      {"TEXT", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseOracleType(c.text), c.type);
  }
}

TEST(MemoryCatalogTest, RefusesNamesThatMapToTheSameTable) {
  MemoryCatalog catalog;
  catalog.addTable("A.B__C", {{"X", "NUMBER"}});
  EXPECT_THROW(catalog.addTable("A__B.C", {{"X", "NUMBER"}}), std::invalid_argument);
  EXPECT_THROW(catalog.addTable("A.D", {{"X", "NUMBR"}}), std::invalid_argument);
}

}  // namespace
}  // namespace nexor::db::dialect::testing
