#pragma once
// Tests on a PostgreSQL server: NEXOR_TEST_POSTGRES holds its postgresql:// address
// (scripts/pg_cluster.sh start prints one). Without it the server's tests are skipped, so the
// suite still runs on a machine without a server. Each test works in a schema of its own, made
// for it and dropped after it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "platform/db/postgres/postgres_address.h"
#include "platform/db/postgres/postgres_connection.h"

namespace server_test {

inline std::string serverAddress() {
  const char* address = std::getenv("NEXOR_TEST_POSTGRES");
  return address ? address : "";
}

// A schema of its own on the server for one test, dropped with it.
class ServerSchema {
 public:
  explicit ServerSchema(std::string address) : address_(std::move(address)) {
    std::random_device random;
    schema_ = "nexor_test_" + std::to_string(random());
    admin_ = nexor::db::postgres::PostgresConnection::open(address_);
    admin_->executeNative("CREATE SCHEMA " + schema_);
  }
  ~ServerSchema() { admin_->executeNative("DROP SCHEMA " + schema_ + " CASCADE"); }
  ServerSchema(const ServerSchema&) = delete;
  ServerSchema& operator=(const ServerSchema&) = delete;

  // A session of its own with the test's schema first in its search path.
  std::shared_ptr<nexor::db::postgres::PostgresConnection> connect() const {
    auto connection = nexor::db::postgres::PostgresConnection::open(address_);
    connection->executeNative("SET search_path TO " + schema_ + ", public");
    return connection;
  }

  const std::string& address() const { return address_; }
  const std::string& schema() const { return schema_; }
  nexor::db::postgres::PostgresConnection& admin() const { return *admin_; }

 private:
  std::string address_, schema_;
  std::shared_ptr<nexor::db::postgres::PostgresConnection> admin_;
};

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (serverAddress().empty()) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
    server_ = std::make_unique<ServerSchema>(serverAddress());
  }
  void TearDown() override { server_.reset(); }

  std::shared_ptr<nexor::db::postgres::PostgresConnection> connect() { return server_->connect(); }
  const std::string& address() const { return server_->address(); }
  const std::string& schema() const { return server_->schema(); }
  nexor::db::postgres::PostgresConnection& admin() { return server_->admin(); }

 private:
  std::unique_ptr<ServerSchema> server_;
};

}  // namespace server_test

namespace server_test {

// The same server and login, another database: the address's path names the database.
inline std::string addressOfDatabase(const std::string& address, const std::string& database) {
  return nexor::db::postgres::withDatabase(address, database);
}

}  // namespace server_test

// Runs a parameterised suite once per engine: "sqlite", and "postgres" (its fixture skips it
// without a server).
#define NEXOR_ON_EACH_ENGINE(suite)                                                 \
  INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values("sqlite", "postgres"), \
                           [](const auto& info) { return info.param; })
