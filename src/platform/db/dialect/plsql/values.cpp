/*
 * Converts, compares and combines PL/SQL values by Oracle's implicit rules, using the session's
 * decimal character. Assignment, comparison, arithmetic and concatenation first pass their inputs
 * through normalize, so empty text acts as NULL. Numbers become text from std::to_chars' shortest
 * digits rewritten without an exponent; text becomes a number through a plain copy read by
 * std::from_chars.
 */
#include "platform/db/dialect/plsql/values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/db/datetime.h"
#include "platform/db/dialect/plsql/faults.h"
#include "platform/db/error.h"
#include "platform/db/rounding.h"

namespace nexor::db::dialect::plsql {

VarType varTypeOf(const ColumnInfo& column) {
  VarType type;
  switch (column.type) {
    case FieldType::Integer:
    case FieldType::Float:
      type.base = VarType::Base::Number;
      break;
    case FieldType::Text:
      type.base = VarType::Base::Text;
      type.size = column.size;
      break;
    case FieldType::DateTime:
      type.base = VarType::Base::Date;
      break;
    case FieldType::Blob:
      type.base = VarType::Base::Blob;
      break;
    // Unknown keeps the default Any base, and convertForAssignment stores any value unchanged in
    // such a variable.
    case FieldType::Unknown:
      break;
  }
  return type;
}

FieldType fieldTypeOf(const VarType& type, const Value& value) {
  switch (type.base) {
    // NUMBER maps to Float whatever the value; only Any takes the field type from the value held.
    case VarType::Base::Number:
      return FieldType::Float;
    case VarType::Base::Integer:
    case VarType::Base::Boolean:
      return FieldType::Integer;
    case VarType::Base::Text:
      return FieldType::Text;
    case VarType::Base::Date:
      return FieldType::DateTime;
    case VarType::Base::Blob:
      return FieldType::Blob;
    case VarType::Base::Any:
      break;
  }
  return nexor::db::fieldTypeOf(value);
}

Nls nlsOf(const SessionState& session) {
  Nls nls;
  auto it = session.nls.find("NLS_NUMERIC_CHARACTERS");
  // Only the first character of NLS_NUMERIC_CHARACTERS is used; a missing or empty setting keeps
  // the default ','.
  if (it != session.nls.end() && !it->second.empty()) nls.decimal = it->second[0];
  return nls;
}

Value normalize(Value value) {
  if (const std::string* text = value.textIf(); text && text->empty()) return Value();
  return value;
}

std::string numberText(double value, const Nls& nls) {
  if (value == 0) return "0";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string shortest(buffer, result.ptr);
  bool negative = shortest[0] == '-';
  if (negative) shortest.erase(0, 1);
  // Spell out exponents: Oracle shows up to 40 digits in fixed notation.
  std::string digits;
  int pointAt = 0;
  std::size_t e = shortest.find('e');
  std::string mantissa = shortest.substr(0, e);
  int exponent = e == std::string::npos ? 0 : std::atoi(shortest.c_str() + e + 1);
  std::size_t dot = mantissa.find('.');
  if (dot == std::string::npos) {
    digits = mantissa;
    pointAt = static_cast<int>(mantissa.size());
  } else {
    digits = mantissa.substr(0, dot) + mantissa.substr(dot + 1);
    pointAt = static_cast<int>(dot);
  }
  // Example: "1.5e-07" gives digits "15", pointAt 1 and exponent -7, so pointAt becomes -6 and the
  // fraction is "00000015", printed ",00000015".
  pointAt += exponent;
  std::string integerPart, fraction;
  if (pointAt <= 0) {
    fraction = std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
  } else if (pointAt >= static_cast<int>(digits.size())) {
    integerPart = digits + std::string(static_cast<std::size_t>(pointAt) - digits.size(), '0');
  } else {
    integerPart = digits.substr(0, static_cast<std::size_t>(pointAt));
    fraction = digits.substr(static_cast<std::size_t>(pointAt));
  }
  while (integerPart.size() > 1 && integerPart[0] == '0') integerPart.erase(0, 1);
  // A zero integer part is dropped: 0.5 gives integerPart "0" and fraction "5", printed ",5".
  if (integerPart == "0") integerPart.clear();
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out = negative ? "-" : "";
  out += integerPart;
  if (!fraction.empty()) out += nls.decimal + fraction;
  return out;
}

std::optional<double> parseNumber(std::string_view text, const Nls& nls) {
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  while (n > i && text[n - 1] == ' ') --n;
  // A C-locale copy is built for std::from_chars: the session's decimal mark becomes '.' and a
  // leading '+' is dropped. With ',' as the mark, " -12,5 " becomes "-12.5".
  std::string plain;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain += '-';
    ++i;
  }
  bool digits = false, decimal = false;
  for (; i < n; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      plain += c;
      digits = true;
    } else if (c == nls.decimal && !decimal) {
      plain += '.';
      decimal = true;
    } else {
      break;
    }
  }
  // Blank text, a lone sign or a lone decimal mark is no number.
  if (!digits) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    bool exponentDigits = false;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
      plain += text[i];
      exponentDigits = true;
    }
    // An 'e' needs at least one digit after it, so "1e" and "1e+" fail.
    if (!exponentDigits) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  double value = 0;
  auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // A value beyond double's range is reported as an error by from_chars and also gives nullopt.
  if (result.ec != std::errc()) return std::nullopt;
  return value;
}

double toNumber(const Value& value, const Nls& nls) {
  switch (value.type()) {
    case ValueType::Text: {
      auto number = parseNumber(*value.textIf(), nls);
      if (!number) throw valueError("character to number conversion error");
      return *number;
    }
    case ValueType::Blob:
      throw valueError();
    default:
      return value.toFloat();
  }
}

std::string toText(const Value& value, const Nls& nls) {
  switch (value.type()) {
    case ValueType::Integer:
      return std::to_string(value.toInteger());
    case ValueType::Float:
      return numberText(value.toFloat(), nls);
    case ValueType::DateTime:
      return formatDateTime(value.toDateTime());
    default:
      return value.toText();
  }
}

DateTime toDate(const Value& value) {
  // A number is never read as a date; other values go to toDateTime.
  if (value.isNumber()) throw Error::oracle(932, "inconsistent datatypes: expected DATE got NUMBER");
  return value.toDateTime();
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

namespace {

int integerDigits(double value) {
  double magnitude = std::fabs(value);
  int digits = 0;
  // Digits before the point, found by dividing by ten: 123.4 gives 3, 0.5 gives 0.
  while (magnitude >= 1) {
    magnitude /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

Value convertForAssignment(const VarType& type, const Value& raw, const Nls& nls) {
  Value value = normalize(raw);
  if (value.isNull()) return value;
  switch (type.base) {
    case VarType::Base::Any:
      return value;
    case VarType::Base::Number: {
      double number = toNumber(value, nls);
      // Rounding happens only when a scale or a precision is declared. Example: NUMBER(5,2) with
      // 1234.567 rounds to 1234.57, whose 4 integer digits exceed 5 - 2 = 3, so it raises.
      if (type.scale >= 0 || type.precision > 0) {
        int scale = type.scale >= 0 ? type.scale : 0;
        number = roundHalfAwayFromZero(number, scale);
        if (type.precision > 0 && integerDigits(number) > type.precision - scale) {
          throw valueError("number precision too large");
        }
      }
      return Value(number);
    }
    case VarType::Base::Integer:
      return Value(static_cast<long long>(roundHalfAwayFromZero(toNumber(value, nls), 0)));
    case VarType::Base::Boolean:
      return Value(value.toInteger() != 0 ? 1 : 0);
    case VarType::Base::Text: {
      std::string text = toText(value, nls);
      // The limit counts characters, not bytes.
      if (type.size > 0 && characterCount(text) > static_cast<std::size_t>(type.size)) {
        throw valueError("character string buffer too small");
      }
      return Value(std::move(text));
    }
    case VarType::Base::Date:
      return Value(toDate(value));
    case VarType::Base::Blob:
      // Other values are stored as the bytes of their text form.
      if (value.type() == ValueType::Blob) return value;
      {
        std::string text = value.toText();
        return Value(Blob(text.begin(), text.end()));
      }
  }
  return value;
}

std::optional<int> compare(const Value& rawA, const Value& rawB, const Nls& nls) {
  Value a = normalize(rawA), b = normalize(rawB);
  if (a.isNull() || b.isNull()) return std::nullopt;
  auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  // A date on either side makes both sides dates (a number side raises ORA-00932); else a number
  // on either side makes both numbers (text that does not parse raises); else the texts compare by
  // byte values.
  bool aDate = a.type() == ValueType::DateTime, bDate = b.type() == ValueType::DateTime;
  if (aDate || bDate) return order(toDate(a).days, toDate(b).days);
  if (a.isNumber() || b.isNumber()) return order(toNumber(a, nls), toNumber(b, nls));
  return order(a.toText(), b.toText());
}

namespace {

// Results Oracle's NUMBER and DATE can hold, or their errors.
Value number(double v) {
  // Infinity, NaN or a magnitude of 1e126 or more raises ORA-01426.
  if (!std::isfinite(v) || std::fabs(v) >= 1e126) throw Error::oracle(1426, "numeric overflow");
  return Value(v);
}

Value date(double days) {
  DateTime d{days};
  if (!isWithinDateRange(d)) throw Error::oracle(1841, "(full) year must be between -4713 and +9999, and not be 0");
  return Value(d);
}

}  // namespace

Value arithmetic(std::string_view op, const Value& rawA, const Value& rawB, const Nls& nls) {
  Value a = normalize(rawA), b = normalize(rawB);
  if (a.isNull() || b.isNull()) return Value();
  bool aDate = a.type() == ValueType::DateTime, bDate = b.type() == ValueType::DateTime;
  // Dates take part as day numbers, so `d + 1` is the next day and `d1 - d2` is a number of days.
  double x = aDate ? a.toDateTime().days : toNumber(a, nls);
  double y = bDate ? b.toDateTime().days : toNumber(b, nls);
  if (op == "+") {
    if (aDate && bDate) throw Error::oracle(975, "date + date not allowed");
    return aDate || bDate ? date(x + y) : number(x + y);
  }
  if (op == "-") {
    // number - date is refused; date - number is a date and date - date a number.
    if (bDate && !aDate) throw Error::oracle(932, "inconsistent datatypes: expected DATE got NUMBER");
    return aDate && !bDate ? date(x - y) : number(x - y);
  }
  if (aDate || bDate) throw Error::oracle(932, "inconsistent datatypes: expected NUMBER got DATE");
  if (op == "*") return number(x * y);
  if (op == "/") {
    if (y == 0) throw Error::oracle(1476, "divisor is equal to zero");
    return number(x / y);
  }
  return number(std::pow(x, y));
}

Value concatenate(const Value& a, const Value& b, const Nls& nls) {
  std::string text = toText(normalize(a), nls) + toText(normalize(b), nls);
  if (text.empty()) return Value();
  return Value(std::move(text));
}

namespace {

// Splits UTF-8 text into characters, so `_` matches one letter and not one byte.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    // Each piece starts at i and takes the continuation bytes (10xxxxxx) that follow it.
    std::size_t j = i + 1;
    while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
    out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

bool matchFrom(const std::vector<std::string_view>& text, std::size_t t, const std::vector<std::string_view>& pattern,
               std::size_t p, std::string_view escape) {
  while (p < pattern.size()) {
    std::string_view c = pattern[p];
    // An escape as the last pattern character has nothing to escape and is handled like any other
    // character.
    if (!escape.empty() && c == escape && p + 1 < pattern.size()) {
      if (t >= text.size() || text[t] != pattern[p + 1]) return false;
      ++t;
      p += 2;
    } else if (c == "%") {
      while (p < pattern.size() && pattern[p] == "%") ++p;
      if (p == pattern.size()) return true;
      for (std::size_t k = t; k <= text.size(); ++k)
        if (matchFrom(text, k, pattern, p, escape)) return true;
      return false;
    } else if (c == "_") {
      if (t >= text.size()) return false;
      ++t;
      ++p;
    } else {
      if (t >= text.size() || text[t] != c) return false;
      ++t;
      ++p;
    }
  }
  // The pattern is used up; it matches only if the text is too.
  return t == text.size();
}

}  // namespace

bool like(std::string_view text, std::string_view pattern, std::string_view escape) {
  return matchFrom(characters(text), 0, characters(pattern), 0, escape);
}

}  // namespace nexor::db::dialect::plsql
