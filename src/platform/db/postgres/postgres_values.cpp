#include "platform/db/postgres/postgres_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/db/datetime.h"
#include "platform/db/error.h"

namespace nexor::db::postgres {

namespace {

// Server type OIDs (pg_type.dat); stable across versions.
enum Oid : unsigned {
  BoolOid = 16,
  ByteaOid = 17,
  NameOid = 19,
  Int8Oid = 20,
  Int2Oid = 21,
  Int4Oid = 23,
  TextOid = 25,
  OidOid = 26,
  Float4Oid = 700,
  Float8Oid = 701,
  BpcharOid = 1042,
  VarcharOid = 1043,
  DateOid = 1082,
  TimestampOid = 1114,
  TimestampTzOid = 1184,
  NumericOid = 1700,
};

unsigned typeOid(FieldType type) {
  switch (type) {
    case FieldType::Integer:
      return Int8Oid;
    case FieldType::Float:
      return NumericOid;
    case FieldType::DateTime:
      return TimestampOid;
    case FieldType::Blob:
      return ByteaOid;
    case FieldType::Text:
    case FieldType::Unknown:
      break;
  }
  // Text goes untyped, as a literal would, so that the statement's context types it.
  return 0;
}

// Shortest text that reads back as the same double, so that 0.1 reaches a NUMERIC as 0.1.
std::string numberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// bytea's hex output: "\x0a1b..."
Value byteaValue(std::string_view text) {
  if (text.size() < 2 || text[0] != '\\' || text[1] != 'x' || text.size() % 2 != 0)
    throw Error::oracle(932, "inconsistent datatypes: expected BLOB got " + std::string(text.substr(0, 8)));
  Blob blob;
  blob.reserve((text.size() - 2) / 2);
  for (std::size_t i = 2; i < text.size(); i += 2) {
    int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) throw Error::oracle(932, "inconsistent datatypes: expected BLOB got BINARY");
    blob.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return Value(std::move(blob));
}

Value numberValue(std::string_view text) {
  if (text == "NaN") return Value(std::numeric_limits<double>::quiet_NaN());
  if (text == "Infinity") return Value(std::numeric_limits<double>::infinity());
  if (text == "-Infinity") return Value(-std::numeric_limits<double>::infinity());
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) throw Error::oracle(1722, "invalid number");
  return Value(value);
}

// A whole number the server holds exactly stays exact: within 64 bits as an integer, as the
// embedded engine keeps its integers; beyond, as a double only when that holds it, else ORA-01426
// rather than other digits than the server's.
Value exactNumberValue(std::string_view text) {
  std::int64_t whole = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (ec == std::errc() && end == text.data() + text.size()) return Value(static_cast<long long>(whole));
  Value value = numberValue(text);
  if (ec == std::errc::result_out_of_range && end == text.data() + text.size()) {
    char held[400];
    const int n = std::snprintf(held, sizeof held, "%.0f", value.toFloat());
    if (n <= 0 || std::string_view(held, static_cast<std::size_t>(n)) != text)
      throw Error::oracle(1426, "numeric overflow");
  }
  return value;
}

Value integerValue(std::string_view text) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) throw Error::oracle(1722, "invalid number");
  return Value(static_cast<long long>(value));
}

// Reads `count` digits at `at`; -1 when they are not all digits.
int digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

ParamValue paramValue(const Value& value, FieldType declared) {
  ParamValue param;
  const FieldType type = declared != FieldType::Unknown ? declared : fieldTypeOf(value);
  param.type = typeOid(type);
  switch (value.type()) {
    case ValueType::Null:
      break;
    case ValueType::Integer:
      param.text = std::to_string(value.toInteger());
      break;
    case ValueType::Float:
      param.text = numberText(value.toFloat());
      break;
    case ValueType::Text:
      if (!value.textIf()->empty()) param.text = *value.textIf();
      break;
    case ValueType::DateTime:
      param.text = isoDateTime(value.toDateTime());
      break;
    case ValueType::Blob: {
      const Blob& blob = value.toBlob();
      param.text = std::string(blob.begin(), blob.end());
      param.binary = true;
      param.type = ByteaOid;
      break;
    }
  }
  // A value bound with another declared type goes as its own text, untyped: the server converts
  // it as Oracle converts a literal of the column's type.
  if (param.text && !param.binary && fieldTypeOf(value) != type) param.type = 0;
  return param;
}

ColumnInfo columnInfo(std::string name, unsigned oid, int typmod) {
  ColumnInfo info;
  info.name = std::move(name);
  switch (oid) {
    case BoolOid:
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
      info.type = FieldType::Integer;
      break;
    case NumericOid:
    case Float4Oid:
    case Float8Oid:
      info.type = FieldType::Float;
      break;
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
      info.type = FieldType::DateTime;
      break;
    case ByteaOid:
      info.type = FieldType::Blob;
      break;
    case BpcharOid:
    case VarcharOid:
      info.type = FieldType::Text;
      // The modifier of a character type counts its header of four bytes.
      info.size = typmod > 4 ? typmod - 4 : 0;
      break;
    default:
      info.type = FieldType::Text;
      break;
  }
  return info;
}

Value columnValue(std::string_view text, unsigned oid) {
  switch (oid) {
    case BoolOid:
      return Value(text == "t" ? 1 : 0);
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
      return integerValue(text);
    case NumericOid:
      return exactNumberValue(text);
    case Float4Oid:
    case Float8Oid:
      return numberValue(text);
    case DateOid:
    case TimestampOid:
    case TimestampTzOid: {
      std::optional<DateTime> value = parseIsoDateTime(text);
      if (!value) throw Error::oracle(1858, "a non-numeric character was found where a numeric was expected");
      return Value(*value);
    }
    case ByteaOid:
      return byteaValue(text);
    default:
      // Oracle keeps no empty text: what the server stores as '' reads as NULL.
      if (text.empty()) return Value();
      return Value(std::string(text));
  }
}

void packColumn(RowPacker& packer, std::string_view text, unsigned oid) {
  switch (columnInfo({}, oid, -1).type) {
    case FieldType::Text:
      if (text.empty())
        packer.addNull();
      else
        packer.addText(text);
      return;
    default:
      packer.add(columnValue(text, oid));
  }
}

std::string isoDateTime(DateTime value) {
  const CivilDateTime c = decodeDateTime(value);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", c.year, c.month, c.day, c.hour, c.minute,
                c.second, c.millisecond);
  return buf;
}

std::optional<DateTime> parseIsoDateTime(std::string_view text) {
  CivilDateTime c;
  double fraction = 0, scale = 0.1;  // of a second, from up to six digits
  c.year = digits(text, 0, 4);
  if (c.year < 0 || text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  c.month = digits(text, 5, 2);
  c.day = digits(text, 8, 2);
  if (!isValidDate(c.year, c.month, c.day)) return std::nullopt;
  std::size_t at = 10;
  if (at < text.size() && text[at] == ' ' && digits(text, at + 1, 2) >= 0) {
    c.hour = digits(text, at + 1, 2);
    c.minute = digits(text, at + 4, 2);
    c.second = digits(text, at + 7, 2);
    if (c.minute < 0 || c.second < 0 || text[at + 3] != ':' || text[at + 6] != ':') return std::nullopt;
    at += 9;
    if (at < text.size() && text[at] == '.')
      for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10)
        fraction += (text[at] - '0') * scale;
  }
  // What may follow: a time zone offset (timestamptz), which the wall-clock value does not keep.
  if (at < text.size() && text[at] != '+' && text[at] != '-') return std::nullopt;
  DateTime value = encodeDateTime(c);
  value.days += fraction / 86400.0;
  return value;
}

}  // namespace nexor::db::postgres
