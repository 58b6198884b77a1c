#pragma once
// Numbers as the Oracle functions see them: an exact integer when the value is whole, else a
// double; text conversions follow TO_NUMBER and TO_CHAR without a format model.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/sqlite/dialect/functions/nls.h"

namespace nexor::db::dialect {

struct Number {
  bool isInteger = true;
  std::int64_t integer = 0;
  double real = 0;

  static Number ofInteger(std::int64_t v) { return Number{true, v, 0}; }
  // Whole values that a double holds exactly become integers, so 2.0 prints and compares as 2.
  static Number of(double v);
  double toDouble() const { return isInteger ? static_cast<double>(integer) : real; }
  bool isZero() const { return isInteger ? integer == 0 : real == 0; }
  bool isNegative() const { return isInteger ? integer < 0 : real < 0; }
};

// Blanks, a sign, digits, one NLS decimal character and an exponent; nullopt for blank text
// (Oracle's NULL); anything else raises ORA-01722.
std::optional<Number> parseNumberText(std::string_view text, const Nls& nls);

// TO_CHAR without a format: fixed notation, at most 15 significant digits, no leading zero
// ("12", "12,5", ",5", "-,5").
std::string numberText(const Number& n, const Nls& nls);

// The value at 15 significant digits, the precision a double carries reliably, so binary noise
// (0.1 + 0.2 = 0.30000000000000004) never reaches a result.
double significant15(double v);

// The value when Oracle's NUMBER can hold it (below 1E126 in magnitude); ORA-01426 otherwise.
double withinRange(double v);

}  // namespace nexor::db::dialect
