#pragma once
// Copies an embedded database of the system's schema into a server database whose schema
// createServerSchema made: every table's rows, as the server's types hold them (day numbers as
// timestamps, '' as NULL), and every sequence set to hand out the file's next number. The copied
// rows already hold what the triggers would write (reservations, totals), so no trigger fires
// during the copy.

#include <cstdint>

#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::database::postgres {

struct CopySummary {
  std::int64_t tables = 0;
  std::int64_t rows = 0;
};

// In one transaction on the server, so that a failure leaves it as it was. The file and the server
// must hold the same schema version, and the server none of the file's data: a table that holds
// rows other than the schema's own is refused before anything is written. The file's engine tables
// stay behind: its sequences become the server's, its credentials are no roles, and the rows of
// the session tables belong to the sessions that wrote them.
CopySummary copyToServer(db::sqlite::SqliteConnection& file, db::postgres::PostgresConnection& server);

}  // namespace nexor::database::postgres
