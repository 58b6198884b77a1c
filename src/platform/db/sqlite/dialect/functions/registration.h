#pragma once
// The groups of functions that registerOracleFunctions puts on a connection.

#include <sqlite3.h>

#include "platform/db/connection.h"

namespace nexor::db::dialect {

void registerConversionFunctions(sqlite3* db, const SessionState* session);
void registerStoreFunctions(sqlite3* db, const SessionState* session);
void registerTextFunctions(sqlite3* db, const SessionState* session);
void registerNumberFunctions(sqlite3* db, const SessionState* session);
void registerDateFunctions(sqlite3* db, const SessionState* session);
void registerSingleRowAggregate(sqlite3* db, const SessionState* session);

}  // namespace nexor::db::dialect
