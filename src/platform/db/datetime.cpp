/*
 * Converts between calendar fields and a DateTime day number counted from 1899-12-30, whose
 * fraction is the time of day, and formats and parses "dd/mm/yyyy hh:nn:ss" text. Encoding counts
 * days from 1970-01-01 with daysFromCivil and subtracts kEpochOffset. Decoding rounds to whole
 * milliseconds, splits off whole days by floor division, and rebuilds the date with civilFromDays
 * after adding the offset back. Formatting and truncDate decode first, while parseDateTime reads
 * and validates the fields before encoding them.
 */
#include "platform/db/datetime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace nexor::db {

namespace {

// Milliseconds in one day, 24 * 60 * 60 * 1000.
constexpr std::int64_t kMsPerDay = 86'400'000;

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Moves January and February to the end of the previous year, so the year runs March to February
  // and a leap day is always its last day.
  y -= m <= 2;
  // Floor division, so years before 0 still land in the right 400-year era of 146097 days.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: March 1 gives 0, and January 1 gives (153 * 10 + 2) / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The constant makes 1970-01-01 come out as 0: y becomes 1969, era 4, yoe 369, doy 306, doe
  // 135080, and 4 * 146097 + 135080 = 719468.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  // Inverse of daysFromCivil: shifts to the same March-based origin, then peels off eras, years of
  // the era, months and days.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March: 0 to 9 are March to December, and 10 and 11 are January and
  // February, which also move the year forward by one.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// 1899-12-30 counted from 1970-01-01.
const std::int64_t kEpochOffset = daysFromCivil(1899, 12, 30);

// Reads at most maxDigits decimal digits at pos and advances past them; returns false when no
// digit is there. No sign is read, and the callers' limit of four digits keeps out far from int
// overflow.
bool readNumber(std::string_view text, std::size_t& pos, int maxDigits, int& out) {
  std::size_t start = pos;
  out = 0;
  while (pos < text.size() && pos - start < static_cast<std::size_t>(maxDigits) && text[pos] >= '0' &&
         text[pos] <= '9') {
    out = out * 10 + (text[pos] - '0');
    ++pos;
  }
  return pos > start;
}

}  // namespace

bool isValidDate(int year, int month, int day) {
  // The month is checked before daysInMonth is called, since that function indexes its table by
  // month.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

bool isWithinDateRange(DateTime value) {
  static const double first = encodeDate(1, 1, 1).days;
  static const double afterLast = encodeDate(10000, 1, 1).days;
  return value.days >= first && value.days < afterLast;
}

int daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Gregorian leap rule: 1900 has 28 February days and 2000 has 29.
  return month == 2 && leap ? 29 : days[(month - 1) % 12];
}

DateTime encodeDate(int year, int month, int day) {
  // No validation is done here. As examples, 1899-12-31 encodes as 1 and 1970-01-01 as 25569.
  return DateTime{static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                      kEpochOffset)};
}

DateTime encodeDateTime(const CivilDateTime& c) {
  // Milliseconds since midnight, widened to 64 bits by 60LL. For 12:00:00.000 this gives 43200000,
  // half of kMsPerDay, so 0.5 is added to the date.
  std::int64_t ms = ((c.hour * 60LL + c.minute) * 60 + c.second) * 1000 + c.millisecond;
  return DateTime{encodeDate(c.year, c.month, c.day).days + static_cast<double>(ms) / kMsPerDay};
}

CivilDateTime decodeDateTime(DateTime value) {
  // About a million years either way: the milliseconds stay well within 64 bits.
  constexpr double kFarthest = 4e8;
  double days = std::isnan(value.days) ? 0 : std::clamp(value.days, -kFarthest, kFarthest);
  // Rounds to the nearest millisecond before splitting, so a value a hair below midnight decodes
  // as the next day at 00:00:00.000.
  std::int64_t total = std::llround(days * kMsPerDay);
  // Floor division for negatives: total = -1 gives day -1 and ms 86399999, which is 1899-12-29
  // 23:59:59.999.
  std::int64_t day = total >= 0 ? total / kMsPerDay : -((-total + kMsPerDay - 1) / kMsPerDay);
  std::int64_t ms = total - day * kMsPerDay;
  CivilDateTime c;
  civilFromDays(day + kEpochOffset, c.year, c.month, c.day);
  c.millisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  c.second = static_cast<int>(ms % 60);
  ms /= 60;
  c.minute = static_cast<int>(ms % 60);
  c.hour = static_cast<int>(ms / 60);
  return c;
}

std::string formatDate(DateTime value) {
  CivilDateTime c = decodeDateTime(value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", c.day, c.month, c.year);
  return buf;
}

std::string formatDateTime(DateTime value) {
  CivilDateTime c = decodeDateTime(value);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.day, c.month, c.year, c.hour, c.minute, c.second);
  return buf;
}

std::string formatDateTimeShort(DateTime value) {
  CivilDateTime c = decodeDateTime(value);
  // Milliseconds are not checked, so a value whose only time part is milliseconds is shown as a
  // bare date.
  if (c.hour == 0 && c.minute == 0 && c.second == 0) return formatDate(value);
  return formatDateTime(value);
}

std::optional<DateTime> parseDateTime(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  CivilDateTime c;
  // Day and month take one or two digits, so 1/2/2024 is read. The bounds check comes before
  // text[pos++] reads the separator.
  if (!readNumber(text, pos, 2, c.day) || pos >= text.size() || text[pos++] != '/') return std::nullopt;
  if (!readNumber(text, pos, 2, c.month) || pos >= text.size() || text[pos++] != '/') return std::nullopt;
  // Up to four digits; fewer are taken as written, so 24 means the year 24.
  if (!readNumber(text, pos, 4, c.year)) return std::nullopt;
  if (!isValidDate(c.year, c.month, c.day)) return std::nullopt;
  std::size_t afterDate = pos;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  // A time is read only after at least one space. Text right after the year, as in 01/02/20245,
  // skips this block and then fails the end check below.
  if (pos < text.size() && pos > afterDate) {
    if (!readNumber(text, pos, 2, c.hour)) return std::nullopt;
    if (pos >= text.size() || text[pos++] != ':' || !readNumber(text, pos, 2, c.minute)) return std::nullopt;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!readNumber(text, pos, 2, c.second)) return std::nullopt;
    }
    if (c.hour > 23 || c.minute > 59 || c.second > 59) return std::nullopt;
  }
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos != text.size()) return std::nullopt;
  // Milliseconds stay 0; the date fields were validated above.
  return encodeDateTime(c);
}

DateTime truncDate(DateTime value) {
  // Truncation goes through the millisecond rounding of decodeDateTime, so a time within half a
  // millisecond of midnight truncates to the following day.
  CivilDateTime c = decodeDateTime(value);
  return encodeDate(c.year, c.month, c.day);
}

DateTime localNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r converts with the machine's time zone into tm fields, which count months from 0
  // and years from 1900.
  localtime_r(&t, &local);
  CivilDateTime c;
  c.year = local.tm_year + 1900;
  c.month = local.tm_mon + 1;
  c.day = local.tm_mday;
  c.hour = local.tm_hour;
  c.minute = local.tm_min;
  c.second = local.tm_sec;
  // tm holds whole seconds only, so milliseconds come from the same clock reading, as the
  // remainder of its epoch count.
  c.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return encodeDateTime(c);
}

}  // namespace nexor::db
