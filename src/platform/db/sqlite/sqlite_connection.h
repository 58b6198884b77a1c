#pragma once
// A connection to the SQLite database that stands in for Oracle. Each connection has its own
// sqlite3 handle; several may open one file. Statements pass through a StatementTranslator
// (plain SQLite text by default, the Oracle rewriter once installed) and fail in Oracle's form.

#include <sqlite3.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/sqlite/catalog.h"
#include "platform/db/sqlite/statement.h"
#include "platform/db/sqlite/statement_translator.h"

namespace nexor::db::sqlite {

// A database file that could not be opened, with the cause a person can act on. The text keeps the
// engine's Oracle form; callers that speak to a person word it from the reason and the path.
class OpenError : public Error {
 public:
  enum class Reason {
    NotADatabase,  // not a database file, or its header is damaged
    InUse,         // another program holds a lock that keeps this connection out
    NotWritable,   // the file or its folder cannot be written, and reading needs that too
    CannotOpen,    // missing folder, a folder in place of the file, and the like
  };
  OpenError(Reason reason, std::string path, const Error& cause)
      : Error(cause.code(), cause.message()), reason_(reason), path_(std::move(path)) {}
  Reason reason() const { return reason_; }
  const std::string& path() const { return path_; }

 private:
  Reason reason_;
  std::string path_;
};

class SqliteConnection : public Connection {
 public:
  // Opens (creating when missing) a file or ":memory:" and configures it: WAL for files, foreign
  // keys on, deleted content overwritten, no busy wait, DQS off, DUAL and the engine's own tables
  // (SYS__SEQUENCES, SYS__CREDENTIALS), the session functions, Oracle's LIKE/UPPER/LOWER, the
  // table functions registered so far and the installed connection setup. A file that cannot be
  // written opens for reading; one in a folder that cannot be written (a read-only medium) opens
  // for reading as it is, unchangeable while it has no log. A connection open for reading writes
  // nothing to the file: it keeps its journal mode and gets no engine tables. Failures raise
  // OpenError. The session is empty: connect() and openTrusted() in sqlite_engine.h fill it.
  enum class Access { ReadWrite, ReadOnly };
  static std::shared_ptr<SqliteConnection> open(const std::string& database, Access access = Access::ReadWrite);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  Result execute(std::string_view sql, const BindList& binds = {}) override;
  // Packs a query's rows straight from the statement, without a value per cell.
  PackedResult executePacked(std::string_view sql, const BindList& binds = {}) override;
  // Runs SQLite text as written (markers `:NAME` still bound), past the translator: for the
  // engine's own tables, schema scripts and tools.
  Result executeNative(std::string_view sql, const BindList& binds = {});
  // The same, handing each row to `onRow` as it is read instead of keeping them all; columns of
  // no declared type come as stored. The rows of the returned result are empty.
  using RowSink = std::function<void(const std::vector<Value>& row)>;
  Result executeNative(std::string_view sql, const BindList& binds, const RowSink& onRow);

  // BEGIN DEFERRED: a write that meets another connection's write transaction fails at once with
  // ORA-00054. While the transaction has only read, a write after another connection's commit
  // starts it again on a fresh snapshot (as Oracle reads what is committed at each statement).
  // Raises when a transaction is already open.
  void startTransaction() override;
  // Without an open transaction both are successful no-ops (a block's COMMIT may have ended it).
  void commit() override;
  void rollback() override;
  bool inTransaction() const override;
  // This connection holds the database's write lock (its transaction has written).
  bool writing() const { return sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE; }
  // Another connection of this process to the same database holds its write lock.
  bool anotherWriting() const;

  SessionState& session() override { return session_; }
  std::string databaseName() const override { return database_; }
  // Checkpoints the write-ahead log and truncates it; false while another connection still reads
  // from it.
  bool checkpoint() override;
  // The file could only be opened for reading.
  bool readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }
  // Rows written through this connection and PRAGMA data_version, which starts a read when none
  // is open and so sees what others committed since.
  std::optional<ChangeMark> changeMark() override;

  sqlite3* handle() const { return db_; }
  // Current as of the schema version.
  const Catalog& catalog() const;
  void setTranslator(std::unique_ptr<StatementTranslator> translator);

  // The tables that SYS__SESSION_TABLES names hold each connection's own rows, as Oracle's global
  // temporary tables do: each gets a TEMP twin of the same columns and indexes, which the
  // statements' unqualified names reach first. Runs as the connection opens; after a schema change
  // that names a new one, run it again (twins already made are kept).
  void attachSessionTables();
  // The same for one table, whether SYS__SESSION_TABLES names it or not (a file open for reading
  // keeps its scratch tables so); nothing when its twin exists or the database has no such table.
  void attachSessionTable(const std::string& name);

  // Makes a registered table function usable from SQL as its mapped name
  // (NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL -> NEXOR_MAT__PKG_SALDO_ESTOQUE__PPL_SALDO_DISPONIVEL).
  // Accepts either name; false when no such table function is registered.
  bool ensureTableFunction(std::string_view name);

  // Identifies the database file among all connections of the process (its canonical path).
  const std::string& databaseKey() const { return databaseKey_; }

  // --- for the SQL functions and virtual tables of this connection ---
  // SYSDATE of the statement running now: constant within a statement.
  DateTime statementTime();
  // NEXTVAL of a sequence that one statement names several times, one number per row: `reference`
  // is the name's position in the statement and `statement` the token of its rewrite. A reference
  // that comes again in the same run starts the next row.
  std::int64_t nextValueOfRow(const std::string& sequence, int reference, std::int64_t statement);
  // Keeps the exception a callback caught, so the failing statement raises it unchanged.
  void setPendingError(std::exception_ptr error) { pendingError_ = std::move(error); }
  // Sequence numbers a failed commit or rollback left unwritten reach SYS__SEQUENCES once no
  // transaction is open here, nor in another connection of the same database.
  void flushSequencesIfIdle();
  // What a routine worked out from the tables, kept under a key of the routine's own for as long
  // as the database is unchanged as this connection sees it: nothing written through it, nothing
  // committed by another. A function called for every row of a query then reads its tables once,
  // and again only after a change. While this connection has a write transaction open, what it
  // wrote may yet be rolled back (to a savepoint too), so a memo lasts for the statement running
  // then; outside any statement there it is null and the caller reads for itself.
  template <typename T, typename Make>
  std::shared_ptr<const T> memoWhileUnchanged(std::string_view key, Make make) {
    // Inside one query nothing the memos read can change (its routines may not write, and its
    // reads keep their snapshot): the stamp is read once per query.
    if (stepDepth_ == 0 || !readingOnly_ || memoCheckedRun_ != statementRuns_) {
      const bool writing = sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE;
      if (writing && stepDepth_ == 0) return nullptr;
      DataStamp stamp = dataStamp();
      if (writing) stamp.statement = statementRuns_;
      if (stamp != memoStamp_) {
        memos_.clear();
        memoStamp_ = stamp;
      }
      memoCheckedRun_ = stepDepth_ > 0 ? statementRuns_ : 0;
    }
    auto found = memos_.find(key);
    if (found == memos_.end()) found = memos_.emplace(std::string(key), nullptr).first;
    auto& slot = found->second;
    if (!slot) slot = std::make_shared<const T>(make());
    return std::static_pointer_cast<const T>(slot);
  }
  // While alive, routines run from inside a query: DML through this connection is ORA-14551.
  class QueryCallScope {
   public:
    explicit QueryCallScope(SqliteConnection& c) : c_(c) { ++c_.queryCalls_; }
    ~QueryCallScope() { --c_.queryCalls_; }
    QueryCallScope(const QueryCallScope&) = delete;
    QueryCallScope& operator=(const QueryCallScope&) = delete;

   private:
    SqliteConnection& c_;
  };

 private:
  SqliteConnection(sqlite3* db, std::string database, std::string key);
  void configure();
  // BEGIN DEFERRED with a savepoint before anything it does, so that a rollback can undo the data
  // while it keeps the lock and the sequence counters the transaction carries.
  void beginTransaction();
  // Applies a connection setup installed since the last one, and tells the translator of schema changes.
  void prepareForStatement();
  // `pack`, when given, takes the rows of the last statement instead of the result.
  Result run(std::string_view sqliteText, const std::vector<std::string>& bindNames, const BindList& binds,
             const std::optional<std::vector<ColumnInfo>>& columns, const RowSink* onRow = nullptr,
             PackedResult* pack = nullptr);
  Result executeInto(std::string_view sql, const BindList& binds, PackedResult* pack);
  // Prepares the next statement of `tail`; null when only blanks or comments remain.
  sqlite3_stmt* prepareNext(std::string_view& tail);
  Result runAutocommitDml(const TranslatedStatement& statement, const BindList& binds, PackedResult* pack);
  Result runRestartingStaleReads(const TranslatedStatement& statement, const BindList& binds, PackedResult* pack);
  // Prepared statements are kept by the text they were prepared from (the rest of the text at
  // that point) with the length of it they took.
  Statement takeCachedStatement(const std::string& key, std::string_view& tail);
  void keepStatement(std::string key, Statement stmt, std::size_t consumed);
  [[noreturn]] void raiseStepError(sqlite3_stmt* stmt, int rc);
  // Another connection of this process to the same database is in `state`.
  bool another(bool (SqliteConnection::*state)() const) const;
  bool anotherInTransaction() const;
  void refuseInsideQuery() const;
  void execSimple(const char* sql);
  std::string foreignKeyName(sqlite3_stmt* stmt, const std::string& table, bool& parentSide);

  sqlite3* db_;
  std::string database_;
  std::string databaseKey_;
  SessionState session_;
  std::unique_ptr<Catalog> catalog_;
  std::unique_ptr<StatementTranslator> translator_;
  // The factory generation the translator was made by; fixedTranslator for one set by hand.
  static constexpr int fixedTranslator = -2;
  int translatorGeneration_ = -1;
  struct CachedStatement {
    Statement statement;
    std::size_t consumed = 0;
    std::uint64_t lastUse = 0;
  };
  static constexpr std::size_t statementCacheSize = 64;
  std::unordered_map<std::string, CachedStatement> statementCache_;
  std::uint64_t statementUses_ = 0;
  std::set<std::string> tableFunctions_;  // mapped names registered on this handle
  std::exception_ptr pendingError_;
  std::optional<DateTime> statementTime_;
  std::uint64_t statementRuns_ = 0;  // outermost statements run so far
  struct RowSequence {
    std::uint64_t run = 0;
    std::int64_t value = 0;
    std::uint64_t references = 0;  // bit per reference already given `value`
  };
  std::map<std::pair<std::int64_t, std::string>, RowSequence> rowSequences_;
  // Rows written through this connection, the data version of the file and, for a memo made in a
  // write transaction, the statement it was made in.
  struct DataStamp {
    std::int64_t changes = -1;
    unsigned version = 0;
    std::uint64_t statement = 0;
    friend bool operator==(const DataStamp&, const DataStamp&) = default;
  };
  DataStamp dataStamp() const;
  DataStamp memoStamp_;
  // By name, found without making a string of the key.
  struct MemoHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, std::shared_ptr<const void>, MemoHash, std::equal_to<>> memos_;
  std::uint64_t memoCheckedRun_ = 0;  // the statement run the memos' stamp was read in
  bool readingOnly_ = false;          // the outermost statement stepping writes nothing
  Statement dataVersion_;             // PRAGMA data_version, prepared on first use
  int setupGeneration_ = -1;          // of the connection setup applied
  int stepDepth_ = 0;
  int failedCode_ = SQLITE_OK;         // of the last statement execSimple ran that failed
  bool savepointOpened_ = false;       // in the open transaction
  bool transactionSavepoint_ = false;  // the open transaction began with beginTransaction
  bool staleSnapshot_ = false;         // the last failure was a write on an outdated snapshot
  int queryCalls_ = 0;
  bool flushingSequences_ = false;
};

}  // namespace nexor::db::sqlite
