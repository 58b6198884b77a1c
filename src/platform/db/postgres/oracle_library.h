#pragma once
// The server's Oracle function library: the ora_* functions the dialect's printer calls, with the
// same meaning as the embedded engine's, over numeric and timestamp, as SQL and PL/pgSQL functions
// in the schema nexor_oracle (on every connection's search path before orafce's oracle schema).
// '' is NULL in every text result; DATE values are timestamps, day numbers only inside date
// arithmetic (ora_days, ora_seconds, ora_date_seconds).

#include <string>

namespace nexor::db::postgres {

class PostgresConnection;

// Creates or updates the library (and orafce) in the connection's database: one query when it is
// up to date, safe when several sessions do it at once. Each connection does it before its first
// Oracle statement.
void installOracleLibrary(PostgresConnection& connection);

// The library's statements and version as installOracleLibrary sends them.
std::string oracleLibraryText();

}  // namespace nexor::db::postgres
