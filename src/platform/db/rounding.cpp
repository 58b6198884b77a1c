#include "platform/db/rounding.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace nexor::db {

namespace {

enum class Mode { HalfEven, HalfAway, Truncate };

// The usual case without the text: the magnitude scaled to whole units of the last place kept,
// when its fraction lies clear of where the modes decide (0.5, or the whole numbers for
// truncation). Below 1e12 the scaled double is within 4e-4 of the scaled decimal text, so the
// digits decide alike; the quotient of a whole number by an exact power of ten is the double
// nearest that decimal, as reading its text gives.
std::optional<double> roundedWithoutText(double value, int decimals, Mode mode) {
  static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  constexpr double kClear = 1e-3;
  if (decimals < 0 || decimals > 9) return std::nullopt;
  const double scale = kScales[decimals];
  const double scaled = std::fabs(value) * scale;
  if (!(scaled < 1e12)) return std::nullopt;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  double units = whole;
  if (mode == Mode::Truncate) {
    if (fraction < kClear || fraction > 1 - kClear) return std::nullopt;
  } else {
    if (std::fabs(fraction - 0.5) < kClear) return std::nullopt;
    if (fraction > 0.5) units += 1;
  }
  const double result = units / scale;
  return value < 0 ? -result : result;
}

// Rounds the shortest decimal text of `value` at `decimals` places, digit by digit, so that
// binary representation error (2.675 being 2.67499999...) never decides the result.
double roundDecimal(double value, int decimals, Mode mode) {
  if (!std::isfinite(value) || value == 0) return value;
  if (auto quick = roundedWithoutText(value, decimals, mode)) return *quick;
  char buf[512];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (res.ec != std::errc()) return value;
  std::string text(buf, res.ptr);
  bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  std::size_t dot = text.find('.');
  std::string intPart = dot == std::string::npos ? text : text.substr(0, dot);
  std::string fracPart = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  if (decimals < 0) {
    // Rounding to tens, hundreds...: shift the integer digits into the fraction.
    int shift = -decimals;
    while (static_cast<int>(intPart.size()) <= shift) intPart.insert(0, "0");
    fracPart = intPart.substr(intPart.size() - shift) + fracPart;
    intPart.erase(intPart.size() - shift);
  }
  int keep = decimals < 0 ? 0 : decimals;
  if (static_cast<int>(fracPart.size()) <= keep) return value;

  std::string digits = intPart + fracPart.substr(0, keep);
  char next = fracPart[keep];
  bool restNonZero = fracPart.find_first_not_of('0', keep + 1) != std::string::npos;
  bool up = false;
  switch (mode) {
    case Mode::Truncate:
      up = false;
      break;
    case Mode::HalfAway:
      up = next >= '5';
      break;
    case Mode::HalfEven:
      if (next > '5' || (next == '5' && restNonZero))
        up = true;
      else if (next == '5')
        up = (digits.back() - '0') % 2 == 1;
      break;
  }
  if (up) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0)
      digits.insert(0, "1");
    else
      ++digits[i];
  }
  std::string out = digits.substr(0, digits.size() - keep);
  if (out.empty()) out = "0";
  if (keep > 0) out += "." + digits.substr(digits.size() - keep);
  if (decimals < 0) out += std::string(-decimals, '0');
  double result = 0;
  std::from_chars(out.data(), out.data() + out.size(), result);
  return negative ? -result : result;
}

}  // namespace

double roundHalfEven(double value, int decimals) { return roundDecimal(value, decimals, Mode::HalfEven); }
double roundHalfAwayFromZero(double value, int decimals) { return roundDecimal(value, decimals, Mode::HalfAway); }
double truncateDecimal(double value, int decimals) { return roundDecimal(value, decimals, Mode::Truncate); }

}  // namespace nexor::db
