/*
 * Checks the Oracle date functions on SQLite only, where a date is a day number whose fraction is
 * the time of day. It covers TRUNC and ROUND by a format unit, ADD_MONTHS, LAST_DAY and
 * MONTHS_BETWEEN, each row evaluated by a SqliteProbe.
 */
#include <gtest/gtest.h>

#include "sqlite_probe.h"

using nexor::db::dialect::testing::expectAll;
using nexor::db::dialect::testing::SqliteProbe;

// Day numbers used below: 45366 = 15/03/2024 (a Friday), 45352 = 01/03/2024, 45292 = 01/01/2024.
TEST(OracleDateFunctions, TruncCutsToTheUnitOfTheFormat) {
  SqliteProbe probe;
  // IW cuts to the Monday of the week (45362 for Friday 45366), D to the Sunday (45361) and Q to
  // the quarter's first day; an unknown unit raises ORA-01899.
  expectAll(probe, {
                       {"ora_trunc_date(45366.75)", "r45366"},
                       {"ora_trunc_date(45366.75, 'DD')", "r45366"},
                       {"ora_trunc_date(45366.75, 'MM')", "r45352"},
                       {"ora_trunc_date(45366.75, 'yyyy')", "r45292"},
                       {"ora_trunc_date(45366.75, 'Q')", "r45292"},
                       {"ora_trunc_date(45366.7604166667, 'HH24')", "r45366.75"},
                       {"ora_trunc_date(45366, 'IW')", "r45362"},
                       {"ora_trunc_date(45366, 'D')", "r45361"},
                       {"ora_trunc_date('15/03/2024 18:00:00')", "r45366"},
                       {"ora_trunc_date(NULL)", "NULL"},
                       {"ora_trunc_date(45366, NULL)", "NULL"},
                       {"ora_trunc_date(45366, 'XX')", "ORA-01899: bad precision specifier"},
                   });
}

TEST(OracleDateFunctions, RoundGoesUpFromTheMiddleOfTheUnit) {
  SqliteProbe probe;
  // Rounding picks the later unit from halfway. 45367 (16/03) rounds to 01/04 (45383), and 45474
  // (01/07/2024) rounds to 01/01/2025 (45658). With HH, 18:30 rounds to 19:00.
  expectAll(probe, {
                       {"ora_round_date(45366.5)", "r45367"},
                       {"ora_round_date(45366.49)", "r45366"},
                       {"ora_round_date(45366, 'MM')", "r45352"},
                       {"ora_round_date(45367, 'MM')", "r45383"},
                       {"ora_round_date(45366, 'YYYY')", "r45292"},
                       {"ora_round_date(45474, 'YYYY')", "r45658"},
                       {"ora_round_date(45366.7708333333, 'HH')", "r45366.791666666664"},
                   });
}

TEST(OracleDateFunctions, MonthArithmeticKeepsMonthEnds) {
  SqliteProbe probe;
  // A start on a month's last day lands on the target month's last day: 31/01 plus one gives 29/02
  // (45351), and 29/02 plus one gives 31/03. A fractional count is truncated and the time is kept.
  // MONTHS_BETWEEN is whole for two month ends, and otherwise adds the day gap over 31.
  expectAll(probe, {
                       {"ora_add_months(45366, 1)", "r45397"},
                       {"ora_add_months(45322, 1)", "r45351"},
                       {"ora_add_months(45351, 12)", "r45716"},
                       {"ora_add_months(45351, 1)", "r45382"},
                       {"ora_add_months(45366.75, -3)", "r45275.75"},
                       {"ora_add_months(45366, 1.9)", "r45397"},
                       {"ora_add_months(NULL, 1)", "NULL"},
                       {"ora_last_day(45366.75)", "r45382.75"},
                       {"ora_last_day(45336)", "r45351"},
                       {"ora_months_between(45397, 45366)", "1"},
                       {"ora_months_between(45351, 45322)", "1"},
                       {"ora_months_between(45366, 45397)", "-1"},
                       {"ora_months_between(45367, 45366)", "r0.03225806451612903"},
                       {"ora_months_between(NULL, 45366)", "NULL"},
                   });
}
