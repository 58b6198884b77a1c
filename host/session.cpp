#include "session.h"

#include <filesystem>
#include <system_error>

#include "core/U_ConfiguracaoInstalacao.h"
#include "database/demo/demo_company.h"
#include "database/demo/demo_settings.h"
#include "database/schema_builder.h"
#include "platform/db/sqlite/credential_store.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"

namespace nexor::host {

namespace fs = std::filesystem;

namespace {

void removeDatabase(const fs::path& file) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix, ignored);
}

}  // namespace

std::string prepareDataFolder(const std::string& folder) {
  fs::create_directories(folder);
  const fs::path file = fs::path(folder) / "nexor.db";
  if (fs::exists(file)) {
    // A folder made by an earlier version gets the schema's later changes.
    auto owner = db::sqlite::openTrusted(file.string(), "NEXOR");
    if (database::schemaVersion(*owner) < database::latestSchemaVersion()) database::upgradeSchema(*owner);
    return file.string();
  }
  try {
    auto owner = db::sqlite::openTrusted(file.string(), "NEXOR");
    database::generateDemoCompany(*owner);
  } catch (...) {
    // A half-made database would be taken as a finished one on the next run.
    removeDatabase(file);
    throw;
  }
  return file.string();
}

Login loginFor(const std::string& database, const Options& options) {
  Login login;
  login.database = database;
  login.user = !options.user.empty() ? options.user : LeConfiguracao("USER NAME", database::kDemoUsers[0]);
  if (auto password = LeConfiguracao("PASSWORD"); password && !password->empty()) {
    login.password = *password;
    login.passwordFromSetting = true;
  } else {
    login.password = database::demoPassword();
  }
  return login;
}

std::shared_ptr<db::Connection> openSession(const Login& login) {
  bool hasAccount = false;
  {
    auto probe = db::sqlite::SqliteConnection::open(login.database);
    hasAccount = db::sqlite::userId(*probe, login.user).has_value();
  }
  if (hasAccount) return db::sqlite::connect({login.database, login.user, login.password});
  return db::sqlite::openTrusted(login.database, login.user);
}

void prepareSession(db::Connection& session, const Options& options) {
  session.execute("BEGIN NEXOR.SET_NLS_PARAMETERS; END;");
  session.execute("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:empresa); END;",
                  {db::Bind{"EMPRESA", db::Value(static_cast<double>(options.company)), db::FieldType::Float}});
  session.execute("BEGIN NEXOR.PKG_NEXOR.SET_PERMISSOES(0, 0, 0); END;");
}

void writeHandover(db::Connection& session, const Login& login, const Options& options) {
  // Rows a crashed earlier run left would be read as this run's.
  session.execute("delete from nexor.nexor_session where name like '*BDE*%'");
  std::vector<std::pair<std::string, std::string>> rows = {
      {"USER NAME", login.user},
      {"SERVER NAME", fs::absolute(login.database).string()},
      {"LANGUAGE", std::to_string(options.language)},
      {"DEFAULT COMPANY", std::to_string(options.company)},
  };
  if (login.passwordFromSetting) rows.emplace_back("PASSWORD", login.password);
  for (std::size_t i = 0; i < rows.size(); ++i)
    session.execute("insert into nexor.nexor_session (name, c_value, n_value) values (:name, :value, :n)",
                    {db::Bind{"NAME", db::Value("*BDE*" + rows[i].first), db::FieldType::Text},
                     db::Bind{"VALUE", db::Value(rows[i].second), db::FieldType::Text},
                     db::Bind{"N", db::Value(static_cast<long long>(i + 1)), db::FieldType::Float}});
}

}  // namespace nexor::host
