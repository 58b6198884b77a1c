// Arithmetic with Oracle's rules: real division, ORA-01476 on a zero divisor, rounding on the
// decimal value, and text operands converted as TO_NUMBER does.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/db/error.h"
#include "platform/db/rounding.h"
#include "platform/db/sqlite/dialect/functions/function_call.h"
#include "platform/db/sqlite/dialect/functions/registration.h"

namespace nexor::db::dialect {

namespace {

constexpr int kMaxDecimals = 330;

std::int64_t powerOfTen(std::int64_t exponent) {
  std::int64_t p = 1;
  for (std::int64_t i = 0; i < exponent; ++i) p *= 10;
  return p;
}

void divide(FunctionCall& call) {
  auto a = call.number(0);
  auto b = call.number(1);
  if (!a || !b) return call.resultNull();
  if (b->isZero()) throw Error::oracle(1476, "divisor is equal to zero");
  if (a->isInteger && b->isInteger && !(a->integer == std::numeric_limits<std::int64_t>::min() && b->integer == -1) &&
      a->integer % b->integer == 0)
    return call.resultNumber(Number::ofInteger(a->integer / b->integer));
  // A quotient with a fraction drops the binary noise beyond 15 digits (0.3 / 0.1 is 3).
  const double q = withinRange(a->toDouble() / b->toDouble());
  call.resultDouble(q == std::trunc(q) ? q : significant15(q));
}

// Date arithmetic to the second, as Oracle's DATE holds it: a date plus days is a date of whole
// seconds, and the days between two dates are whole seconds (one day apart gives exactly 1, not
// 0.99999999999272 from the day numbers' binary fractions).
void wholeSeconds(FunctionCall& call) {
  auto n = call.number(0);
  if (!n) return call.resultNull();
  if (n->isInteger) return call.resultNumber(*n);
  call.resultDouble(std::nearbyint(n->real * 86400.0) / 86400.0);
}

// The decimal value of a total: the double at 15 significant digits, so binary noise never
// reaches a result or a comparison. Whole numbers pass as they are.
Number decimalOf(const Number& n) {
  if (n.isInteger) return n;
  return Number::of(significant15(withinRange(n.real)));
}

void decimal(FunctionCall& call) {
  auto n = call.number(0);
  if (!n) return call.resultNull();
  call.resultNumber(decimalOf(*n));
}

[[noreturn]] void overflow() { throw Error::oracle(1426, "numeric overflow"); }

// Whole numbers stay exact in 64 bits and beyond them are refused; others are decimal after
// each step, as Oracle's NUMBER is.
Number sumOf(const Number& a, const Number& b) {
  if (a.isInteger && b.isInteger) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a.integer, b.integer, &r)) overflow();
    return Number::ofInteger(r);
  }
  return decimalOf(Number{false, 0, a.toDouble() + b.toDouble()});
}

Number productOf(const Number& a, const Number& b) {
  if (a.isInteger && b.isInteger) {
    std::int64_t r = 0;
    if (__builtin_mul_overflow(a.integer, b.integer, &r)) overflow();
    return Number::ofInteger(r);
  }
  return decimalOf(Number{false, 0, a.toDouble() * b.toDouble()});
}

// ora_add(a, b, ...) and ora_mul(a, b, ...): a chain of sums or products, from the left. NULL
// when any operand is.
template <Number (*Step)(const Number&, const Number&)>
void chain(FunctionCall& call) {
  std::optional<Number> total;
  for (int i = 0; i < call.argumentCount(); ++i) {
    auto n = call.number(i);
    if (!n) return call.resultNull();
    total = total ? Step(*total, *n) : decimalOf(*n);
  }
  if (!total) throw Error::oracle(938, "not enough arguments for function");
  call.resultNumber(*total);
}

// ROUND and TRUNC share the shape: whole numbers at d >= 0 are already there.
template <bool Round>
void roundOrTruncate(FunctionCall& call) {
  auto n = call.number(0);
  std::optional<std::int64_t> decimals = call.argumentCount() > 1 ? call.integer(1) : std::int64_t{0};
  if (!n || !decimals) return call.resultNull();
  const auto d = static_cast<int>(std::clamp<std::int64_t>(*decimals, -kMaxDecimals, kMaxDecimals));
  if (n->isInteger) {
    if (d >= 0) return call.resultNumber(*n);
    if (d < -18) return call.resultNumber(Number::ofInteger(0));
    const std::int64_t unit = powerOfTen(-d);
    std::int64_t q = n->integer / unit, r = n->integer % unit;
    if (Round && r != 0 && (r > 0 ? r : -r) >= unit - (r > 0 ? r : -r)) q += r > 0 ? 1 : -1;
    return call.resultDouble(static_cast<double>(q) * static_cast<double>(unit));
  }
  double v = significant15(n->real);
  call.resultDouble(Round ? roundHalfAwayFromZero(v, d) : truncateDecimal(v, d));
}

// The sign follows the dividend; a zero divisor gives the dividend back.
void mod(FunctionCall& call) {
  auto a = call.number(0);
  auto b = call.number(1);
  if (!a || !b) return call.resultNull();
  if (b->isZero()) return call.resultNumber(*a);
  if (a->isInteger && b->isInteger)
    return call.resultNumber(Number::ofInteger(b->integer == -1 ? 0 : a->integer % b->integer));
  double x = a->toDouble(), y = b->toDouble();
  double r = x - y * std::trunc(significant15(x / y));
  // Decimal operands leave binary noise (0.3 - 3 * 0.1); cut it at the operands' precision.
  int decimals = 14 - static_cast<int>(std::floor(std::log10(std::max(std::fabs(x), std::fabs(y)))));
  call.resultDouble(roundHalfAwayFromZero(r, std::clamp(decimals, 0, kMaxDecimals)));
}

void power(FunctionCall& call) {
  auto a = call.number(0);
  auto b = call.number(1);
  if (!a || !b) return call.resultNull();
  double x = a->toDouble(), y = b->toDouble();
  if (x < 0 && y != std::trunc(y))
    throw Error::oracle(1428, "argument '" + numberText(*a, call.nls()) + "' is out of range");
  call.resultDouble(withinRange(std::pow(x, y)));
}

double floorOf(double v) { return std::floor(v); }
double ceilOf(double v) { return std::ceil(v); }

template <double (*F)(double)>
void wholePart(FunctionCall& call) {
  auto n = call.number(0);
  if (!n) return call.resultNull();
  if (n->isInteger) return call.resultNumber(*n);
  call.resultDouble(F(significant15(n->real)));
}

void sign(FunctionCall& call) {
  auto n = call.number(0);
  if (!n) return call.resultNull();
  sqlite3_result_int(call.context(), n->isZero() ? 0 : n->isNegative() ? -1 : 1);
}

void absolute(FunctionCall& call) {
  auto n = call.number(0);
  if (!n) return call.resultNull();
  if (n->isInteger && n->integer != std::numeric_limits<std::int64_t>::min())
    return call.resultNumber(Number::ofInteger(n->integer < 0 ? -n->integer : n->integer));
  call.resultDouble(std::fabs(n->toDouble()));
}

int compareNumbers(const Number& a, const Number& b) {
  if (a.isInteger && b.isInteger) return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
  double x = a.toDouble(), y = b.toDouble();
  return x < y ? -1 : x > y ? 1 : 0;
}

// GREATEST/LEAST compare in the first argument's type and are NULL when any argument is.
template <bool Greatest>
void extreme(FunctionCall& call) {
  if (call.argumentCount() == 0) throw Error::oracle(938, "not enough arguments for function");
  for (int i = 0; i < call.argumentCount(); ++i)
    if (call.isNull(i)) return call.resultNull();
  if (call.isNumeric(0)) {
    Number best = *call.number(0);
    for (int i = 1; i < call.argumentCount(); ++i) {
      Number n = *call.number(i);
      int c = compareNumbers(n, best);
      if (Greatest ? c > 0 : c < 0) best = n;
    }
    return call.resultNumber(best);
  }
  std::string best = *call.text(0);
  for (int i = 1; i < call.argumentCount(); ++i) {
    std::string t = *call.text(i);
    if (Greatest ? t > best : t < best) best = std::move(t);
  }
  call.resultText(best);
}

}  // namespace

void registerNumberFunctions(sqlite3* db, const SessionState* session) {
  defineFunction(db, "ora_div", 2, Purity::Raising, sqliteEntry<divide>, session);
  defineFunction(db, "ora_dec", 1, Purity::Deterministic, sqliteEntry<decimal>, session);
  defineFunction(db, "ora_add", -1, Purity::Deterministic, sqliteEntry<chain<sumOf>>, session);
  defineFunction(db, "ora_mul", -1, Purity::Deterministic, sqliteEntry<chain<productOf>>, session);
  defineFunction(db, "ora_seconds", 1, Purity::Deterministic, sqliteEntry<wholeSeconds>, session);
  for (int argc : {1, 2}) {
    defineFunction(db, "ora_round", argc, Purity::Raising, sqliteEntry<roundOrTruncate<true>>, session);
    defineFunction(db, "ora_trunc", argc, Purity::Raising, sqliteEntry<roundOrTruncate<false>>, session);
  }
  defineFunction(db, "ora_mod", 2, Purity::Raising, sqliteEntry<mod>, session);
  defineFunction(db, "ora_power", 2, Purity::Raising, sqliteEntry<power>, session);
  defineFunction(db, "ora_floor", 1, Purity::Raising, sqliteEntry<wholePart<floorOf>>, session);
  defineFunction(db, "ora_ceil", 1, Purity::Raising, sqliteEntry<wholePart<ceilOf>>, session);
  defineFunction(db, "ora_sign", 1, Purity::Raising, sqliteEntry<sign>, session);
  defineFunction(db, "ora_abs", 1, Purity::Raising, sqliteEntry<absolute>, session);
  defineFunction(db, "ora_greatest", -1, Purity::Raising, sqliteEntry<extreme<true>>, session);
  defineFunction(db, "ora_least", -1, Purity::Raising, sqliteEntry<extreme<false>>, session);
}

}  // namespace nexor::db::dialect
