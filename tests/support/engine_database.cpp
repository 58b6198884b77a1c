#include "support/engine_database.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "database/postgres/server_schema.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "support/schema_database.h"
#include "support/server_test_support.h"

namespace nexor::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUser = "VENDAS";

std::string randomSuffix() {
  std::random_device random;
  return std::to_string(random()) + std::to_string(random());
}

// Changes with anything the schema's making sends to the server (the converter's output, the
// function library, the routines), so a stale template is never used.
std::string schemaFingerprint() {
  return std::to_string(std::hash<std::string>{}(database::postgres::serverSchemaText()) % 1000000000000u);
}

void asUser(db::Connection& connection) {
  connection.session().user = kUser;
  connection.session().uid = 42;
}

}  // namespace

std::string serverSchemaTemplate(const std::string& address) {
  const std::string name = "nexor_schema_" + schemaFingerprint();
  auto admin = db::postgres::PostgresConnection::open(address);
  // A session-level lock: the template is built outside any transaction of this session.
  admin->executeNative("SELECT pg_advisory_lock(4242002)");
  try {
    const bool present =
        admin->executeNative("SELECT count(*) FROM pg_database WHERE datname = :N", {{"N", db::Value(name)}})
            .rows.at(0)
            .at(0)
            .toInteger() > 0;
    if (!present) {
      const std::string building = name + "_building";
      admin->executeNative("DROP DATABASE IF EXISTS " + building + " WITH (FORCE)");
      admin->executeNative("CREATE DATABASE " + building);
      {
        auto target = db::postgres::PostgresConnection::open(server_test::addressOfDatabase(address, building));
        database::postgres::createServerSchema(*target);
      }
      // Renamed only when whole, so a test never starts from half a schema.
      admin->executeNative("ALTER DATABASE " + building + " RENAME TO " + name);
    }
  } catch (...) {
    admin->executeNative("SELECT pg_advisory_unlock(4242002)");
    throw;
  }
  admin->executeNative("SELECT pg_advisory_unlock(4242002)");
  return name;
}

EngineDatabase::EngineDatabase(const std::string& engine) {
  if (engine == "postgres") {
    server_ = true;
    const std::string address = server_test::serverAddress();
    const std::string model = serverSchemaTemplate(address);
    serverDatabase_ = "nexor_t_" + randomSuffix();
    db::postgres::PostgresConnection::open(address)->executeNative("CREATE DATABASE " + serverDatabase_ + " TEMPLATE " +
                                                                   model);
    location_ = server_test::addressOfDatabase(address, serverDatabase_);
    first_ = connect();
    return;
  }
  folder_ =
      (fs::temp_directory_path() / ("nexor_engine_" + std::to_string(::getpid()) + "_" + randomSuffix())).string();
  fs::create_directories(folder_);
  location_ = folder_ + "/nexor.db";
  auto file = openOnSchema(location_);
  asUser(*file);
  first_ = file;
}

EngineDatabase::~EngineDatabase() {
  first_.reset();
  std::error_code ignored;
  if (server_) {
    try {
      db::postgres::PostgresConnection::open(server_test::serverAddress())
          ->executeNative("DROP DATABASE IF EXISTS " + serverDatabase_ + " WITH (FORCE)");
    } catch (const std::exception&) {
      // A server gone at the end of a test leaves a database behind: the cluster is a throwaway.
    }
  } else if (!folder_.empty()) {
    fs::remove_all(folder_, ignored);
  }
}

std::shared_ptr<db::Connection> EngineDatabase::connect() const {
  std::shared_ptr<db::Connection> connection;
  if (server_)
    connection = db::postgres::PostgresConnection::open(location_);
  else
    connection = db::sqlite::SqliteConnection::open(location_);
  asUser(*connection);
  return connection;
}

void OnEachEngine::SetUp() {
  if (GetParam() == "postgres" && server_test::serverAddress().empty())
    GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
  db::dialect::installOracleDialect();
  database = std::make_unique<EngineDatabase>(GetParam());
}

}  // namespace nexor::test
