#pragma once
// Whether connections read the system's Oracle SQL (after installOracleDialect) or their engine's
// own. Every engine consults it before each statement.

namespace nexor::db::dialect {

bool oracleDialectInstalled();
void setOracleDialectInstalled(bool installed);

}  // namespace nexor::db::dialect
