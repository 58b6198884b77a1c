#pragma once
// Oracle sequences kept in the table SYS__SEQUENCES (NAME 'SCHEMA.SEQ' upper case, LAST_NUMBER =
// the next number to hand out, INCREMENT_BY), shared by every connection to the database.
// Numbers are never handed out twice, even after a rollback: the process keeps one counter per
// sequence and database, and writes it to the table outside any transaction that could roll it
// back (just before a commit carries it, or once the connection is idle again).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace nexor::db::sqlite {

class SqliteConnection;

// The first nextValue gives `start`. An existing name raises ORA-00955.
void createSequence(Connection& connection, std::string_view name, std::int64_t start, std::int64_t increment = 1);
// Unknown names raise ORA-02289.
std::int64_t nextValue(Connection& connection, std::string_view name);

// Writes the counters drawn since their last write, for every connection of this database.
// Counters that meet another connection's write lock wait for the next chance.
void flushSequences(SqliteConnection& connection);
bool hasUnwrittenSequences(const std::string& databaseKey);
// Drops the counters of a database that no longer exists (a closed ":memory:" one).
void forgetSequences(const std::string& databaseKey);

}  // namespace nexor::db::sqlite
