#pragma once
// The schema on a PostgreSQL server, made from the one source the embedded database is made from
// (database/schema/*.sql and the numbered changes of schema_builder.h): each statement is
// converted, not kept twice. Mapped names become real schemas and tables (NEXOR_VEN__PEDIDO is
// nexor_ven.pedido), Oracle's types the server's (NUMBER numeric, VARCHAR2 varchar, DATE
// timestamp(0), CHAR(n) the domain nexor_oracle.ora_char_<n>), the sequence rows real sequences.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/postgres/postgres_connection.h"

namespace nexor::database::postgres {

struct ConvertedStatement {
  std::vector<std::string> sql;  // the server's statements; none for a trigger's
};

// The server's name of an embedded table, view or sequence: NEXOR_VEN__PEDIDO is nexor_ven.pedido,
// a name of no schema (DBA_JOBS) stays unqualified, in lower case.
std::string serverObjectName(std::string_view mappedName);

// One statement of the embedded schema's text in the server's SQL. Triggers are the server's
// routines' (installServerRoutines) and convert to nothing; a construct the converter does not know
// raises an Error naming it, so no statement is silently changed in meaning.
ConvertedStatement convertStatement(std::string_view sqliteStatement);

// Everything createServerSchema sends, in order (the Oracle function library, the schemas, each
// change's converted statements, the routines): a database made from another text is stale.
std::string serverSchemaText();

// Installs the server's Oracle function library, creates the schemas and applies every numbered change in a database
// that has none, each change in its own transaction recorded in sys.schema_version, then installs the server's
// routines and checks its triggers (checkServerTriggers).
void createServerSchema(db::postgres::PostgresConnection& connection);

// Creates or replaces the server's routines and triggers (database/postgres/routines/*.sql) in one
// transaction.
void installServerRoutines(db::postgres::PostgresConnection& connection);

// The triggers the embedded schema's changes leave, as "schema.table trigger" in the server's names
// (NEXOR_VEN__TG_X on NEXOR_VEN__PEDIDO is "nexor_ven.pedido tg_x").
std::set<std::string> embeddedTriggers();
// Raises an Error naming every trigger of embeddedTriggers() the server lacks: a trigger added to
// the embedded schema alone would leave the server's data to drift from the file's.
void checkServerTriggers(db::postgres::PostgresConnection& connection);

}  // namespace nexor::database::postgres
