#pragma once
// Makes every connection speak the system's Oracle SQL: statements go through the rewriter,
// BEGIN/DECLARE blocks through the block runner, and each SQLite handle gets the Oracle function
// library (a server holds its own, installOracleLibrary).
// Programs call it once before (or after) opening connections; connections opened earlier take
// it at their next statement.

#include "platform/db/dialect/rewriter.h"
#include "platform/db/sqlite/statement_translator.h"

namespace nexor::db::dialect {

void installOracleDialect();

// What the engine runs for a rewrite: the SQLite text, or the session's own commit, rollback or
// savepoint.
sqlite::TranslatedStatement engineStatement(Rewrite rewrite);

// Back to plain SQLite text, for tools and tests that speak the engine's own SQL.
void uninstallOracleDialect();

}  // namespace nexor::db::dialect
