#pragma once
// The benchmarks' server: NEXOR_BENCH_POSTGRES (else NEXOR_TEST_POSTGRES) holds its postgresql://
// address; without one the server's sides are not run.

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "database/postgres/copy_to_server.h"
#include "database/postgres/server_schema.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "support/server_test_support.h"

namespace nexor::bench {

inline std::string serverAddress() {
  for (const char* name : {"NEXOR_BENCH_POSTGRES", "NEXOR_TEST_POSTGRES"})
    if (const char* address = std::getenv(name); address && *address) return address;
  return {};
}

// An embedded database copied whole into a database of its own on the server (schema, routines,
// rows, sequences), dropped with this object.
class ServerCopy {
 public:
  ServerCopy(const std::string& server, const std::string& file, const std::string& prefix)
      : server_(server), name_(prefix + "_" + std::to_string(::getpid())) {
    auto admin = db::postgres::PostgresConnection::open(server_);
    admin->executeNative("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    admin->executeNative("CREATE DATABASE " + name_);
    address_ = server_test::addressOfDatabase(server_, name_);
    auto target = db::postgres::PostgresConnection::open(address_);
    database::postgres::createServerSchema(*target);
    auto source = db::sqlite::SqliteConnection::open(file);
    database::postgres::copyToServer(*source, *target);
    target->executeNative("ANALYZE");
  }
  ~ServerCopy() {
    try {
      db::postgres::PostgresConnection::open(server_)->executeNative("DROP DATABASE IF EXISTS " + name_ +
                                                                     " WITH (FORCE)");
    } catch (const std::exception&) {
      // A server gone by the end of the run keeps the database: it is named after this process.
    }
  }
  ServerCopy(const ServerCopy&) = delete;
  ServerCopy& operator=(const ServerCopy&) = delete;

  const std::string& address() const { return address_; }

 private:
  std::string server_, name_, address_;
};

}  // namespace nexor::bench
