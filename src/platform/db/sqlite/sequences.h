#pragma once
// Oracle sequences kept in the table SYS__SEQUENCES (NAME 'SCHEMA.SEQ' upper case, LAST_NUMBER =
// the next number to hand out, INCREMENT_BY), shared by every connection to the database.
// A number once handed out is never handed out again, even after a rollback or a crash: the
// process keeps one counter per sequence and database, and a number leaves nextValue only when the
// table already holds the counter past it, or when a transaction of this process that holds the
// database's write lock carries the counter and writes it before it gives the lock up, whether it
// commits or rolls back. When another program holds the write lock no number can be made safe:
// the draw fails with ORA-00054, as a write would.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/connection.h"

namespace nexor::db::sqlite {

class SqliteConnection;

// The first nextValue gives `start`. An existing name raises ORA-00955.
void createSequence(Connection& connection, std::string_view name, std::int64_t start, std::int64_t increment = 1);
// Unknown names raise ORA-02289; a write lock held by another program, ORA-00054.
std::int64_t nextValue(Connection& connection, std::string_view name);

// Counters as written into SYS__SEQUENCES by a transaction: name and the next number.
using SequenceWrites = std::vector<std::pair<std::string, std::int64_t>>;
// Writes the counters drawn since their last write (for every connection of this database) in
// the connection's open transaction, which must hold the write lock; they count as written once
// that transaction has committed (keepWritten).
SequenceWrites writeSequences(SqliteConnection& connection);
void keepWritten(const std::string& databaseKey, const SequenceWrites& writes);
// The same in a transaction of its own, for counters a failed commit or rollback left unwritten.
// Counters that meet another connection's write lock wait for the next chance.
void flushSequences(SqliteConnection& connection);
bool hasUnwrittenSequences(const std::string& databaseKey);
// Drops the counters of a database that no longer exists (a closed ":memory:" one).
void forgetSequences(const std::string& databaseKey);

}  // namespace nexor::db::sqlite
