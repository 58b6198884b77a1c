/*
 * Checks the Oracle conversion functions by evaluating each expression through a Probe and
 * comparing the described result with the expected text: a bare integer, an r-prefixed fraction,
 * quoted text, NULL or the error message. Suites declared with TEST_P run once per engine through
 * OnEachEngine, while plain TEST suites build a SqliteProbe and run on SQLite only. The
 * expectations assume a session whose decimal mark is the comma and whose date format reads
 * DD/MM/YYYY, unless a test changes an NLS setting first. A third field on a row gives the reason
 * that row is skipped on the server.
 */
#include <gtest/gtest.h>

#include "server_probe.h"

using namespace nexor::db::dialect::testing;

// Fixture for the conversion tests that run on both engines; the macro below instantiates them
// once per engine.
class OracleConversions : public OnEachEngine {};
NEXOR_ON_EACH_ENGINE(OracleConversions);

// Dates reach and leave SQLite's functions as day numbers, the server's as timestamps, and the
// server has no TO_NUMBER with a model yet: the OracleConversionsOnSqlite tests run on SQLite only.

TEST_P(OracleConversions, TextBecomesANumberWithTheNlsDecimalComma) {
  // On the server run, SetUp skips the test before the body when no server address is set, so the
  // probe exists here.
  Probe& probe = this->probe();
  // Text is trimmed and may carry a sign, a bare decimal comma and an exponent. Whole results come
  // back as integers ('1,0' gives 1, '1,5e2' gives 150), and blank text gives NULL. A dot, grouped
  // digits, repeated commas, inner spaces, letters, a lone sign or a dangling exponent raise
  // ORA-01722. Values past NUMBER's range overflow, while values too small for it become 0.
  expectAll(probe,
            {
                {"ora_num('12')", "12"},
                {"ora_num(' -12,5 ')", "r-12.5"},
                {"ora_num('+,5')", "r0.5"},
                {"ora_num('1,0')", "1"},
                {"ora_num('1,5e2')", "150"},
                {"ora_num('1E-2')", "r0.01"},
                {"ora_num(7)", "7"},
                {"ora_num(2.5)", "r2.5"},
                {"ora_num('')", "NULL"},
                {"ora_num('   ')", "NULL"},
                {"ora_num(NULL)", "NULL"},
                {"ora_num('1.5')", "ORA-01722: invalid number"},
                {"ora_num('1.234,5')", "ORA-01722: invalid number"},
                {"ora_num('1,2,3')", "ORA-01722: invalid number"},
                {"ora_num('12 3')", "ORA-01722: invalid number"},
                {"ora_num('abc')", "ORA-01722: invalid number"},
                {"ora_num('-')", "ORA-01722: invalid number"},
                {"ora_num('1e')", "ORA-01722: invalid number"},
                // Whole numbers exact in 64 bits, refused beyond; decimals within NUMBER's range.
                {"ora_num('9223372036854775807')", "9223372036854775807"},
                {"ora_num('-9223372036854775808')", "-9223372036854775808"},
                {"ora_num('12345678901234567890')", "ORA-01426: numeric overflow"},
                {"ora_num('1e999')", "ORA-01426: numeric overflow"},
                {"ora_num('1,5e200')", "ORA-01426: numeric overflow"},
                {"ora_num('1e-999')", "0"},
                {"ora_num('0,00001e-400')", "0"},
                {"ora_num(x'01')", "ORA-00932: inconsistent datatypes: expected NUMBER got BLOB", kSqlitesOwnMessage},
            });
}

// Mirrors TO_CHAR without a model. Integral values lose their fraction (12.0 gives '12'), the zero
// before the decimal comma is dropped (0.5 gives ',5') and negative zero prints '0'. The expected
// texts hold at most 15 significant digits, so 0.1 + 0.2 prints ',3'. Magnitudes up to 1e20 print
// in full, while 1e50 switches to exponent form. Text passes through, and empty text gives NULL.
TEST_P(OracleConversions, NumbersBecomeTextAsToCharWithoutFormat) {
  Probe& probe = this->probe();
  // The 1/3 row runs on SQLite only, because the server's exact numbers would print more digits.
  expectAll(probe, {
                       {"ora_text(12)", "'12'"},
                       {"ora_text(12.0)", "'12'"},
                       {"ora_text(12.5)", "'12,5'"},
                       {"ora_text(0.5)", "',5'"},
                       {"ora_text(-0.5)", "'-,5'"},
                       {"ora_text(-0.0)", "'0'"},
                       {"ora_text(0.1 + 0.2)", "',3'"},
                       {"ora_text(1.0 / 3)", "',333333333333333'", kExactOnServer},
                       {"ora_text(123456.789)", "'123456,789'"},
                       {"ora_text(0.00001)", "',00001'"},
                       {"ora_text(1e20)", "'100000000000000000000'"},
                       {"ora_text(1e50)", "'1E+50'"},
                       {"ora_text(-2.5e-50)", "'-2,5E-50'"},
                       {"ora_text('abc')", "'abc'"},
                       {"ora_text('')", "NULL"},
                       {"ora_text(NULL)", "NULL"},
                   });
}

// NLS_NUMERIC_CHARACTERS '.,' makes '.' the decimal mark and ',' the group mark. After that, '1.5'
// reads as 1.5, '1,5' is refused, and G and D in a model print ',' and '.'.
TEST_P(OracleConversions, FollowTheSessionNumericCharacters) {
  Probe& probe = this->probe();
  // The setting lives in this test's probe, which SetUp builds fresh, so it does not carry over to
  // other tests.
  probe.setNls("NLS_NUMERIC_CHARACTERS", ".,");
  expectAll(probe, {
                       {"ora_num('1.5')", "r1.5"},
                       {"ora_num('1,5')", "ORA-01722: invalid number"},
                       {"ora_text(-0.5)", "'-.5'"},
                       {"ora_to_char(1234.5, '9G999D99')", "' 1,234.50'"},
                   });
}

// SQLite only: ora_date returns a day number whose fraction is the time of day (12:00 adds .5,
// 18:00 adds .75). The default format accepts '/', '-' or '.' between fields, no separators at
// all, one-digit day and month, and an optional HH24:MI[:SS]. Numbers pass through unchanged.
TEST(OracleConversionsOnSqlite, TextBecomesADateThroughNlsDateFormat) {
  SqliteProbe probe;
  // Each bad field reports its own error: an impossible day for the month, day 0, month 13, a
  // non-digit, input left over after the format, hour 25, minute 60 or year 0.
  expectAll(probe,
            {
                {"ora_date('15/03/2024')", "r45366"},
                {"ora_date('15/03/2024 12:00')", "r45366.5"},
                {"ora_date('15/03/2024 18:00:00')", "r45366.75"},
                {"ora_date(' 15-03-2024 ')", "r45366"},
                {"ora_date('15.03.2024 06:00:00')", "r45366.25"},
                {"ora_date('15032024')", "r45366"},
                {"ora_date('1/3/2024')", "r45352"},
                {"ora_date(45366.5)", "r45366.5"},
                {"ora_date(45366)", "r45366"},
                {"ora_date('')", "NULL"},
                {"ora_date(NULL)", "NULL"},
                {"ora_date('31/02/2024')", "ORA-01839: date not valid for month specified"},
                {"ora_date('00/03/2024')", "ORA-01847: day of month must be between 1 and last day of month"},
                {"ora_date('15/13/2024')", "ORA-01843: not a valid month"},
                {"ora_date('ab/03/2024')", "ORA-01858: a non-numeric character was found where a numeric was expected"},
                {"ora_date('15/03/2024 10:30:00 5')",
                 "ORA-01830: date format picture ends before converting entire input string"},
                {"ora_date('15/03/2024 25:00')", "ORA-01850: hour must be between 0 and 23"},
                {"ora_date('15/03/2024 10:60')", "ORA-01851: minutes must be between 0 and 59"},
                {"ora_date('15/03/0000')", "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
            });
  // Writing the session map directly has the same effect as setNls; text in the new YYYY-MM-DD
  // form then reads to 45366.
  probe.session.nls["NLS_DATE_FORMAT"] = "YYYY-MM-DD";
  EXPECT_EQ(probe.eval("ora_date('2024-03-15')"), "r45366");
}

// 9 is a digit shown as a blank when leading, and 0 forces a digit. One leading position is kept
// for the sign, so positive values gain a blank (' 01'), and FM removes that padding. G and D
// print the session marks, whereas a literal ',' or '.' in the model prints as written.
TEST_P(OracleConversions, ToCharFormatsNumbersWithTheModel) {
  Probe& probe = this->probe();
  // L prints the session currency, S prints an explicit sign and MI puts the minus last. Rounding
  // is half away from zero (2.675 gives '2,68'). Too wide a value fills the unformatted width,
  // sign position included, with '#': three for '99' and seven for 'FM990D00'.
  expectAll(probe, {
                       {"ora_to_char(1, '09')", "' 01'"},
                       {"ora_to_char(-1, '09')", "'-01'"},
                       {"ora_to_char(0, 'FM9999990D0000')", "'0,0000'"},
                       {"ora_to_char(1234.5, '999G999G990D00')", "'       1.234,50'"},
                       {"ora_to_char(-1234.5, '999G990D00')", "'  -1.234,50'"},
                       {"ora_to_char(1234567.891, 'fm999G999G999D00')", "'1.234.567,89'"},
                       {"ora_to_char(0.5, 'fm999G999G999D00')", "',50'"},
                       {"ora_to_char(0.29, '0D00')", "' 0,29'"},
                       {"ora_to_char(2.675, '0D00')", "' 2,68'"},
                       {"ora_to_char(0, '9999')", "'    0'"},
                       {"ora_to_char(1.5, 'FM999D999')", "'1,5'"},
                       {"ora_to_char(1, 'FM999D999')", "'1,'"},
                       {"ora_to_char(-2.5, 'FM990')", "'-3'"},
                       {"ora_to_char(1234.5, 'FML9G990D00')", "'R$1.234,50'"},
                       // No group separator before the first digit after the symbol.
                       {"ora_to_char(300, 'FML999G999D00')", "'R$300,00'"},
                       {"ora_to_char(300, 'FM$999G999D00')", "'$300,00'"},
                       {"ora_to_char(1234.5, '9,999.99')", "' 1,234.50'"},
                       {"ora_to_char(5, 'S99')", "' +5'"},
                       {"ora_to_char(-5, '99MI')", "' 5-'"},
                       {"ora_to_char(100, '99')", "'###'"},
                       {"ora_to_char(1234.5, 'FM990D00')", "'#######'"},
                       {"ora_to_char('12', '09')", "' 12'"},
                       {"ora_to_char('1,5', '0D0')", "' 1,5'", kTextIsPrintedAsNumber},
                       {"ora_to_char(12.5)", "'12,5'"},
                       {"ora_to_char('abc')", "'abc'"},
                       {"ora_to_char(NULL, '99')", "NULL"},
                       {"ora_to_char(1, NULL)", "NULL"},
                       {"ora_to_char(1, '9X9')", "ORA-01481: invalid number format model"},
                       {"ora_to_char('x', '99')", "ORA-01722: invalid number"},
                   });
}

// Without a model the session format prints DD/MM/YYYY HH24:MI:SS. AM/PM follows the token's case,
// FM drops leading zeros, quoted text is copied, and DDD, Q and J give day of year, quarter and
// Julian day. At 45366.99999999 the time is within half a second of midnight, so it rounds into
// day 16.
TEST(OracleConversionsOnSqlite, ToCharFormatsDatesWithTheModel) {
  SqliteProbe probe;
  // Text input is read as a date first, a NULL argument gives NULL, and a token outside the
  // supported set such as MON raises ORA-01821.
  expectAll(probe, {
                       {"ora_to_char_date(45366.75)", "'15/03/2024 18:00:00'"},
                       {"ora_to_char_date(45366.75, 'DD/MM/YYYY HH24:mi:ss')", "'15/03/2024 18:00:00'"},
                       {"ora_to_char_date(45366.75, 'dd/mm/yy')", "'15/03/24'"},
                       {"ora_to_char_date(45366.75, 'HH:MI AM')", "'06:00 PM'"},
                       {"ora_to_char_date(45366.25, 'hh12 am')", "'06 am'"},
                       {"ora_to_char_date(45352, 'FMDD/MM/YYYY')", "'1/3/2024'"},
                       {"ora_to_char_date(45366, 'YYYYMMDD')", "'20240315'"},
                       {"ora_to_char_date(45366, '\"Dia\" DD')", "'Dia 15'"},
                       {"ora_to_char_date(45366, 'DDD Q J')", "'075 1 2460385'"},
                       {"ora_to_char_date(45366.99999999, 'DD HH24:MI:SS')", "'16 00:00:00'"},
                       {"ora_to_char_date('15/03/2024', 'YYYY')", "'2024'"},
                       {"ora_to_char_date(NULL)", "NULL"},
                       {"ora_to_char_date(45366, NULL)", "NULL"},
                       {"ora_to_char_date(45366, 'MON')", "ORA-01821: date format not recognized"},
                   });
}

// With a model, the text must fit it: G, D and L match the session marks and the currency symbol,
// and a sign needs no position of its own. More digits than the model holds on either side of D
// raise ORA-01722.
TEST(OracleConversionsOnSqlite, ToNumberAndToDateReadTheirModels) {
  SqliteProbe probe;
  // RR reads '24' as 2024 and '95' as 1995. Fields missing from a date model default to the first,
  // so MM/YYYY gives 01/03/2024, while DDD YYYY picks day 75. Without a model the session format
  // is used, and a number passes through even when a model is given.
  expectAll(probe, {
                       {"ora_to_number('1234,5')", "r1234.5"},
                       {"ora_to_number('1.234,50', '9G999D99')", "r1234.5"},
                       {"ora_to_number('R$1.234,50', 'L9G999D99')", "r1234.5"},
                       {"ora_to_number('-12', '99')", "-12"},
                       {"ora_to_number('12345', '999')", "ORA-01722: invalid number"},
                       {"ora_to_number('1,234', '9D99')", "ORA-01722: invalid number"},
                       {"ora_to_number('abc')", "ORA-01722: invalid number"},
                       {"ora_to_number('')", "NULL"},
                       {"ora_to_number(5, '9')", "5"},
                       {"ora_to_date('2024-03-15', 'YYYY-MM-DD')", "r45366"},
                       {"ora_to_date('15/03/2024 18:00', 'DD/MM/YYYY HH24:MI')", "r45366.75"},
                       {"ora_to_date('15/03/2024 06:00 PM', 'DD/MM/YYYY HH:MI AM')", "r45366.75"},
                       {"ora_to_date('15/03/24', 'DD/MM/RR')", "r45366"},
                       {"ora_to_date('15/03/95', 'DD/MM/RR') = ora_to_date('15/03/1995', 'DD/MM/YYYY')", "1"},
                       {"ora_to_date('03/2024', 'MM/YYYY')", "r45352"},
                       {"ora_to_date('075 2024', 'DDD YYYY')", "r45366"},
                       {"ora_to_date('15/03/2024')", "r45366"},
                       {"ora_to_date(45366.5, 'DD/MM/YYYY')", "r45366.5"},
                       {"ora_to_date('', 'DD/MM/YYYY')", "NULL"},
                       {"ora_to_date('15/03/2024', NULL)", "NULL"},
                       {"ora_to_date('2024-03-15', 'DD/MM/YYYY')", "ORA-01843: not a valid month"},
                       {"ora_to_date('13:00 PM', 'HH:MI AM')", "ORA-01849: hour must be between 1 and 12"},
                   });
}
