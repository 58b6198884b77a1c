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
  {
    std::lock_guard lock(countersMutex);
    auto& ofDatabase = counters[sqlite.databaseKey()];
    if (row.rows.empty()) {
      ofDatabase.erase(upper);
      throw Error::oracle(2289, "sequence does not exist");
    }
    std::int64_t stored = row.rows[0][0].toInteger();
    std::int64_t increment = row.rows[0][1].isNull() ? 1 : row.rows[0][1].toInteger();
    auto [it, fresh] = ofDatabase.try_emplace(upper, Counter{stored, increment, false});
    Counter& counter = it->second;
    counter.increment = increment;
    // The table may be ahead when another process drew numbers; never go back.
    if (!fresh) counter.next = further(counter.next, stored, increment);
    value = counter.next;
    counter.next += increment;
    counter.unwritten = true;
  }
  sqlite.flushSequencesIfIdle();
  return value;
}

bool hasUnwrittenSequences(const std::string& databaseKey) {
  std::lock_guard lock(countersMutex);
  auto it = counters.find(databaseKey);
  if (it == counters.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [](const auto& entry) { return entry.second.unwritten; });
}

void flushSequences(SqliteConnection& connection) {
  std::vector<std::pair<std::string, Counter>> pending;
  {
    std::lock_guard lock(countersMutex);
    for (const auto& [name, counter] : counters[connection.databaseKey()])
      if (counter.unwritten) pending.emplace_back(name, counter);
  }
  if (pending.empty()) return;
  // Outside a transaction the counters go in one of their own; inside one they go with it.
  const bool own = !connection.inTransaction();
  try {
    if (own) connection.executeNative("BEGIN IMMEDIATE");
    for (const auto& [name, counter] : pending) {
      const char* sql = counter.increment >= 0
                            ? "UPDATE SYS__SEQUENCES SET LAST_NUMBER = MAX(LAST_NUMBER, :NEXT) WHERE NAME = :NAME"
                            : "UPDATE SYS__SEQUENCES SET LAST_NUMBER = MIN(LAST_NUMBER, :NEXT) WHERE NAME = :NAME";
      connection.executeNative(sql, {{"NEXT", static_cast<long long>(counter.next)}, {"NAME", name}});
    }
    if (own) connection.executeNative("COMMIT");
  } catch (const Error& e) {
    if (own && connection.inTransaction()) connection.executeNative("ROLLBACK");
    // Another connection holds the write lock: its own commit or rollback writes the counters.
    if (e.code() == 54) return;
    throw;
  }
  std::lock_guard lock(countersMutex);
  auto& ofDatabase = counters[connection.databaseKey()];
  for (const auto& [name, counter] : pending) {
    auto& current = ofDatabase[name];
    if (current.next == counter.next) current.unwritten = false;
  }
}

void forgetSequences(const std::string& databaseKey) {
  std::lock_guard lock(countersMutex);
  counters.erase(databaseKey);
}

}  // namespace nexor::db::sqlite
