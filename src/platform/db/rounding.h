#pragma once
// Rounding of money, prices and quantities on the number's decimal value.

namespace nexor::db {

// Half to even at `decimals` places on the decimal value of `value`, that value being the
// shortest text that reads back as the same double: 2.675 gives 2.68, 2.665 gives 2.66.
double roundHalfEven(double value, int decimals);

// Half away from zero on the same decimal value (Oracle's ROUND).
double roundHalfAwayFromZero(double value, int decimals);

// Toward zero on the same decimal value (Oracle's TRUNC): 0.29 stays 0.29 at two places.
double truncateDecimal(double value, int decimals);

}  // namespace nexor::db
