// Date arithmetic results, ROUND/TRUNC of dates, ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN on day numbers.

#include <cmath>

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/sqlite/dialect/functions/date_arithmetic.h"
#include "platform/db/sqlite/dialect/functions/function_call.h"
#include "platform/db/sqlite/dialect/functions/registration.h"

namespace nexor::db::dialect {

namespace {

template <bool Round>
void roundOrTruncateDate(FunctionCall& call) {
  auto d = call.date(0);
  std::optional<std::string> format = call.argumentCount() > 1 ? call.text(1) : std::string("DD");
  if (!d || !format) return call.resultNull();
  DateUnit unit = dateUnitOf(*format);
  call.resultDate(Round ? roundDate(*d, unit) : truncateDate(*d, unit));
}

// A date reached by arithmetic: whole seconds, as Oracle's DATE holds them, within its years.
void dateSeconds(FunctionCall& call) {
  auto n = call.number(0);
  if (!n) return call.resultNull();
  DateTime d{std::nearbyint(n->toDouble() * 86400.0) / 86400.0};
  if (!isWithinDateRange(d)) throw Error::oracle(1841, "(full) year must be between -4713 and +9999, and not be 0");
  call.resultDate(d);
}

void oraAddMonths(FunctionCall& call) {
  auto d = call.date(0);
  auto months = call.integer(1);
  if (!d || !months) return call.resultNull();
  call.resultDate(addMonths(*d, *months));
}

void oraLastDay(FunctionCall& call) {
  auto d = call.date(0);
  if (!d) return call.resultNull();
  call.resultDate(lastDay(*d));
}

void oraMonthsBetween(FunctionCall& call) {
  auto a = call.date(0);
  auto b = call.date(1);
  if (!a || !b) return call.resultNull();
  call.resultDouble(monthsBetween(*a, *b));
}

}  // namespace

void registerDateFunctions(sqlite3* db, const SessionState* session) {
  for (int argc : {1, 2}) {
    defineFunction(db, "ora_round_date", argc, Purity::Raising, sqliteEntry<roundOrTruncateDate<true>>, session);
    defineFunction(db, "ora_trunc_date", argc, Purity::Raising, sqliteEntry<roundOrTruncateDate<false>>, session);
  }
  defineFunction(db, "ora_date_seconds", 1, Purity::Raising, sqliteEntry<dateSeconds>, session);
  defineFunction(db, "ora_add_months", 2, Purity::Raising, sqliteEntry<oraAddMonths>, session);
  defineFunction(db, "ora_last_day", 1, Purity::Raising, sqliteEntry<oraLastDay>, session);
  defineFunction(db, "ora_months_between", 2, Purity::Raising, sqliteEntry<oraMonthsBetween>, session);
}

}  // namespace nexor::db::dialect
