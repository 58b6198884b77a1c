// The dialect's limits probed at both sides: sums of any length, nesting up to the stated depth
// (refused beyond it with ORA-03095, never a crash), dates within the years 1 to 9999 (ORA-01841)
// and numbers within NUMBER's range, whole ones exact in 64 bits (ORA-01426 otherwise).
#include <gtest/gtest.h>

#include "platform/db/dialect/nesting.h"
#include "probes_fixture.h"

namespace corpus {
namespace {

using nexor::db::dialect::kMaxNesting;

const std::string tooDeep = "ORA-03095: expression level is too deep, maximum " + std::to_string(kMaxNesting);
const char* const badYear = "ORA-01841: (full) year must be between -4713 and +9999, and not be 0";
const char* const overflow = "ORA-01426: numeric overflow";

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// 1 + 1 + ... with `terms` terms.
std::string sumOfOnes(int terms) { return "1" + repeated(" + 1", terms - 1); }

TEST_P(OracleProbes, SumsOfAnyLengthPrintFlat) {
  expectAll({
      {"SELECT " + sumOfOnes(32) + " X FROM DUAL", "32"},
      {"SELECT " + sumOfOnes(1000) + " X FROM DUAL", "1000"},
      {"SELECT " + sumOfOnes(20000) + " X FROM DUAL", "20000"},
      {"SELECT 0" + repeated(" + 0.1", 1000) + repeated(" - 0.1", 500) + " X FROM DUAL", "50"},
      {"SELECT SUM(" + sumOfOnes(1000) + ") X FROM NEXOR_VEN.PEDIDO", "3000"},
      {"SELECT TO_CHAR(TRUNC(SYSDATE)" + repeated(" + 1", 1500) + ", 'DD/MM/YYYY') X FROM DUAL", "23/04/2028"},
      {"SELECT 'a'" + repeated(" || 'a'", 999) + " X FROM DUAL", std::string(1000, 'a')},
      {"SELECT 1" + repeated(" * 1", 999) + " X FROM DUAL", "1"},
  });
}

TEST_P(OracleProbes, NestingWorksToTheStatedDepthAndIsRefusedBeyond) {
  // The query and its select item are two of the levels; each parenthesis is one more.
  const int deepest = kMaxNesting - 2;
  auto parenthesised = [](int levels, const std::string& inner) {
    return repeated("(", levels) + inner + repeated(")", levels);
  };
  expectAll({
      {"SELECT " + parenthesised(deepest, "1") + " X FROM DUAL", "1"},
      {"SELECT " + parenthesised(deepest + 1, "1") + " X FROM DUAL", tooDeep},
      {"SELECT " + parenthesised(10000, "1") + " X FROM DUAL", tooDeep},
      // Nested sums fold into one, whichever side they nest on.
      {"SELECT " + repeated("(", deepest) + "1" + repeated(" + 1)", deepest) + " X FROM DUAL",
       std::to_string(deepest + 1)},
      {"SELECT " + repeated("1 - (", deepest) + "1" + repeated(")", deepest) + " X FROM DUAL",
       std::to_string((deepest + 1) % 2)},
      {"SELECT " + repeated("NOT ", 10000) + "1 = 1 X FROM DUAL", tooDeep},
      {"SELECT " + repeated("- ", 10000) + "1 X FROM DUAL", tooDeep},
      {"SELECT " + repeated("(SELECT ", 5000) + "1" + repeated(" FROM DUAL)", 5000) + " X FROM DUAL", tooDeep},
      {"BEGIN NULL; " + repeated("BEGIN ", 10000) + "NULL;" + repeated(" END;", 10000) + " END;", tooDeep},
      {"DECLARE V NUMBER; BEGIN V := " + parenthesised(10000, "1") + "; END;", tooDeep},
      // Calls within calls are nested in the engine's own SQL too, where SQLite gives up earlier.
      {"SELECT " + repeated("ABS(", 20) + "-1" + repeated(")", 20) + " X FROM DUAL", "1"},
      {"SELECT " + repeated("ABS(", 200) + "-1" + repeated(")", 200) + " X FROM DUAL",
       GetParam() == "postgres" ? "1" : "ORA-03095: expression level is too deep"},
  });
}

TEST_P(OracleProbes, BlocksAddLongSumsToo) {
  nexor::db::Result r =
      db.connection().execute("BEGIN :V := " + sumOfOnes(20000) + "; END;",
                              {nexor::db::Bind{"V", nexor::db::Value(), nexor::db::FieldType::Float}});
  ASSERT_EQ(r.outputs.size(), 1u);
  EXPECT_EQ(r.outputs[0].value.toFloat(), 20000);
}

TEST_P(OracleProbes, DateArithmeticStaysWithinOraclesYears) {
  expectAll({
      {"SELECT SYSDATE + 1e15 X FROM DUAL", badYear},
      {"SELECT SYSDATE - 1e7 X FROM DUAL", badYear},
      {"SELECT TO_DATE('31/12/9999', 'DD/MM/YYYY') + 1 X FROM DUAL", badYear},
      {"SELECT TO_DATE('31/12/9999', 'DD/MM/YYYY') + 0.5 X FROM DUAL", "31/12/9999 12:00:00"},
      {"SELECT TO_DATE('01/01/0001', 'DD/MM/YYYY') - 1 X FROM DUAL", badYear},
      {"DECLARE D DATE := SYSDATE; BEGIN D := D + 1e15; END;", badYear},
  });
}

TEST_P(OracleProbes, NumbersStayWithinNumbersRangeAndWholeOnesExact) {
  expectAll({
      {"SELECT TO_NUMBER('1e999') X FROM DUAL", overflow},
      {"SELECT TO_NUMBER('1e-999') X FROM DUAL", "0"},
      {"SELECT 1e400 X FROM DUAL", overflow},
      {"SELECT 1e100 * 1e100 X FROM DUAL", overflow},
      {"SELECT POWER(10, 200) X FROM DUAL", overflow},
      {"SELECT 9223372036854775807 X, TO_NUMBER('9007199254740993') Y FROM DUAL",
       "9223372036854775807 | 9007199254740993"},
      {"SELECT 9007199254740993 + 1 X FROM DUAL", "9007199254740994"},
      // The server's numbers are exact beyond 64 bits where a double holds the sum too.
      {"SELECT 9223372036854775807 + 1 X FROM DUAL", GetParam() == "postgres" ? "9223372036854775808" : overflow},
      {"SELECT 12345678901234567890 X FROM DUAL", overflow},
      {"SELECT TO_NUMBER('12345678901234567890') X FROM DUAL", overflow},
      {"DECLARE V NUMBER; BEGIN V := 9007199254740993; END;", overflow},
      {"DECLARE V NUMBER; BEGIN V := 1e200 * 1e200; END;", overflow},
  });
}

}  // namespace
}  // namespace corpus
