/*
 * Turns declared Oracle column types into OracleType values, maps each kind to a FieldType, and
 * finds a catalog object's column by name. parseOracleType first splits the text into an
 * upper-cased name and its parenthesised arguments with splitType. It then checks the argument
 * count and values for each type family, using number for precisions and scales and length for
 * character sizes that may carry a CHAR or BYTE unit. Any shape it does not recognise yields
 * nullopt.
 */
#include "platform/db/dialect/catalog.h"

#include <cctype>

#include "platform/db/sql_params.h"

namespace nexor::db::dialect {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits "NAME(a, b)" into the name and its numbers; false when the text has another shape.
bool splitType(std::string_view declared, std::string& name, std::vector<std::string>& args) {
  declared = trimmed(declared);
  std::size_t open = declared.find('(');
  // Everything before the first '(' is the name; with no '(' the substr takes the whole text.
  name = upperAscii(trimmed(declared.substr(0, open)));
  if (open == std::string_view::npos) return !name.empty();
  // The closing parenthesis must be the last character, so "NUMBER(10) x" is refused.
  if (declared.back() != ')') return false;
  std::string_view inner = declared.substr(open + 1, declared.size() - open - 2);
  std::size_t start = 0;
  // Uses <= so an empty argument list, as in NUMBER(), still yields one empty argument, which
  // number then rejects.
  while (start <= inner.size()) {
    std::size_t comma = inner.find(',', start);
    std::string_view part = trimmed(inner.substr(start, comma == std::string_view::npos ? inner.npos : comma - start));
    // Arguments are upper-cased so length finds its CHAR or BYTE suffix in any case.
    args.push_back(upperAscii(part));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return true;
}

std::optional<int> number(const std::string& text) {
  // At most six digits, so the value stays below 1000000 and cannot overflow int. Signs and spaces
  // are refused.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// "100", "100 CHAR", "100 BYTE".
std::optional<int> length(std::string text) {
  // Strips one unit suffix, so "100 CHAR" becomes "100". The size comparison leaves at least one
  // character before the unit.
  for (std::string_view unit : {" CHAR", " BYTE"}) {
    if (text.size() > unit.size() && text.compare(text.size() - unit.size(), unit.size(), unit) == 0)
      text = std::string(trimmed(std::string_view(text).substr(0, text.size() - unit.size())));
  }
  return number(text);
}

}  // namespace

FieldType OracleType::fieldType() const {
  switch (kind) {
    case Kind::Number:
      return FieldType::Float;
    case Kind::Varchar2:
    case Kind::Char:
    case Kind::Clob:
      return FieldType::Text;
    case Kind::Date:
      return FieldType::DateTime;
    case Kind::Blob:
      return FieldType::Blob;
  }
  // Reached only for a kind value outside the listed enumerators.
  return FieldType::Unknown;
}

std::optional<OracleType> parseOracleType(std::string_view declared) {
  std::string name;
  std::vector<std::string> args;
  if (!splitType(declared, name, args)) return std::nullopt;
  OracleType type;
  if (name == "NUMBER" || name == "NUMERIC" || name == "DECIMAL") {
    type.kind = OracleType::Kind::Number;
    if (args.size() > 2) return std::nullopt;
    if (!args.empty()) {
      // NUMBER(*, s) keeps the full precision.
      if (args[0] != "*") {
        type.precision = number(args[0]);
        if (!type.precision) return std::nullopt;
      }
      // Precision without scale means scale 0, so NUMBER(10) has precision 10 and scale 0, while a
      // plain NUMBER leaves both empty.
      type.scale = args.size() == 2 ? number(args[1]) : std::optional<int>(0);
      if (!type.scale) return std::nullopt;
    }
  } else if (name == "INTEGER" || name == "INT" || name == "SMALLINT") {
    if (!args.empty()) return std::nullopt;
    type.kind = OracleType::Kind::Number;
    // INTEGER and its synonyms are read as NUMBER(38,0).
    type.precision = 38;
    type.scale = 0;
  } else if (name == "FLOAT") {
    // Any FLOAT arguments go unchecked, and precision and scale stay empty.
    type.kind = OracleType::Kind::Number;
  } else if (name == "VARCHAR2" || name == "VARCHAR" || name == "NVARCHAR2" || name == "CHAR" || name == "NCHAR") {
    bool isChar = name == "CHAR" || name == "NCHAR";
    type.kind = isChar ? OracleType::Kind::Char : OracleType::Kind::Varchar2;
    // VARCHAR2 and its synonyms need a length, while CHAR without one is CHAR(1). Neither takes
    // more than one argument.
    if (args.size() > 1 || (args.empty() && !isChar)) return std::nullopt;
    std::optional<int> size = args.empty() ? std::optional<int>(1) : length(args[0]);
    if (!size || *size <= 0) return std::nullopt;
    type.size = *size;
  } else if (name == "DATE" && args.empty()) {
    type.kind = OracleType::Kind::Date;
  } else if (name == "BLOB" && args.empty()) {
    type.kind = OracleType::Kind::Blob;
  } else if ((name == "CLOB" || name == "NCLOB" || name == "LONG") && args.empty()) {
    type.kind = OracleType::Kind::Clob;
  } else {
    return std::nullopt;
  }
  return type;
}

const CatalogColumn* CatalogObject::column(std::string_view wanted) const {
  // Returns the first column whose name matches by sameName, or nullptr when none does.
  for (const auto& c : columns)
    if (sameName(c.name, wanted)) return &c;
  return nullptr;
}

}  // namespace nexor::db::dialect
