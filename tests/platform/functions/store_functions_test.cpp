#include <gtest/gtest.h>

#include "platform/db/sqlite/dialect/functions/oracle_error_text.h"
#include "server_probe.h"

using nexor::db::dialect::parseOracleErrorText;
using namespace nexor::db::dialect::testing;

class OracleStoreConversions : public OnEachEngine {};
NEXOR_ON_EACH_ENGINE(OracleStoreConversions);

TEST_P(OracleStoreConversions, NumberColumnsRoundToTheirScaleAndRefuseExtraDigits) {
  Probe& probe = this->probe();
  const char* tooLarge = "ORA-01438: value larger than specified precision allowed for this column";
  expectAll(probe, {
                       {"ora_store_number('1234,5', 10, 2, 'S.T.C')", "r1234.5", kTextIsPrintedAsNumber},
                       {"ora_store_number(2.675, 10, 2, 'S.T.C')", "r2.68"},
                       {"ora_store_number(2.5, 5, 0, 'S.T.C')", "3"},
                       {"ora_store_number(-2.5, 5, 0, 'S.T.C')", "-3"},
                       {"ora_store_number(99.994, 4, 2, 'S.T.C')", "r99.99"},
                       {"ora_store_number(0.001234, 2, 4, 'S.T.C')", "r0.0012"},
                       {"ora_store_number(1250, 5, -2, 'S.T.C')", "1300"},
                       {"ora_store_number(1234.5678, 0, 0, 'S.T.C')", "r1234.5678"},
                       {"ora_store_number(9999, 4, 0, 'S.T.C')", "9999"},
                       {"ora_store_number('', 5, 0, 'S.T.C')", "NULL", kEmptyTextIsPrintedAsNull},
                       {"ora_store_number(NULL, 5, 0, 'S.T.C')", "NULL"},
                       {"ora_store_number(12345, 4, 0, 'S.T.C')", tooLarge},
                       {"ora_store_number(99.995, 4, 2, 'S.T.C')", tooLarge},
                       {"ora_store_number(0.01, 2, 4, 'S.T.C')", tooLarge},
                       {"ora_store_number('1.5', 5, 1, 'S.T.C')", "ORA-01722: invalid number", kTextIsPrintedAsNumber},
                   });
}

TEST_P(OracleStoreConversions, TextColumnsCountCharactersAndNameTheColumn) {
  Probe& probe = this->probe();
  expectAll(probe,
            {
                {"ora_store_text('abc', 3, 'NEXOR_VEN.PEDIDO.OBS')", "'abc'"},
                {"ora_store_text('ação', 4, 'NEXOR_VEN.PEDIDO.OBS')", "'ação'"},
                {"ora_store_text(12.5, 10, 'NEXOR_VEN.PEDIDO.OBS')", "'12,5'", kNumbersArePrintedAsText},
                {"ora_store_text(' ', 3, 'NEXOR_VEN.PEDIDO.OBS')", "' '"},
                {"ora_store_text('', 3, 'NEXOR_VEN.PEDIDO.OBS')", "NULL"},
                {"ora_store_text('abcdef', 0, 'NEXOR.CACHE_CADASTRO.XML')", "'abcdef'"},
                {"ora_store_text('abcd', 3, 'NEXOR_VEN.PEDIDO.OBS')",
                 "ORA-12899: value too large for column \"NEXOR_VEN\".\"PEDIDO\".\"OBS\" (actual: 4, maximum: 3)"},
            });
}

// Dates are day numbers and storage classes SQLite's own: these two run on SQLite only.
TEST(OracleStoreConversionsOnSqlite, DateColumnsReadTextAndKeepWholeSeconds) {
  SqliteProbe probe;
  expectAll(probe,
            {
                {"ora_store_date('15/03/2024 10:30:00')", "r45366.4375"},
                {"ora_store_date('15/03/2024')", "r45366"},
                {"ora_store_date(45366.43750001)", "r45366.4375"},
                {"ora_store_date('')", "NULL"},
                {"ora_store_date('x')", "ORA-01858: a non-numeric character was found where a numeric was expected"},
            });
}

TEST(OracleStoreConversionsOnSqlite, StoredValuesHaveTheColumnsStorageClass) {
  SqliteProbe probe;
  probe.exec("CREATE TABLE t(n NUMERIC, s TEXT, d REAL)");
  probe.exec(
      "INSERT INTO t VALUES (ora_store_number('1,5', 10, 2, 'S.T.N'), ora_store_text(5.0, 10, 'S.T.S'), "
      "ora_store_date('15/03/2024 10:30:00'))");
  probe.exec("INSERT INTO t VALUES (ora_store_number('', 10, 2, 'S.T.N'), ora_store_text('', 10, 'S.T.S'), NULL)");
  EXPECT_EQ(probe.query("SELECT typeof(n) || ' ' || typeof(s) || ' ' || typeof(d) FROM t WHERE rowid = 1"),
            "'real text real'");
  EXPECT_EQ(probe.query("SELECT s FROM t WHERE rowid = 1"), "'5'");
  EXPECT_EQ(probe.query("SELECT count(*) FROM t WHERE s IS NULL AND n IS NULL"), "1");
}

TEST(OracleSingleRow, ScalarSubqueryGivesItsRowNullOrOra01427) {
  SqliteProbe probe;
  expectAll(probe, {
                       {"(SELECT ora_single(x) FROM (SELECT 'abc' AS x))", "'abc'"},
                       {"(SELECT ora_single(x) FROM (SELECT 1 AS x WHERE 0))", "NULL"},
                       {"(SELECT ora_single(x) FROM (SELECT NULL AS x))", "NULL"},
                       {"(SELECT ora_single(x) FROM (SELECT 1 AS x UNION ALL SELECT 2))",
                        "ORA-01427: single-row subquery returns more than one row"},
                   });
  probe.exec(
      "CREATE TABLE t(a INTEGER); CREATE TABLE u(a INTEGER, b TEXT);"
      "INSERT INTO t VALUES (1), (2); INSERT INTO u VALUES (1, 'x'), (2, 'y'), (2, 'z');");
  EXPECT_EQ(probe.query("SELECT group_concat((SELECT ora_single(b) FROM u WHERE u.a = t.a)) FROM t WHERE a = 1"),
            "'x'");
  EXPECT_EQ(probe.query("SELECT (SELECT ora_single(b) FROM u WHERE u.a = t.a) FROM t ORDER BY a DESC"),
            "ORA-01427: single-row subquery returns more than one row");
}

TEST(OracleErrorText, CodeComesFromTheOraPrefix) {
  struct Case {
    const char* text;
    int code;
  };
  const Case cases[] = {
      {"ORA-01722: invalid number", 1722},
      {"ORA-20001: Pedido sem itens", 20001},
      {"ORA-00001: unique constraint (NEXOR_VEN.PK_PEDIDO) violated", 1},
      {"ORA-1722: invalid number", 0},
      {"ORA-01722 invalid number", 0},
      {"ORA-0172x: invalid number", 0},
      {"no such function: ora_x", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(parseOracleErrorText(c.text), c.code) << c.text;

  SqliteProbe probe;
  EXPECT_EQ(parseOracleErrorText(probe.eval("ora_div(1, 0)")), 1476);
  EXPECT_EQ(parseOracleErrorText(probe.eval("ora_store_text('abcd', 3, 'S.T.C')")), 12899);
}
