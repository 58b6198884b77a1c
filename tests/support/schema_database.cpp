#include "support/schema_database.h"

#include <sqlite3.h>

#include <stdexcept>

#include "database/schema_builder.h"
#include "platform/db/sqlite/sequences.h"

namespace nexor::test {

void copyDatabase(db::sqlite::SqliteConnection& from, db::sqlite::SqliteConnection& to) {
  // Counters drawn on the source but not yet in its table would be lost in the copy.
  db::sqlite::flushSequences(from);
  sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
  if (!backup) throw std::runtime_error(std::string("database copy refused: ") + sqlite3_errmsg(to.handle()));
  const int step = sqlite3_backup_step(backup, -1);
  const int finish = sqlite3_backup_finish(backup);
  if (step != SQLITE_DONE || finish != SQLITE_OK)
    throw std::runtime_error(std::string("database copy failed: ") + sqlite3_errmsg(to.handle()));
}

db::sqlite::SqliteConnection& schemaTemplate() {
  static const std::shared_ptr<db::sqlite::SqliteConnection> modelo = [] {
    auto c = db::sqlite::SqliteConnection::open(":memory:");
    database::createSchema(*c);
    return c;
  }();
  return *modelo;
}

std::shared_ptr<db::sqlite::SqliteConnection> openOnSchema(const std::string& path) {
  auto c = db::sqlite::SqliteConnection::open(path);
  copyDatabase(schemaTemplate(), *c);
  return c;
}

}  // namespace nexor::test
