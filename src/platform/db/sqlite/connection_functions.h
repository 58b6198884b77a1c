#pragma once
// The SQL functions every connection has: session functions (ora_sysdate, ora_user, ora_uid,
// ora_sys_context), sequences (ora_nextval), scalar routines (ora_call), and Oracle's LIKE,
// UPPER and LOWER. None is SQLITE_DIRECTONLY, so DEFAULT expressions, views and triggers may
// call them.

namespace nexor::db::sqlite {

class SqliteConnection;

void registerConnectionFunctions(SqliteConnection& connection);

}  // namespace nexor::db::sqlite
