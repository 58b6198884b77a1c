#include "platform/db/sqlite/dialect/functions/oracle_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/db/error.h"

namespace nexor::db::dialect {

namespace {

constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53
constexpr double kNumberLimit = 1e126;                     // NUMBER holds less than this in magnitude

[[noreturn]] void invalidNumber() { throw Error::oracle(1722, "invalid number"); }
[[noreturn]] void numericOverflow() { throw Error::oracle(1426, "numeric overflow"); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal exponent of a number written as [-]digits[.digits][e[+-]digits]: 0.D x 10^result,
// D starting with its first significant digit. Positive for magnitudes of 1 and more.
long long magnitudeExponent(std::string_view c) {
  const std::size_t e = c.find('e');
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = c.substr(e + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    for (char d : digits) exponent = std::min<long long>(exponent * 10 + (d - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  std::string_view mantissa = c.substr(0, e);
  if (!mantissa.empty() && mantissa.front() == '-') mantissa.remove_prefix(1);
  const std::size_t point = mantissa.find('.');
  std::string_view integer = mantissa.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  const std::size_t significant = integer.find_first_not_of('0');
  if (significant != std::string_view::npos) return static_cast<long long>(integer.size() - significant) + exponent;
  const std::size_t zeros = fraction.find_first_not_of('0');
  return -static_cast<long long>(zeros == std::string_view::npos ? fraction.size() : zeros) + exponent;
}

}  // namespace

Number Number::of(double v) {
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) <= kExactIntegerLimit)
    return ofInteger(static_cast<std::int64_t>(v));
  return Number{false, 0, v};
}

double withinRange(double v) {
  if (!std::isfinite(v) || std::fabs(v) >= kNumberLimit) numericOverflow();
  return v;
}

double significant15(double v) {
  if (!std::isfinite(v) || v == 0) return v;
  // The usual magnitudes scale by an exact power of ten, round and scale back: the division by an
  // exact power gives the nearest double to the 15-digit decimal, as the text route does.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
                                            1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21};
  // The decade of the magnitude by comparison (a sum's result passes here; log10 cost more than
  // the rest of the call): kDecades[d] = 1e(d - 7).
  static constexpr double kDecades[] = {1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,
                                        1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14};
  const double magnitude = std::fabs(v);
  if (magnitude >= 1e-7 && magnitude < 1e15) {
    const auto decade =
        std::upper_bound(std::begin(kDecades), std::end(kDecades), magnitude) - std::begin(kDecades) - 1;
    const auto shift = 21 - decade;
    return std::nearbyint(v * kPowersOfTen[shift]) / kPowersOfTen[shift];
  }
  // to_chars and from_chars are exact and blind to the process locale.
  char buf[32];
  const char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
  double out = v;
  std::from_chars(buf, end, out);
  return out;
}

std::optional<Number> parseNumberText(std::string_view text, const Nls& nls) {
  std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::nullopt;
  std::size_t end = text.find_last_not_of(' ') + 1;
  std::string_view body = text.substr(begin, end - begin);

  // Rebuilt in the C locale for from_chars, which reads neither '+' nor the NLS decimal.
  std::string c;
  std::size_t i = 0;
  if (body[i] == '+' || body[i] == '-') {
    if (body[i] == '-') c += '-';
    ++i;
  }
  std::size_t digits = 0;
  bool whole = true;
  while (i < body.size() && isDigit(body[i])) c += body[i++], ++digits;
  if (i < body.size() && body[i] == nls.decimal) {
    c += '.';
    whole = false;
    ++i;
    while (i < body.size() && isDigit(body[i])) c += body[i++], ++digits;
  }
  if (digits == 0) invalidNumber();
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    c += 'e';
    whole = false;
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) c += body[i++];
    std::size_t expDigits = 0;
    while (i < body.size() && isDigit(body[i])) c += body[i++], ++expDigits;
    if (expDigits == 0) invalidNumber();
  }
  if (i != body.size()) invalidNumber();

  if (whole) {
    // Whole numbers are exact in 64 bits; a double would round longer ones silently.
    std::int64_t v = 0;
    if (std::from_chars(c.data(), c.data() + c.size(), v).ec != std::errc()) numericOverflow();
    return Number::ofInteger(v);
  }
  double v = 0;
  if (std::from_chars(c.data(), c.data() + c.size(), v).ec == std::errc::result_out_of_range) {
    // Too small is zero in Oracle too; too large cannot be held.
    if (magnitudeExponent(c) > 0) numericOverflow();
    return Number::ofInteger(0);
  }
  return Number::of(withinRange(v));
}

std::string numberText(const Number& n, const Nls& nls) {
  if (n.isInteger) return std::to_string(n.integer);
  double v = n.real;
  if (std::isnan(v)) return "Nan";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  if (v == 0) return "0";

  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 14);
  int exponent = std::atoi(buf + 17);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = v < 0 ? "-" : "";
  const int count = static_cast<int>(digits.size());
  std::string fixed;
  if (exponent >= 0) {
    if (count <= exponent + 1) {
      fixed = digits + std::string(exponent + 1 - count, '0');
    } else {
      fixed = digits.substr(0, exponent + 1) + nls.decimal + digits.substr(exponent + 1);
    }
  } else {
    fixed = std::string(1, nls.decimal) + std::string(-exponent - 1, '0') + digits;
  }
  // Oracle keeps text within 40 characters and switches to scientific notation beyond that.
  if (fixed.size() + out.size() <= 40) return out + fixed;
  out += digits.substr(0, 1);
  if (count > 1) out += nls.decimal + digits.substr(1);
  out += exponent < 0 ? "E-" : "E+";
  std::string e = std::to_string(std::abs(exponent));
  if (e.size() < 2) e.insert(0, "0");
  return out + e;
}

}  // namespace nexor::db::dialect
