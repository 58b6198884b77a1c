#pragma once
// Opens a database from what the user gives: a file path (the embedded SQLite engine) or a
// postgresql:// address (a PostgreSQL server). Nothing above this knows which engine it got.

#include <memory>
#include <string>

#include "platform/db/connection.h"

namespace nexor::db {

// Logs in with `params.user` and `params.password` (the file's credential store, or the server's
// roles); a refused login raises ORA-01017 and leaves nothing open.
std::shared_ptr<Connection> connectDatabase(const ConnectParams& params);

// Without a password check on a file (for creating a database, tools and tests); on a server the
// address's own login, as the server checks every login itself.
std::shared_ptr<Connection> openDatabaseTrusted(const std::string& database, const std::string& user);

}  // namespace nexor::db
