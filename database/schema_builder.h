#pragma once
// Creates and upgrades the stand-in database's schema: every table, view, index, trigger and
// sequence of the schemas the system uses, in one SQLite database under mapped names
// (NEXOR_VEN.PEDIDO is the table NEXOR_VEN__PEDIDO).
//
// The statements are SQLite DDL and SQL on mapped names. On the SQLite engine they run past the
// Oracle translator (SqliteConnection::executeNative); any other connection must pass them through.

#include <string>
#include <string_view>
#include <vector>

#include "database/schema_scripts.h"
#include "platform/db/connection.h"

namespace nexor::database {

// One numbered change of the schema. Version 1 creates everything; later versions alter it.
struct SchemaChange {
  int version = 0;
  std::string description;
  std::vector<SchemaScript> scripts;  // run in order
};

// Every change, in ascending version order.
const std::vector<SchemaChange>& schemaChanges();
int latestSchemaVersion();

// The version recorded in the database; 0 when it has no schema.
int schemaVersion(nexor::db::Connection& connection);

// Whether a table (its mapped name, any case) holds only rows the schema brings itself (the
// sequences, the error messages, the version) or the sessions' own scratch rows.
bool holdsOnlySchemaRows(std::string_view table);

// Whether any table holds rows beyond those the schema brings itself (the sequences, the error
// messages, the version) and the sessions' own scratch rows: a schema and nothing in it is a
// first run that stopped, anything more is someone's data.
bool holdsData(nexor::db::Connection& connection);

// Creates the schema in a database that has none. A database that already has one is refused
// with an error and left as it was.
void createSchema(nexor::db::Connection& connection);

// Applies, in order, the changes newer than the database's version, each in its own transaction
// recorded with its number; a failing change leaves the database at the previous version.
// Returns the version reached.
int upgradeSchema(nexor::db::Connection& connection);

// The same over any list of changes (the tests use it to prove a failing change is undone).
int applySchemaChanges(nexor::db::Connection& connection, const std::vector<SchemaChange>& changes);

// Splits a script into statements at a ';' that ends a line. A CREATE TRIGGER runs to the line
// that reads "END;", so the ';' of the statements in its body do not split it. Lines that hold
// only a "--" comment are dropped; the returned statements carry no final ';'.
std::vector<std::string> splitSqlScript(std::string_view script);

}  // namespace nexor::database
