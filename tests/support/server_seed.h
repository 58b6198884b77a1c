#pragma once
// Fixture rows written to an embedded database, brought to a database of the schema on the server
// (engine_database.h), so that a test seeds both engines with the same statements.

#include <string>

#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::test {

// The embedded engine's own SQL with its tables named as on the server (NEXOR_VEN__PEDIDO is
// nexor_ven.pedido), for the fixture rows a test writes once the code under test runs.
std::string serverSql(const std::string& embeddedSql);

// Makes `server` (a database of the schema, as made by createServerSchema) hold what `seed` (an embedded database made
// from the schema template `pristine`) holds: the rows of every table either of them has rows in,
// and the sequences' next numbers. The server's triggers and keys stay out of it, as the rows
// are already what the embedded engine's triggers left.
void copyRowsToServer(db::sqlite::SqliteConnection& seed, db::sqlite::SqliteConnection& pristine,
                      db::postgres::PostgresConnection& server);

}  // namespace nexor::test
