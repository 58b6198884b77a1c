#pragma once
// Number and date texts in the company's settings, independent of the machine's locale:
// decimal comma, thousands dot, "dd/mm/yyyy".

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/value.h"

namespace nexor::db {

struct FormatSettings {
  char decimalSeparator = ',';
  char thousandSeparator = '.';
  std::string shortDateFormat = "dd/mm/yyyy";
  std::string longDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
  std::string shortTimeFormat = "hh:nn";
  std::string longTimeFormat = "hh:nn:ss";
  std::string timeAmString = "AM", timePmString = "PM";
  std::array<std::string, 12> shortMonthNames = {"jan", "fev", "mar", "abr", "mai", "jun",
                                                 "jul", "ago", "set", "out", "nov", "dez"};
  std::array<std::string, 12> longMonthNames = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                                "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  // Sunday first.
  std::array<std::string, 7> shortDayNames = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
  std::array<std::string, 7> longDayNames = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                             "quinta-feira", "sexta-feira",   "sábado"};
};

// The company's settings, which every field and control uses.
const FormatSettings& formatSettings();

// Masks of digits '0' (always) and '#' (when significant), one '.' for the decimals, ',' anywhere
// in the integer part for thousands; up to three sections "positive;negative;zero"; text in
// quotes and other characters stand as they are. Rounds half away from zero on the decimal
// value. An empty mask gives floatToStr.
std::string formatFloat(std::string_view mask, double value, const FormatSettings& settings = formatSettings());

// Masks of d dd ddd dddd ddddd (short date), m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz,
// am/pm, a/p, c (date and time when it has one), t and tt (times), '/' and ':' as they are, text
// in quotes. 'm' right after an hour is minutes. An empty mask gives "c".
std::string formatDateTime(std::string_view mask, DateTime value, const FormatSettings& settings = formatSettings());

// 15 significant digits, no thousands: "12,5", "0,3" for 0.1 + 0.2, "1E-6", "1E15".
std::string floatToStr(double value, const FormatSettings& settings = formatSettings());

// A value's text in the company's formats: floats as floatToStr, dates as "dd/mm/yyyy" with
// " hh:nn:ss" when they have a time, NULL as "".
std::string formatValue(const Value& value, const FormatSettings& settings = formatSettings());

// Reads what floatToStr writes, with optional thousands separators in their places
// ("1.234,5") and surrounding blanks; nullopt for anything else.
std::optional<double> strToFloat(std::string_view text, const FormatSettings& settings = formatSettings());

}  // namespace nexor::db
