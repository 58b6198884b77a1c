#include "platform/db/value.h"

#include <charconv>
#include <cmath>

#include "platform/db/datetime.h"
#include "platform/db/error.h"

namespace nexor::db {

namespace {

std::string shortestNumber(double v) {
  if (std::isnan(v)) return "NaN";
  if (v == 0) return "0";
  char buf[512];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (res.ec != std::errc()) res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

double parseNumber(const std::string& text) {
  std::size_t start = text.find_first_not_of(" \t");
  std::size_t end = text.find_last_not_of(" \t");
  if (start == std::string::npos) return 0;
  const char* first = text.data() + start;
  const char* last = text.data() + end + 1;
  if (*first == '+') ++first;
  double v = 0;
  auto res = std::from_chars(first, last, v);
  if (res.ec != std::errc() || res.ptr != last) throw Error::oracle(1722, "invalid number");
  return v;
}

}  // namespace

const char* valueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Null:
      return "NULL";
    case ValueType::Integer:
      return "INTEGER";
    case ValueType::Float:
      return "FLOAT";
    case ValueType::Text:
      return "TEXT";
    case ValueType::DateTime:
      return "DATETIME";
    case ValueType::Blob:
      return "BLOB";
  }
  return "?";
}

std::int64_t Value::toInteger() const {
  switch (type()) {
    case ValueType::Null:
      return 0;
    case ValueType::Integer:
      return std::get<std::int64_t>(data_);
    case ValueType::Float:
      return static_cast<std::int64_t>(std::llround(std::get<double>(data_)));
    case ValueType::Text:
      return static_cast<std::int64_t>(std::llround(parseNumber(std::get<std::string>(data_))));
    case ValueType::DateTime:
      return static_cast<std::int64_t>(std::floor(std::get<DateTime>(data_).days));
    case ValueType::Blob:
      break;
  }
  throw Error::oracle(932, "inconsistent datatypes: expected NUMBER got BLOB");
}

double Value::toFloat() const {
  switch (type()) {
    case ValueType::Null:
      return 0;
    case ValueType::Integer:
      return static_cast<double>(std::get<std::int64_t>(data_));
    case ValueType::Float:
      return std::get<double>(data_);
    case ValueType::Text:
      return parseNumber(std::get<std::string>(data_));
    case ValueType::DateTime:
      return std::get<DateTime>(data_).days;
    case ValueType::Blob:
      break;
  }
  throw Error::oracle(932, "inconsistent datatypes: expected NUMBER got BLOB");
}

std::string Value::toText() const {
  switch (type()) {
    case ValueType::Null:
      return {};
    case ValueType::Integer:
      return std::to_string(std::get<std::int64_t>(data_));
    case ValueType::Float:
      return shortestNumber(std::get<double>(data_));
    case ValueType::Text:
      return std::get<std::string>(data_);
    case ValueType::DateTime:
      return formatDateTimeShort(std::get<DateTime>(data_));
    case ValueType::Blob: {
      const Blob& b = std::get<Blob>(data_);
      return std::string(b.begin(), b.end());
    }
  }
  return {};
}

DateTime Value::toDateTime() const {
  switch (type()) {
    case ValueType::Null:
      return DateTime{};
    case ValueType::Integer:
      return DateTime{static_cast<double>(std::get<std::int64_t>(data_))};
    case ValueType::Float:
      return DateTime{std::get<double>(data_)};
    case ValueType::DateTime:
      return std::get<DateTime>(data_);
    case ValueType::Text: {
      if (auto d = parseDateTime(std::get<std::string>(data_))) return *d;
      throw Error::oracle(1858, "a non-numeric character was found where a numeric was expected");
    }
    case ValueType::Blob:
      break;
  }
  throw Error::oracle(932, "inconsistent datatypes: expected DATE got BLOB");
}

const Blob& Value::toBlob() const {
  static const Blob empty;
  if (auto* b = std::get_if<Blob>(&data_)) return *b;
  if (isNull()) return empty;
  throw Error::oracle(932, "inconsistent datatypes: expected BLOB");
}

}  // namespace nexor::db
