#include "platform/db/sqlite/dialect/functions/date_arithmetic.h"

#include <cctype>
#include <cmath>
#include <string>

#include "platform/db/datetime.h"
#include "platform/db/error.h"

namespace nexor::db::dialect {

namespace {

// Whole seconds, as Oracle dates hold them.
CivilDateTime civil(DateTime value) { return decodeDateTime(DateTime{std::round(value.days * 86400.0) / 86400.0}); }

std::int64_t wholeDays(DateTime value) {
  CivilDateTime c = civil(value);
  return static_cast<std::int64_t>(encodeDate(c.year, c.month, c.day).days);
}

// Day 0 (30/12/1899) was a Saturday; 0 = Sunday.
int weekday(std::int64_t days) { return static_cast<int>(((days + 6) % 7 + 7) % 7); }

DateTime startOfWeek(DateTime value, int firstWeekday) {
  std::int64_t days = wholeDays(value);
  return DateTime{static_cast<double>(days - ((weekday(days) - firstWeekday + 7) % 7))};
}

void checkYear(int year) {
  if (year < 1 || year > 9999) throw Error::oracle(1841, "(full) year must be between -4713 and +9999, and not be 0");
}

}  // namespace

DateUnit dateUnitOf(std::string_view model) {
  std::string m;
  for (char c : model) m += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (m.empty() || m == "DD" || m == "DDD" || m == "J") return DateUnit::Day;
  if (m == "SYYYY" || m == "YYYY" || m == "YEAR" || m == "SYEAR" || m == "YYY" || m == "YY" || m == "Y")
    return DateUnit::Year;
  if (m == "Q") return DateUnit::Quarter;
  if (m == "MONTH" || m == "MON" || m == "MM" || m == "RM") return DateUnit::Month;
  if (m == "IW") return DateUnit::IsoWeek;
  if (m == "WW") return DateUnit::YearWeek;
  if (m == "W") return DateUnit::MonthWeek;
  if (m == "DAY" || m == "DY" || m == "D") return DateUnit::Weekday;
  if (m == "HH" || m == "HH12" || m == "HH24") return DateUnit::Hour;
  if (m == "MI") return DateUnit::Minute;
  throw Error::oracle(1899, "bad precision specifier");
}

DateTime truncateDate(DateTime value, DateUnit unit) {
  CivilDateTime c = civil(value);
  switch (unit) {
    case DateUnit::Year:
      return encodeDate(c.year, 1, 1);
    case DateUnit::Quarter:
      return encodeDate(c.year, (c.month - 1) / 3 * 3 + 1, 1);
    case DateUnit::Month:
      return encodeDate(c.year, c.month, 1);
    case DateUnit::IsoWeek:
      return startOfWeek(value, 1);
    // Weeks counted from the first day of the year or month begin on that day's weekday.
    case DateUnit::YearWeek:
      return startOfWeek(value, weekday(wholeDays(encodeDate(c.year, 1, 1))));
    case DateUnit::MonthWeek:
      return startOfWeek(value, weekday(wholeDays(encodeDate(c.year, c.month, 1))));
    case DateUnit::Weekday:
      return startOfWeek(value, 0);
    case DateUnit::Day:
      return encodeDate(c.year, c.month, c.day);
    case DateUnit::Hour:
      c.minute = c.second = c.millisecond = 0;
      return encodeDateTime(c);
    case DateUnit::Minute:
      c.second = c.millisecond = 0;
      return encodeDateTime(c);
  }
  return value;
}

DateTime roundDate(DateTime value, DateUnit unit) {
  CivilDateTime c = civil(value);
  switch (unit) {
    case DateUnit::Year: {
      int year = c.month >= 7 ? c.year + 1 : c.year;
      checkYear(year);
      return encodeDate(year, 1, 1);
    }
    case DateUnit::Quarter: {
      // Rounds up from the 16th day of the quarter's second month.
      int first = (c.month - 1) / 3 * 3 + 1;
      bool up = c.month > first + 1 || (c.month == first + 1 && c.day >= 16);
      return up ? addMonths(encodeDate(c.year, first, 1), 3) : encodeDate(c.year, first, 1);
    }
    case DateUnit::Month:
      return c.day >= 16 ? addMonths(encodeDate(c.year, c.month, 1), 1) : encodeDate(c.year, c.month, 1);
    case DateUnit::IsoWeek:
    case DateUnit::YearWeek:
    case DateUnit::MonthWeek:
    case DateUnit::Weekday: {
      DateTime start = truncateDate(value, unit);
      return value.days - start.days >= 3.5 ? DateTime{start.days + 7} : start;
    }
    case DateUnit::Day: {
      DateTime day = encodeDate(c.year, c.month, c.day);
      return c.hour >= 12 ? DateTime{day.days + 1} : day;
    }
    case DateUnit::Hour: {
      bool up = c.minute >= 30;
      c.minute = c.second = c.millisecond = 0;
      return DateTime{encodeDateTime(c).days + (up ? 1.0 / 24 : 0)};
    }
    case DateUnit::Minute: {
      bool up = c.second >= 30;
      c.second = c.millisecond = 0;
      return DateTime{encodeDateTime(c).days + (up ? 1.0 / 1440 : 0)};
    }
  }
  return value;
}

DateTime addMonths(DateTime value, std::int64_t months) {
  CivilDateTime c = civil(value);
  std::int64_t index = c.year * 12LL + (c.month - 1) + months;
  std::int64_t year = index >= 0 ? index / 12 : -((-index + 11) / 12);
  if (year < 1 || year > 9999) checkYear(0);
  int month = static_cast<int>(index - year * 12) + 1;
  int target = daysInMonth(static_cast<int>(year), month);
  bool monthEnd = c.day == daysInMonth(c.year, c.month);
  c.day = monthEnd || c.day > target ? target : c.day;
  c.year = static_cast<int>(year);
  c.month = month;
  return encodeDateTime(c);
}

DateTime lastDay(DateTime value) {
  CivilDateTime c = civil(value);
  c.day = daysInMonth(c.year, c.month);
  return encodeDateTime(c);
}

double monthsBetween(DateTime a, DateTime b) {
  CivilDateTime ca = civil(a), cb = civil(b);
  double months = (ca.year - cb.year) * 12.0 + (ca.month - cb.month);
  bool bothEnds = ca.day == daysInMonth(ca.year, ca.month) && cb.day == daysInMonth(cb.year, cb.month);
  if (ca.day == cb.day || bothEnds) return months;
  auto secondsOf = [](const CivilDateTime& c) {
    return c.day * 86400.0 + c.hour * 3600.0 + c.minute * 60.0 + c.second;
  };
  return months + (secondsOf(ca) - secondsOf(cb)) / (31 * 86400.0);
}

}  // namespace nexor::db::dialect
