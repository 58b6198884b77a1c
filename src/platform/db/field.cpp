/*
 * Typed access to a dataset column: reads go through the owning Dataset's current row, and every
 * write goes through convert, which coerces the value to the field's type before
 * Dataset::storeFieldValue takes it. Blank text becomes NULL except in blob fields. The as*
 * getters read NULL as zero or an empty value, and raise with the dataset's field message when
 * text does not parse. Display and edit texts come from the masks, or from onGetText for display.
 */
#include "platform/db/field.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/db/dataset.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/format.h"

namespace nexor::db {

namespace {

// Only spaces and tabs are trimmed, not newlines.
std::string trimmed(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return std::string(text.substr(b, e - b));
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
  std::string t = trimmed(text);
  // A leading '+' is skipped, since from_chars accepts only '-'.
  const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  std::int64_t v = 0;
  auto res = std::from_chars(first, t.data() + t.size(), v);
  // Rejects overflow, trailing characters and empty input, so "12a", "+" and "" all give nullopt.
  if (res.ec != std::errc() || res.ptr != t.data() + t.size() || first == t.data() + t.size()) return std::nullopt;
  return v;
}

// Half to even, as the original's variant conversion of floats to integers did.
std::int64_t roundToInteger(double v, const std::string& what) {
  // nearbyint follows the current rounding mode, half to even by default: 2.5 gives 2, 3.5 gives
  // 4.
  double r = std::nearbyint(v);
  // The 9.2e18 bound keeps the cast inside int64 range (about 9.22e18); NaN and infinities raise
  // too.
  if (!std::isfinite(r) || std::fabs(r) > 9.2e18) throw Error(0, what + " is out of the integer range");
  return static_cast<std::int64_t>(r);
}

}  // namespace

Field::Field(Dataset& dataset, std::string name, FieldType type, int size, FieldKind kind)
    : dataset_(dataset), name_(std::move(name)), type_(type), size_(size), kind_(kind) {}

Value Field::value() const {
  dataset_.checkActive();
  return dataset_.readValue(index_);
}

Value Field::oldValue() const {
  dataset_.checkActive();
  // Only data fields keep an old value; calculated and client-only fields report their current
  // one.
  if (kind_ != FieldKind::Data) return value();
  return dataset_.readOldValue(index_);
}

Value Field::convert(const Value& v) const {
  const std::string* text = v.textIf();
  // Whitespace-only text counts as NULL, except in a blob field, where it is kept as bytes.
  if (v.isNull() || (text && trimmed(*text).empty() && type_ != FieldType::Blob)) return Value();
  auto refuse = [&](const char* what, ValueError::Kind kind) {
    // The ValueError keeps the raw text, kind and field name so screens can word their own
    // message; callers reach this only when `text` is set.
    return ValueError(dataset_.fieldError("'" + *text + "' is not a valid " + what), *text, kind, name_);
  };
  switch (type_) {
    case FieldType::Unknown:
      return v;
    case FieldType::Text:
      return text ? v : Value(asStringOf(v));
    case FieldType::Integer:
      if (v.type() == ValueType::Integer) return v;
      if (text) {
        if (auto parsed = parseInteger(*text)) return Value(static_cast<long long>(*parsed));
        throw refuse("integer value", ValueError::Kind::Integer);
      }
      // A blob cannot become an integer and falls through to the error after the switch.
      if (v.type() == ValueType::Blob) break;
      return Value(static_cast<long long>(roundToInteger(v.toFloat(), "'" + name_ + "'")));
    case FieldType::Float:
      if (v.type() == ValueType::Float) return v;
      if (text) {
        if (auto parsed = strToFloat(*text)) return Value(*parsed);
        throw refuse("floating point value", ValueError::Kind::Number);
      }
      if (v.type() == ValueType::Blob) break;
      return Value(v.toFloat());
    case FieldType::DateTime:
      if (v.type() == ValueType::DateTime) return v;
      if (text) {
        if (auto parsed = parseDateTime(trimmed(*text))) return Value(*parsed);
        throw refuse("date and time", ValueError::Kind::Date);
      }
      // A number is taken as the DateTime's float value.
      if (v.isNumber()) return Value(DateTime{v.toFloat()});
      break;
    case FieldType::Blob:
      if (v.type() == ValueType::Blob) return v;
      if (text) return Value(Blob(text->begin(), text->end()));
      break;
  }
  // Reached for every pairing no case returns, e.g. a DateTime value into a Blob field.
  throw Error(0, dataset_.fieldError("Field '" + name_ + "' cannot hold a value of type " + valueTypeName(v.type())));
}

// Conversion happens before the dataset stores anything, so refused text leaves the stored value
// as it was.
void Field::setValue(const Value& v) { dataset_.storeFieldValue(*this, convert(v)); }

std::string Field::asStringOf(const Value& v) const { return formatValue(v); }

std::string Field::asString() const { return asStringOf(value()); }
void Field::setAsString(std::string_view text) { setValue(Value(std::string(text))); }

std::int64_t Field::asInteger() const {
  Value v = value();
  switch (v.type()) {
    case ValueType::Null:
      // NULL reads as 0 rather than raising.
      return 0;
    case ValueType::Integer:
      return v.toInteger();
    case ValueType::Float:
    case ValueType::DateTime:
      return roundToInteger(v.toFloat(), "'" + name_ + "'");
    case ValueType::Text:
      // Unlike convert, this raises a plain Error, not a ValueError.
      if (auto parsed = parseInteger(*v.textIf())) return *parsed;
      throw Error(0, dataset_.fieldError("'" + *v.textIf() + "' is not a valid integer value"));
    case ValueType::Blob:
      break;
  }
  throw Error(0, dataset_.fieldError("Field '" + name_ + "' cannot be read as an integer"));
}

void Field::setAsInteger(std::int64_t v) { setValue(Value(static_cast<long long>(v))); }

double Field::asFloat() const {
  Value v = value();
  switch (v.type()) {
    case ValueType::Null:
      return 0;
    case ValueType::Integer:
    case ValueType::Float:
    case ValueType::DateTime:
      return v.toFloat();
    case ValueType::Text:
      if (auto parsed = strToFloat(*v.textIf())) return *parsed;
      throw Error(0, dataset_.fieldError("'" + *v.textIf() + "' is not a valid floating point value"));
    case ValueType::Blob:
      break;
  }
  throw Error(0, dataset_.fieldError("Field '" + name_ + "' cannot be read as a number"));
}

void Field::setAsFloat(double v) { setValue(Value(v)); }

DateTime Field::asDateTime() const {
  Value v = value();
  switch (v.type()) {
    case ValueType::Null:
      return DateTime{};
    case ValueType::DateTime:
      return v.toDateTime();
    case ValueType::Integer:
    case ValueType::Float:
      return DateTime{v.toFloat()};
    case ValueType::Text:
      if (auto parsed = parseDateTime(trimmed(*v.textIf()))) return *parsed;
      throw Error(0, dataset_.fieldError("'" + *v.textIf() + "' is not a valid date and time"));
    case ValueType::Blob:
      break;
  }
  throw Error(0, dataset_.fieldError("Field '" + name_ + "' cannot be read as a date"));
}

void Field::setAsDateTime(DateTime v) { setValue(Value(v)); }

Blob Field::asBlob() const {
  Value v = value();
  if (v.isNull()) return {};
  if (v.type() == ValueType::Blob) return v.toBlob();
  // Any non-blob value becomes the bytes of its asString form.
  std::string text = asStringOf(v);
  return Blob(text.begin(), text.end());
}

void Field::setAsBlob(Blob v) { setValue(Value(std::move(v))); }

int Field::displayWidth() const {
  if (displayWidth_ > 0) return displayWidth_;
  // Only text fields with a positive size use their size.
  return type_ == FieldType::Text && size_ > 0 ? size_ : 10;
}

std::string Field::format(const Value& v, const std::string& mask) const {
  if (v.isNull()) return {};
  if (!mask.empty()) {
    // With a mask, a number in a DateTime field formats as a date and other numbers use the float
    // mask; text ignores the mask.
    if (v.type() == ValueType::DateTime || (type_ == FieldType::DateTime && v.isNumber()))
      return formatDateTime(mask, DateTime{v.toFloat()});
    if (v.isNumber()) return formatFloat(mask, v.toFloat());
  }
  return asStringOf(v);
}

std::string Field::displayTextOf(const Value& v) const {
  // onGetText is skipped for NULL, so it never has to handle one.
  if (onGetText && !v.isNull()) return onGetText(v);
  return format(v, displayFormat_);
}
std::string Field::displayText() const { return displayTextOf(value()); }
// Unlike displayText, the edit text ignores onGetText, so setText can read it back.
std::string Field::text() const { return format(value(), editFormat_); }

}  // namespace nexor::db
