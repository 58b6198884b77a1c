#pragma once
// Runs the PL/SQL blocks (BEGIN ... END; and DECLARE ... END;) the system sends, on any Connection.
// SQL statements inside a block, and expressions that need Oracle's functions, go through
// connection.execute one by one, with PL/SQL variables bound as parameters named "PLSQL$n".

#include <string_view>

#include "platform/db/connection.h"

namespace nexor::db::dialect {

// Parses and runs the block with the caller's binds. Under autocommit the block is one
// transaction; inside the caller's transaction a failure undoes only the block's own changes.
// Result::outputs holds the host parameters the block assigned (OUT arguments, `:x := ...`).
// Unhandled exceptions raise Error with the Oracle code, "\nORA-06512: at line n" appended;
// compile errors raise ORA-06550 and run nothing.
Result runBlock(Connection& connection, std::string_view blockText, const BindList& binds);

}  // namespace nexor::db::dialect
