/*
 * Checks the Oracle number functions that the rewriter's output calls, on each engine through
 * OnEachEngine: division, decimal sums and products, rounding, MOD, POWER, whole parts, GREATEST
 * and LEAST, and the rounding of date arithmetic to whole seconds. One plain test calls
 * significant15 directly and measures it against printing 15 significant digits. Rows compare the
 * probe's described result with a bare integer, an r-prefixed fraction or the error text. Rows
 * tagged with a reason are skipped on the server.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

#include "platform/db/sqlite/dialect/functions/oracle_number.h"
#include "server_probe.h"

using namespace nexor::db::dialect::testing;

// Fixture for the number tests that run on both engines; the macro below instantiates them once
// per engine.
class OracleNumberFunctions : public OnEachEngine {};
NEXOR_ON_EACH_ENGINE(OracleNumberFunctions);

TEST_P(OracleNumberFunctions, DivisionIsRealAndRefusesAZeroDivisor) {
  Probe& probe = this->probe();
  // The quotient is real, and a whole one comes back as an integer (4/2 gives 2). -2^63 / -1 gives
  // 2^63 as a fraction. 0.3 / 0.1 gives exactly 3, although the raw double quotient is
  // 2.9999999999999996. A NULL in either argument gives NULL even when the divisor is zero.
  expectAll(probe, {
                       {"ora_div(5, 2)", "r2.5"},
                       {"ora_div(4, 2)", "2"},
                       {"ora_div(-7, 2)", "r-3.5"},
                       {"ora_div('5', '2')", "r2.5"},
                       {"ora_div('5,0', 2)", "r2.5", kTextIsPrintedAsNumber},
                       {"ora_div(-9223372036854775808, -1)", "r9223372036854775808"},
                       {"ora_div(0.3, 0.1)", "3"},
                       {"ora_div(0.69, 0.1)", "r6.9"},
                       {"ora_div(NULL, 0)", "NULL"},
                       {"ora_div(1, NULL)", "NULL"},
                       {"ora_div(1, 0)", "ORA-01476: divisor is equal to zero"},
                       {"ora_div(1.5, 0.0)", "ORA-01476: divisor is equal to zero"},
                       {"ora_div('x', 1)", "ORA-01722: invalid number"},
                   });
}

// The rewriter prints a chain of sums and differences as one ora_add, of products as one ora_mul,
// and wraps SUM/AVG in ora_dec: decimal after each step, whole numbers exact in 64 bits.
TEST_P(OracleNumberFunctions, SumsAndProductsAreDecimalAndWholeNumbersExactOrRefused) {
  Probe& probe = this->probe();
  // 0.1 + 0.2 equals 0.3 here, and 0.3 - 0.1 - 0.2 is exactly 0. Whole operands stay exact past
  // 2^53 (9007199254740993) up to the int64 maximum. One more, or 2^32 times 2^32, raises
  // ORA-01426 on SQLite only. 1e200 overflows on both engines, and ora_dec keeps 15 significant
  // digits.
  expectAll(probe, {
                       {"ora_add(0.1, 0.2)", "r0.3"},
                       {"ora_add(0.1, 0.2) = 0.3", "1"},
                       {"ora_mul(1.1, 3)", "r3.3"},
                       {"ora_add(0.3, -0.1, -0.2)", "0"},
                       {"ora_mul(100, 1.1)", "110"},
                       {"ora_add('2,5', 1)", "r3.5", kTextIsPrintedAsNumber},
                       {"ora_add(1, NULL, 2)", "NULL"},
                       {"ora_add(9007199254740993, 0)", "9007199254740993"},
                       {"ora_add(9223372036854775806, 1)", "9223372036854775807"},
                       {"ora_add(9223372036854775807, 1)", "ORA-01426: numeric overflow", kExactOnServer},
                       {"ora_mul(4294967296, 4294967296)", "ORA-01426: numeric overflow", kExactOnServer},
                       {"ora_mul(1e100, 1e100)", "ORA-01426: numeric overflow"},
                       {"ora_dec(0.1 + 0.2)", "r0.3"},
                       {"ora_dec(9007199254740993)", "9007199254740993"},
                       {"ora_dec(-12.345678901234567)", "r-12.3456789012346", kExactOnServer},
                       {"ora_dec(1e130)", "ORA-01426: numeric overflow", kExactOnServer},
                       {"ora_div(1e100, 1e-100)", "ORA-01426: numeric overflow"},
                       {"ora_dec(NULL)", "NULL"},
                   });
}

// The fast route (scaling by a power of ten) rounds at the 15th significant digit, on either side
// of every decade it covers: no digit beyond it, and at most one unit of that digit from printing 15
// digits and reading them back (its multiplication may round a near tie the other way).
TEST(OracleNumberRounding, FifteenSignificantDigits) {
  // Reference rounding: prints v with 14 digits after the point in exponent form (15 significant
  // digits) and reads the result back.
  auto fifteenDigits = [](double v) {
    char buf[32];
    const char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
    double out = 0;
    std::from_chars(buf, end, out);
    return out;
  };
  // True when a equals b or is the next double toward b, that is, within one ulp.
  auto withinAnUlp = [](double a, double b) { return a == b || std::nextafter(a, b) == b; };
  // unit is one step of the 15th significant digit in the decade: for decade 0 it is 1e-14.
  for (int decade = -9; decade <= 16; ++decade) {
    const double power = std::pow(10.0, decade);
    const double unit = std::pow(10.0, decade - 14);
    // The mantissas take in one exact digit, long expansions, a value just under 5 near a tie, and
    // a value just under 10 whose rounding carries into the next decade.
    for (double mantissa : {1.0, 1.2345678901234567, 4.9999999999999996, 9.8765432109876123, 9.9999999999999991}) {
      // Each value is tried together with its neighbouring doubles on either side and with its
      // negative.
      for (double v : {mantissa * power, std::nextafter(mantissa * power, 0.0), std::nextafter(mantissa * power, 1e300),
                       -mantissa * power}) {
        const double fast = nexor::db::dialect::significant15(v);
        // The result has no digit beyond the 15th, so printing it to 15 digits gives it back
        // within one ulp.
        EXPECT_TRUE(withinAnUlp(fast, fifteenDigits(fast))) << v << " gives " << fast;
        // The result is at most 1.5 units of the 15th digit from the reference, which leaves room
        // for the multiplication rounding a near tie the other way.
        EXPECT_LE(std::fabs(fast - fifteenDigits(v)), unit * 1.5) << v << " gives " << fast;
      }
    }
  }
}

// The rewriter wraps date arithmetic in ora_seconds (day counts) or ora_date_seconds (dates, which
// stay within the years 1 to 9999): whole seconds.
TEST_P(OracleNumberFunctions, DateArithmeticKeepsWholeSeconds) {
  Probe& probe = this->probe();
  // ora_seconds rounds a day count to whole seconds: 0.4 s is dropped, 1.6 s becomes 2 s, and
  // 45367 + 45000 s minus 45365 + 30000 s gives two days and 15000 s. ora_date_seconds also keeps
  // a date within years 1 to 9999. It accepts 2958465.5 but refuses the next day, a 1e15-day
  // offset and -693594 with ORA-01841.
  expectAll(probe, {
                       // One hour after midnight is one hour: the plain difference is 0.04166666666424135.
                       {"ora_seconds((45365 + 3600.0 / 86400) - 45365) >= 1.0 / 24", "1"},
                       {"ora_seconds((45367 + 45000.0 / 86400) - (45365 + 30000.0 / 86400))", "r2.173611111111111"},
                       {"ora_seconds(45366.4375 - 45365.1)", "r1.3375"},
                       {"ora_seconds(45366 + 0.4 / 86400)", "45366"},
                       {"ora_seconds(45366 + 1.6 / 86400) = 45366 + 2.0 / 86400", "1", kDayNumbers},
                       {"ora_seconds(NULL)", "NULL"},
                       {"ora_date_seconds(45366 + 1.6 / 86400) = 45366 + 2.0 / 86400", "1", kDayNumbers},
                       {"ora_date_seconds(2958465.5)", "r2958465.5", kDayNumbers},  // 31/12/9999 12:00
                       {"ora_date_seconds(2958466)",
                        "ORA-01841: (full) year must be between -4713 and +9999, and not be 0", kDayNumbers},
                       {"ora_date_seconds(45366 + 1e15)",
                        "ORA-01841: (full) year must be between -4713 and +9999, and not be 0", kDayNumbers},
                       {"ora_date_seconds(-693594)",
                        "ORA-01841: (full) year must be between -4713 and +9999, and not be 0", kDayNumbers},
                       {"ora_date_seconds(NULL)", "NULL"},
                   });
}

// ora_div(1, 0) and ora_num('abc') raise only when evaluated. These queries return a value only
// because CASE never reaches the raising branch for the single row, where x is 0.
TEST_P(OracleNumberFunctions, RaisingFunctionsRunOnlyInTheBranchTaken) {
  Probe& probe = this->probe();
  // exec throws on failure, so a setup error stops the test instead of showing up as a wrong
  // answer.
  probe.exec("CREATE TABLE t(x INTEGER)");
  probe.exec("INSERT INTO t VALUES (0)");
  EXPECT_EQ(probe.query("SELECT CASE WHEN x = 0 THEN 0 ELSE ora_div(1, 0) END FROM t"), "0");
  EXPECT_EQ(probe.query("SELECT CASE WHEN x = 0 THEN 0 ELSE ora_num('abc') END FROM t"), "0");
  EXPECT_EQ(probe.query("SELECT CASE WHEN x <> 0 THEN ora_div(1, x) ELSE -1 END FROM t"), "-1");
}

TEST_P(OracleNumberFunctions, RoundAndTruncWorkOnTheDecimalValue) {
  Probe& probe = this->probe();
  // ROUND goes half away from zero on the decimal value, so 2.675 and 1.005, just below their
  // halves as doubles, still round up. A negative place count rounds left of the point, a count
  // beyond the digits gives 0, and 1.9 acts as 1. TRUNC cuts toward zero, and 1.15 * 100, which is
  // 114.99999999999999 as a double, gives 115.
  expectAll(probe, {
                       {"ora_round(2.675, 2)", "r2.68"},
                       {"ora_round(1.005, 2)", "r1.01"},
                       {"ora_round(2.5)", "3"},
                       {"ora_round(-2.5)", "-3"},
                       {"ora_round(1234.5, -1)", "1230"},
                       {"ora_round(1235, -1)", "1240"},
                       {"ora_round(-1235, -1)", "-1240"},
                       {"ora_round(1234, 1)", "1234"},
                       {"ora_round(1234, -20)", "0"},
                       {"ora_round(2.55, 1.9)", "r2.6"},
                       {"ora_round('2,5')", "3", kTextIsPrintedAsNumber},
                       {"ora_round(NULL)", "NULL"},
                       {"ora_round(2.5, NULL)", "NULL"},
                       {"ora_trunc(0.29, 2)", "r0.29"},
                       {"ora_trunc(1.15 * 100)", "115"},
                       {"ora_trunc(-2.7)", "-2"},
                       {"ora_trunc(1239, -1)", "1230"},
                       {"ora_trunc(-1239, -1)", "-1230"},
                       {"ora_trunc(12.3456789, 4)", "r12.3456"},
                       {"ora_trunc(45366.75)", "45366"},
                       {"ora_trunc('abc')", "ORA-01722: invalid number"},
                   });
}

TEST_P(OracleNumberFunctions, ModPowerAndWholeParts) {
  Probe& probe = this->probe();
  // MOD takes the dividend's sign (-11 mod 4 is -3, 11 mod -4 is 3) and returns the dividend for a
  // zero divisor. It works on decimal values, so 0.3 mod 0.1 is 0. A negative base to a fractional
  // power raises ORA-01428. CEIL of 0.1 * 3 * 10, which is 3.0000000000000004 as a double, gives
  // 3.
  expectAll(probe, {
                       {"ora_mod(11, 4)", "3"},
                       {"ora_mod(-11, 4)", "-3"},
                       {"ora_mod(11, -4)", "3"},
                       {"ora_mod(5, 0)", "5"},
                       {"ora_mod(0.3, 0.1)", "0"},
                       {"ora_mod(10.5, 3)", "r1.5"},
                       {"ora_mod(-9223372036854775808, -1)", "0"},
                       {"ora_mod(NULL, 1)", "NULL"},
                       {"ora_power(2, 10)", "1024"},
                       {"ora_power(2, -1)", "r0.5"},
                       {"ora_power(-8, 1.0 / 3)", "ORA-01428: argument '-8' is out of range"},
                       {"ora_power(10, 400)", "ORA-01426: numeric overflow"},
                       {"ora_floor(2.7)", "2"},
                       {"ora_floor(-2.1)", "-3"},
                       {"ora_floor(5)", "5"},
                       {"ora_ceil(2.1)", "3"},
                       {"ora_ceil(-2.7)", "-2"},
                       {"ora_ceil(0.1 * 3 * 10)", "3"},
                       {"ora_ceil('2,5')", "3", kTextIsPrintedAsNumber},
                       {"ora_floor(NULL)", "NULL"},
                       {"ora_sign(-2.5)", "-1"},
                       {"ora_sign(0)", "0"},
                       {"ora_sign(3)", "1"},
                       {"ora_abs(-2.5)", "r2.5"},
                       {"ora_abs(-3)", "3"},
                       {"ora_abs('-3')", "3"},
                   });
}

TEST_P(OracleNumberFunctions, GreatestAndLeastCompareInTheFirstArgumentsType) {
  Probe& probe = this->probe();
  // The first argument's type sets the comparison. A number first turns the rest into numbers
  // ('10' beats 2, and 'x' raises ORA-01722), while text first compares as text ('2' beats 10).
  // Here 'á' ranks above 'z'. A NULL or an empty text among the arguments gives NULL.
  expectAll(probe, {
                       {"ora_greatest(1, 3, 2)", "3"},
                       {"ora_least(1, 3, 2)", "1"},
                       {"ora_greatest(1.5, 2)", "2"},
                       {"ora_greatest(2, '10')", "10"},
                       {"ora_greatest('2', 10)", "'2'"},
                       {"ora_least('b', 'a', 'c')", "'a'"},
                       {"ora_greatest('á', 'z')", "'á'"},
                       {"ora_greatest(1, NULL)", "NULL"},
                       {"ora_least('a', '')", "NULL"},
                       {"ora_greatest(1, 'x')", "ORA-01722: invalid number"},
                   });
}
