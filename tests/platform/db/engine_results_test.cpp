/*
 * Checks how a SQLite connection shapes its Results. Column names and FieldTypes come from
 * declared Oracle-style types, or from the stored value for expressions. Binds match by name in
 * any case and bind in their own types. DML reports the rows it matched, and scripts run every
 * statement. executeNative with a callback hands rows over one at a time instead of keeping them.
 * Each test opens its own in-memory database.
 */
#include <gtest/gtest.h>

#include "engine_test_support.h"

using namespace nexor::db;
using namespace engine_test;

class EngineResults : public EngineTest {};

TEST_F(EngineResults, ColumnsAreTypedFromDeclaredTypesOrTheFirstStoredValue) {
  auto c = sqlite::openTrusted(":memory:", "tester");
  c->execute(
      "CREATE TABLE NEXOR_VEN__PEDIDO (SEQ NUMBER(10), VALOR NUMBER(15,2), OBS VARCHAR2(40), SITUACAO CHAR(1), "
      "EMISSAO DATE, FOTO BLOB, TEXTO CLOB)");
  c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (1, 2.5, 'a', 'A', 45000.5, x'0102', 'longo')");
  Result r = c->execute("SELECT P.*, SEQ + 1, 'abc' TXT, x'00', NULL VAZIO, rowid FROM NEXOR_VEN__PEDIDO P");
  // Declared types decide table columns: NUMBER is Float, VARCHAR2 and CHAR keep their length,
  // DATE is DateTime, CLOB is Text with size 0. Expressions take their type from the value, and a
  // NULL gives Unknown. An unaliased expression is named by its own text.
  const std::vector<ColumnInfo> expected = {
      {"SEQ", FieldType::Float, 0},     {"VALOR", FieldType::Float, 0},      {"OBS", FieldType::Text, 40},
      {"SITUACAO", FieldType::Text, 1}, {"EMISSAO", FieldType::DateTime, 0}, {"FOTO", FieldType::Blob, 0},
      {"TEXTO", FieldType::Text, 0},    {"SEQ + 1", FieldType::Float, 0},    {"TXT", FieldType::Text, 0},
      {"x'00'", FieldType::Blob, 0},    {"VAZIO", FieldType::Unknown, 0},    {"rowid", FieldType::Float, 0},
  };
  EXPECT_EQ(r.columns, expected);
  // EMISSAO was stored as the float 45000.5 and comes back as a DateTime because of the column's
  // DATE type.
  const std::vector<Value> row = {1.0,     2.5, "a",   "A",     DateTime{45000.5}, Blob{1, 2},
                                  "longo", 2.0, "abc", Blob{0}, Value(),           1.0};
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0], row);
}

TEST_F(EngineResults, BindsMatchByNameAndBindInTheirOwnTypes) {
  auto c = sqlite::openTrusted(":memory:", "tester");
  // Each placeholder differs in case from its bind, for example :Texto against TEXTO, and still
  // finds its value. :texto and :TEXTO name the same bind.
  Result r = c->execute(
      "SELECT typeof(:Texto), typeof(:VAZIO), typeof(:DATA), typeof(:INT), typeof(:num), "
      "typeof(:BLOB), :texto || :TEXTO, :INT + :int",
      {{"TEXTO", "ab"}, {"vazio", ""}, {"data", DateTime{45000}}, {"Int", 7}, {"NUM", 1.5}, {"blob", Blob{9}}});
  // The empty text binds as null. The DateTime binds as a real and 7 binds as an integer, so 7 + 7
  // gives 14.0.
  const std::vector<Value> expected = {"text", "null", "real", "integer", "real", "blob", "abab", 14.0};
  EXPECT_EQ(r.rows[0], expected);
}

TEST_F(EngineResults, DmlReportsRowsMatchedAndScriptsRunEveryStatement) {
  auto c = sqlite::openTrusted(":memory:", "tester");
  // Two statements and a trailing comment are sent in one text, and every statement runs.
  c->execute(
      "CREATE TABLE NEXOR__T (A NUMBER, B VARCHAR2(5));\n"
      "INSERT INTO NEXOR__T VALUES (1, 'x'), (2, 'x'), (3, 'y');\n"
      "/* fim */");
  // SET B = B changes no value, yet both rows with B = 'x' are counted, so the count is of rows
  // matched.
  EXPECT_EQ(c->execute("UPDATE NEXOR__T SET B = B WHERE B = :B", {{"B", "x"}}).rowsAffected, 2);
  EXPECT_EQ(c->execute("DELETE FROM NEXOR__T WHERE A > 5").rowsAffected, 0);
  EXPECT_EQ(c->execute("INSERT INTO NEXOR__T SELECT A + 10, B FROM NEXOR__T").rowsAffected, 3);
  // DDL reports zero rows.
  EXPECT_EQ(c->execute("CREATE INDEX IX_T ON NEXOR__T (A)").rowsAffected, 0);
}

// Rows handed over one by one come in order, typed as the kept ones; nothing is kept, and a
// failure while stepping raises as it would otherwise.
TEST_F(EngineResults, RowsHandedOverAsReadMatchTheKeptOnesAndFailuresStillRaise) {
  // executeNative belongs to the SQLite connection, so the test stops if the cast fails.
  auto c = std::dynamic_pointer_cast<sqlite::SqliteConnection>(sqlite::openTrusted(":memory:", "tester"));
  ASSERT_TRUE(c);
  c->executeNative("CREATE TABLE T (A NUMBER(10), B VARCHAR2(5), D DATE)");
  c->executeNative("INSERT INTO T VALUES (1, 'x', 45000), (2, NULL, 45001.5), (3, 'z', NULL)");
  const char* select = "SELECT A, B, D FROM T WHERE A >= :MIN ORDER BY A";
  // MIN = 2 selects rows 2 and 3. Their NULLs in B and D check that null cells keep their place.
  const Result kept = c->executeNative(select, {{"MIN", 2}});
  std::vector<std::vector<Value>> handed;
  const Result streamed =
      c->executeNative(select, {{"MIN", 2}}, [&](const std::vector<Value>& row) { handed.push_back(row); });
  EXPECT_EQ(handed, kept.rows);
  EXPECT_EQ(handed.size(), 2u);
  // With a callback, every row goes to it and the returned Result keeps none, while the columns
  // are still described.
  EXPECT_TRUE(streamed.rows.empty());
  EXPECT_EQ(streamed.columns, kept.columns);
  // abs() of the lowest integer overflows while the row is read.
  EXPECT_THROW(c->executeNative("SELECT abs(-9223372036854775807 - 1) FROM T", {}, [](const std::vector<Value>&) {}),
               Error);
}
