#pragma once
// The host's own database session: the data folder's database (created with the demo company on
// first run), the login, the state the ERP gives its session, and the handover rows the plug-in
// reads in DBSync.

#include <memory>
#include <optional>
#include <string>

#include "options.h"
#include "platform/db/connection.h"

namespace nexor::host {

struct Login {
  std::string database;  // the database file
  std::string user;
  std::string password;              // the account's password; empty for a user without account
  bool passwordFromSetting = false;  // only then does the handover carry it
};

// The data folder's database file, creating the folder, the schema and the demo company when the
// file does not exist yet. Returns the file's path.
std::string prepareDataFolder(const std::string& folder);

// The user and password the host logs in with: --user, else the setting "USER NAME", else the demo
// user; the setting "PASSWORD", else the demo password.
Login loginFor(const std::string& database, const Options& options);

// Opens the session: a user with an account must give its password (checked); a user without one
// is let in as the database's owner would open it.
std::shared_ptr<db::Connection> openSession(const Login& login);

// What attaching does not run in the plug-in: NLS settings, the company, no prohibitions.
void prepareSession(db::Connection& session, const Options& options);

// The "*BDE*" rows: user name, server name, language, default company, and the password only when
// a setting gave it.
void writeHandover(db::Connection& session, const Login& login, const Options& options);

}  // namespace nexor::host
