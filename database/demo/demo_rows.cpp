#include "database/demo/demo_rows.h"

#include "platform/db/error.h"
#include "platform/db/value.h"

namespace nexor::database::demo {

namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& table) {
  throw db::Error(0, "Demo company: writing " + table + " failed: " + sqlite3_errmsg(db));
}

}  // namespace

RowWriter::RowWriter(db::sqlite::SqliteConnection& connection, std::string table, std::vector<std::string> columns)
    : db_(connection.handle()), table_(std::move(table)), columnCount_(columns.size()) {
  std::string sql = "INSERT INTO " + table_ + " (";
  std::string markers;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    sql += (i ? ", " : "") + columns[i];
    markers += i ? ", ?" : "?";
  }
  sql += ") VALUES (" + markers + ")";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) fail(db_, table_);
  statement_.reset(statement);
}

void RowWriter::add(const std::vector<db::Value>& row) {
  if (row.size() != columnCount_) throw db::Error(0, "Demo company: a row of " + table_ + " has the wrong width");
  sqlite3_stmt* s = statement_.get();
  for (std::size_t i = 0; i < row.size(); ++i) {
    const int at = static_cast<int>(i) + 1;
    const db::Value& v = row[i];
    switch (v.type()) {
      case db::ValueType::Null:
        sqlite3_bind_null(s, at);
        break;
      case db::ValueType::Integer:
        sqlite3_bind_int64(s, at, v.toInteger());
        break;
      case db::ValueType::Float:
        sqlite3_bind_double(s, at, v.toFloat());
        break;
      case db::ValueType::DateTime:
        sqlite3_bind_double(s, at, v.toDateTime().days);
        break;
      case db::ValueType::Text:
        sqlite3_bind_text(s, at, v.textIf()->data(), static_cast<int>(v.textIf()->size()), SQLITE_TRANSIENT);
        break;
      case db::ValueType::Blob:
        sqlite3_bind_blob(s, at, v.toBlob().data(), static_cast<int>(v.toBlob().size()), SQLITE_TRANSIENT);
        break;
    }
  }
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (rc != SQLITE_DONE) fail(db_, table_);
}

}  // namespace nexor::database::demo
