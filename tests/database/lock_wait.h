#pragma once
// Whether a session of the server's test database is waiting on a lock (another workstation held
// back by a row lock), asked from a session of its own until `within` has passed.

#include <chrono>
#include <memory>
#include <thread>

#include "platform/db/postgres/postgres_connection.h"
#include "support/engine_database.h"

namespace nexor::test {

inline bool someoneWaitsOnALock(const EngineDatabase& database, std::chrono::seconds within) {
  auto watcher = std::dynamic_pointer_cast<db::postgres::PostgresConnection>(database.connect());
  auto waiting = [&] {
    return watcher
               ->executeNative(
                   "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                   "AND wait_event_type = 'Lock'")
               .rows.at(0)
               .at(0)
               .toInteger() > 0;
  };
  const auto until = std::chrono::steady_clock::now() + within;
  bool waited = waiting();
  while (!waited && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    waited = waiting();
  }
  return waited;
}

}  // namespace nexor::test
