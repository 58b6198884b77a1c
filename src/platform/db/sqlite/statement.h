#pragma once
// RAII for prepared statements and the conversions between SQLite values and ours.

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/db/packed_row.h"
#include "platform/db/value.h"

namespace nexor::db::sqlite {

class Statement {
 public:
  Statement() = default;
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  Statement(Statement&& other) noexcept : stmt_(other.release()) {}
  Statement& operator=(Statement&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { reset(); }

  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* release() {
    sqlite3_stmt* s = stmt_;
    stmt_ = nullptr;
    return s;
  }
  void reset(sqlite3_stmt* stmt = nullptr) {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = stmt;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Binds by our rules: empty text and NULL bind NULL, dates as REAL day numbers.
void bindValue(sqlite3_stmt* stmt, int index, const Value& value);
// The value as SQLite holds it: INTEGER, REAL, TEXT, BLOB or NULL.
Value storedValue(sqlite3_value* value);
Value columnValue(sqlite3_stmt* stmt, int column);
// A column's text; "" for NULL.
std::string columnText(sqlite3_stmt* stmt, int column);
void resultValue(sqlite3_context* context, const Value& value);

// Reads a declared column type: NUMBER/NUMERIC/INTEGER/FLOAT... -> Float; VARCHAR2(n)/CHAR(n)/
// CLOB/TEXT -> Text with size n; DATE -> DateTime; BLOB -> Blob; "" -> Unknown.
struct DeclaredType {
  FieldType type = FieldType::Unknown;
  int size = 0;       // characters of a text type
  int precision = 0;  // NUMBER(p,s)
  int scale = 0;
};
DeclaredType parseDeclaredType(std::string_view declared);

// Converts a fetched value to the column's type: numbers of Float columns as double (whole numbers
// beyond a double's exact range stay integers), day numbers of DateTime columns as DateTime,
// numbers of Text columns as their text.
Value conformValue(Value value, FieldType type);
// A column's value already in the shape `type` asks for (conformValue without the detour).
Value columnValueAs(sqlite3_stmt* stmt, int column, FieldType type);
// The same value added to a packed row, with no Value in between.
void packColumnAs(RowPacker& packer, sqlite3_stmt* stmt, int column, FieldType type);

}  // namespace nexor::db::sqlite
