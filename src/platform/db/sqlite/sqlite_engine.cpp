#include "platform/db/sqlite/sqlite_engine.h"

#include <filesystem>

#include "platform/db/error.h"
#include "platform/db/host_identity.h"
#include "platform/db/sql_params.h"
#include "platform/db/sqlite/credential_store.h"

namespace nexor::db::sqlite {

namespace {

void fillSession(SqliteConnection& connection, const std::string& user, std::int64_t uid) {
  SessionState& session = connection.session();
  session.user = upperAscii(user);
  session.uid = uid;
  session.serverHost = localHostName();
  session.clientHost = session.serverHost;
  const std::string& database = connection.databaseName();
  session.databaseName =
      database == ":memory:" ? "MEMORY" : upperAscii(std::filesystem::path(database).stem().string());
  session.osUser = osUserName();
}

}  // namespace

std::shared_ptr<Connection> connect(const ConnectParams& params) {
  std::shared_ptr<SqliteConnection> connection = SqliteConnection::open(params.database);
  std::optional<std::int64_t> uid = verify(*connection, params.user, params.password);
  if (!uid) throw Error::oracle(1017, "invalid username/password; logon denied");
  fillSession(*connection, params.user, *uid);
  return connection;
}

std::shared_ptr<Connection> openTrusted(const std::string& database, const std::string& user) {
  std::shared_ptr<SqliteConnection> connection = SqliteConnection::open(database);
  fillSession(*connection, user, userId(*connection, user).value_or(0));
  return connection;
}

}  // namespace nexor::db::sqlite
