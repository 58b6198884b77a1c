#pragma once
// Calendar arithmetic on day numbers: ROUND and TRUNC of a date, ADD_MONTHS, LAST_DAY,
// MONTHS_BETWEEN.

#include <cstdint>
#include <string_view>

#include "platform/db/value.h"

namespace nexor::db::dialect {

enum class DateUnit { Year, Quarter, Month, IsoWeek, YearWeek, MonthWeek, Weekday, Day, Hour, Minute };

// The unit a ROUND/TRUNC format names, any case ("DD" when empty). Unknown: ORA-01899.
DateUnit dateUnitOf(std::string_view model);

DateTime truncateDate(DateTime value, DateUnit unit);
DateTime roundDate(DateTime value, DateUnit unit);

// The last day of a month stays the last day; a day beyond the target month's end becomes it.
DateTime addMonths(DateTime value, std::int64_t months);
DateTime lastDay(DateTime value);
// Whole months when both days of month are equal or both are month ends, else the difference in
// days (and time) over 31.
double monthsBetween(DateTime a, DateTime b);

}  // namespace nexor::db::dialect
