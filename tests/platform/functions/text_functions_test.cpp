#include <gtest/gtest.h>

#include "server_probe.h"

using namespace nexor::db::dialect::testing;

class OracleTextFunctions : public OnEachEngine {};
NEXOR_ON_EACH_ENGINE(OracleTextFunctions);

TEST_P(OracleTextFunctions, ConcatSkipsNullsAndGivesNullWhenEmpty) {
  Probe& probe = this->probe();
  expectAll(probe, {
                       {"ora_concat('a', NULL, 'b')", "'ab'"},
                       {"ora_concat(NULL, NULL)", "NULL"},
                       {"ora_concat('', '')", "NULL"},
                       {"ora_concat(' ')", "' '"},
                       {"ora_concat('Nota: ', 12.5, ' Série: ', 3)", "'Nota: 12,5 Série: 3'", kNumbersArePrintedAsText},
                       {"ora_concat(0.5, -0.5)", "',5-,5'", kNumbersArePrintedAsText},
                   });
}

TEST_P(OracleTextFunctions, LikeIsCaseSensitiveAndCountsCharacters) {
  Probe& probe = this->probe();
  expectAll(
      probe,
      {
          {"ora_like('abc', 'ABC')", "0"},
          {"'abc' LIKE 'ABC'", "0"},
          {"'abc' LIKE 'a%'", "1"},
          {"ora_like('abc', 'a%')", "1"},
          {"'ação' LIKE 'a_ão'", "1"},
          {"'ação' LIKE '____'", "1"},
          {"'ação' LIKE '_____'", "0"},
          {"'mississippi' LIKE '%iss%ipp%'", "1"},
          {"'abc' LIKE '%c%c'", "0"},
          {"'abc' NOT LIKE 'b%'", "1"},
          {"'a_b' LIKE 'a!_b' ESCAPE '!'", "1"},
          {"'axb' LIKE 'a!_b' ESCAPE '!'", "0"},
          {"ora_like('a%b', 'a\\%b', '\\')", "1"},
          {"ora_like('a\\b', 'a\\\\b', '\\')", "1"},
          {"ora_like(12.5, '%,5')", "1", kNumbersArePrintedAsText},
          {"ora_like(NULL, '%')", "NULL"},
          {"ora_like('', '%')", "NULL", kEmptyTextIsPrintedAsNull},
          {"ora_like('a', '')", "NULL", kEmptyTextIsPrintedAsNull},
          {"'x' LIKE NULL", "NULL"},
          {"'x' LIKE 'x' ESCAPE NULL", "NULL"},
          {"ora_like('ab', 'a\\b', '\\')", "ORA-01424: missing or illegal character following the escape character"},
          {"ora_like('ab', 'a%', 'xy')", "ORA-01425: escape character must be character string of length 1"},
      });
  probe.exec("CREATE TABLE t(n TEXT)");
  probe.exec("INSERT INTO t VALUES ('Ana'), ('ana'), (NULL)");
  EXPECT_EQ(probe.query("SELECT count(*) FROM t WHERE n LIKE 'a%'"), "1");
  EXPECT_EQ(probe.query("SELECT count(*) FROM t WHERE n NOT LIKE 'a%'"), "1");
}

TEST_P(OracleTextFunctions, UpperAndLowerMapEveryLetter) {
  Probe& probe = this->probe();
  expectAll(probe, {
                       {"upper('ação é')", "'AÇÃO É'"},
                       {"ora_upper('ação')", "'AÇÃO'"},
                       {"lower('ÁÉÍÕÇ')", "'áéíõç'"},
                       {"ora_lower('ÁB')", "'áb'"},
                       {"upper('ß')", "'ß'"},
                       {"upper('')", "NULL"},
                       {"upper(NULL)", "NULL"},
                       {"ora_upper(0.5)", "',5'", kNumbersArePrintedAsText},
                   });
}

TEST_P(OracleTextFunctions, TranslateMapsCharactersByPlaceAndDropsThoseWithoutPartner) {
  Probe& probe = this->probe();
  expectAll(probe, {
                       {"ora_translate('FAMÍLIA Ção', 'ÍÇã', 'ICa')", "'FAMILIA Cao'"},
                       {"ora_translate('a-b-c', '-b', '+')", "'a++c'"},
                       {"ora_translate('FAMILIA 12', 'ÁÍÇ', 'AIC')", "'FAMILIA 12'"},
                       {"ora_translate('FAMÍLIA 12', 'ÁÍÇ', 'AIC')", "'FAMILIA 12'"},
                       {"ora_translate('AÇÃO', 'ÁÇ', 'AC')", "'ACÃO'"},
                       {"ora_translate('--', '-', '')", "NULL"},
                       {"ora_translate('abc', NULL, 'x')", "NULL"},
                       {"ora_translate(NULL, 'a', 'b')", "NULL"},
                   });
}

// UPPER(x) LIKE p is printed as one call; it must give what the two calls give, NULLs, empty
// text, numbers, letters beyond ASCII, escapes and errors included.
TEST_P(OracleTextFunctions, LikeUpperMatchesLikeOfUpper) {
  Probe& probe = this->probe();
  const char* const cases[][4] = {
      {"'produto congelado 42'", "'%CONGELADO 4_'", nullptr},
      {"'produto congelado 42'", "'%congelado%'", nullptr},
      {"'Ação é'", "'AÇÃO%'", nullptr},
      {"'straße'", "'STRAßE'", nullptr},
      {"'zebra{}'", "'ZEBRA{}'", nullptr},
      {"12.5", "'%,5'", nullptr, kNumbersArePrintedAsText},
      {"NULL", "'%'", nullptr},
      {"''", "'%'", nullptr, kEmptyTextIsPrintedAsNull},
      {"'a'", "NULL", nullptr},
      {"'a_b'", "'A!_B'", "'!'"},
      {"'axb'", "'A!_B'", "'!'"},
      {"'ab'", "'A\\B'", "'\\'"},
      {"'ab'", "'A%'", "'xy'"},
  };
  for (const auto& [value, pattern, escape, notOnServer] : cases) {
    if (notOnServer && probe.onServer()) continue;
    const std::string tail = std::string(pattern) + (escape ? std::string(", ") + escape : "") + ")";
    EXPECT_EQ(probe.query("SELECT ora_like_upper(" + std::string(value) + ", " + tail),
              probe.query("SELECT ora_like(ora_upper(" + std::string(value) + "), " + tail))
        << value << " " << pattern;
  }
}

// TRANSLATE(UPPER(x), a, b) LIKE p (and LOWER) is printed as one call; it must give what the
// three calls give.
TEST_P(OracleTextFunctions, LikeFoldedMatchesLikeOfTranslateOfChangedCase) {
  Probe& probe = this->probe();
  const std::string upperSets = "'ÁÃÇÉ', 'AACE'", lowerSets = "'áãçé', 'aace'";
  struct Case {
    const char* value;
    const char* pattern;
    const char* sets;  // nullptr: the upper-case pair
    const char* escape;
    const char* notOnServer = nullptr;  // why the raw call differs on the server
  };
  const Case cases[] = {
      {"'Família Congelada'", "'%FAMILIA%'", nullptr, nullptr},
      {"'familia'", "'FAMILIA'", nullptr, nullptr},
      {"'Ação'", "'ACAO'", nullptr, nullptr},
      {"'ação'", "'%ÇÃ%'", nullptr, nullptr},
      {"'plain text'", "'PLAIN_TEXT'", nullptr, nullptr},
      {"'abc'", "'%B%'", "'B', 'X'", nullptr},
      {"'abc'", "'A%'", "'ABC', ''", nullptr},
      {"'ç'", "'%'", "'Ç', ''", nullptr},
      {"'straße'", "'STRASSE'", nullptr, nullptr},
      {"12.5", "'%,5'", nullptr, nullptr, kNumbersArePrintedAsText},
      {"NULL", "'%'", nullptr, nullptr},
      {"''", "'%'", nullptr, nullptr},
      {"'a'", "NULL", nullptr, nullptr},
      {"'a'", "'%'", "NULL, 'A'", nullptr},
      {"'a'", "'%'", "'A', NULL", nullptr},
      {"'a_b'", "'A!_B'", nullptr, "'!'"},
      {"'axb'", "'A!_B'", nullptr, "'!'"},
      {"'ab'", "'A\\B'", nullptr, "'\\'"},
      {"'ab'", "'A%'", nullptr, "'xy'"},
      {"'ab'", "'A%'", nullptr, "NULL"},
  };
  for (const auto& c : cases) {
    if (c.notOnServer && probe.onServer()) continue;
    for (const char* fold : {"U", "L"}) {
      const bool upper = fold[0] == 'U';
      const std::string sets = c.sets ? c.sets : upper ? upperSets : lowerSets;
      const std::string pattern = upper ? c.pattern : "ora_lower(" + std::string(c.pattern) + ")";
      const std::string escape = c.escape ? std::string(", ") + c.escape : "";
      const std::string fused = "SELECT ora_like_folded(" + std::string(c.value) + ", " + pattern + ", '" + fold +
                                "', " + sets + escape + ")";
      const std::string apart = "SELECT ora_like(ora_translate(" + std::string(upper ? "ora_upper(" : "ora_lower(") +
                                c.value + "), " + sets + "), " + pattern + escape + ")";
      EXPECT_EQ(probe.query(fused), probe.query(apart)) << fused;
    }
  }
}

TEST_P(OracleTextFunctions, NvlTreatsEmptyTextAsNullAndEvaluatesBothArguments) {
  Probe& probe = this->probe();
  expectAll(probe, {
                       {"ora_nvl(NULL, 0)", "0"},
                       {"ora_nvl('', 'x')", "'x'", kEmptyTextIsPrintedAsNull},
                       {"ora_nvl('a', 'b')", "'a'"},
                       {"ora_nvl(NULL, '')", "NULL"},
                       {"ora_nvl(2.5, 0)", "r2.5"},
                       {"ora_nvl(5, ora_div(1, 0))", "ORA-01476: divisor is equal to zero"},
                   });
}

TEST_P(OracleTextFunctions, SubstrCountsFromOneOrFromTheEnd) {
  Probe& probe = this->probe();
  expectAll(probe, {
                       {"ora_substr('abcdef', 0, 3)", "'abc'"},
                       {"ora_substr('abcdef', 1, 3)", "'abc'"},
                       {"ora_substr('abcdef', 3)", "'cdef'"},
                       {"ora_substr('abcdef', -2)", "'ef'"},
                       {"ora_substr('abcdef', -2, 1)", "'e'"},
                       {"ora_substr('abcdef', 5, 100)", "'ef'"},
                       {"ora_substr('abcdef', 2.9, 2.9)", "'bc'"},
                       {"ora_substr('ação', 2, 2)", "'çã'"},
                       {"ora_substr(12345, 2, 2)", "'23'", kNumbersArePrintedAsText},
                       {"ora_substr('abc', '2')", "'bc'"},
                       {"ora_substr('abcdef', 7)", "NULL"},
                       {"ora_substr('abcdef', -7)", "NULL"},
                       {"ora_substr('abcdef', 2, 0)", "NULL"},
                       {"ora_substr('abcdef', 2, -1)", "NULL"},
                       {"ora_substr('abc', NULL)", "NULL"},
                       {"ora_substr('', 1)", "NULL"},
                       {"ora_substr('abc', 'x')", "ORA-01722: invalid number"},
                   });
}

TEST_P(OracleTextFunctions, InstrFindsOccurrencesForwardAndBackward) {
  Probe& probe = this->probe();
  expectAll(probe, {
                       {"ora_instr('abcabc', 'b')", "2"},
                       {"ora_instr('abcabc', 'b', 3)", "5"},
                       {"ora_instr('abcabc', 'b', 1, 2)", "5"},
                       {"ora_instr('abcabc', 'abc', -1)", "4"},
                       {"ora_instr('abcabc', 'b', -1, 2)", "2"},
                       {"ora_instr('aaa', 'aa', 1, 2)", "2"},
                       {"ora_instr('ação', 'ã')", "3"},
                       {"ora_instr('abc', 'z')", "0"},
                       {"ora_instr('abc', 'b', 0)", "0"},
                       {"ora_instr('abc', NULL)", "NULL"},
                       {"ora_instr('', 'a')", "NULL", kEmptyTextIsPrintedAsNull},
                       {"ora_instr('abc', 'b', 1, 0)", "ORA-01428: argument '0' is out of range"},
                   });
}

TEST_P(OracleTextFunctions, LengthTrimAndReplaceWorkOnCharacters) {
  Probe& probe = this->probe();
  expectAll(probe, {
                       {"ora_length('ação')", "4"},
                       {"ora_length(0.5)", "2", kNumbersArePrintedAsText},
                       {"ora_length(' ')", "1"},
                       {"ora_length('')", "NULL"},
                       {"ora_trim('  a b  ')", "'a b'"},
                       {"ora_trim('   ')", "NULL"},
                       {"ora_trim(12)", "'12'", kNumbersArePrintedAsText},
                       {"ora_ltrim('  a ')", "'a '"},
                       {"ora_rtrim('  a ')", "'  a'"},
                       {"ora_ltrim('xyxzyyy', 'xy')", "'zyyy'"},
                       {"ora_rtrim('açãçç', 'ç')", "'açã'"},
                       {"ora_rtrim('xx', 'x')", "NULL"},
                       {"ora_ltrim('abc', NULL)", "NULL"},
                       {"ora_replace('12.345.678/0001-90', '.')", "'12345678/0001-90'"},
                       {"ora_replace('a-b', '-', NULL)", "'ab'"},
                       {"ora_replace('abc', NULL)", "'abc'"},
                       {"ora_replace('abc', '')", "'abc'"},
                       {"ora_replace('abcb', 'b', 'xx')", "'axxcxx'"},
                       {"ora_replace('aaa', 'a')", "NULL"},
                       {"ora_replace(NULL, 'a')", "NULL"},
                   });
}

TEST_P(OracleTextFunctions, ChrAndPadding) {
  Probe& probe = this->probe();
  expectAll(probe, {
                       {"ora_chr(13)", "'\r'"},
                       {"ora_chr(65)", "'A'"},
                       {"ora_chr(233)", "'é'"},
                       {"ora_chr(NULL)", "NULL"},
                       {"ora_chr(-1)", "ORA-01428: argument '-1' is out of range"},
                       {"ora_lpad('5', 3, '0')", "'005'"},
                       {"ora_lpad(7, 3, 0)", "'007'", kNumbersArePrintedAsText},
                       {"ora_rpad('ab', 5)", "'ab   '"},
                       {"ora_lpad('abcdef', 3)", "'abc'"},
                       {"ora_rpad('abcdef', 3)", "'abc'"},
                       {"ora_lpad('a', 6, 'xy')", "'xyxyxa'"},
                       {"ora_rpad('ção', 5, '*')", "'ção**'"},
                       {"ora_lpad('a', 2.7)", "' a'"},
                       {"ora_substr(ora_rpad(ora_nvl(NULL, ' '), 22, ' '), 1, 22)", "'                      '"},
                       {"ora_lpad('a', 0)", "NULL"},
                       {"ora_lpad('a', -1)", "NULL"},
                       {"ora_lpad(NULL, 3)", "NULL"},
                       {"ora_lpad('a', 3, NULL)", "NULL"},
                       {"ora_lpad('a', 3000000000)", "string or blob too big", kSqlitesOwnMessage},
                   });
}
