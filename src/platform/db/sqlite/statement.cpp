#include "platform/db/sqlite/statement.h"

#include <charconv>
#include <string>

#include "platform/db/sql_params.h"

namespace nexor::db::sqlite {

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text) : std::string();
}

void bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
  switch (value.type()) {
    case ValueType::Null:
      sqlite3_bind_null(stmt, index);
      break;
    case ValueType::Integer:
      sqlite3_bind_int64(stmt, index, value.toInteger());
      break;
    case ValueType::Float:
      sqlite3_bind_double(stmt, index, value.toFloat());
      break;
    case ValueType::DateTime:
      sqlite3_bind_double(stmt, index, value.toDateTime().days);
      break;
    case ValueType::Text: {
      const std::string& text = *value.textIf();
      if (text.empty())
        sqlite3_bind_null(stmt, index);
      else
        sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    case ValueType::Blob: {
      const Blob& blob = value.toBlob();
      if (blob.empty())
        sqlite3_bind_zeroblob(stmt, index, 0);
      else
        sqlite3_bind_blob64(stmt, index, blob.data(), blob.size(), SQLITE_TRANSIENT);
      break;
    }
  }
}

Value storedValue(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return Value(static_cast<long long>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
      return Value(sqlite3_value_double(value));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      return Value(std::string(text, static_cast<std::size_t>(sqlite3_value_bytes(value))));
    }
    case SQLITE_BLOB: {
      const auto* data = static_cast<const std::uint8_t*>(sqlite3_value_blob(value));
      return Value(Blob(data, data + sqlite3_value_bytes(value)));
    }
    default:
      return Value();
  }
}

Value columnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return Value(static_cast<long long>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
      return Value(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      return Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
    }
    case SQLITE_BLOB: {
      const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, column));
      return Value(Blob(data, data + sqlite3_column_bytes(stmt, column)));
    }
    default:
      return Value();
  }
}

void resultValue(sqlite3_context* context, const Value& value) {
  switch (value.type()) {
    case ValueType::Null:
      sqlite3_result_null(context);
      break;
    case ValueType::Integer:
      sqlite3_result_int64(context, value.toInteger());
      break;
    case ValueType::Float:
      sqlite3_result_double(context, value.toFloat());
      break;
    case ValueType::DateTime:
      sqlite3_result_double(context, value.toDateTime().days);
      break;
    case ValueType::Text: {
      const std::string& text = *value.textIf();
      if (text.empty())
        sqlite3_result_null(context);
      else
        sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    case ValueType::Blob: {
      const Blob& blob = value.toBlob();
      sqlite3_result_blob64(context, blob.data(), blob.size(), SQLITE_TRANSIENT);
      break;
    }
  }
}

namespace {

// The numbers inside "(p[,s])" after a type name.
void readTypeArguments(std::string_view declared, int& first, int& second) {
  std::size_t open = declared.find('(');
  if (open == std::string_view::npos) return;
  std::string_view rest = declared.substr(open + 1);
  auto skipBlanks = [&] {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  };
  skipBlanks();
  auto res = std::from_chars(rest.data(), rest.data() + rest.size(), first);
  rest.remove_prefix(static_cast<std::size_t>(res.ptr - rest.data()));
  skipBlanks();
  if (!rest.empty() && rest.front() == ',') {
    rest.remove_prefix(1);
    skipBlanks();
    if (!rest.empty() && rest.front() == '-') {
      int scale = 0;
      std::from_chars(rest.data() + 1, rest.data() + rest.size(), scale);
      second = -scale;
    } else {
      std::from_chars(rest.data(), rest.data() + rest.size(), second);
    }
  }
}

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

DeclaredType parseDeclaredType(std::string_view declared) {
  DeclaredType out;
  std::string upper = upperAscii(declared);
  std::size_t start = upper.find_first_not_of(" \t");
  if (start == std::string::npos) return out;
  upper.erase(0, start);
  for (std::string_view name : {"DATE", "TIMESTAMP", "DATETIME"})
    if (startsWith(upper, name)) {
      out.type = FieldType::DateTime;
      return out;
    }
  if (startsWith(upper, "BLOB") || startsWith(upper, "RAW") || startsWith(upper, "LONG RAW")) {
    out.type = FieldType::Blob;
    return out;
  }
  for (std::string_view name : {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "CHARACTER", "CLOB", "NCLOB", "TEXT", "LONG"})
    if (startsWith(upper, name)) {
      out.type = FieldType::Text;
      int unused = 0;
      readTypeArguments(upper, out.size, unused);
      if (out.size == 0 && (startsWith(upper, "CHAR") || startsWith(upper, "NCHAR")) &&
          upper.find('(') == std::string::npos && !startsWith(upper, "CHARACTER"))
        out.size = 1;  // Oracle's CHAR without a length holds one character
      return out;
    }
  for (std::string_view name : {"NUMBER", "NUMERIC", "DECIMAL", "INT", "INTEGER", "SMALLINT", "BIGINT", "FLOAT", "REAL",
                                "DOUBLE", "BINARY_DOUBLE", "BINARY_FLOAT"})
    if (startsWith(upper, name)) {
      out.type = FieldType::Float;
      readTypeArguments(upper, out.precision, out.scale);
      return out;
    }
  return out;
}

namespace {

// Whole numbers a double holds exactly; larger ones stay 64-bit integers rather than round.
constexpr std::int64_t kExactInDouble = 9007199254740992;  // 2^53

bool exactInDouble(std::int64_t v) { return v >= -kExactInDouble && v <= kExactInDouble; }

}  // namespace

Value columnValueAs(sqlite3_stmt* stmt, int column, FieldType type) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
      return Value();
    case SQLITE_INTEGER:
      if (type == FieldType::Float && exactInDouble(sqlite3_column_int64(stmt, column)))
        return Value(static_cast<double>(sqlite3_column_int64(stmt, column)));
      if (type == FieldType::DateTime) return Value(DateTime{static_cast<double>(sqlite3_column_int64(stmt, column))});
      break;
    case SQLITE_FLOAT:
      if (type == FieldType::Float) return Value(sqlite3_column_double(stmt, column));
      if (type == FieldType::DateTime) return Value(DateTime{sqlite3_column_double(stmt, column)});
      break;
    default:
      break;
  }
  return conformValue(columnValue(stmt, column), type);
}

void packColumnAs(RowPacker& packer, sqlite3_stmt* stmt, int column, FieldType type) {
  // One look-up of the cell, then reads of the value: the column calls each look it up again. The
  // value is only read here, on the connection's one thread.
  sqlite3_value* cell = sqlite3_column_value(stmt, column);
  switch (sqlite3_value_type(cell)) {
    case SQLITE_NULL:
      packer.addNull();
      return;
    case SQLITE_INTEGER: {
      const std::int64_t v = sqlite3_value_int64(cell);
      if (type == FieldType::Float && exactInDouble(v))
        packer.addFloat(static_cast<double>(v));
      else if (type == FieldType::DateTime)
        packer.addDateTime(static_cast<double>(v));
      else if (type == FieldType::Text)
        packer.addText(Value(static_cast<long long>(v)).toText());
      else
        packer.addInteger(v);
      return;
    }
    case SQLITE_FLOAT: {
      const double v = sqlite3_value_double(cell);
      if (type == FieldType::DateTime)
        packer.addDateTime(v);
      else if (type == FieldType::Text)
        packer.addText(Value(v).toText());
      else
        packer.addFloat(v);
      return;
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
      packer.addText(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(cell))));
      return;
    }
    case SQLITE_BLOB: {
      const auto* data = static_cast<const std::uint8_t*>(sqlite3_value_blob(cell));
      packer.addBlob(data, static_cast<std::size_t>(sqlite3_value_bytes(cell)));
      return;
    }
    default:
      packer.addNull();
      return;
  }
}

Value conformValue(Value value, FieldType type) { return conformToColumn(std::move(value), type); }

}  // namespace nexor::db::sqlite
