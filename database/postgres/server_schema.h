#pragma once
// The schema on a PostgreSQL server, made from the one source the embedded database is made from
// (database/schema/*.sql and the numbered changes of schema_builder.h): each statement is
// converted, not kept twice. Mapped names become real schemas and tables (NEXOR_VEN__PEDIDO is
// nexor_ven.pedido), Oracle's types the server's (NUMBER numeric, VARCHAR2 varchar, DATE
// timestamp(0)), the sequence rows real sequences.

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/postgres/postgres_connection.h"

namespace nexor::database::postgres {

struct ConvertedStatement {
  std::vector<std::string> sql;  // the server's statements; empty when `skipped` says why
  std::string skipped;
};

// The server's name of an embedded table, view or sequence: NEXOR_VEN__PEDIDO is nexor_ven.pedido,
// a name of no schema (DBA_JOBS) stays unqualified, in lower case.
std::string serverObjectName(std::string_view mappedName);

// One statement of the embedded schema's text in the server's SQL. Triggers are left to the
// server's routines (PL/pgSQL) and come back skipped; a construct the converter does not know
// raises an Error naming it, so no statement is silently changed in meaning.
ConvertedStatement convertStatement(std::string_view sqliteStatement);

// Installs the server's Oracle function library, creates the schemas and applies every numbered change in a database
// that has none, each change in its own transaction recorded in sys.schema_version. Returns what was skipped, one line
// each.
// Finishes with installServerRoutines.
std::vector<std::string> createServerSchema(db::postgres::PostgresConnection& connection);

// Creates or replaces the server's routines and triggers (database/postgres/routines/*.sql) in one
// transaction.
void installServerRoutines(db::postgres::PostgresConnection& connection);

}  // namespace nexor::database::postgres
