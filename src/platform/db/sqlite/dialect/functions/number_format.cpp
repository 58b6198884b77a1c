#include "platform/db/sqlite/dialect/functions/number_format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/rounding.h"

namespace nexor::db::dialect {

namespace {

enum class Kind { Nine, Zero, Decimal, Group, Currency, Dollar };

struct Element {
  Kind kind;
  char symbol = 0;  // Decimal and Group: the character the model asks for
};

struct Model {
  bool fill = false;
  bool leadingSign = false, trailingSign = false, trailingMinus = false;
  std::vector<Element> elements;
  int width = 0;  // characters the model takes, FM left out
  int intDigits = 0, fracDigits = 0;
};

[[noreturn]] void invalidModel() { throw Error::oracle(1481, "invalid number format model"); }

Model parseModel(std::string_view text, const Nls& nls) {
  Model m;
  std::size_t i = 0;
  auto upper = [&](std::size_t k) { return static_cast<char>(std::toupper(static_cast<unsigned char>(text[k]))); };
  if (text.size() >= 2 && upper(0) == 'F' && upper(1) == 'M') {
    m.fill = true;
    i = 2;
  }
  m.width = static_cast<int>(text.size() - i);
  bool afterDecimal = false;
  for (; i < text.size(); ++i) {
    char c = upper(i);
    bool last = i + 1 == text.size();
    switch (c) {
      case '9':
      case '0':
        m.elements.push_back({c == '9' ? Kind::Nine : Kind::Zero});
        ++(afterDecimal ? m.fracDigits : m.intDigits);
        break;
      case 'D':
      case '.':
        if (afterDecimal) invalidModel();
        afterDecimal = true;
        m.elements.push_back({Kind::Decimal, c == 'D' ? nls.decimal : '.'});
        break;
      case 'G':
      case ',':
        if (afterDecimal) invalidModel();
        m.elements.push_back({Kind::Group, c == 'G' ? nls.group : ','});
        break;
      case 'L':
        m.elements.push_back({Kind::Currency});
        break;
      case '$':
        m.elements.push_back({Kind::Dollar});
        break;
      case 'S':
        if (m.elements.empty() && !m.leadingSign)
          m.leadingSign = true;
        else if (last && !m.leadingSign)
          m.trailingSign = true;
        else
          invalidModel();
        break;
      case 'M':
        if (i + 2 != text.size() || upper(i + 1) != 'I' || m.leadingSign) invalidModel();
        m.trailingMinus = true;
        ++i;
        break;
      default:
        invalidModel();
    }
  }
  return m;
}

}  // namespace

std::string formatNumberModel(const Number& value, std::string_view modelText, const Nls& nls) {
  const Model m = parseModel(modelText, nls);

  std::string intText, fracText;
  if (value.isInteger) {
    std::int64_t v = value.integer;
    intText = v < 0 ? std::to_string(v).substr(1) : std::to_string(v);
    fracText.assign(m.fracDigits, '0');
  } else {
    double rounded = roundHalfAwayFromZero(std::fabs(significant15(value.real)), m.fracDigits);
    std::string text(std::snprintf(nullptr, 0, "%.*f", m.fracDigits, rounded) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", m.fracDigits, rounded);
    text.pop_back();
    std::size_t dot = text.find('.');
    intText = text.substr(0, dot);
    if (dot != std::string::npos) fracText = text.substr(dot + 1);
  }
  if (intText == "0") intText.clear();
  bool negative = value.isNegative() && (!intText.empty() || fracText.find_first_not_of('0') != std::string::npos);

  if (static_cast<int>(intText.size()) > m.intDigits) return std::string(m.width + 1, '#');

  // FM drops trailing zeros that fall on '9' positions of the fraction.
  int fracKeep = m.fracDigits;
  if (m.fill) {
    std::vector<Kind> fracKinds;
    bool afterDecimal = false;
    for (const auto& e : m.elements) {
      if (e.kind == Kind::Decimal)
        afterDecimal = true;
      else if (afterDecimal && (e.kind == Kind::Nine || e.kind == Kind::Zero))
        fracKinds.push_back(e.kind);
    }
    while (fracKeep > 0 && fracKinds[fracKeep - 1] == Kind::Nine && fracText[fracKeep - 1] == '0') --fracKeep;
  }

  // Integer positions print from the first that holds a digit of the value or from the first
  // '0' of the model; a zero value with no fraction shown still prints one 0.
  int firstShown = m.intDigits - static_cast<int>(intText.size());
  int position = 0;
  for (const auto& e : m.elements) {
    if (e.kind == Kind::Decimal) break;
    if (e.kind == Kind::Nine || e.kind == Kind::Zero) {
      if (e.kind == Kind::Zero) firstShown = std::min(firstShown, position);
      ++position;
    }
  }
  if (intText.empty() && fracKeep == 0 && m.intDigits > 0) firstShown = std::min(firstShown, m.intDigits - 1);
  const std::string digits = std::string(m.intDigits - intText.size(), '0') + intText;

  int blanks = 0;
  bool started = false;
  std::string body;
  position = 0;
  int fracPosition = 0;
  bool inFraction = false;
  for (const auto& e : m.elements) {
    switch (e.kind) {
      case Kind::Nine:
      case Kind::Zero:
        if (inFraction) {
          if (fracPosition < fracKeep) body += fracText[fracPosition];
          ++fracPosition;
        } else if (position >= firstShown) {
          started = true;
          body += digits[position];
        } else {
          ++blanks;
        }
        if (!inFraction) ++position;
        break;
      case Kind::Group:
        if (started)
          body += e.symbol;
        else
          ++blanks;
        break;
      case Kind::Decimal:
        inFraction = started = true;
        body += e.symbol;
        break;
      // A symbol is no digit: a group separator right after it still waits for one.
      case Kind::Currency:
        body += nls.currency;
        break;
      case Kind::Dollar:
        body += '$';
        break;
    }
  }

  std::string out = m.fill ? std::string() : std::string(blanks, ' ');
  if (m.leadingSign) {
    out += negative ? '-' : '+';
  } else if (!m.trailingSign && !m.trailingMinus) {
    if (negative)
      out += '-';
    else if (!m.fill)
      out += ' ';
  }
  out += body;
  if (m.trailingSign) out += negative ? '-' : '+';
  if (m.trailingMinus) {
    if (negative)
      out += '-';
    else if (!m.fill)
      out += ' ';
  }
  return out;
}

Number parseNumberModel(std::string_view text, std::string_view modelText, const Nls& nls) {
  const Model m = parseModel(modelText, nls);
  char decimal = 0, group = 0;
  bool currency = false, dollar = false;
  for (const auto& e : m.elements) {
    if (e.kind == Kind::Decimal) decimal = e.symbol;
    if (e.kind == Kind::Group) group = e.symbol;
    if (e.kind == Kind::Currency) currency = true;
    if (e.kind == Kind::Dollar) dollar = true;
  }
  auto fail = []() -> Number { throw Error::oracle(1722, "invalid number"); };

  std::string_view body = text;
  while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
  while (!body.empty() && body.back() == ' ') body.remove_suffix(1);
  bool negative = false;
  if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  } else if ((m.trailingSign || m.trailingMinus) && !body.empty() && (body.back() == '-' || body.back() == '+')) {
    negative = body.back() == '-';
    body.remove_suffix(1);
  }
  if (currency && body.substr(0, nls.currency.size()) == nls.currency) body.remove_prefix(nls.currency.size());
  if (dollar && !body.empty() && body.front() == '$') body.remove_prefix(1);

  std::string c = negative ? "-" : "";
  int intCount = 0, fracCount = 0;
  bool seenDecimal = false;
  for (char ch : body) {
    if (ch >= '0' && ch <= '9') {
      c += ch;
      ++(seenDecimal ? fracCount : intCount);
    } else if (ch == decimal && decimal != 0 && !seenDecimal) {
      seenDecimal = true;
      c += '.';
    } else if (ch == group && group != 0 && !seenDecimal) {
      continue;
    } else {
      return fail();
    }
  }
  if (intCount + fracCount == 0 || intCount > m.intDigits || fracCount > m.fracDigits) return fail();
  double v = 0;
  std::from_chars(c.data(), c.data() + c.size(), v);
  return Number::of(v);
}

}  // namespace nexor::db::dialect
