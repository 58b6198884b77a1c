#pragma once
// A connection to a database on a PostgreSQL server, through libpq. Every value goes as a bound
// parameter (PQexecParams), never spliced into the text. A failed statement inside a transaction
// undoes only itself, as in Oracle (the server would otherwise abort the whole transaction), and
// failures keep Oracle's form.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dialect/rewriter.h"

struct pg_conn;
struct pg_result;

namespace nexor::db::postgres {

class PostgresCatalog;
class PostgresPrinter;

class PostgresConnection : public Connection, private StoredRoutines {
 public:
  // Connects to a postgresql:// address; `user` and `password`, when given, replace those of the
  // address. `user` is a database user's name as the system writes it (DEMO): the role of that
  // name in lower case, as Oracle folds names that are not quoted. A login the server refuses raises ORA-01017, a
  // server that does not answer ORA-12541 or ORA-12170, a database it does not hold ORA-12514: each naming the server
  // and database, never the password. Waits at most the address's connect_timeout (10 s by default).
  static std::shared_ptr<PostgresConnection> open(const std::string& address, const std::string& user = {},
                                                  const std::string& password = {});
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  // Oracle text: SET ROLE is nothing to do, COMMIT, ROLLBACK and savepoints act on the session,
  // blocks go to the PL/SQL block runner, and queries and DML run with their `:NAME` markers
  // bound: with the Oracle dialect installed printed by the server's printer from the dialect's
  // AST (Oracle's results, upper-case result names), else as written. DDL and the server's own
  // statements are refused (ORA-01031, ORA-00900).
  Result execute(std::string_view sql, const BindList& binds = {}) override;
  // A query's rows packed straight from the server's result, without a value per cell.
  PackedResult executePacked(std::string_view sql, const BindList& binds = {}) override;
  // The server's own SQL as written, `:NAME` markers bound (`::` is a literal colon, so casts are
  // written CAST(x AS type)): for the schema, the engine's own statements and tools. The
  // dialect's knowledge of the schema is read again afterwards.
  Result executeNative(std::string_view sql, const BindList& binds = {});
  // A script of the server's own, run as it stands (several statements, dollar-quoted bodies, no
  // markers): the schema's routines and triggers.
  void executeScript(const std::string& text);
  // COPY ... FROM STDIN (the server's text format): `fill` appends the next rows to the buffer it
  // is given and returns false after the last. A failure, the server's or `fill`'s, undoes the
  // copy alone inside a transaction, as a statement's failure does. Returns the rows copied.
  std::int64_t copyIn(std::string_view copyStatement, const std::function<bool(std::string& rows)>& fill);

  // The server's scram-sha-256 verifier of `role`'s password, made here so that the password
  // itself never reaches the server, its log or an SQL text.
  std::string passwordVerifier(const std::string& role, const std::string& password);

  // The tables sys.session_tables names hold each session's own rows, as Oracle's global
  // temporary tables do: each gets a temporary twin of the same columns, defaults and indexes,
  // which this session's Oracle statements name instead. Runs as the connection opens; after a
  // schema change that names a new one, run it again outside a transaction (twins already made
  // are kept).
  void attachSessionTables();

  // A lock another session holds waits at most the lock time-out (3 s unless the address sets
  // one), then fails with ORA-00054.
  void startTransaction() override;
  // Without an open transaction both are successful no-ops (a block's COMMIT may have ended it);
  // a commit after the server was lost raises ORA-03114, as the work is gone.
  void commit() override;
  void rollback() override;
  bool inTransaction() const override;

  // The state is also the server session's settings (session_settings.h), brought up to date
  // before each statement that follows a change, so that the server's routines read it.
  SessionState& session() override { return session_; }
  // The address without its password: a second connection logs in with its own.
  std::string databaseName() const override { return address_; }
  // Rows written through this connection and the writes committed in the database (its
  // sys.change_counter; else the server's snapshot, which moves with any database's writes), so
  // equal marks mean nothing committed since. nullopt inside a transaction that has written.
  std::optional<ChangeMark> changeMark() override;

  // The routines run as the server's functions (their PL/pgSQL bodies), never the C++ bodies; a
  // routine the server lacks is refused naming it. Package state a body sets comes back into
  // session() after the call (postgres_routines.cpp).
  StoredRoutines* storedRoutines() override { return this; }

  // The server and database as the errors name them: "server /tmp port 5439, database x".
  const std::string& target() const { return target_; }

 private:
  PostgresConnection(pg_conn* conn, std::string address, std::string target);
  void configure();
  // Runs a statement with its markers bound and hands its successful result to `consume`; a
  // failure raises in Oracle's form, undoing only the statement when `statementSavepoint` and a
  // transaction is open.
  // `reuse`: the statement is kept prepared on the server, by its text and parameter types, so that
  // the next run of the same text skips its parsing (and, once the server finds a plan that suits
  // every value, its planning).
  // `readBack`: the session's state is read back after it (readBackSession), in the same round trip
  // inside a transaction.
  void exec(std::string_view serverText, const std::vector<std::string>& bindNames, const BindList& binds,
            bool statementSavepoint, const std::function<void(pg_result*)>& consume, bool reuse = false,
            bool readBack = false);
  Result run(std::string_view serverText, const std::vector<std::string>& bindNames, const BindList& binds,
             bool statementSavepoint, bool reuse = false, bool readBack = false);
  static Result resultOf(pg_result* r);
  // A statement as sent: unnamed, or a kept one by its name (to be prepared first when new).
  struct Outgoing {
    const char* text;
    const char* name;
    bool prepare;
    int count;
    const unsigned* types;
    const char* const* values;
    const int* lengths;
    const int* formats;
  };
  // The statement alone; its result, whatever it is.
  pg_result* plainStatement(const Outgoing& out);
  // A statement inside a transaction, in the statement's savepoint, released after it succeeds;
  // its result, whatever it is: the caller undoes a failed one. The changed settings go first;
  // with `readBack`, the read-back's rows after a success (the caller's to clear).
  pg_result* guardedStatement(const Outgoing& out, pg_result** readBack);
  // The kept statements are given up, on the server too.
  void forgetPrepared();
  // A statement of the engine's own, with no parameters and no result rows.
  void command(const char* sql);
  // Several such statements in one round trip, raising the first failure (the rest are skipped),
  // whose place goes to `failed`.
  void commands(std::initializer_list<const char*> sqls, std::size_t* failed = nullptr);
  void checkConnected() const;
  // The settings changed since they were last sent, as one statement of set_config calls.
  struct SettingsUpdate {
    std::string text;
    std::vector<std::string> changed;  // name, value, name, value, ...
    std::vector<const char*> values;
    std::map<std::string, std::string> settings;
  };
  std::optional<SettingsUpdate> settingsUpdate() const;
  // The update's result: the settings are the session's now, or the failure is raised.
  void settingsSent(SettingsUpdate& update, const pg_result* r);
  void publishSession();
  // Reads back into session_ the state the server's routines may have set (nexor.company,
  // replication mode, NLS, package variables), so that the next statement does not publish stale
  // values over it.
  void readBackSession();
  std::string readBackNames() const;  // the read-back's one parameter
  void takeSessionBack(const Result& settings);
  static constexpr const char* kReadBackName = "nexor_read_back";
  static constexpr const char* kReadBackText =
      "SELECT n, current_setting(n, true) IS NULL, current_setting(n, true) FROM unnest(string_to_array($1, ',') || "
      "string_to_array(nullif(current_setting('nexor.var_names', true), ''), ',')) AS n";
  bool readBackPrepared_ = false;
  // Before a statement that calls `routines`; and whether the state must be read back after it:
  // only after a routine that may change it (a VOLATILE one; a STABLE or IMMUTABLE body only reads).
  void beforeRoutines(const std::vector<std::string>& routines);
  bool mayChangeSession(const std::vector<std::string>& routines) const;

  // StoredRoutines
  Value callFunction(const Routine& routine, const std::vector<Value>& args, bool fromQuery) override;
  void callProcedure(const Routine& routine, std::vector<Value>& args, bool fromQuery) override;
  TableRows callTableFunction(const Routine& routine, const std::vector<Value>& args, bool fromQuery) override;
  // The arguments as $1, ... with their binds; the server's name of the routine, refused with
  // PLS-00201 when the server lacks it.
  std::string serverCall(const Routine& routine, const std::vector<Value>& args, std::vector<std::string>& names,
                         BindList& binds) const;
  // `reuse`: kept prepared (the catalog's questions, asked again for each object).
  Result native(std::string_view sql, const BindList& binds, bool reuse = false);
  // The server's text of an Oracle query or DML statement, when the dialect is installed.
  std::optional<dialect::Rewrite> oracleRewrite(std::string_view sql, const BindList& binds);

  pg_conn* conn_;
  std::string address_;
  std::string target_;
  SessionState session_;
  std::int64_t ownChanges_ = 0;
  bool wroteInTransaction_ = false;
  bool countsChanges_ = false;  // the database has sys.change_counter
  // The settings as the server session holds them; a rollback (to a savepoint too) takes back
  // what was set inside it, so it empties this and the next statement sets them all again.
  std::map<std::string, std::string> published_;
  std::unique_ptr<PostgresCatalog> catalog_;
  std::unique_ptr<PostgresPrinter> printer_;
  std::unique_ptr<dialect::Rewriter> rewriter_;
  bool libraryChecked_ = false;
  // The kept statements by text and parameter types, and their server names.
  static constexpr std::size_t kPreparedLimit = 2000;
  std::unordered_map<std::string, std::string> prepared_;
  std::uint64_t preparedCount_ = 0;
  bool preparedByServer_ = false;  // the last statement sent for preparing was prepared
  // The routines the next statement runs are called from SQL (a query or DML, or a C++ caller that
  // says so), not from a block or C++: a body that writes refuses then
  // (nexor_oracle.ora_require_write, ORA-14551).
  bool routinesFromSql_ = false;
  // The transaction's BEGIN and the savepoints set in it, held until the next statement goes, in
  // the same round trip: they cannot fail on their own, and a transaction that sends nothing has
  // nothing to commit.
  std::vector<std::string> deferred_;
  bool beginDeferred() const;
};

}  // namespace nexor::db::postgres
