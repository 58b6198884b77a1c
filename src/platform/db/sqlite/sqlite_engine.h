#pragma once
// Opening SQLite connections with a session: the engine behind nexor::db::Connection.

#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::db::sqlite {

// Opens `params.database` and logs in: user and password are checked against the credential
// store (a wrong pair raises ORA-01017 and leaves nothing open). Fills the session: user upper
// case, uid, host names, database name (the file's base name without extension), OS user.
std::shared_ptr<Connection> connect(const ConnectParams& params);

// Opens without a password check, for creating a database, administrative tools and tests. The
// uid is the user's number in the credential store, or 0 when the user has no account.
std::shared_ptr<Connection> openTrusted(const std::string& database, const std::string& user);

}  // namespace nexor::db::sqlite
