#include "platform/db/open_database.h"

#include "platform/db/postgres/postgres_address.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"

namespace nexor::db {

std::shared_ptr<Connection> connectDatabase(const ConnectParams& params) {
  if (postgres::isServerAddress(params.database))
    return postgres::PostgresConnection::open(params.database, params.user, params.password);
  return sqlite::connect(params);
}

std::shared_ptr<Connection> openDatabaseTrusted(const std::string& database, const std::string& user) {
  if (postgres::isServerAddress(database)) return postgres::PostgresConnection::open(database);
  return sqlite::openTrusted(database, user);
}

}  // namespace nexor::db
