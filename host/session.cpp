#include "session.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "core/U_ConfiguracaoInstalacao.h"
#include "database/demo/demo_company.h"
#include "database/demo/demo_settings.h"
#include "database/schema_builder.h"
#include "platform/db/error.h"
#include "platform/db/open_database.h"
#include "platform/db/postgres/postgres_address.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/credential_store.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/text/text.h"

namespace nexor::host {

namespace fs = std::filesystem;
using db::sqlite::OpenError;
using db::sqlite::SqliteConnection;

namespace {

constexpr const char* kDatabaseFile = "nexor.db";
// The engine's code for a write the disk had no room for.
constexpr int kDiskFull = 1653;
// A database being built: the process's number follows, so a run can tell its own from one that
// a killed run left.
constexpr std::string_view kPartialPrefix = "nexor.db.partial-";

std::string notADatabase(const std::string& file) { return "O arquivo " + file + " não é um banco de dados válido."; }
std::string inUse(const std::string& file) { return "O arquivo " + file + " está sendo usado por outro programa."; }
std::string notWritable(const std::string& path) { return "Sem permissão de escrita em " + path + "."; }

std::string folderOf(const std::string& file) {
  const fs::path parent = fs::path(file).parent_path();
  return parent.empty() ? "." : parent.string();
}

std::string inWords(const OpenError& e) {
  switch (e.reason()) {
    case OpenError::Reason::NotADatabase:
      return notADatabase(e.path());
    case OpenError::Reason::InUse:
      return inUse(e.path());
    case OpenError::Reason::NotWritable:
      // A file that cannot be written opens for reading: what failed is its folder.
      return notWritable(folderOf(e.path()));
    case OpenError::Reason::CannotOpen:
      break;
  }
  // The Oracle code stays for support, and the engine's own words where the code is its internal one.
  const std::string code = e.code() == 600 ? e.message() : e.message().substr(0, e.message().find(':'));
  return "O arquivo " + e.path() + " não pode ser aberto: verifique se ele existe, é um arquivo e pode ser lido. (" +
         code + ")";
}

std::shared_ptr<SqliteConnection> openFile(const std::string& file,
                                           SqliteConnection::Access access = SqliteConnection::Access::ReadWrite) {
  try {
    return SqliteConnection::open(file, access);
  } catch (const OpenError& e) {
    throw StartupFailure(inWords(e));
  }
}

bool permissionDenied(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The nearest folder of `path` that exists: the one that could not be written.
std::string existingAncestor(fs::path path) {
  std::error_code ec;
  while (path.has_parent_path() && path != path.parent_path() && !fs::exists(path, ec)) path = path.parent_path();
  return path.empty() ? "." : path.string();
}

constexpr const char* kLogSuffixes[] = {"-wal", "-shm"};

void removeLogs(const fs::path& file) {
  std::error_code ignored;
  for (const char* suffix : kLogSuffixes) fs::remove(file.string() + suffix, ignored);
}

void removeDatabase(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
  removeLogs(file);
}

// The database and its log hold the accounts' hashes and every order: files of the owner's that
// an earlier version or a copy left open to others are closed to them.
void keepToOwner(const fs::path& file) {
  for (const std::string& name : {file.string(), file.string() + "-wal", file.string() + "-shm"}) {
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
      ::chmod(name.c_str(), st.st_mode & 0700);
  }
}

// Held while a run decides what the folder's database is and builds it: a log found without its
// database is then surely a stale one, not that of a database another first run is naming.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

void makeFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return;
  if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
  // Only the owner reads the folder: it holds the database with the accounts' hashes.
  if (!ec && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    ec = std::error_code(errno, std::generic_category());
  if (!ec) return;
  if (permissionDenied(ec.value())) throw StartupFailure(notWritable(existingAncestor(folder)));
  throw StartupFailure("A pasta " + folder.string() + " não pode ser criada: " + ec.message() + ".");
}

// Databases that runs killed while building left behind.
void removeAbandonedBuilds(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kPartialPrefix) || name.find('-', kPartialPrefix.size()) != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + kPartialPrefix.size()));
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) removeDatabase(entry.path());
  }
}

void syncFolder(const fs::path& folder) {
  // The rename reaches the disk with the folder's entry.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Builds the schema and the demo company under a temporary name and gives it the name `file`,
// `replacing` an incomplete database there.
void buildDatabase(const fs::path& folder, const fs::path& file, bool replacing) {
  const fs::path partial = folder / (std::string(kPartialPrefix) + std::to_string(::getpid()));
  removeDatabase(partial);
  // Created by hand so it is the owner's alone; its log and index files take its permissions.
  int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int error = errno;
    if (permissionDenied(error)) throw StartupFailure(notWritable(folder.string()));
    throw StartupFailure("O arquivo " + partial.string() + " não pode ser criado: " + std::strerror(error) + ".");
  }
  ::close(fd);
  try {
    {
      auto owner = openFile(partial.string());
      database::generateDemoCompany(*owner);
    }  // the last connection's close moves the log into the file and removes it
    // The log of the database replaced, or of one deleted by hand, would be read as the new one's.
    removeLogs(file);
    if (replacing) {
      fs::rename(partial, file);
    } else if (::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) != 0) {
      // Another first run in the same folder finished before this one: its database is the one.
      if (errno != EEXIST)
        throw fs::filesystem_error("rename", partial, file, std::error_code(errno, std::generic_category()));
      removeDatabase(partial);
      return;
    }
    syncFolder(folder);
  } catch (const db::Error& e) {
    removeDatabase(partial);
    // The file being built has a name of the moment: the person looks for the database's own.
    if (e.code() == kDiskFull)
      throw StartupFailure("Não há espaço no disco para criar o banco de dados " + file.string() +
                           ": nada foi gravado. Libere espaço no disco e abra o programa de novo. (ORA-01653)");
    throw;
  } catch (...) {
    removeDatabase(partial);
    throw;
  }
}

enum class Contents { Complete, Incomplete, DataWithoutCompany, Foreign };

Contents contentsOf(SqliteConnection& connection, const std::string& file) {
  try {
    // Damage inside the file shows only where it is read.
    if (connection.executeNative("PRAGMA quick_check(1)").rows.at(0).at(0).toText() != "ok")
      throw StartupFailure(notADatabase(file));
    if (database::schemaVersion(connection) == 0) {
      const auto tables = connection.executeNative(
          "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
          "AND upper(name) NOT IN ('DUAL', 'SYS__SEQUENCES', 'SYS__CREDENTIALS')");
      if (tables.rows[0][0].toInteger() != 0) return Contents::Foreign;
    } else if (connection.executeNative("SELECT COUNT(*) FROM NEXOR_FIS__EMPRESA").rows[0][0].toInteger() != 0) {
      return Contents::Complete;
    }
    return database::holdsData(connection) ? Contents::DataWithoutCompany : Contents::Incomplete;
  } catch (const db::Error& e) {
    if (e.code() == 54) throw StartupFailure(inUse(file));
    throw StartupFailure(notADatabase(file) + " (" + e.message() + ")");
  }
}

// The tables a session writes only for itself: the handover rows and the IN-lists of a search
// (which a database of schema 6 or later gives every session already, see SYS__SESSION_TABLES).
constexpr const char* kScratchTables[] = {"NEXOR__NEXOR_SESSION", "NEXOR__CLAUSULA_IN"};

// Tables of the session's own, in memory, of the same names and columns, stand in front of the
// database's for every statement of the session: the handover rows, which may carry the password,
// never reach the file, and a file open for reading takes the IN-lists too.
void keepScratchRows(SqliteConnection& session) {
  for (const char* table : kScratchTables) session.attachSessionTable(table);
}

// Handover rows that an earlier version wrote into the file and a killed run left there.
void removeStoredHandover(SqliteConnection& session) {
  if (session.readOnly()) return;
  constexpr const char* stored = "FROM main.NEXOR__NEXOR_SESSION WHERE NAME LIKE '*BDE*%'";
  try {
    if (session.executeNative(std::string("SELECT 1 ") + stored + " LIMIT 1").rows.empty()) return;
    session.executeNative(std::string("DELETE ") + stored);
    session.checkpoint();
  } catch (const db::Error& e) {
    // Another program writing now: the next start removes them.
    if (e.code() != 54) throw;
  }
}

}  // namespace

std::string prepareDataFolder(const std::string& folderName) {
  const fs::path folder(folderName);
  makeFolder(folder);
  const FolderLock lock(folder);
  const fs::path file = folder / kDatabaseFile;
  std::error_code ec;
  const bool exists = fs::exists(file, ec);
  if (::access(folder.c_str(), W_OK) != 0 && !exists) throw StartupFailure(notWritable(folder.string()));
  removeAbandonedBuilds(folder);
  keepToOwner(file);
  // An empty file with no log holds nothing: a run that stopped before writing anything.
  const bool empty = exists && fs::file_size(file, ec) == 0 && !fs::exists(file.string() + "-wal", ec);
  if (exists && !empty) {
    // Read without writing a byte: a file that is not the system's is left as it was found.
    const Contents contents = contentsOf(*openFile(file.string(), SqliteConnection::Access::ReadOnly), file.string());
    switch (contents) {
      case Contents::Complete: {
        // A folder made by an earlier version gets the schema's later changes; a database open
        // for reading is read as it is.
        auto owner = openFile(file.string());
        if (!owner->readOnly() && database::schemaVersion(*owner) < database::latestSchemaVersion())
          database::upgradeSchema(*owner);
        return file.string();
      }
      case Contents::Foreign:
        throw StartupFailure("O arquivo " + file.string() + " não é um banco de dados do sistema: não tem o esquema.");
      case Contents::DataWithoutCompany:
        throw StartupFailure("O banco de dados " + file.string() +
                             " não tem empresa cadastrada, mas guarda dados: ele foi mantido como está. "
                             "Para criar o banco de demonstração, mova esse arquivo para fora da pasta " +
                             folder.string() + ".");
      case Contents::Incomplete:
        if (openFile(file.string())->readOnly())
          throw StartupFailure("O banco de dados " + file.string() + " está incompleto (sem empresa). " +
                               notWritable(file.string()));
        break;
    }
  }
  if (exists)
    std::cerr << "nexor-host: O banco de dados " << file.string()
              << " estava incompleto (sem empresa): ele foi criado de novo.\n";
  buildDatabase(folder, file, exists);
  return file.string();
}

std::string prepareDatabase(const Options& options) {
  if (!options.database.empty()) return options.database;
  const std::string setting = LeConfiguracao("DATABASE", "");
  if (setting.empty()) return prepareDataFolder(options.dataFolder);
  if (!db::postgres::isServerAddress(setting))
    throw StartupFailure("A configuração DATABASE deve ser um endereço postgresql://, não \"" + setting + "\".");
  return setting;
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

namespace {

std::shared_ptr<db::Connection> openServerSession(const Login& login) {
  const std::string user = text::upper(login.user);
  const std::string shown = db::postgres::withoutPassword(login.database);
  std::shared_ptr<db::Connection> session;
  try {
    session = db::connectDatabase({login.database, login.user, login.password});
  } catch (const db::Error& e) {
    switch (e.code()) {
      case 1017:
        throw StartupFailure("Usuário ou senha incorretos: o servidor recusou o usuário " + user +
                             " no banco de dados " + shown + ".");
      case 12514:
        throw StartupFailure("O banco de dados " + shown + " não existe no servidor.");
      case 12541:
      case 12170:
        throw StartupFailure("O servidor do banco de dados " + shown +
                             " não responde: verifique se ele está no ar e se o endereço está certo. (" + e.message() +
                             ")");
      default:
        throw StartupFailure("O banco de dados " + shown + " não pode ser aberto: " + e.message());
    }
  }
  // Asked of the catalog first: the Oracle statements would first try to install their library.
  auto& server = dynamic_cast<db::postgres::PostgresConnection&>(*session);
  if (server.executeNative("SELECT 1 FROM pg_tables WHERE schemaname = 'nexor_fis' AND tablename = 'empresa'")
          .rows.empty())
    throw StartupFailure("O banco de dados " + shown +
                         " não tem o esquema do sistema (scripts/server_demo.sh cria um com a empresa de "
                         "demonstração).");
  return session;
}

}  // namespace

std::shared_ptr<db::Connection> openSession(const Login& login) {
  if (db::postgres::isServerAddress(login.database)) return openServerSession(login);
  const std::string user = text::upper(login.user);
  {
    auto probe = openFile(login.database);
    // A database without accounts, or a user without one, would otherwise be let in unchecked.
    if (!db::sqlite::userId(*probe, login.user))
      throw StartupFailure("O usuário " + user + " não tem conta no banco de dados " + login.database + ".");
  }
  try {
    auto session = db::sqlite::connect({login.database, login.user, login.password});
    auto& sqlite = dynamic_cast<SqliteConnection&>(*session);
    removeStoredHandover(sqlite);
    keepScratchRows(sqlite);
    return session;
  } catch (const OpenError& e) {
    throw StartupFailure(inWords(e));
  } catch (const db::Error& e) {
    if (e.code() == 1017)
      throw StartupFailure("Senha incorreta para o usuário " + user + " no banco de dados " + login.database + ".");
    throw;
  }
}

void prepareSession(db::Connection& session, const Options& options) {
  const db::Bind empresa{"EMPRESA", db::Value(static_cast<double>(options.company)), db::FieldType::Float};
  if (session.execute("SELECT COUNT(*) FROM NEXOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA", {empresa})
          .rows[0][0]
          .toInteger() == 0)
    throw StartupFailure("A empresa " + std::to_string(options.company) + " não existe no banco de dados " +
                         session.databaseName() + ".");
  session.execute("BEGIN NEXOR.SET_NLS_PARAMETERS; END;");
  session.execute("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:empresa); END;", {empresa});
  session.execute("BEGIN NEXOR.PKG_NEXOR.SET_PERMISSOES(0, 0, 0); END;");
}

void writeHandover(db::Connection& session, const Login& login, const Options& options) {
  std::vector<std::pair<std::string, std::string>> rows = {
      {"USER NAME", login.user},
      {"SERVER NAME", db::postgres::isServerAddress(login.database) ? db::postgres::withoutPassword(login.database)
                                                                    : fs::absolute(login.database).string()},
      {"LANGUAGE", std::to_string(options.language)},
      {"DEFAULT COMPANY", std::to_string(options.company)},
  };
  if (login.passwordFromSetting) rows.emplace_back("PASSWORD", login.password);
  try {
    // Rows a crashed earlier run left would be read as this run's.
    session.execute("delete from nexor.nexor_session where name like '*BDE*%'");
    for (std::size_t i = 0; i < rows.size(); ++i)
      session.execute("insert into nexor.nexor_session (name, c_value, n_value) values (:name, :value, :n)",
                      {db::Bind{"NAME", db::Value("*BDE*" + rows[i].first), db::FieldType::Text},
                       db::Bind{"VALUE", db::Value(rows[i].second), db::FieldType::Text},
                       db::Bind{"N", db::Value(static_cast<long long>(i + 1)), db::FieldType::Float}});
  } catch (const db::Error& e) {
    if (e.code() == 54) throw StartupFailure(inUse(login.database));
    throw;
  }
}

}  // namespace nexor::host
