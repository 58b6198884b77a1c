#include "platform/db/sqlite/sequences.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/db/error.h"
#include "platform/db/sql_params.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::db::sqlite {

namespace {

struct Counter {
  std::int64_t next = 0;
  std::int64_t increment = 1;
  bool unwritten = false;
};

std::mutex countersMutex;
// database key -> sequence name -> counter
std::map<std::string, std::map<std::string, Counter>> counters;

SqliteConnection& sqliteOf(Connection& connection) {
  auto* sqlite = dynamic_cast<SqliteConnection*>(&connection);
  if (!sqlite) throw Error(0, "Sequences need a SQLite connection");
  return *sqlite;
}

// Further along the sequence's direction.
std::int64_t further(std::int64_t a, std::int64_t b, std::int64_t increment) {
  return increment >= 0 ? std::max(a, b) : std::min(a, b);
}

// The table never goes back: another process may have drawn further.
void writeCounter(SqliteConnection& connection, const std::string& name, std::int64_t next, std::int64_t increment) {
  const char* sql = increment >= 0
                        ? "UPDATE SYS__SEQUENCES SET LAST_NUMBER = MAX(LAST_NUMBER, :NEXT) WHERE NAME = :NAME"
                        : "UPDATE SYS__SEQUENCES SET LAST_NUMBER = MIN(LAST_NUMBER, :NEXT) WHERE NAME = :NAME";
  connection.executeNative(sql, {{"NEXT", static_cast<long long>(next)}, {"NAME", name}});
}

// In a transaction of its own, committed before the number leaves: the lock is taken at once, so
// another program's lock fails the draw instead of leaving the counter behind.
void writeCounterNow(SqliteConnection& connection, const std::string& name, std::int64_t next, std::int64_t increment) {
  connection.executeNative("BEGIN IMMEDIATE");
  try {
    writeCounter(connection, name, next, increment);
    connection.executeNative("COMMIT");
  } catch (...) {
    if (connection.inTransaction()) connection.executeNative("ROLLBACK");
    throw;
  }
}

}  // namespace

void createSequence(Connection& connection, std::string_view name, std::int64_t start, std::int64_t increment) {
  SqliteConnection& sqlite = sqliteOf(connection);
  std::string upper = upperAscii(name);
  if (increment == 0) throw Error::oracle(4002, "INCREMENT must be a non-zero integer");
  try {
    sqlite.executeNative(
        "INSERT INTO SYS__SEQUENCES (NAME, LAST_NUMBER, INCREMENT_BY) VALUES (:NAME, :START, :INC)",
        {{"NAME", upper}, {"START", static_cast<long long>(start)}, {"INC", static_cast<long long>(increment)}});
  } catch (const Error& e) {
    if (e.code() == 1) throw Error::oracle(955, "name is already used by an existing object");
    throw;
  }
  std::lock_guard lock(countersMutex);
  counters[sqlite.databaseKey()][upper] = Counter{start, increment, false};
}

std::int64_t nextValue(Connection& connection, std::string_view name) {
  SqliteConnection& sqlite = sqliteOf(connection);
  std::string upper = upperAscii(name);
  Result row = sqlite.executeNative("SELECT LAST_NUMBER, INCREMENT_BY FROM SYS__SEQUENCES WHERE NAME = :NAME",
                                    {{"NAME", upper}});
  std::int64_t value = 0;
  std::int64_t increment = 1;
  {
    std::lock_guard lock(countersMutex);
    auto& ofDatabase = counters[sqlite.databaseKey()];
    if (row.rows.empty()) {
      ofDatabase.erase(upper);
      throw Error::oracle(2289, "sequence does not exist");
    }
    const std::int64_t stored = row.rows[0][0].toInteger();
    increment = row.rows[0][1].isNull() ? 1 : row.rows[0][1].toInteger();
    auto found = ofDatabase.find(upper);
    // The table may be ahead when another process drew numbers; never go back.
    value = found == ofDatabase.end() ? stored : further(found->second.next, stored, increment);
  }
  const std::int64_t next = value + increment;
  // A transaction of this process holding the write lock writes the counter before it lets the
  // lock go; without one, the counter is written before the number leaves.
  bool written = false;
  if (!sqlite.writing() && !sqlite.anotherWriting()) {
    if (sqlite.inTransaction()) {
      // Takes the lock for the transaction, which from now on carries the counter.
      writeCounter(sqlite, upper, next, increment);
    } else {
      writeCounterNow(sqlite, upper, next, increment);
      written = true;
    }
  }
  std::lock_guard lock(countersMutex);
  Counter& counter = counters[sqlite.databaseKey()][upper];
  counter.increment = increment;
  counter.next = further(counter.next, next, increment);
  // Written and committed, the table covers every number drawn before this one too.
  counter.unwritten = !written;
  return value;
}

bool hasUnwrittenSequences(const std::string& databaseKey) {
  std::lock_guard lock(countersMutex);
  auto it = counters.find(databaseKey);
  if (it == counters.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [](const auto& entry) { return entry.second.unwritten; });
}

SequenceWrites writeSequences(SqliteConnection& connection) {
  SequenceWrites writes;
  std::vector<std::int64_t> increments;
  {
    std::lock_guard lock(countersMutex);
    for (const auto& [name, counter] : counters[connection.databaseKey()])
      if (counter.unwritten) {
        writes.emplace_back(name, counter.next);
        increments.push_back(counter.increment);
      }
  }
  for (std::size_t i = 0; i < writes.size(); ++i)
    writeCounter(connection, writes[i].first, writes[i].second, increments[i]);
  return writes;
}

void keepWritten(const std::string& databaseKey, const SequenceWrites& writes) {
  std::lock_guard lock(countersMutex);
  auto& ofDatabase = counters[databaseKey];
  for (const auto& [name, next] : writes) {
    auto& current = ofDatabase[name];
    // A number drawn after the write is not covered by it.
    if (current.next == next) current.unwritten = false;
  }
}

void flushSequences(SqliteConnection& connection) {
  if (!hasUnwrittenSequences(connection.databaseKey())) return;
  SequenceWrites writes;
  try {
    connection.executeNative("BEGIN IMMEDIATE");
    writes = writeSequences(connection);
    connection.executeNative("COMMIT");
  } catch (const Error& e) {
    if (connection.inTransaction()) connection.executeNative("ROLLBACK");
    // Another connection holds the write lock: the counters wait for its end, or the next chance.
    if (e.code() == 54) return;
    throw;
  }
  keepWritten(connection.databaseKey(), writes);
}

void forgetSequences(const std::string& databaseKey) {
  std::lock_guard lock(countersMutex);
  counters.erase(databaseKey);
}

}  // namespace nexor::db::sqlite
