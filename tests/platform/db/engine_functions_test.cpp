/*
 * Exercises the engine's SQL-level functions through an in-memory connection: LIKE with and
 * without ESCAPE, UPPER and LOWER on accented text, ora_sysdate against ServerClock, the one-row
 * DUAL table, and texts that run nothing. Each test sends statements through the fixture's
 * connection c and compares the returned Values, using the scalar and errorOf helpers from the
 * shared test support. ServerClock is static and shared by the whole process, so any test that
 * fixes or offsets it relies on TearDown to restore the live clock.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine_test_support.h"
#include "platform/db/datetime.h"
#include "platform/db/routines.h"
#include "platform/db/server_clock.h"

using namespace nexor::db;
using namespace engine_test;

namespace {

class EngineFunctions : public EngineTest {
 protected:
  // Both the fixed time and the day offset are reset, because either one left set would carry into
  // every later test in the process.
  void TearDown() override {
    ServerClock::setFixed(std::nullopt);
    ServerClock::setOffset(0);
  }
  // Each test gets its own in-memory database, so tables created in one test are absent in the
  // next.
  std::shared_ptr<Connection> c = sqlite::openTrusted(":memory:", "tester");
};

}  // namespace

TEST_F(EngineFunctions, LikeIsCaseSensitiveAndCharacterWise) {
  struct Case {
    Value value, pattern, escape;
    Value expected;
  };
  // Expected 1 or 0 is a match or a miss. A NULL expectation covers an empty pattern, an empty
  // value and a NULL value alike. "a_ão" matching "ação" while "a__ão" misses shows that _ takes
  // the one character ç, not a byte.
  const Case cases[] = {
      {"abc", "ABC", Value(), 0},       {"abc", "a_c", Value(), 1},          {"ação", "a_ão", Value(), 1},
      {"ação", "a__ão", Value(), 0},    {"PEDIDO 12", "%DIDO%", Value(), 1}, {"PEDIDO", "%dido%", Value(), 0},
      {"50%", "50\\%", "\\", 1},        {"500", "50\\%", "\\", 0},           {"a_b", "a\\_b", "\\", 1},
      {"axb", "a\\_b", "\\", 0},        {"abc", "", Value(), Value()},       {"", "%", Value(), Value()},
      {Value(), "%", Value(), Value()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value.toText() + " LIKE " + k.pattern.toText());
    // Texts without an escape leave out the ESCAPE clause, so the E bind passed below goes unused
    // for them.
    const char* sql = k.escape.isNull() ? "SELECT :V LIKE :P" : "SELECT :V LIKE :P ESCAPE :E";
    Value got = scalar(*c, sql, {{"V", k.value}, {"P", k.pattern}, {"E", k.escape}});
    // LIKE comes back as the float 1.0 or 0.0, so the integer expectation is turned into a float
    // before comparing. A NULL expectation stays NULL.
    EXPECT_EQ(got, k.expected.isNull() ? Value() : Value(k.expected.toFloat()));
  }
  // An escape of two characters is refused with its own code, separate from the one for a misused
  // escape just below.
  EXPECT_EQ(errorOf([&] { c->execute("SELECT 'a' LIKE 'a' ESCAPE 'xy'"); }).code(), 1425);
  // Here the escape character is followed by b rather than %, _ or itself, and that raises the
  // other code.
  EXPECT_EQ(errorOf([&] { c->execute("SELECT 'a' LIKE 'a\\b' ESCAPE '\\'"); }).code(), 1424);
}

// A bound pattern is compiled once for the statement; a pattern read from each row is its own.
TEST_F(EngineFunctions, LikePatternsKeptForTheStatementOrTakenFromEachRow) {
  c->execute("CREATE TABLE NEXOR__LIKE_CASO (ID NUMBER, VALOR VARCHAR2(20), PADRAO VARCHAR2(20))");
  c->execute(
      "INSERT INTO NEXOR__LIKE_CASO VALUES (1, 'PEDIDO 12', 'PED%'), (2, 'AÇÃO 50%', '%Ç_O%'), (3, 'pedido', "
      "'PED%'), (4, 'PEDIR', '%\\%'), (5, 'A_B', 'A\\_B')");
  // With escape \, the pattern %\% matches only values that end in a literal %. Of the five rows,
  // that is row 2, 'AÇÃO 50%'.
  Result bound =
      c->execute("SELECT ID FROM NEXOR__LIKE_CASO WHERE VALOR LIKE :P ESCAPE '\\' ORDER BY ID", {{"P", "%\\%"}});
  std::vector<double> ids;
  for (const auto& row : bound.rows) ids.push_back(row[0].toFloat());
  EXPECT_EQ(ids, (std::vector<double>{2}));
  // Row by row: 'PED%' matches 'PEDIDO 12'; '%Ç_O%' matches 'AÇÃO 50%' with Ã as the single _;
  // 'pedido' misses 'PED%' by case; 'PEDIR' does not end in %; 'A_B' matches 'A\_B'.
  Result perRow = c->execute("SELECT ID, VALOR LIKE PADRAO ESCAPE '\\' FROM NEXOR__LIKE_CASO ORDER BY ID");
  std::vector<double> matches;
  for (const auto& row : perRow.rows) matches.push_back(row[1].toFloat());
  EXPECT_EQ(matches, (std::vector<double>{1, 1, 0, 0, 1}));
  Result upper = c->execute("SELECT UPPER(VALOR), LOWER(VALOR) FROM NEXOR__LIKE_CASO ORDER BY ID");
  EXPECT_EQ(upper.rows[0][0], Value("PEDIDO 12"));
  EXPECT_EQ(upper.rows[0][1], Value("pedido 12"));
  // LOWER turns the accented capitals Ç and Ã into ç and ã, not only the ASCII letters.
  EXPECT_EQ(upper.rows[1][1], Value("ação 50%"));
  EXPECT_EQ(upper.rows[2][0], Value("PEDIDO"));
}

TEST_F(EngineFunctions, UpperAndLowerFollowUnicode) {
  Result r = c->execute("SELECT upper('ação é'), lower('CAMPANHA ÇÃO Ü'), upper(NULL)");
  EXPECT_EQ(r.rows[0][0], Value("AÇÃO É"));
  EXPECT_EQ(r.rows[0][1], Value("campanha ção ü"));
  EXPECT_TRUE(r.rows[0][2].isNull());
}

TEST_F(EngineFunctions, SysdateFollowsTheServerClockToTheSecond) {
  // The time carries a sub-second field that the stored DATE below drops.
  DateTime fixed = encodeDateTime({2024, 3, 15, 10, 30, 45, 600});
  ServerClock::setFixed(fixed);
  Result r = c->execute("SELECT ora_sysdate() AS AGORA FROM DUAL");
  EXPECT_EQ(r.columns[0].type, FieldType::Float) << "an expression's type is its storage class";
  // The formatted value stops at whole seconds.
  EXPECT_EQ(formatDateTime(DateTime{r.rows[0][0].toFloat()}), "15/03/2024 10:30:45");

  c->execute("CREATE TABLE NEXOR__CACHE (ID NUMBER, DATA DATE DEFAULT (ora_sysdate()))");
  c->execute("INSERT INTO NEXOR__CACHE (ID) VALUES (1)");
  Result stored = c->execute("SELECT DATA FROM NEXOR__CACHE");
  EXPECT_EQ(stored.columns[0].type, FieldType::DateTime);
  // The stored DATE equals the same moment with the last field at 0, so the default keeps whole
  // seconds only. The column's declared DATE type makes it a DateTime, unlike the bare expression
  // above.
  EXPECT_EQ(stored.rows[0][0], Value(encodeDateTime({2024, 3, 15, 10, 30, 45, 0})));

  ServerClock::setFixed(std::nullopt);
  ServerClock::setOffset(-2);
  // With the offset at -2 days, the server clock should equal the local clock minus 2. The
  // tolerance of 1/1440 of a day is one minute.
  double drift = ServerClock::now().days - (localNow().days - 2);
  EXPECT_LT(std::abs(drift), 1.0 / 1440) << "two days back from the local clock";
}

TEST_F(EngineFunctions, SysdateStaysConstantWithinOneStatement) {
  Routine advance;
  advance.name = "NEXOR_TEST.AVANCA_RELOGIO";
  // The routine moves the fixed clock one day forward in the middle of a statement. It stays in
  // the global registry after the test.
  advance.function = [](CallContext&, const std::vector<Value>&) {
    ServerClock::setFixed(DateTime{ServerClock::now().days + 1});
    return Value(0);
  };
  RoutineRegistry::global().add(advance);
  ServerClock::setFixed(DateTime{45000});
  // The routine call sits between the two ora_sysdate columns. Both columns still read 45000,
  // which shows the clock is read once per statement.
  Result r = c->execute("SELECT ora_sysdate(), ora_call('NEXOR_TEST.AVANCA_RELOGIO'), ora_sysdate() FROM DUAL");
  EXPECT_EQ(r.rows[0][0], Value(45000.0));
  EXPECT_EQ(r.rows[0][2], Value(45000.0));
  EXPECT_EQ(scalar(*c, "SELECT ora_sysdate()"), Value(45001.0)) << "the next statement reads the clock again";
}

TEST_F(EngineFunctions, DualHasOneRowAndNoOpTextsRunNothing) {
  Result dual = c->execute("SELECT /*PRG #4760*/ * FROM DUAL");
  ASSERT_EQ(dual.rows.size(), 1u);
  // DUAL's only column is DUMMY, a Text of size 1.
  EXPECT_EQ(dual.columns[0], (ColumnInfo{"DUMMY", FieldType::Text, 1}));
  EXPECT_EQ(dual.rows[0][0], Value("X"));
  // These texts are a role change, a block comment alone, a line comment alone and an empty text.
  // Each one must return neither columns nor rows.
  for (const char* text : {"SET ROLE NEXOR_USER IDENTIFIED BY segredo", "/* Clausula WHERE */", "  -- nada\n", ""}) {
    Result r = c->execute(text);
    EXPECT_TRUE(r.columns.empty() && r.rows.empty()) << text;
  }
}
