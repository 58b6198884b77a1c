#pragma once
// Numeric literals of statements and blocks: whole numbers exact in 64 bits, others as doubles.
// What Oracle's NUMBER cannot hold (1E126 and beyond) and whole numbers beyond 64 bits, which a
// double would round, raise ORA-01426.

#include <cstdint>
#include <string_view>

namespace nexor::db::dialect {

struct NumberLiteral {
  bool whole = false;
  std::int64_t integer = 0;  // when whole
  double real = 0;           // otherwise
};

// `text` is digits with an optional point and exponent, as the tokenizers read them.
NumberLiteral readNumberLiteral(std::string_view text);

}  // namespace nexor::db::dialect
