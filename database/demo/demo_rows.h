#pragma once
// Rows of one table written through one prepared statement, so that a large demo company builds
// in seconds: the engine's per-statement work (translation, marker scan, preparation) is paid once
// per table, not once per row.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::database::demo {

class RowWriter {
 public:
  RowWriter(db::sqlite::SqliteConnection& connection, std::string table, std::vector<std::string> columns);

  // One value per column, in the columns' order; written at once.
  void add(const std::vector<db::Value>& row);

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  sqlite3* db_;
  std::string table_;
  std::size_t columnCount_;
  std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

}  // namespace nexor::database::demo
