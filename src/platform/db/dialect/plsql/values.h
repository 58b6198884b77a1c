#pragma once
// Oracle's rules for the values PL/SQL code handles itself: implicit conversions, comparisons,
// arithmetic, concatenation and LIKE, with NULL and '' treated alike.

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace nexor::db::dialect::plsql {

// The type of a variable once anchored types are resolved.
struct VarType {
  enum class Base { Any, Number, Integer, Text, Date, Boolean, Blob };
  Base base = Base::Any;
  int size = 0;       // Text: maximum characters, 0 = unlimited
  int precision = 0;  // Number: 0 = none
  int scale = -1;     // Number: -1 = none
};

VarType varTypeOf(const ColumnInfo& column);
FieldType fieldTypeOf(const VarType& type, const Value& value);

// The NLS characters this session converts numbers with.
struct Nls {
  char decimal = ',';
};
Nls nlsOf(const SessionState& session);

// '' is NULL.
Value normalize(Value value);

// Oracle's TO_CHAR of a number without a format: "12", "12,5", ",5", "-,5".
std::string numberText(double value, const Nls& nls);
// Oracle's implicit TO_NUMBER: blanks, a sign, digits, one decimal character and an exponent.
std::optional<double> parseNumber(std::string_view text, const Nls& nls);

// Values as PL/SQL converts them; failures raise ORA-06502 (or ORA-01858 for dates).
double toNumber(const Value& value, const Nls& nls);
std::string toText(const Value& value, const Nls& nls);
DateTime toDate(const Value& value);

// Converts a value for storage in a variable of `type`: rounding to the scale, ORA-06502 when
// text is longer than the declared size or a number has more digits than its precision.
Value convertForAssignment(const VarType& type, const Value& value, const Nls& nls);

// Three-way comparison after Oracle's implicit conversions; nullopt when either side is NULL.
std::optional<int> compare(const Value& a, const Value& b, const Nls& nls);

// `op` is one of + - * / **; dates take and give days. Division by zero raises ORA-01476.
Value arithmetic(std::string_view op, const Value& a, const Value& b, const Nls& nls);
// `||`: NULL counts as '', an empty result is NULL.
Value concatenate(const Value& a, const Value& b, const Nls& nls);
// Case-sensitive, character-wise LIKE with `%`, `_` and an optional escape character.
bool like(std::string_view text, std::string_view pattern, std::string_view escape);

// Number of characters of UTF-8 text.
std::size_t characterCount(std::string_view text);

}  // namespace nexor::db::dialect::plsql
