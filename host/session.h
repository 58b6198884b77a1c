#pragma once
// The host's own database session: the data folder's database (created with the demo company on
// first run), the login, the state the ERP gives its session, and the handover rows the plug-in
// reads in DBSync.

#include <memory>
#include <stdexcept>
#include <string>

#include "options.h"
#include "platform/db/connection.h"

namespace nexor::host {

// A failure before the first screen, in plain words with the file's path.
class StartupFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Login {
  std::string database;  // the database file, or a server's postgresql:// address
  std::string user;
  std::string password;
  bool passwordFromSetting = false;  // only then does the handover carry it
};

// The data folder's database file. The folder and a missing database are created readable by
// their owner only, and the owner's database files found open to others are closed to them; the
// database is built under a temporary name and takes its own name once the demo company is
// complete, so a run killed midway leaves none, and a log left without its database never meets
// the new one. A database left incomplete by an earlier run (empty, or a schema and nothing in it)
// is rebuilt. Raises StartupFailure, leaving the file as it was, for a folder that cannot be
// written, a file that is no database or is damaged, one in use by another program, one that is
// not the system's, or one without company that holds data. Returns the file's path.
std::string prepareDataFolder(const std::string& folder);

// The database the host works on: the server's one of --database, else of the setting "DATABASE",
// else the data folder's file (prepareDataFolder). A setting that is no postgresql:// address
// raises StartupFailure.
std::string prepareDatabase(const Options& options);

// The user and password the host logs in with: --user, else the setting "USER NAME", else the demo
// user; the setting "PASSWORD", else the demo password.
Login loginFor(const std::string& database, const Options& options);

// Opens the session. Only a user with an account gets in, with its password; anyone else is
// refused with StartupFailure. On a server the account is the user's role; a server that does not
// answer, a database it does not hold or one without the system's schema is said in plain words. The handover rows live
// in the session's memory alone (those an earlier version left in the file are removed); a database that cannot be
// written opens for reading, with its IN-lists kept in memory too.
std::shared_ptr<db::Connection> openSession(const Login& login);

// What attaching does not run in the plug-in: NLS settings, the company, no prohibitions. A company
// the database does not have is refused with StartupFailure.
void prepareSession(db::Connection& session, const Options& options);

// The "*BDE*" rows: user name, server name, language, default company, and the password only when
// a setting gave it.
void writeHandover(db::Connection& session, const Login& login, const Options& options);

}  // namespace nexor::host
