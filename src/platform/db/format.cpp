#include "platform/db/format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/db/datetime.h"
#include "platform/db/rounding.h"
#include "platform/text/text.h"

namespace nexor::db {

const FormatSettings& formatSettings() {
  static const FormatSettings settings;
  return settings;
}

namespace {

// Splits at ';' outside quoted text.
std::vector<std::string_view> splitSections(std::string_view mask) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    char c = mask[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(mask.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(mask.substr(start));
  return sections;
}

struct NumberPattern {
  int decimals = 0;     // placeholders after the point
  int minDecimals = 0;  // up to the last '0' after the point
  int minInteger = 0;   // from the first '0' before the point
  bool thousands = false;
};

NumberPattern readPattern(std::string_view section) {
  NumberPattern p;
  int integerPlaces = 0, firstZero = -1;
  bool afterPoint = false;
  char quote = 0;
  for (char c : section) {
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '.') {
      afterPoint = true;
    } else if (c == ',' && !afterPoint) {
      p.thousands = true;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++p.decimals;
        if (c == '0') p.minDecimals = p.decimals;
      } else {
        if (c == '0' && firstZero < 0) firstZero = integerPlaces;
        ++integerPlaces;
      }
    }
  }
  p.minInteger = firstZero < 0 ? 0 : integerPlaces - firstZero;
  return p;
}

std::string groupThousands(const std::string& digits, char separator) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// Writes the section with the digits of `magnitude` (already rounded) in place of its
// placeholders: all integer digits at the first one, decimals one per placeholder.
std::string applySection(std::string_view section, const NumberPattern& p, double magnitude,
                         const FormatSettings& settings) {
  // to_chars, not printf: the process locale (Qt sets it from the environment) must not decide.
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, p.decimals);
  std::string text(buf, res.ptr);
  std::size_t dot = text.find('.');
  std::string integer = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  if (integer == "0") integer.clear();
  while (static_cast<int>(integer.size()) < p.minInteger) integer.insert(0, "0");
  while (static_cast<int>(fraction.size()) > p.minDecimals && fraction.back() == '0') fraction.pop_back();
  if (p.thousands) integer = groupThousands(integer, settings.thousandSeparator);

  std::string out;
  bool afterPoint = false, integerWritten = false;
  std::size_t nextDecimal = 0;
  char quote = 0;
  for (char c : section) {
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        out += c;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      if (!integerWritten) {
        out += integer;
        integerWritten = true;
      }
      if (!fraction.empty()) out += settings.decimalSeparator;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        if (nextDecimal < fraction.size()) out += fraction[nextDecimal++];
      } else if (!integerWritten) {
        out += integer;
        integerWritten = true;
      }
    } else if (c == ',' || c == '.') {
      // Thousands are placed by digit count; a second point means nothing.
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string formatFloat(std::string_view mask, double value, const FormatSettings& settings) {
  if (mask.empty()) return floatToStr(value, settings);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  std::vector<std::string_view> sections = splitSections(mask);
  std::string_view section = sections[0];
  bool negative = value < 0;
  bool sign = negative;
  if (negative && sections.size() > 1 && !sections[1].empty()) {
    section = sections[1];
    sign = false;
  }
  NumberPattern pattern = readPattern(section);
  double magnitude = roundHalfAwayFromZero(std::fabs(value), pattern.decimals);
  if (magnitude == 0) {
    // A value that rounds to nothing is zero: no minus sign, and the zero section when there is one.
    sign = false;
    section = sections.size() > 2 && !sections[2].empty() ? sections[2] : sections[0];
    pattern = readPattern(section);
  }
  std::string out = applySection(section, pattern, magnitude, settings);
  return sign ? "-" + out : out;
}

namespace {

std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  return at <= text.size() && nexor::text::startsWithIgnoreCase(text.substr(at), prefix);
}

// 0 is Sunday; day 0 (1899-12-30) was a Saturday.
int dayOfWeek(DateTime value) {
  long long day = static_cast<long long>(std::floor(value.days + 0.5 / 86400000.0));
  return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

bool hasAmPm(std::string_view mask) {
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (startsWithNoCase(mask, i, "am/pm") || startsWithNoCase(mask, i, "a/p") || startsWithNoCase(mask, i, "ampm"))
      return true;
  return false;
}

void appendDateTime(std::string& out, std::string_view mask, DateTime value, const FormatSettings& s, int depth) {
  const CivilDateTime c = decodeDateTime(value);
  const bool twelveHour = hasAmPm(mask);
  bool lastWasHour = false;
  std::size_t i = 0;
  while (i < mask.size()) {
    char ch = mask[i];
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::size_t run = 1;
    while (i + run < mask.size() && std::tolower(static_cast<unsigned char>(mask[i + run])) == lower) ++run;
    bool hourToken = false;
    if (ch == '"' || ch == '\'') {
      std::size_t close = mask.find(ch, i + 1);
      if (close == std::string_view::npos) close = mask.size();
      out.append(mask.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    if (lower == 'a' && startsWithNoCase(mask, i, "am/pm")) {
      out += c.hour < 12 ? s.timeAmString : s.timePmString;
      i += 5;
      continue;
    }
    if (lower == 'a' && startsWithNoCase(mask, i, "ampm")) {
      out += c.hour < 12 ? s.timeAmString : s.timePmString;
      i += 4;
      continue;
    }
    if (lower == 'a' && startsWithNoCase(mask, i, "a/p")) {
      bool upper = ch == 'A';
      out += c.hour < 12 ? (upper ? 'A' : 'a') : (upper ? 'P' : 'p');
      i += 3;
      continue;
    }
    switch (lower) {
      case 'c':
        if (depth == 0) {
          appendDateTime(out, s.shortDateFormat, value, s, 1);
          if (value.days != std::floor(value.days)) {
            out += ' ';
            appendDateTime(out, s.longTimeFormat, value, s, 1);
          }
        }
        run = 1;
        break;
      case 'd':
        if (run == 1)
          out += std::to_string(c.day);
        else if (run == 2)
          out += twoDigits(c.day);
        else if (run == 3)
          out += s.shortDayNames[dayOfWeek(value)];
        else if (run == 4)
          out += s.longDayNames[dayOfWeek(value)];
        else if (depth == 0)
          appendDateTime(out, run == 5 ? s.shortDateFormat : s.longDateFormat, value, s, 1);
        if (run > 6) run = 6;
        break;
      case 'm':
        if (lastWasHour && run <= 2) {
          out += run == 1 ? std::to_string(c.minute) : twoDigits(c.minute);
        } else if (run == 1) {
          out += std::to_string(c.month);
        } else if (run == 2) {
          out += twoDigits(c.month);
        } else if (run == 3) {
          out += s.shortMonthNames[c.month - 1];
        } else {
          out += s.longMonthNames[c.month - 1];
          run = 4;
        }
        break;
      case 'y':
        if (run <= 2) {
          out += twoDigits(c.year % 100);
        } else {
          out += std::to_string(c.year);
          run = std::min<std::size_t>(run, 4);
        }
        break;
      case 'h': {
        int hour = c.hour;
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        run = std::min<std::size_t>(run, 2);
        out += run == 1 ? std::to_string(hour) : twoDigits(hour);
        hourToken = true;
        break;
      }
      case 'n':
        run = std::min<std::size_t>(run, 2);
        out += run == 1 ? std::to_string(c.minute) : twoDigits(c.minute);
        break;
      case 's':
        run = std::min<std::size_t>(run, 2);
        out += run == 1 ? std::to_string(c.second) : twoDigits(c.second);
        break;
      case 'z': {
        char buf[16];
        if (run >= 3) {
          std::snprintf(buf, sizeof buf, "%03d", c.millisecond);
          run = 3;
        } else {
          std::snprintf(buf, sizeof buf, "%d", c.millisecond);
          run = 1;
        }
        out += buf;
        break;
      }
      case 't':
        run = std::min<std::size_t>(run, 2);
        if (depth == 0) appendDateTime(out, run == 1 ? s.shortTimeFormat : s.longTimeFormat, value, s, 1);
        break;
      default:
        out += ch;
        run = 1;
        break;
    }
    // Blanks and separators between an hour and 'm' keep it a minute ("hh:mm").
    if (hourToken)
      lastWasHour = true;
    else if (lower != ':' && lower != ' ')
      lastWasHour = false;
    i += run;
  }
}

}  // namespace

std::string formatDateTime(std::string_view mask, DateTime value, const FormatSettings& settings) {
  std::string out;
  appendDateTime(out, mask.empty() ? std::string_view("c") : mask, value, settings, 0);
  return out;
}

std::string floatToStr(double value, const FormatSettings& settings) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  // [-]d.dddddddddddddde[+-]xx
  std::string text(buf, res.ptr);
  bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  std::size_t e = text.find('e');
  int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  if (exponent >= 15 || exponent < -5) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += settings.decimalSeparator + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    out = "0";
    out += settings.decimalSeparator;
    out += std::string(-exponent - 1, '0') + digits;
  } else {
    std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      out = digits + std::string(integerDigits - digits.size(), '0');
    } else {
      out = digits.substr(0, integerDigits) + settings.decimalSeparator + digits.substr(integerDigits);
    }
  }
  return negative ? "-" + out : out;
}

std::string formatValue(const Value& value, const FormatSettings& settings) {
  switch (value.type()) {
    case ValueType::Float:
      return floatToStr(value.toFloat(), settings);
    case ValueType::DateTime:
      return formatDateTimeShort(value.toDateTime());
    default:
      return value.toText();
  }
}

std::optional<double> strToFloat(std::string_view text, const FormatSettings& settings) {
  std::size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  text = text.substr(b, e - b);
  std::string plain;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain += text[i++];
  // Integer digits, with thousands separators only between whole groups of three.
  int groupDigits = 0;
  bool grouped = false, anyDigit = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      plain += c;
      ++groupDigits;
      anyDigit = true;
    } else if (c == settings.thousandSeparator && c != settings.decimalSeparator) {
      if (groupDigits == 0 || (grouped && groupDigits != 3) || (!grouped && groupDigits > 3)) return std::nullopt;
      grouped = true;
      groupDigits = 0;
    } else {
      break;
    }
  }
  if (grouped && groupDigits != 3) return std::nullopt;
  if (i < text.size() && text[i] == settings.decimalSeparator) {
    plain += '.';
    ++i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      plain += text[i];
      anyDigit = true;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain += text[i++];
    bool expDigit = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      plain += text[i];
      expDigit = true;
    }
    if (!expDigit) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double result = 0;
  const char* first = plain.c_str() + (plain[0] == '+' ? 1 : 0);
  auto res = std::from_chars(first, plain.c_str() + plain.size(), result);
  if (res.ec != std::errc() || res.ptr != plain.c_str() + plain.size() || !std::isfinite(result)) return std::nullopt;
  return result;
}

}  // namespace nexor::db
