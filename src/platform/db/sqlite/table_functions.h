#pragma once
// Table functions of the routine registry as eponymous virtual tables named by their mapped name,
// with one hidden column per argument: `SELECT * FROM NEXOR_MAT__PKG_SALDO_ESTOQUE__PPL_SALDO_DISPONIVEL(a, b, c) AS
// T`. Arguments may come from tables to the left; a plan lacking an argument is refused, so SQLite joins the function
// after them. Rows are materialised when the scan starts, so the body may query the same connection.

#include <string>

#include "platform/db/routines.h"

namespace nexor::db::sqlite {

class SqliteConnection;

// Registers `routine` (a table function) on the connection's handle under `mappedName`.
bool registerTableFunction(SqliteConnection& connection, const Routine& routine, const std::string& mappedName);

// The declared type that reads back as `type` through sqlite3_column_decltype.
std::string declaredTypeOf(const ColumnInfo& column);

}  // namespace nexor::db::sqlite
