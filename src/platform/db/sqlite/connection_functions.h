#pragma once
// The SQL functions every connection has: session functions (ora_sysdate, ora_user, ora_uid,
// ora_sys_context), sequences (ora_nextval), scalar routines (ora_call), and Oracle's LIKE,
// UPPER and LOWER. None is SQLITE_DIRECTONLY, so DEFAULT expressions, views and triggers may
// call them.

namespace nexor::db::sqlite {

class SqliteConnection;

void registerConnectionFunctions(SqliteConnection& connection);

// Oracle's LIKE: case-sensitive, character by character on UTF-8 text, `_` one character and
// `%` any run; `escape` (0 for none) makes the next `_`, `%` or escape literal. Raises
// ORA-01424 for an escape followed by anything else.
bool oracleLike(const char* value, const char* pattern, char32_t escape);

}  // namespace nexor::db::sqlite
