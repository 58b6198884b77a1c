#pragma once
// A database value: what a column, a parameter or a routine argument holds.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nexor::db {

// Days since 1899-12-30 with the time of day as the fraction, so date arithmetic is plain arithmetic.
struct DateTime {
  double days = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

using Blob = std::vector<std::uint8_t>;

enum class ValueType { Null, Integer, Float, Text, DateTime, Blob };

const char* valueTypeName(ValueType type);

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : data_(static_cast<std::int64_t>(v)) {}
  Value(long v) : data_(static_cast<std::int64_t>(v)) {}
  Value(long long v) : data_(static_cast<std::int64_t>(v)) {}
  Value(double v) : data_(v) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(std::string_view v) : data_(std::string(v)) {}
  Value(const char* v) : data_(std::string(v)) {}
  Value(DateTime v) : data_(v) {}
  Value(Blob v) : data_(std::move(v)) {}

  ValueType type() const { return static_cast<ValueType>(data_.index()); }
  bool isNull() const { return type() == ValueType::Null; }
  bool isNumber() const { return type() == ValueType::Integer || type() == ValueType::Float; }

  // Conversions in the C locale. Text that is not a number raises; NULL converts to 0 or "".
  std::int64_t toInteger() const;
  double toFloat() const;
  // Numbers in their shortest round-trip form ("2.5", "3"), dates as "dd/mm/yyyy[ hh:nn:ss]".
  std::string toText() const;
  DateTime toDateTime() const;
  const Blob& toBlob() const;

  const std::string* textIf() const { return std::get_if<std::string>(&data_); }

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, std::int64_t, double, std::string, DateTime, Blob> data_;
};

// Equality as keys and stored values compare: NULL only with NULL, numbers by value whatever their
// storage (an integer 3 is a float 3), other values exactly.
inline bool sameValue(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  if (a.isNumber() && b.isNumber()) return a.toFloat() == b.toFloat();
  return a == b;
}

}  // namespace nexor::db
