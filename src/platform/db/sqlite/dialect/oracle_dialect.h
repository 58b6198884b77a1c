#pragma once
// Makes every SQLite connection speak the system's Oracle SQL: statements go through the rewriter,
// BEGIN/DECLARE blocks through the block runner, and each handle gets the Oracle function library.
// Programs call it once before (or after) opening connections; connections opened earlier take
// it at their next statement.

namespace nexor::db::dialect {

void installOracleDialect();

// Back to plain SQLite text, for tools and tests that speak the engine's own SQL.
void uninstallOracleDialect();

}  // namespace nexor::db::dialect
