#pragma once
// Databases on the real schema without building it for every test: the schema is created once per
// build of a test program (ctest runs each case in a process of its own, so the template is kept
// as a file in the build folder), and each test gets its own copy through SQLite's backup API, so
// a test costs what its own statements cost.

#include <functional>
#include <memory>
#include <string>

#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::test {

// Replaces everything `to` holds with a copy of `from` (tables, indexes, triggers, sequences,
// accounts). `to` must have no open transaction.
void copyDatabase(db::sqlite::SqliteConnection& from, db::sqlite::SqliteConnection& to);

// An in-memory copy of the database `build` makes, which is run only once per build of the test
// program: its result is kept in the build folder under `name` for the program's later processes.
std::shared_ptr<db::sqlite::SqliteConnection> cachedTemplate(
    const std::string& name, const std::function<std::shared_ptr<db::sqlite::SqliteConnection>()>& build);

// The schema as the builder creates it, built on first use and kept for the whole program. Tests
// copy it; they never write to it.
db::sqlite::SqliteConnection& schemaTemplate();

// A connection on a fresh copy of the schema: in memory, or in the file `path` (created or
// overwritten) when a second connection must reach the same data.
std::shared_ptr<db::sqlite::SqliteConnection> openOnSchema(const std::string& path = ":memory:");

}  // namespace nexor::test
