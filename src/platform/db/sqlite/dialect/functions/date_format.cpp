#include "platform/db/sqlite/dialect/functions/date_format.h"

#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/datetime.h"
#include "platform/db/error.h"

namespace nexor::db::dialect {

namespace {

// Julian day of 1899-12-30.
constexpr std::int64_t kJulianOffset = 2415019;

enum class Element {
  Literal,
  FillMode,
  ExactMode,
  Year4,
  Year3,
  Year2,
  Year1,
  RoundYear4,
  RoundYear2,
  Month,
  Day,
  DayOfYear,
  Julian,
  Hour24,
  Hour12,
  Minute,
  Second,
  SecondOfDay,
  Meridian,
  MeridianDots,
  Quarter
};

struct Token {
  Element element;
  std::string literal;     // Literal only
  bool lowerCase = false;  // Meridian: the case the model writes it in
};

struct Spelling {
  const char* text;
  Element element;
};

// Longest spellings first, so "HH24" wins over "HH" and "YYYY" over "YY".
const Spelling kSpellings[] = {
    {"SSSSS", Element::SecondOfDay},
    {"YYYY", Element::Year4},
    {"RRRR", Element::RoundYear4},
    {"HH24", Element::Hour24},
    {"HH12", Element::Hour12},
    {"A.M.", Element::MeridianDots},
    {"P.M.", Element::MeridianDots},
    {"DDD", Element::DayOfYear},
    {"YYY", Element::Year3},
    {"YY", Element::Year2},
    {"RR", Element::RoundYear2},
    {"MM", Element::Month},
    {"DD", Element::Day},
    {"HH", Element::Hour12},
    {"MI", Element::Minute},
    {"SS", Element::Second},
    {"AM", Element::Meridian},
    {"PM", Element::Meridian},
    {"FM", Element::FillMode},
    {"FX", Element::ExactMode},
    {"Y", Element::Year1},
    {"Q", Element::Quarter},
    {"J", Element::Julian},
};

[[noreturn]] void formatNotRecognized() { throw Error::oracle(1821, "date format not recognized"); }

std::vector<Token> tokenize(std::string_view model) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < model.size()) {
    char c = model[i];
    if (c == '"') {
      std::size_t close = model.find('"', i + 1);
      if (close == std::string_view::npos) formatNotRecognized();
      tokens.push_back({Element::Literal, std::string(model.substr(i + 1, close - i - 1))});
      i = close + 1;
      continue;
    }
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      tokens.push_back({Element::Literal, std::string(1, c)});
      ++i;
      continue;
    }
    bool matched = false;
    for (const auto& s : kSpellings) {
      std::string_view spelling(s.text);
      if (model.size() - i < spelling.size()) continue;
      bool same = true;
      for (std::size_t k = 0; k < spelling.size() && same; ++k)
        same = std::toupper(static_cast<unsigned char>(model[i + k])) == spelling[k];
      if (!same) continue;
      tokens.push_back({s.element, {}, std::islower(static_cast<unsigned char>(c)) != 0});
      i += spelling.size();
      matched = true;
      break;
    }
    if (!matched) formatNotRecognized();
  }
  return tokens;
}

// A statement formats every row with the same model or two: each is read once. Only models that
// read are kept, and few distinct ones ever occur; the set starts again should that change.
const std::vector<Token>& tokensOf(std::string_view model) {
  thread_local std::map<std::string, std::vector<Token>, std::less<>> read;
  auto found = read.find(model);
  if (found != read.end()) return found->second;
  std::vector<Token> tokens = tokenize(model);
  if (read.size() >= 256) read.clear();
  return read.emplace(std::string(model), std::move(tokens)).first->second;
}

// FM drops the leading zeros that fill each element to its width.
std::string padded(long long value, int width, bool fill) {
  std::string s = std::to_string(value);
  if (!fill && static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

int dayOfYear(const CivilDateTime& c) {
  return static_cast<int>(encodeDate(c.year, c.month, c.day).days - encodeDate(c.year, 1, 1).days) + 1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string formatDateModel(DateTime value, std::string_view model) {
  const std::vector<Token>& tokens = tokensOf(model);
  // Whole seconds: Oracle dates carry no fraction, and 23:59:59.6 must not print as 23:59:60.
  CivilDateTime c = decodeDateTime(DateTime{std::round(value.days * 86400.0) / 86400.0});
  bool fill = false;
  std::string out;
  for (const auto& t : tokens) {
    switch (t.element) {
      case Element::Literal:
        out += t.literal;
        break;
      case Element::FillMode:
        fill = !fill;
        break;
      case Element::ExactMode:
        break;
      case Element::Year4:
      case Element::RoundYear4:
        out += padded(c.year, 4, fill);
        break;
      case Element::Year3:
        out += padded(c.year % 1000, 3, fill);
        break;
      case Element::Year2:
      case Element::RoundYear2:
        out += padded(c.year % 100, 2, fill);
        break;
      case Element::Year1:
        out += padded(c.year % 10, 1, fill);
        break;
      case Element::Month:
        out += padded(c.month, 2, fill);
        break;
      case Element::Day:
        out += padded(c.day, 2, fill);
        break;
      case Element::DayOfYear:
        out += padded(dayOfYear(c), 3, fill);
        break;
      case Element::Julian:
        out += padded(static_cast<long long>(std::floor(value.days)) + kJulianOffset, 7, fill);
        break;
      case Element::Hour24:
        out += padded(c.hour, 2, fill);
        break;
      case Element::Hour12:
        out += padded(c.hour % 12 == 0 ? 12 : c.hour % 12, 2, fill);
        break;
      case Element::Minute:
        out += padded(c.minute, 2, fill);
        break;
      case Element::Second:
        out += padded(c.second, 2, fill);
        break;
      case Element::SecondOfDay:
        out += padded((c.hour * 60 + c.minute) * 60 + c.second, 5, fill);
        break;
      case Element::Meridian:
        out += c.hour < 12 ? (t.lowerCase ? "am" : "AM") : (t.lowerCase ? "pm" : "PM");
        break;
      case Element::MeridianDots:
        out += c.hour < 12 ? (t.lowerCase ? "a.m." : "A.M.") : (t.lowerCase ? "p.m." : "P.M.");
        break;
      case Element::Quarter:
        out += std::to_string((c.month - 1) / 3 + 1);
        break;
    }
  }
  return out;
}

DateTime parseDateModel(std::string_view text, std::string_view model, DateTime now) {
  const std::vector<Token>& tokens = tokensOf(model);
  const CivilDateTime today = decodeDateTime(now);
  std::optional<int> year, month, day, yearDay, hour24, hour12, minute, second, secondOfDay;
  std::optional<std::int64_t> julian;
  bool pm = false;

  std::size_t pos = 0;
  std::size_t digitsRead = 0;
  auto readNumber = [&](std::size_t maxDigits) -> std::optional<std::int64_t> {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size()) return std::nullopt;
    if (!isDigit(text[pos]))
      throw Error::oracle(1858, "a non-numeric character was found where a numeric was expected");
    std::int64_t v = 0;
    std::size_t start = pos;
    while (pos < text.size() && pos - start < maxDigits && isDigit(text[pos])) v = v * 10 + (text[pos++] - '0');
    digitsRead = pos - start;
    return v;
  };
  auto check = [](std::int64_t v, std::int64_t low, std::int64_t high, int code, const char* message) {
    if (v < low || v > high) throw Error::oracle(code, message);
    return static_cast<int>(v);
  };

  bool ended = false;
  for (const auto& t : tokens) {
    if (pos >= text.size()) {
      ended = true;
      break;
    }
    switch (t.element) {
      case Element::Literal: {
        bool punctuation = t.literal.size() == 1 && !std::isalnum(static_cast<unsigned char>(t.literal[0]));
        if (punctuation) {
          while (pos < text.size() && !std::isalnum(static_cast<unsigned char>(text[pos]))) ++pos;
        } else {
          pos = std::min(text.size(), pos + t.literal.size());
        }
        continue;
      }
      case Element::FillMode:
      case Element::ExactMode:
        continue;
      case Element::Quarter:
        throw Error::oracle(1820, "format code cannot appear in date input format");
      case Element::Meridian:
      case Element::MeridianDots: {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        std::string word;
        while (pos < text.size() && (std::isalpha(static_cast<unsigned char>(text[pos])) || text[pos] == '.'))
          word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos++])));
        if (word == "AM" || word == "A.M.")
          pm = false;
        else if (word == "PM" || word == "P.M.")
          pm = true;
        else
          throw Error::oracle(1855, "AM/A.M. or PM/P.M. required");
        continue;
      }
      default:
        break;
    }
    std::optional<std::int64_t> v;
    switch (t.element) {
      case Element::Year4:
      case Element::RoundYear4:
      case Element::RoundYear2: {
        if (!(v = readNumber(4))) break;
        if (t.element != Element::Year4 && digitsRead <= 2) {
          // RR: two digits pick the century nearest to the current year.
          int current = today.year % 100, century = today.year - current;
          if (*v < 50 && current >= 50)
            century += 100;
          else if (*v >= 50 && current < 50)
            century -= 100;
          *v += century;
        }
        year = check(*v, 1, 9999, 1841, "(full) year must be between -4713 and +9999, and not be 0");
        break;
      }
      case Element::Year3:
        if ((v = readNumber(3))) year = static_cast<int>(today.year - today.year % 1000 + *v);
        break;
      case Element::Year2:
        if ((v = readNumber(2))) year = static_cast<int>(today.year - today.year % 100 + *v);
        break;
      case Element::Year1:
        if ((v = readNumber(1))) year = static_cast<int>(today.year - today.year % 10 + *v);
        break;
      case Element::Month:
        if ((v = readNumber(2))) month = check(*v, 1, 12, 1843, "not a valid month");
        break;
      case Element::Day:
        if ((v = readNumber(2))) day = check(*v, 1, 31, 1847, "day of month must be between 1 and last day of month");
        break;
      case Element::DayOfYear:
        if ((v = readNumber(3)))
          yearDay = check(*v, 1, 366, 1848, "day of year must be between 1 and 365 (366 for leap year)");
        break;
      case Element::Julian:
        if ((v = readNumber(7))) julian = check(*v, 1, 5373484, 1854, "julian date must be between 1 and 5373484");
        break;
      case Element::Hour24:
        if ((v = readNumber(2))) hour24 = check(*v, 0, 23, 1850, "hour must be between 0 and 23");
        break;
      case Element::Hour12:
        if ((v = readNumber(2))) hour12 = check(*v, 1, 12, 1849, "hour must be between 1 and 12");
        break;
      case Element::Minute:
        if ((v = readNumber(2))) minute = check(*v, 0, 59, 1851, "minutes must be between 0 and 59");
        break;
      case Element::Second:
        if ((v = readNumber(2))) second = check(*v, 0, 59, 1852, "seconds must be between 0 and 59");
        break;
      case Element::SecondOfDay:
        if ((v = readNumber(5))) secondOfDay = check(*v, 0, 86399, 1853, "seconds in day must be between 0 and 86399");
        break;
      default:
        break;
    }
    if (!v) {
      ended = true;
      break;
    }
  }
  if (!ended) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos < text.size()) throw Error::oracle(1830, "date format picture ends before converting entire input string");
  }

  CivilDateTime c;
  if (julian) {
    c = decodeDateTime(DateTime{static_cast<double>(*julian - kJulianOffset)});
  } else {
    c.year = year.value_or(today.year);
    c.month = month.value_or(today.month);
    c.day = day.value_or(1);
    if (yearDay) {
      int length = daysInMonth(c.year, 2) == 29 ? 366 : 365;
      if (*yearDay > length) throw Error::oracle(1848, "day of year must be between 1 and 365 (366 for leap year)");
      c = decodeDateTime(DateTime{encodeDate(c.year, 1, 1).days + *yearDay - 1});
    } else if (c.day > daysInMonth(c.year, c.month)) {
      throw Error::oracle(1839, "date not valid for month specified");
    }
  }
  c.hour = hour24 ? *hour24 : hour12 ? *hour12 % 12 + (pm ? 12 : 0) : 0;
  c.minute = minute.value_or(0);
  c.second = second.value_or(0);
  if (secondOfDay) {
    c.hour = *secondOfDay / 3600;
    c.minute = *secondOfDay / 60 % 60;
    c.second = *secondOfDay % 60;
  }
  c.millisecond = 0;
  return encodeDateTime(c);
}

}  // namespace nexor::db::dialect
