/*
 * Turns a literal's text into an exact 64-bit integer when it is all digits, and into a double
 * otherwise. overflow throws ORA-01426 for values out of range.
 */
#include "platform/db/dialect/number_literal.h"

#include <charconv>
#include <cmath>

#include "platform/db/error.h"

namespace nexor::db::dialect {

namespace {

[[noreturn]] void overflow() { throw Error::oracle(1426, "numeric overflow"); }

}  // namespace

NumberLiteral readNumberLiteral(std::string_view text) {
  NumberLiteral out;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // Only plain digit strings become integers; 1.0 or 1E3 take the double path.
  if (text.find_first_not_of("0123456789") == std::string_view::npos) {
    out.whole = true;
    if (std::from_chars(begin, end, out.integer).ec != std::errc()) overflow();
    return out;
  }
  const auto result = std::from_chars(begin, end, out.real);
  // Out of range with a negative exponent is underflow and reads as zero; otherwise the value is
  // too large.
  if (result.ec == std::errc::result_out_of_range) {
    // Too small is zero, as in Oracle; too large cannot be held.
    if (text.find("e-") == std::string_view::npos && text.find("E-") == std::string_view::npos) overflow();
    out.real = 0;
  }
  // 1E125 passes; 1E126 is refused.
  if (!std::isfinite(out.real) || std::fabs(out.real) >= 1e126) overflow();
  return out;
}

}  // namespace nexor::db::dialect
