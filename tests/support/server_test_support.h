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

#include "platform/db/postgres/postgres_connection.h"

namespace server_test {

inline std::string serverAddress() {
  const char* address = std::getenv("NEXOR_TEST_POSTGRES");
  return address ? address : "";
}

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    address_ = serverAddress();
    if (address_.empty()) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
    std::random_device random;
    schema_ = "nexor_test_" + std::to_string(random());
    admin_ = nexor::db::postgres::PostgresConnection::open(address_);
    admin_->executeNative("CREATE SCHEMA " + schema_);
  }
  void TearDown() override {
    if (admin_) admin_->executeNative("DROP SCHEMA " + schema_ + " CASCADE");
  }

  // A session of its own with the test's schema first in its search path.
  std::shared_ptr<nexor::db::postgres::PostgresConnection> connect() {
    auto connection = nexor::db::postgres::PostgresConnection::open(address_);
    connection->executeNative("SET search_path TO " + schema_ + ", public");
    return connection;
  }

  const std::string& address() const { return address_; }
  const std::string& schema() const { return schema_; }
  nexor::db::postgres::PostgresConnection& admin() { return *admin_; }

 private:
  std::string address_, schema_;
  std::shared_ptr<nexor::db::postgres::PostgresConnection> admin_;
};

}  // namespace server_test

namespace server_test {

// The same server and login, another database: the address's path names the database.
inline std::string addressOfDatabase(const std::string& address, const std::string& database) {
  const std::size_t authority = address.find("://");
  if (authority == std::string::npos) return address;
  const std::size_t path = address.find('/', authority + 3);
  const std::size_t query = address.find('?', authority + 3);
  if (path == std::string::npos || (query != std::string::npos && query < path))
    return address.substr(0, query) + "/" + database + (query == std::string::npos ? "" : address.substr(query));
  return address.substr(0, path + 1) + database + (query == std::string::npos ? "" : address.substr(query));
}

}  // namespace server_test
