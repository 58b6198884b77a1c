#pragma once
// Calendar conversions of day numbers, independent of the machine's locale and time zone.

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/value.h"

namespace nexor::db {

struct CivilDateTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

DateTime encodeDate(int year, int month, int day);
DateTime encodeDateTime(const CivilDateTime& civil);
// Splits a day number into calendar fields, rounding to the millisecond. Day numbers far outside
// the date range are taken at the nearest end of what the fields can hold.
CivilDateTime decodeDateTime(DateTime value);
bool isValidDate(int year, int month, int day);
// Whether a day number falls within the years 1 to 9999, the dates the calendar functions hold.
bool isWithinDateRange(DateTime value);
int daysInMonth(int year, int month);

// "dd/mm/yyyy"
std::string formatDate(DateTime value);
// "dd/mm/yyyy hh:nn:ss"
std::string formatDateTime(DateTime value);
// "dd/mm/yyyy", with " hh:nn:ss" only when the value has a time of day.
std::string formatDateTimeShort(DateTime value);

// Reads "dd/mm/yyyy" optionally followed by " hh:nn[:ss]"; nullopt when the text is no such date.
std::optional<DateTime> parseDateTime(std::string_view text);

// Whole days, dropping the time of day (Oracle's TRUNC of a date).
DateTime truncDate(DateTime value);

// Local wall-clock time now, as a day number to the millisecond.
DateTime localNow();

}  // namespace nexor::db
