#include "support/schema_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "database/schema_builder.h"
#include "platform/db/sqlite/sequences.h"

namespace nexor::test {

namespace fs = std::filesystem;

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

std::shared_ptr<db::sqlite::SqliteConnection> cachedTemplate(
    const std::string& name, const std::function<std::shared_ptr<db::sqlite::SqliteConnection>()>& build) {
  // Named after the program and its build: a rebuilt program never reads what an older one wrote.
  const fs::path program = fs::read_symlink("/proc/self/exe");
  const auto built = fs::last_write_time(program).time_since_epoch().count();
  const fs::path folder = fs::path(NEXOR_BINARY_DIR) / "tests" / "templates";
  const std::string prefix = program.filename().string() + "-" + name + "-";
  const fs::path file = folder / (prefix + std::to_string(built) + ".db");

  auto memory = db::sqlite::SqliteConnection::open(":memory:");
  std::error_code ignored;
  if (fs::exists(file, ignored)) {
    // Another test process opening the same file at this moment can hold its lock (ORA-00054):
    // then this one builds its own, which costs time and nothing else.
    try {
      auto stored = db::sqlite::SqliteConnection::open(file.string());
      copyDatabase(*stored, *memory);
      if (memory->executeNative("SELECT COUNT(*) FROM sqlite_schema").rows[0][0].toInteger() > 0) return memory;
    } catch (const std::exception&) {
      memory = db::sqlite::SqliteConnection::open(":memory:");
    }
  }
  auto fresh = build();
  copyDatabase(*fresh, *memory);
  // Written aside and renamed into place, so a test starting meanwhile never reads half a file.
  fs::create_directories(folder, ignored);
  // Older builds' files go; another process of this build may be writing or reading its own.
  for (const auto& old : fs::directory_iterator(folder, ignored)) {
    const std::string other = old.path().filename().string();
    if (other.rfind(prefix, 0) == 0 && old.path().extension() == ".db" && old.path() != file)
      fs::remove(old.path(), ignored);
  }
  const fs::path aside = folder / (prefix + std::to_string(::getpid()) + ".tmp");
  {
    auto out = db::sqlite::SqliteConnection::open(aside.string());
    copyDatabase(*fresh, *out);
  }
  fs::rename(aside, file, ignored);
  return memory;
}

db::sqlite::SqliteConnection& schemaTemplate() {
  static const std::shared_ptr<db::sqlite::SqliteConnection> modelo = cachedTemplate("schema", [] {
    auto c = db::sqlite::SqliteConnection::open(":memory:");
    database::createSchema(*c);
    return c;
  });
  return *modelo;
}

std::shared_ptr<db::sqlite::SqliteConnection> openOnSchema(const std::string& path) {
  auto c = db::sqlite::SqliteConnection::open(path);
  copyDatabase(schemaTemplate(), *c);
  return c;
}

}  // namespace nexor::test
