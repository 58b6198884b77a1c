#pragma once
// A fresh database of the system's schema on either engine, for the tests that must give the same
// answers on both: "sqlite" (a file of its own, so a second session can reach it) or "postgres" (a
// database of its own on the NEXOR_TEST_POSTGRES server, made from a template that holds the
// schema and the routines, dropped with the test). Fixture rows go in with Oracle SQL through
// db::Connection::execute, the same text on both engines.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/postgres/postgres_connection.h"

namespace nexor::test {

class EngineDatabase {
 public:
  // `engine` is "sqlite" or "postgres"; the server one needs NEXOR_TEST_POSTGRES.
  explicit EngineDatabase(const std::string& engine);
  ~EngineDatabase();
  EngineDatabase(const EngineDatabase&) = delete;
  EngineDatabase& operator=(const EngineDatabase&) = delete;

  bool onServer() const { return server_; }
  // What db::connectDatabase and db::Database::open take: the file's path or the server address.
  const std::string& location() const { return location_; }
  // The first session, opened with the database.
  db::Connection& connection() { return *first_; }
  std::shared_ptr<db::Connection> sharedConnection() { return first_; }
  // Another session on the same database (another workstation), with the same user.
  std::shared_ptr<db::Connection> connect() const;

 private:
  bool server_ = false;
  std::string location_;
  std::string serverDatabase_;  // the server's database name, dropped at the end
  std::string folder_;          // the file's folder, removed at the end
  std::shared_ptr<db::Connection> first_;
};

// The server's template of the schema (database name), made once per schema and routines text
// under a lock of the server's, so parallel test processes share it.
std::string serverSchemaTemplate(const std::string& address);

// The database `name` of the server, made once by `build` on a new database (a copy of the
// database `from` when one is named) under a lock of that name's, so parallel test programs share
// it; it takes its name only when whole.
void ensureServerDatabase(const std::string& address, const std::string& name, const std::string& from,
                          const std::function<void(db::postgres::PostgresConnection&)>& build);

// Tests run once per engine: derive from OnEachEngine and NEXOR_ON_EACH_ENGINE(Suite) after them
// (support/server_test_support.h). The server side is skipped without NEXOR_TEST_POSTGRES.
class OnEachEngine : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override { database.reset(); }

  db::Connection& connection() { return database->connection(); }
  bool onServer() const { return database->onServer(); }

  std::unique_ptr<EngineDatabase> database;
};

}  // namespace nexor::test
