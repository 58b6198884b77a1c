#pragma once
// Oracle's built-in SQL functions on a SQLite connection, under the ora_ names the rewriter
// prints, plus like/upper/lower overridden with Oracle's rules. The session is read at each call
// (NLS settings) and must outlive the connection.

#include <sqlite3.h>

#include "platform/db/connection.h"

namespace nexor::db::dialect {

// Throws nexor::db::Error when SQLite refuses a registration.
void registerOracleFunctions(sqlite3* db, const SessionState* session);

}  // namespace nexor::db::dialect
