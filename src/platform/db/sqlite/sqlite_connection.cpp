#include "platform/db/sqlite/sqlite_connection.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/db/error.h"
#include "platform/db/packed_row.h"
#include "platform/db/routines.h"
#include "platform/db/server_clock.h"
#include "platform/db/sql_params.h"
#include "platform/db/sqlite/connection_functions.h"
#include "platform/db/sqlite/error_mapping.h"
#include "platform/db/sqlite/object_names.h"
#include "platform/db/sqlite/sequences.h"
#include "platform/db/sqlite/sql_text.h"
#include "platform/db/sqlite/statement.h"
#include "platform/db/sqlite/table_functions.h"

namespace nexor::db::sqlite {

namespace {

bool isMemory(const std::string& database) { return database.empty() || database == ":memory:"; }

std::string keyOf(const std::string& database, const void* handle) {
  if (isMemory(database)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "memory:%p", handle);
    return buf;
  }
  std::error_code ec;
  std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::absolute(database, ec), ec);
  return path.string();
}

class DepthScope {
 public:
  explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
  ~DepthScope() { --depth_; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  int& depth_;
};

class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

FieldType bindTypeOf(const Bind& bind) { return bind.type != FieldType::Unknown ? bind.type : fieldTypeOf(bind.value); }

// The field type a stored value's class stands for; none for NULL.
FieldType storedTypeOf(ValueType type) {
  switch (type) {
    case ValueType::Null:
      return FieldType::Unknown;
    case ValueType::Integer:
    case ValueType::Float:
      return FieldType::Float;
    case ValueType::Text:
      return FieldType::Text;
    case ValueType::Blob:
      return FieldType::Blob;
    case ValueType::DateTime:
      return FieldType::DateTime;
  }
  return FieldType::Unknown;
}

// The type of an expression column: the storage class of its first non-NULL value.
FieldType storedType(const std::vector<PackedRow>& rows, std::size_t column) {
  for (const auto& row : rows)
    if (FieldType type = storedTypeOf(row.type(column)); type != FieldType::Unknown) return type;
  return FieldType::Unknown;
}

FieldType storedType(const std::vector<std::vector<Value>>& rows, std::size_t column) {
  for (const auto& row : rows)
    if (FieldType type = storedTypeOf(row[column].type()); type != FieldType::Unknown) return type;
  return FieldType::Unknown;
}

// Live connections by database, so that one connection can tell whether another holds a transaction.
std::mutex openMutex;
std::multimap<std::string, const SqliteConnection*> openConnections;

bool sameColumnSet(std::vector<std::string> a, std::vector<std::string> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

OpenError::Reason reasonOf(int code, int systemErrno) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return OpenError::Reason::NotADatabase;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return OpenError::Reason::InUse;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return OpenError::Reason::NotWritable;
    case SQLITE_CANTOPEN:
      if (systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS) return OpenError::Reason::NotWritable;
      return OpenError::Reason::CannotOpen;
    default:
      return OpenError::Reason::CannotOpen;
  }
}

// Nothing here reads SQLite's memory statistics, and keeping them takes a global lock on every
// allocation: about a tenth of a wide list's time. Set before SQLite starts; where something else
// started it first, the statistics simply stay on.
void configureLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_initialize();
  });
}

// The name and flags SQLite opens `path` with.
struct OpenTarget {
  std::string name;
  int flags;
};

std::string uriOf(const std::filesystem::path& path) {
  std::string uri = "file:";
  for (char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri;
}

OpenTarget targetOf(const std::string& path, SqliteConnection::Access access) {
  // Connections live on the UI thread only, so SQLite's own locking is pure cost.
  constexpr int threading = SQLITE_OPEN_NOMUTEX;
  if (path == ":memory:") return {path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | threading};
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // Where the folder cannot be written (a read-only medium) no log or shared-memory index can be
  // made beside the file: it is read as it stands, and without a log nothing is changing it.
  if (std::filesystem::exists(path, ec) &&
      ::faccessat(AT_FDCWD, absolute.parent_path().c_str(), W_OK, AT_EACCESS) != 0) {
    if (!std::filesystem::exists(path + "-wal", ec))
      return {uriOf(absolute) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | threading};
    return {path, SQLITE_OPEN_READONLY | threading};
  }
  if (access == SqliteConnection::Access::ReadOnly) return {path, SQLITE_OPEN_READONLY | threading};
  return {path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | threading};
}

}  // namespace

std::shared_ptr<SqliteConnection> SqliteConnection::open(const std::string& database, Access access) {
  configureLibrary();
  sqlite3* db = nullptr;
  const std::string path = isMemory(database) ? ":memory:" : database;
  const OpenTarget target = targetOf(path, access);
  int rc = sqlite3_open_v2(target.name.c_str(), &db, target.flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    const int systemErrno = db ? sqlite3_system_errno(db) : 0;
    sqlite3_close_v2(db);
    throw OpenError(
        reasonOf(rc, systemErrno), path,
        fileFailure(rc, path).value_or(Error::oracle(
            600, "internal error code, arguments: [sqlite " + std::to_string(rc) + "], [" + message + "]")));
  }
  std::shared_ptr<SqliteConnection> connection(new SqliteConnection(db, path, keyOf(path, db)));
  {
    std::lock_guard lock(openMutex);
    openConnections.emplace(connection->databaseKey(), connection.get());
  }
  try {
    connection->configure();
  } catch (const Error& e) {
    // Whatever the file is, the first statements that read it fail: that is where an open fails.
    throw OpenError(reasonOf(connection->failedCode_, sqlite3_system_errno(db)), path, e);
  }
  connection->prepareForStatement();
  return connection;
}

SqliteConnection::SqliteConnection(sqlite3* db, std::string database, std::string key)
    : db_(db), database_(std::move(database)), databaseKey_(std::move(key)), catalog_(std::make_unique<Catalog>(db)) {}

SqliteConnection::~SqliteConnection() {
  try {
    rollback();
    flushSequencesIfIdle();
  } catch (const std::exception&) {
    // Closing must not throw; counters left unwritten are written by another connection, and a
    // rollback that fails here is completed by sqlite3_close.
  }
  {
    std::lock_guard lock(openMutex);
    auto [first, last] = openConnections.equal_range(databaseKey_);
    for (auto it = first; it != last; ++it)
      if (it->second == this) {
        openConnections.erase(it);
        break;
      }
  }
  if (isMemory(database_)) forgetSequences(databaseKey_);
  statementCache_.clear();
  dataVersion_.reset();
  catalog_.reset();
  sqlite3_close_v2(db_);
}

void SqliteConnection::execSimple(const char* sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return;
  std::string text = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  failedCode_ = sqlite3_extended_errcode(db_);
  throw mapSqliteError(sqlite3_extended_errcode(db_), text, FailedStatement{*catalog_, sql, {}, database_});
}

void SqliteConnection::configure() {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // Every connection runs on the UI thread: waiting for another one's lock could never end.
  sqlite3_busy_timeout(db_, 0);
  execSimple("PRAGMA foreign_keys = ON");
  // What is deleted (a handed-over password, an old hash) does not linger in free space.
  execSimple("PRAGMA secure_delete = ON");
  // A file open for reading is left as it is, in whatever journal mode it has.
  if (!isMemory(database_) && !readOnly()) execSimple("PRAGMA journal_mode = WAL");
  // 32 MiB of pages: the screens read the same order and stock tables all day.
  execSimple("PRAGMA cache_size = -32768");
  // The sorts and window levels of the wide lists (the order list's month) stay in memory rather
  // than going through temporary files.
  execSimple("PRAGMA temp_store = MEMORY");
  registerConnectionFunctions(*this);
  for (const std::string& name : RoutineRegistry::global().names()) {
    const Routine* routine = RoutineRegistry::global().find(name);
    if (routine && routine->kind == RoutineKind::TableFunction) ensureTableFunction(name);
  }

  attachSessionTables();

  Result present = executeNative(
      "SELECT upper(name) FROM sqlite_master WHERE type = 'table' "
      "AND name IN ('DUAL', 'SYS__SEQUENCES', 'SYS__CREDENTIALS') COLLATE NOCASE");
  auto has = [&](const char* name) {
    for (const auto& row : present.rows)
      if (row[0].toText() == name) return true;
    return false;
  };
  if (present.rows.size() == 3 || readOnly()) return;
  execSimple("BEGIN IMMEDIATE");
  try {
    if (!has("DUAL")) {
      execSimple("CREATE TABLE DUAL (DUMMY VARCHAR2(1))");
      execSimple("INSERT INTO DUAL (DUMMY) VALUES ('X')");
    }
    if (!has("SYS__SEQUENCES"))
      execSimple(
          "CREATE TABLE SYS__SEQUENCES (NAME VARCHAR2(128) NOT NULL CONSTRAINT PK_SEQUENCES PRIMARY KEY, "
          "LAST_NUMBER NUMBER NOT NULL, INCREMENT_BY NUMBER DEFAULT 1 NOT NULL)");
    if (!has("SYS__CREDENTIALS"))
      execSimple(
          "CREATE TABLE SYS__CREDENTIALS (USERNAME VARCHAR2(128) NOT NULL CONSTRAINT PK_CREDENTIALS PRIMARY KEY, "
          "USER_ID NUMBER NOT NULL, PASSWORD_HASH VARCHAR2(256) NOT NULL)");
    execSimple("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void SqliteConnection::attachSessionTables() {
  if (executeNative("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'SYS__SESSION_TABLES'").rows.empty())
    return;
  for (const auto& row : executeNative("SELECT NAME FROM SYS__SESSION_TABLES").rows)
    attachSessionTable(row[0].toText());
}

void SqliteConnection::attachSessionTable(const std::string& name) {
  const Result table = executeNative(
      "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = :T "
      "AND name NOT IN (SELECT name FROM sqlite_temp_master WHERE type = 'table')",
      {{"T", Value(name), FieldType::Text}});
  if (table.rows.empty()) return;
  const std::string ddl = table.rows[0][0].toText();
  constexpr std::string_view create = "CREATE TABLE ";
  if (ddl.compare(0, create.size(), create) != 0) return;
  execSimple(("CREATE TEMP TABLE " + ddl.substr(create.size())).c_str());
  const Result indexes =
      executeNative("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = :T AND sql IS NOT NULL",
                    {{"T", Value(name), FieldType::Text}});
  for (const auto& index : indexes.rows) {
    // "CREATE [UNIQUE] INDEX name ON ..." becomes the same index in the TEMP schema.
    const std::string indexName = index[0].toText();
    std::string sql = index[1].toText();
    std::size_t at = sql.find(indexName);
    if (at == std::string::npos) continue;
    if (at > 0 && (sql[at - 1] == '"' || sql[at - 1] == '[' || sql[at - 1] == '`')) --at;
    sql.insert(at, "temp.");
    execSimple(sql.c_str());
  }
}

const Catalog& SqliteConnection::catalog() const {
  if (catalog_->refreshIfChanged() && translator_) translator_->schemaChanged();
  return *catalog_;
}

void SqliteConnection::setTranslator(std::unique_ptr<StatementTranslator> translator) {
  translator_ = std::move(translator);
  translatorGeneration_ = fixedTranslator;
}

bool SqliteConnection::ensureTableFunction(std::string_view name) {
  std::string mapped = mappedName(name);
  if (tableFunctions_.count(mapped)) return true;
  for (const std::string& routineName : RoutineRegistry::global().names()) {
    if (mappedName(routineName) != mapped) continue;
    const Routine* routine = RoutineRegistry::global().find(routineName);
    if (!routine || !registerTableFunction(*this, *routine, mapped)) return false;
    tableFunctions_.insert(mapped);
    return true;
  }
  return false;
}

SqliteConnection::DataStamp SqliteConnection::dataStamp() const {
  // The pager's version moves with every commit, this connection's or another's, as seen when a
  // read starts; the change count covers what this connection wrote and has not committed.
  unsigned version = 0;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &version);
  return {sqlite3_total_changes64(db_), version, 0};
}

std::optional<ChangeMark> SqliteConnection::changeMark() {
  if (sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE) return std::nullopt;
  if (!dataVersion_) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA main.data_version", -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
    dataVersion_.reset(raw);
  }
  sqlite3_stmt* stmt = dataVersion_.get();
  std::optional<ChangeMark> mark;
  if (sqlite3_step(stmt) == SQLITE_ROW) mark = ChangeMark{sqlite3_total_changes64(db_), sqlite3_column_int64(stmt, 0)};
  sqlite3_reset(stmt);
  return mark;
}

DateTime SqliteConnection::statementTime() { return statementTime_ ? *statementTime_ : ServerClock::now(); }

std::int64_t SqliteConnection::nextValueOfRow(const std::string& sequence, int reference, std::int64_t statement) {
  if (rowSequences_.size() > 64)
    std::erase_if(rowSequences_, [&](const auto& entry) { return entry.second.run != statementRuns_; });
  RowSequence& row = rowSequences_[{statement, upperAscii(sequence)}];
  const std::uint64_t bit = std::uint64_t{1} << std::clamp(reference - 1, 0, 63);
  if (row.run != statementRuns_ || (row.references & bit)) {
    row.value = nextValue(*this, sequence);
    row.run = statementRuns_;
    row.references = 0;
  }
  row.references |= bit;
  return row.value;
}

bool SqliteConnection::checkpoint() {
  if (isMemory(database_) || readOnly()) return true;
  int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return false;
  throw mapSqliteError(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_),
                       FailedStatement{*catalog_, "", {}, database_});
}

bool SqliteConnection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

void SqliteConnection::refuseInsideQuery() const {
  // Ending or changing the transaction under a running statement would abort that statement.
  if (queryCalls_ > 0) throw Error::oracle(14552, "cannot perform a DDL, commit or rollback inside a query or DML");
}

namespace {
constexpr const char* transactionSavepoint = "SYS__TRANSACTION";
}  // namespace

void SqliteConnection::beginTransaction() {
  execSimple("BEGIN DEFERRED");
  execSimple((std::string("SAVEPOINT ") + transactionSavepoint).c_str());
  transactionSavepoint_ = true;
}

void SqliteConnection::startTransaction() {
  refuseInsideQuery();
  if (inTransaction()) throw Error(0, "A transaction is already active");
  beginTransaction();
}

void SqliteConnection::commit() {
  refuseInsideQuery();
  if (!inTransaction()) return;
  SequenceWrites written;
  if (writing() && hasUnwrittenSequences(databaseKey_)) {
    // Written with the data, so a crash after the commit cannot hand these numbers out again.
    FlagScope flushing(flushingSequences_);
    written = writeSequences(*this);
  }
  execSimple("COMMIT");
  keepWritten(databaseKey_, written);
  savepointOpened_ = false;
  transactionSavepoint_ = false;
  flushSequencesIfIdle();
}

void SqliteConnection::rollback() {
  refuseInsideQuery();
  if (!inTransaction()) return;
  if (transactionSavepoint_ && writing() && hasUnwrittenSequences(databaseKey_)) {
    // The numbers drawn while this transaction held the lock were handed out: the data goes, the
    // counters are committed before another program can take the lock.
    try {
      FlagScope flushing(flushingSequences_);
      execSimple((std::string("ROLLBACK TO ") + transactionSavepoint).c_str());
      SequenceWrites written = writeSequences(*this);
      execSimple("COMMIT");
      keepWritten(databaseKey_, written);
    } catch (const Error&) {
      // The savepoint went with a COMMIT sent as text, or the write failed: the plain rollback
      // below undoes everything, and the counters wait for the next chance.
    }
  }
  if (inTransaction()) execSimple("ROLLBACK");
  savepointOpened_ = false;
  transactionSavepoint_ = false;
  flushSequencesIfIdle();
}

bool SqliteConnection::another(bool (SqliteConnection::*state)() const) const {
  std::lock_guard lock(openMutex);
  auto [first, last] = openConnections.equal_range(databaseKey_);
  for (auto it = first; it != last; ++it)
    if (it->second != this && (it->second->*state)()) return true;
  return false;
}

bool SqliteConnection::anotherWriting() const { return another(&SqliteConnection::writing); }

bool SqliteConnection::anotherInTransaction() const { return another(&SqliteConnection::inTransaction); }

void SqliteConnection::flushSequencesIfIdle() {
  if (stepDepth_ > 0 || flushingSequences_ || inTransaction() || !hasUnwrittenSequences(databaseKey_)) return;
  // A commit of ours now would make another connection's open transaction fail at its first
  // write (its snapshot would be old); that transaction's end writes the counters instead.
  if (anotherInTransaction()) return;
  FlagScope flushing(flushingSequences_);
  flushSequences(*this);
}

void SqliteConnection::prepareForStatement() {
  if (setupGeneration_ != connectionSetupGeneration()) {
    setupGeneration_ = connectionSetupGeneration();
    if (const ConnectionSetup& setup = connectionSetup()) setup(*this);
  }
  if (catalog_->refreshIfChanged() && translator_) translator_->schemaChanged();
}

Result SqliteConnection::execute(std::string_view sql, const BindList& binds) {
  return executeInto(sql, binds, nullptr);
}

PackedResult SqliteConnection::executePacked(std::string_view sql, const BindList& binds) {
  PackedResult packed;
  Result result = executeInto(sql, binds, &packed);
  // A block gives its rows as values; the statements this connection steps itself leave theirs
  // packed and the result's own empty.
  if (!result.rows.empty() || packed.conform.size() != result.columns.size()) return packResult(std::move(result));
  packed.columns = std::move(result.columns);
  packed.outputs = std::move(result.outputs);
  return packed;
}

Result SqliteConnection::executeInto(std::string_view sql, const BindList& binds, PackedResult* pack) {
  if (stepDepth_ == 0) prepareForStatement();
  if (translatorGeneration_ != fixedTranslator && translatorGeneration_ != translatorFactoryGeneration()) {
    TranslatorFactory factory = translatorFactory();
    translator_ = factory ? factory(*catalog_) : std::make_unique<PassThroughTranslator>();
    translatorGeneration_ = translatorFactoryGeneration();
  }
  std::vector<BindType> types;
  types.reserve(binds.size());
  for (const Bind& b : binds) types.push_back({upperAscii(b.name), bindTypeOf(b)});
  TranslatedStatement statement = translator_->translate(sql, types);
  switch (statement.kind) {
    case StatementKind::NoOp:
      return {};
    case StatementKind::Block: {
      const BlockRunner& runner = blockRunner();
      if (!runner) throw Error::oracle(900, "invalid SQL statement");
      Result result = runner(*this, sql, binds);
      flushSequencesIfIdle();
      return result;
    }
    case StatementKind::Dml:
      if (queryCalls_ > 0) throw Error::oracle(14551, "cannot perform a DML operation inside a query");
      if (stepDepth_ == 0 && !inTransaction()) return runAutocommitDml(statement, binds, pack);
      break;
    case StatementKind::Commit:
      commit();
      return {};
    case StatementKind::Rollback:
      rollback();
      return {};
    case StatementKind::Savepoint:
      refuseInsideQuery();
      // Outside a transaction every statement commits by itself, as under Oracle's auto-commit:
      // there is nothing a savepoint could keep.
      if (!inTransaction()) {
        if (statement.setsSavepoint) return {};
        throw unknownSavepoint(statement.savepoint);
      }
      if (statement.setsSavepoint) savepointOpened_ = true;
      break;
    case StatementKind::Other: {
      refuseInsideQuery();
      std::string keyword = firstKeyword(statement.sql);
      if ((keyword == "COMMIT" || keyword == "END") && writing() && hasUnwrittenSequences(databaseKey_)) {
        SequenceWrites written;
        {
          FlagScope flushing(flushingSequences_);
          written = writeSequences(*this);
        }
        Result result = runRestartingStaleReads(statement, binds, pack);
        keepWritten(databaseKey_, written);
        return result;
      }
      break;
    }
    case StatementKind::Query:
      break;
  }
  if (statement.kind == StatementKind::Other && firstKeyword(statement.sql) == "SAVEPOINT") savepointOpened_ = true;
  return runRestartingStaleReads(statement, binds, pack);
}

// In WAL a transaction reads from the snapshot of its first read; once another connection has
// committed, its first write fails as busy although nobody holds the lock. Oracle reads what is
// committed at each statement, so a transaction that has written nothing yet starts again on a
// fresh snapshot and the statement runs once more. Not with a savepoint open, which that would lose.
Result SqliteConnection::runRestartingStaleReads(const TranslatedStatement& statement, const BindList& binds,
                                                 PackedResult* pack) {
  // Rows written to the session's own tables would go with the restart.
  const bool restartable = stepDepth_ == 0 && !savepointOpened_ && sqlite3_txn_state(db_, "main") == SQLITE_TXN_READ &&
                           sqlite3_txn_state(db_, "temp") != SQLITE_TXN_WRITE;
  staleSnapshot_ = false;
  try {
    Result result = run(statement.sql, statement.bindNames, binds, statement.columns, nullptr, pack);
    if (!inTransaction()) savepointOpened_ = transactionSavepoint_ = false;
    return result;
  } catch (const Error&) {
    if (!inTransaction()) savepointOpened_ = transactionSavepoint_ = false;
    if (!restartable || !staleSnapshot_ || sqlite3_txn_state(db_, "main") != SQLITE_TXN_READ) throw;
  }
  const bool ours = transactionSavepoint_;
  execSimple("ROLLBACK");
  transactionSavepoint_ = false;
  if (ours)
    beginTransaction();
  else
    execSimple("BEGIN DEFERRED");
  return run(statement.sql, statement.bindNames, binds, statement.columns, nullptr, pack);
}

// One transaction around the statement, so that the sequence numbers it drew reach SYS__SEQUENCES
// in the same commit as the rows that hold them.
Result SqliteConnection::runAutocommitDml(const TranslatedStatement& statement, const BindList& binds,
                                          PackedResult* pack) {
  beginTransaction();
  try {
    Result result = run(statement.sql, statement.bindNames, binds, statement.columns, nullptr, pack);
    commit();
    return result;
  } catch (...) {
    try {
      rollback();
    } catch (const std::exception&) {
      // The statement's own failure is the one to report; a rollback that fails here leaves the
      // transaction to SQLite, which has already undone the failed statement.
      if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    throw;
  }
}

Result SqliteConnection::executeNative(std::string_view sql, const BindList& binds) {
  ScannedSql scanned = scanParams(sql);
  return run(substituteParams(sql, scanned), scanned.names, binds, std::nullopt);
}

Result SqliteConnection::executeNative(std::string_view sql, const BindList& binds, const RowSink& onRow) {
  ScannedSql scanned = scanParams(sql);
  return run(substituteParams(sql, scanned), scanned.names, binds, std::nullopt, &onRow);
}

sqlite3_stmt* SqliteConnection::prepareNext(std::string_view& tail) {
  std::set<std::string> attached;
  for (;;) {
    sqlite3_stmt* stmt = nullptr;
    const char* rest = nullptr;
    int rc = sqlite3_prepare_v2(db_, tail.data(), static_cast<int>(tail.size()), &stmt, &rest);
    if (rc == SQLITE_OK) {
      tail.remove_prefix(rest ? static_cast<std::size_t>(rest - tail.data()) : tail.size());
      return stmt;
    }
    std::string message = sqlite3_errmsg(db_);
    int code = sqlite3_extended_errcode(db_);
    // Table functions registered after this connection opened are attached on first use, one by
    // one as the statement names them; a name attached that is still missing is not retried.
    constexpr std::string_view missing = "no such table: ";
    if (message.rfind(missing, 0) == 0) {
      std::string name = message.substr(missing.size());
      if (name.rfind("main.", 0) == 0) name.erase(0, 5);
      if (attached.insert(upperAscii(name)).second && ensureTableFunction(name)) continue;
    }
    throw mapSqliteError(code, message, FailedStatement{*catalog_, tail, {}, database_});
  }
}

Result SqliteConnection::run(std::string_view sqliteText, const std::vector<std::string>& bindNames,
                             const BindList& binds, const std::optional<std::vector<ColumnInfo>>& columns,
                             const RowSink* onRow, PackedResult* pack) {
  std::vector<const Value*> values;
  values.reserve(bindNames.size());
  for (const std::string& name : bindNames) {
    const Value* found = nullptr;
    // A query's parameters come in the order its text names them: the same place first, so a
    // batch of a few hundred values is not a search per value.
    const std::size_t place = values.size();
    if (place < binds.size() && sameName(binds[place].name, name)) found = &binds[place].value;
    for (std::size_t b = 0; !found && b < binds.size(); ++b)
      if (sameName(binds[b].name, name)) found = &binds[b].value;
    if (!found) throw Error::oracle(1008, "not all variables bound");
    values.push_back(found);
  }
  const bool outermost = stepDepth_ == 0;
  if (outermost) {
    statementTime_ = ServerClock::now();
    ++statementRuns_;
  }
  struct TimeReset {
    SqliteConnection& c;
    bool active;
    ~TimeReset() {
      if (active) c.statementTime_.reset();
    }
  } timeReset{*this, outermost};

  Result result;
  std::string_view tail = sqliteText;
  while (!tail.empty()) {
    std::string key(tail);
    std::size_t before = tail.size();
    Statement stmt = takeCachedStatement(key, tail);
    if (!stmt) stmt.reset(prepareNext(tail));
    if (!stmt) {
      if (tail.size() == before) break;
      continue;
    }
    const std::size_t consumed = before - tail.size();
    sqlite3_stmt* raw = stmt.get();
    const int parameters = sqlite3_bind_parameter_count(raw);
    for (int p = 1; p <= parameters; ++p) {
      const char* name = sqlite3_bind_parameter_name(raw, p);
      std::size_t index = static_cast<std::size_t>(p);
      if (name && name[0] == '?') std::from_chars(name + 1, name + std::char_traits<char>::length(name), index);
      if (index < 1 || index > values.size()) throw Error::oracle(1008, "not all variables bound");
      bindValue(raw, p, *values[index - 1]);
    }
    Result current;
    if (outermost) readingOnly_ = sqlite3_stmt_readonly(raw) != 0;
    const int columnCount = sqlite3_column_count(raw);
    // Column types are settled before the first row where the description or the declared type
    // tells them, so values convert as they are read; the rest are typed from what arrived.
    const bool described = columns && columns->size() == static_cast<std::size_t>(columnCount);
    current.columns.resize(static_cast<std::size_t>(columnCount));
    std::vector<std::size_t> untyped;
    for (int c = 0; c < columnCount; ++c) {
      ColumnInfo& info = current.columns[static_cast<std::size_t>(c)];
      if (described) info = (*columns)[static_cast<std::size_t>(c)];
      if (info.name.empty()) info.name = sqlite3_column_name(raw, c);
      if (info.type == FieldType::Unknown) {
        const char* declared = sqlite3_column_decltype(raw, c);
        DeclaredType type = parseDeclaredType(declared ? declared : "");
        info.type = type.type;
        info.size = type.size;
      }
      if (info.type == FieldType::Unknown) untyped.push_back(static_cast<std::size_t>(c));
    }
    int rc;
    if (pack) {
      pack->rows.clear();
      pack->conform.assign(static_cast<std::size_t>(columnCount), FieldType::Unknown);
    }
    {
      DepthScope stepping(stepDepth_);
      std::vector<Value> row;
      RowPacker packer;
      while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (pack) {
          for (int c = 0; c < columnCount; ++c)
            packColumnAs(packer, raw, c, current.columns[static_cast<std::size_t>(c)].type);
          pack->rows.push_back(packer.take());
          continue;
        }
        row.clear();
        row.reserve(static_cast<std::size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c)
          row.push_back(columnValueAs(raw, c, current.columns[static_cast<std::size_t>(c)].type));
        if (onRow)
          (*onRow)(row);
        else
          current.rows.push_back(std::move(row));
      }
    }
    if (rc != SQLITE_DONE) raiseStepError(raw, rc);
    pendingError_ = nullptr;
    for (std::size_t c : untyped) {
      ColumnInfo& info = current.columns[c];
      if (pack) {
        // Packed as stored: conformed when read.
        info.type = storedType(pack->rows, c);
        pack->conform[c] = info.type;
        continue;
      }
      info.type = storedType(current.rows, c);
      for (auto& row : current.rows) row[c] = conformValue(std::move(row[c]), info.type);
    }
    if (columnCount == 0 && classifyStatement(sqlite3_sql(raw)) == StatementKind::Dml)
      current.rowsAffected = sqlite3_changes64(db_);
    result = std::move(current);
    keepStatement(std::move(key), std::move(stmt), consumed);
  }
  flushSequencesIfIdle();
  return result;
}

Statement SqliteConnection::takeCachedStatement(const std::string& key, std::string_view& tail) {
  auto it = statementCache_.find(key);
  if (it == statementCache_.end()) return Statement();
  // Taken out while in use: a routine running inside it that sends the same text prepares its own.
  Statement stmt = std::move(it->second.statement);
  tail.remove_prefix(it->second.consumed);
  statementCache_.erase(it);
  return stmt;
}

void SqliteConnection::keepStatement(std::string key, Statement stmt, std::size_t consumed) {
  StatementKind kind = classifyStatement(sqlite3_sql(stmt.get()));
  if (kind != StatementKind::Query && kind != StatementKind::Dml) return;
  if (statementCache_.count(key)) return;
  sqlite3_reset(stmt.get());
  sqlite3_clear_bindings(stmt.get());
  if (statementCache_.size() >= statementCacheSize) {
    auto oldest = statementCache_.begin();
    for (auto it = statementCache_.begin(); it != statementCache_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    statementCache_.erase(oldest);
  }
  statementCache_.emplace(std::move(key), CachedStatement{std::move(stmt), consumed, ++statementUses_});
}

void SqliteConnection::raiseStepError(sqlite3_stmt* stmt, int rc) {
  if (pendingError_) {
    std::exception_ptr error = std::move(pendingError_);
    pendingError_ = nullptr;
    sqlite3_reset(stmt);
    std::rethrow_exception(error);
  }
  const std::string message = sqlite3_errmsg(db_);
  const std::string sql = sqlite3_sql(stmt);
  FailedStatement failed{
      *catalog_, sql, [&](bool& parentSide) { return foreignKeyName(stmt, writtenTable(sql), parentSide); }, database_};
  staleSnapshot_ = rc == SQLITE_BUSY_SNAPSHOT;
  Error error = mapSqliteError(rc, message, failed);
  sqlite3_reset(stmt);
  throw error;
}

// SQLite names no constraint for a broken foreign key. Running the statement again with the
// checks deferred, inside a savepoint that is then undone, shows which key it breaks.
std::string SqliteConnection::foreignKeyName(sqlite3_stmt* stmt, const std::string& table, bool& parentSide) {
  const std::string keyword = firstKeyword(sqlite3_sql(stmt));
  std::vector<std::string> children;
  {
    Statement list;
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT DISTINCT m.name FROM sqlite_master AS m, pragma_foreign_key_list(m.name) AS f "
                       "WHERE m.type = 'table' AND f.\"table\" = ?1 COLLATE NOCASE ORDER BY m.name",
                       -1, &raw, nullptr);
    list.reset(raw);
    if (raw) {
      sqlite3_bind_text(raw, 1, table.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(raw) == SQLITE_ROW) children.push_back(columnText(raw, 0));
    }
  }
  std::vector<std::string> candidates;
  if (keyword != "DELETE") candidates.push_back(table);
  if (keyword != "INSERT" && keyword != "REPLACE")
    for (const auto& child : children) candidates.push_back(child);

  std::string child;
  int fkid = -1;
  sqlite3_reset(stmt);
  if (sqlite3_exec(db_, "SAVEPOINT nexor_foreign_key", nullptr, nullptr, nullptr) == SQLITE_OK) {
    sqlite3_exec(db_, "PRAGMA defer_foreign_keys = ON", nullptr, nullptr, nullptr);
    int rc;
    {
      DepthScope stepping(stepDepth_);
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      }
    }
    pendingError_ = nullptr;
    for (std::size_t i = 0; rc == SQLITE_DONE && i < candidates.size() && fkid < 0; ++i) {
      sqlite3_stmt* raw = nullptr;
      sqlite3_prepare_v2(db_, "SELECT fkid FROM pragma_foreign_key_check(?1) LIMIT 1", -1, &raw, nullptr);
      Statement check(raw);
      if (!raw) continue;
      sqlite3_bind_text(raw, 1, candidates[i].c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(raw) == SQLITE_ROW) {
        fkid = sqlite3_column_int(raw, 0);
        child = candidates[i];
      }
    }
    sqlite3_exec(db_, "PRAGMA defer_foreign_keys = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "ROLLBACK TO nexor_foreign_key", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "RELEASE nexor_foreign_key", nullptr, nullptr, nullptr);
    sqlite3_reset(stmt);
  }

  std::vector<std::string> fromColumns;
  std::string parent;
  if (fkid >= 0) {
    parentSide = keyword == "DELETE" || !sameName(child, table);
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db_, "SELECT \"table\", \"from\" FROM pragma_foreign_key_list(?1) WHERE id = ?2 ORDER BY seq",
                       -1, &raw, nullptr);
    Statement keys(raw);
    if (raw) {
      sqlite3_bind_text(raw, 1, child.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(raw, 2, fkid);
      while (sqlite3_step(raw) == SQLITE_ROW) {
        parent = columnText(raw, 0);
        fromColumns.push_back(upperAscii(columnText(raw, 1)));
      }
    }
  } else {
    // Undiagnosed: the first key on the side the statement wrote.
    child = parentSide && !children.empty() ? children.front() : table;
  }

  const CatalogObject* object = catalog_->find(child);
  std::string name;
  if (object) {
    for (const auto& c : object->constraints) {
      if (c.kind != ConstraintKind::ForeignKey) continue;
      bool matches = fkid < 0 ? (!parentSide || sameName(c.referencedTable, table))
                              : sameName(c.referencedTable, parent) && sameColumnSet(c.columns, fromColumns);
      if (matches) {
        name = c.name.empty() ? "SYS_C_" + objectOfMapped(child) + "_" + upperAscii(objectOfMapped(c.referencedTable))
                              : c.name;
        break;
      }
    }
  }
  if (name.empty()) name = "SYS_C_" + objectOfMapped(child);
  return schemaOfMapped(child) + "." + name;
}

}  // namespace nexor::db::sqlite
