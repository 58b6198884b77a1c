#pragma once
// SQLite calls our functions and virtual tables from C frames that an exception must never cross:
// each callback runs its body here, and a raised error is kept on the connection, handed to SQLite
// as the statement's failure and rethrown unchanged once sqlite3_step returns.

#include <exception>

#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::db::sqlite {

// Runs `body`; nullptr when it finished, else the text SQLite reports for the failed statement
// (valid while the connection keeps the error).
template <typename Body>
const char* failureOf(SqliteConnection& connection, Body&& body) noexcept {
  try {
    body();
    return nullptr;
  } catch (const std::exception& e) {
    connection.setPendingError(std::current_exception());
    return e.what();
  } catch (...) {
    connection.setPendingError(std::current_exception());
    return "unknown failure in a SQL callback";
  }
}

}  // namespace nexor::db::sqlite
