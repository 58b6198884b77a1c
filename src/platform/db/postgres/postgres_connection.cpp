#include "platform/db/postgres/postgres_connection.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <exception>
#include <functional>

#include "platform/db/dialect/dialect_switch.h"
#include "platform/db/dialect/plsql/block_runner.h"
#include "platform/db/dialect/printer/printer.h"
#include "platform/db/dialect/rewriter.h"
#include "platform/db/dialect/statement_kind.h"
#include "platform/db/error.h"
#include "platform/db/host_identity.h"
#include "platform/db/packed_row.h"
#include "platform/db/postgres/oracle_library.h"
#include "platform/db/postgres/postgres_address.h"
#include "platform/db/postgres/postgres_catalog.h"
#include "platform/db/postgres/postgres_errors.h"
#include "platform/db/postgres/postgres_printer.h"
#include "platform/db/postgres/postgres_values.h"
#include "platform/db/postgres/round_trip_trace.h"
#include "platform/db/postgres/session_settings.h"
#include "platform/db/sql_params.h"
#include "platform/text/text.h"

namespace nexor::db::postgres {

namespace {

// The printer's names (upper case, as Oracle gives them), and its size of a text the server
// describes without one (a literal, an expression), as the embedded engine describes them.
void describeAsPrinted(std::vector<ColumnInfo>& columns, const dialect::Rewrite& rewrite) {
  for (std::size_t i = 0; i < columns.size() && i < rewrite.columns.size(); ++i) {
    columns[i].name = rewrite.columns[i].name;
    if (columns[i].type == FieldType::Text && columns[i].size == 0) columns[i].size = rewrite.columns[i].size;
  }
}

// Around each statement of a transaction, so that a failure undoes only that statement.
constexpr const char* setStatementSavepoint = "SAVEPOINT nexor_statement";
constexpr const char* undoStatement = "ROLLBACK TO SAVEPOINT nexor_statement";
constexpr const char* releaseStatementSavepoint = "RELEASE SAVEPOINT nexor_statement";

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// The results of `count` queries sent in a pipeline (none when the sending failed), read up to
// its sync, and the connection out of pipeline mode.
std::vector<ResultPtr> pipelineResults(PGconn* conn, std::size_t count, bool sent) {
  std::vector<ResultPtr> results(count);
  for (ResultPtr& result : results) {
    result.reset(sent ? PQgetResult(conn) : nullptr);
    // Each query's results end with a null.
    if (result)
      while (ResultPtr extra{PQgetResult(conn)}) {
      }
  }
  if (sent)
    while (ResultPtr last{PQgetResult(conn)})
      if (PQresultStatus(last.get()) == PGRES_PIPELINE_SYNC) break;
  PQexitPipelineMode(conn);
  return results;
}

std::string field(const PGresult* r, int code) {
  const char* value = PQresultErrorField(r, code);
  return value ? value : "";
}

std::string firstKeywordOf(std::string_view sql) {
  std::size_t at = sql.find_first_not_of(" \t\r\n(");
  if (at == std::string_view::npos) return {};
  std::size_t end = at;
  while (end < sql.size() && (std::isalpha(static_cast<unsigned char>(sql[end])) != 0)) ++end;
  return upperAscii(sql.substr(at, end - at));
}

// "server HOST port PORT, database DB, user U" from what libpq made of the address.
std::string describe(PGconn* conn, std::string_view address) {
  const char* host = PQhost(conn);
  const char* port = PQport(conn);
  const char* db = PQdb(conn);
  const char* user = PQuser(conn);
  if (!db || !*db) return withoutPassword(address);
  std::string text = "server " + std::string(host && *host ? host : "localhost");
  if (port && *port) text += " port " + std::string(port);
  text += ", database " + std::string(db);
  if (user && *user) text += ", user " + std::string(user);
  return text;
}

}  // namespace

std::shared_ptr<PostgresConnection> PostgresConnection::open(const std::string& address, const std::string& user,
                                                             const std::string& password) {
  // Defaults first, so that the address can set its own; the login given replaces the address's.
  // A server that stops answering is given up: at connect after 10 s, over TCP once the
  // keepalives or unacknowledged data go unanswered for about half a minute.
  std::vector<const char*> keys = {"connect_timeout",  "keepalives",       "keepalives_idle",  "keepalives_interval",
                                   "keepalives_count", "tcp_user_timeout", "application_name", "dbname"};
  std::vector<const char*> values = {"10", "1", "10", "5", "3", "30000", "nexor", address.c_str()};
  const std::string role = text::lower(user);
  if (!role.empty()) {
    keys.push_back("user");
    values.push_back(role.c_str());
  }
  if (!password.empty()) {
    keys.push_back("password");
    values.push_back(password.c_str());
  }
  keys.push_back(nullptr);
  values.push_back(nullptr);

  // Kept out of every error text: the password given and the one the address holds.
  std::vector<std::string> secrets = passwordsOf(address);
  secrets.push_back(password);

  char* parseError = nullptr;
  if (PQconninfoOption* parsed = PQconninfoParse(address.c_str(), &parseError)) {
    PQconninfoFree(parsed);
  } else {
    std::string said = parseError ? parseError : "out of memory";
    PQfreemem(parseError);
    throw connectError("invalid address: " + said, withoutPassword(address), secrets);
  }

  PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 1);
  if (!conn) throw Error::oracle(12560, "TNS:protocol adapter error (out of memory)");
  if (PQstatus(conn) != CONNECTION_OK) {
    const std::string said = PQerrorMessage(conn);
    const std::string target = describe(conn, address);
    if (const char* used = PQpass(conn)) secrets.emplace_back(used);
    PQfinish(conn);
    throw connectError(said, target, secrets);
  }
  std::shared_ptr<PostgresConnection> connection(
      new PostgresConnection(conn, withoutPassword(address), describe(conn, address)));
  connection->configure();
  connection->attachSessionTables();
  return connection;
}

PostgresConnection::PostgresConnection(pg_conn* conn, std::string address, std::string target)
    : conn_(conn),
      address_(std::move(address)),
      target_(std::move(target)),
      catalog_(std::make_unique<PostgresCatalog>(
          [this](std::string_view sql, const BindList& binds) { return native(sql, binds, true); })),
      printer_(std::make_unique<PostgresPrinter>()),
      rewriter_(std::make_unique<dialect::Rewriter>(*catalog_, *printer_)) {}

PostgresConnection::~PostgresConnection() {
  // Whatever is still open rolls back with the session, on the server's side.
  PQfinish(conn_);
}

void PostgresConnection::configure() {
  // Notices (a RAISE NOTICE, an implicit index) are no concern of the screens.
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
  command("SET DateStyle = ISO, YMD");
  // Each statement sees what was committed when it began (Oracle's read consistency).
  command("SET default_transaction_isolation = 'read committed'");
  // The screens' statements are short and many: compiling one (the server does it past a cost
  // estimate, which the list's many-branched queries pass) costs seconds and gains nothing.
  command("SET jit = off");
  Result settings =
      run("SELECT upper(current_user), upper(current_database()), current_setting('lock_timeout'), "
          "(SELECT oid FROM pg_roles WHERE rolname = current_user), "
          "(SELECT count(*) FROM pg_extension WHERE extname = 'orafce')",
          {}, {}, false);
  const std::vector<Value>& row = settings.rows.at(0);
  // No session waits on another workstation's lock without end.
  if (row[2].toText() == "0") command("SET lock_timeout = '3s'");
  // orafce's DUAL and the Oracle functions the server lacks (NVL, DECODE, ADD_MONTHS, ...); the
  // server's own functions of the same names still come first.
  // The dialect's own library (oracle_library.h) comes before orafce.
  command(row[4].toInteger() > 0 ? "SET search_path TO \"$user\", public, nexor_oracle, oracle"
                                 : "SET search_path TO \"$user\", public, nexor_oracle");
  session_.user = row[0].toText();
  session_.uid = row[3].toInteger();
  session_.databaseName = row[1].toText();
  const char* host = PQhost(conn_);
  session_.serverHost = host && *host && *host != '/' ? host : localHostName();
  session_.clientHost = localHostName();
  session_.osUser = osUserName();
}

void PostgresConnection::attachSessionTables() {
  std::map<std::string, std::string> twins;
  const bool listed =
      native("SELECT count(*) FROM pg_tables WHERE schemaname = 'sys' AND tablename = 'session_tables'", {})
          .rows.at(0)
          .at(0)
          .toInteger() > 0;
  const Result names = listed ? native("SELECT name FROM sys.session_tables", {}) : Result{};
  countsChanges_ =
      native("SELECT count(*) FROM pg_tables WHERE schemaname = 'sys' AND tablename = 'change_counter'", {})
          .rows.at(0)
          .at(0)
          .toInteger() > 0;
  for (const auto& row : names.rows) {
    const std::string mapped = row[0].toText();
    const std::size_t at = mapped.find("__");
    if (at == std::string::npos) continue;
    const std::string schema = serverNamePart(mapped.substr(0, at)), table = serverNamePart(mapped.substr(at + 2));
    const std::string twin = dialect::quote(schema + "__" + table);
    command(("CREATE TEMP TABLE IF NOT EXISTS " + twin + " (LIKE " + dialect::quote(schema) + "." +
             dialect::quote(table) + " INCLUDING ALL)")
                .c_str());
    twins.emplace(upperAscii(mapped.substr(0, at) + "." + mapped.substr(at + 2)), "pg_temp." + twin);
  }
  catalog_->setSessionTables(std::move(twins));
  catalog_->forget();
  rewriter_->clear();
}

std::optional<PostgresConnection::SettingsUpdate> PostgresConnection::settingsUpdate() const {
  std::map<std::string, std::string> settings = sessionSettings(session_);
  settings[kFromQuerySetting] = routinesFromSql_ ? "1" : "0";
  if (settings == published_) return std::nullopt;
  // Every setting that changed (one no longer held becomes ''), in one statement; names and values
  // are bound, never SQL text.
  SettingsUpdate update;
  for (const auto& [name, value] : published_)
    if (!settings.count(name)) update.changed.insert(update.changed.end(), {name, ""});
  for (const auto& [name, value] : settings) {
    auto found = published_.find(name);
    if (found == published_.end() || found->second != value) update.changed.insert(update.changed.end(), {name, value});
  }
  update.text = "SELECT ";
  for (std::size_t i = 0; i < update.changed.size(); i += 2) {
    update.text += (i ? ", " : "") + std::string("set_config($") + std::to_string(i + 1) + ", $" +
                   std::to_string(i + 2) + ", false)";
    update.values.insert(update.values.end(), {update.changed[i].c_str(), update.changed[i + 1].c_str()});
  }
  update.settings = std::move(settings);
  return update;
}

void PostgresConnection::settingsSent(SettingsUpdate& update, const pg_result* r) {
  if (!r || PQresultStatus(r) != PGRES_TUPLES_OK) {
    if (PQstatus(conn_) != CONNECTION_OK) throw lostConnection(target_);
    published_.clear();
    throw Error::oracle(600, "internal error code, arguments: [postgres session], [" + update.changed.front() + "]");
  }
  published_ = std::move(update.settings);
}

void PostgresConnection::publishSession() {
  std::optional<SettingsUpdate> update = settingsUpdate();
  if (!update) return;
  commands({});
  const RoundTripTrace trace(update->text);
  ResultPtr r(PQexecParams(conn_, update->text.c_str(), static_cast<int>(update->values.size()), nullptr,
                           update->values.data(), nullptr, nullptr, 0));
  settingsSent(*update, r.get());
}

void PostgresConnection::checkConnected() const {
  if (PQstatus(conn_) != CONNECTION_OK) throw notConnected(target_);
}

void PostgresConnection::command(const char* sql) {
  if (!deferred_.empty()) return commands({sql});
  checkConnected();
  const RoundTripTrace trace(sql);
  ResultPtr r(PQexec(conn_, sql));
  if (r && PQresultStatus(r.get()) == PGRES_COMMAND_OK) return;
  if (PQstatus(conn_) != CONNECTION_OK) throw lostConnection(target_);
  throw oracleError(ServerError{field(r.get(), PG_DIAG_SQLSTATE), field(r.get(), PG_DIAG_MESSAGE_PRIMARY), "", "", "",
                                "", firstKeywordOf(sql)});
}

void PostgresConnection::commands(std::initializer_list<const char*> sqls, std::size_t* failed) {
  checkConnected();
  if (deferred_.empty() && sqls.size() == 0) return;
  // What was held goes first; it leaves deferred_ before anything is sent.
  const std::vector<std::string> held = std::exchange(deferred_, {});
  std::vector<const char*> all;
  for (const std::string& sql : held) all.push_back(sql.c_str());
  const std::size_t first = all.size();
  all.insert(all.end(), sqls.begin(), sqls.end());
  if (PQenterPipelineMode(conn_) != 1) {
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (failed) *failed = i < first ? 0 : i - first;
      command(all[i]);
    }
    return;
  }
  const RoundTripTrace trace(all.back());
  bool sent = true;
  for (const char* sql : all)
    sent = sent && PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
  sent = sent && PQpipelineSync(conn_) == 1;
  std::vector<ResultPtr> results = pipelineResults(conn_, all.size(), sent);
  if (PQstatus(conn_) != CONNECTION_OK || !sent) throw lostConnection(target_);
  // The first that failed; those after it were skipped.
  for (std::size_t i = 0; i < results.size(); ++i) {
    const PGresult* r = results[i].get();
    if (PQresultStatus(r) == PGRES_COMMAND_OK) continue;
    if (failed) *failed = i < first ? 0 : i - first;
    throw oracleError(ServerError{field(r, PG_DIAG_SQLSTATE), field(r, PG_DIAG_MESSAGE_PRIMARY), "", "", "", "",
                                  firstKeywordOf(all[i])});
  }
}

Result PostgresConnection::execute(std::string_view sql, const BindList& binds) {
  dialect::checkStatementText(sql);
  switch (dialect::statementKind(sql)) {
    case dialect::StatementKind::NoOp:
      return {};
    case dialect::StatementKind::Commit:
      dialect::checkTransactionEnd(sql);
      commit();
      return {};
    case dialect::StatementKind::Rollback:
      dialect::checkTransactionEnd(sql);
      rollback();
      return {};
    case dialect::StatementKind::Savepoint: {
      const dialect::SavepointStatement savepoint = dialect::parseSavepoint(sql);
      // Outside a transaction every statement commits by itself: there is nothing to keep.
      if (!inTransaction()) {
        if (savepoint.action == dialect::SavepointAction::Set) return {};
        throw unknownSavepoint(savepoint.name);
      }
      // A quoted Oracle name may hold any character: its quotes are doubled, as the server reads them.
      std::string name = "\"";
      for (char c : savepoint.name) name += c == '"' ? std::string(2, c) : std::string(1, c);
      name += '"';
      const std::string text = savepoint.action == dialect::SavepointAction::Set ? "SAVEPOINT " + name
                               : savepoint.action == dialect::SavepointAction::RollbackTo
                                   ? "ROLLBACK TO SAVEPOINT " + name
                                   : "RELEASE SAVEPOINT " + name;
      if (savepoint.action == dialect::SavepointAction::Set) {
        deferred_.push_back(text);
        return {};
      }
      // A savepoint the server does not know would abort the whole transaction: the statement's
      // own savepoint keeps it. Going back to (or releasing) an older one removes that one too.
      // Going back takes back the settings sent since; a release keeps them.
      if (savepoint.action == dialect::SavepointAction::RollbackTo) published_.clear();
      std::size_t failed = 0;
      try {
        commands({setStatementSavepoint, text.c_str()}, &failed);
      } catch (const Error& e) {
        if (PQstatus(conn_) != CONNECTION_OK || failed == 0) throw;
        command(undoStatement);
        command(releaseStatementSavepoint);
        if (e.code() == 1086) throw unknownSavepoint(savepoint.name);
        throw;
      }
      return {};
    }
    case dialect::StatementKind::Block:
      return dialect::runBlock(*this, sql, binds);
    case dialect::StatementKind::Query:
    case dialect::StatementKind::Dml:
      break;
  }
  if (const std::optional<dialect::Rewrite> rewrite = oracleRewrite(sql, binds)) {
    beforeRoutines(rewrite->routines);
    Result result = run(rewrite->sql, rewrite->bindNames, binds, true, true, mayChangeSession(rewrite->routines));
    describeAsPrinted(result.columns, *rewrite);
    return result;
  }
  const ScannedSql scanned = scanParams(sql);
  return run(substituteParams(sql, scanned, '$'), scanned.names, binds, true);
}

std::optional<dialect::Rewrite> PostgresConnection::oracleRewrite(std::string_view sql, const BindList& binds) {
  if (!dialect::oracleDialectInstalled()) return std::nullopt;
  // The printed statements call the server's Oracle library: made at the first, as SQLite
  // registers its functions on each handle.
  if (!libraryChecked_) {
    installOracleLibrary(*this);
    libraryChecked_ = true;
  }
  std::vector<dialect::BindSpec> specs;
  specs.reserve(binds.size());
  for (const Bind& b : binds)
    specs.push_back({upperAscii(b.name), b.type != FieldType::Unknown ? b.type : fieldTypeOf(b.value)});
  return rewriter_->rewrite(sql, specs);
}

Result PostgresConnection::executeNative(std::string_view sql, const BindList& binds) {
  catalog_->forget();
  rewriter_->clear();
  return native(sql, binds);
}

void PostgresConnection::executeScript(const std::string& text) {
  catalog_->forget();
  rewriter_->clear();
  commands({});
  const RoundTripTrace trace("script");
  ResultPtr r(PQexec(conn_, text.c_str()));
  const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
  if (PQstatus(conn_) != CONNECTION_OK) throw lostConnection(target_);
  throw oracleError(ServerError{field(r.get(), PG_DIAG_SQLSTATE), field(r.get(), PG_DIAG_MESSAGE_PRIMARY), "", "", "",
                                "", firstKeywordOf(text)});
}

std::string PostgresConnection::passwordVerifier(const std::string& role, const std::string& password) {
  checkConnected();
  char* made = PQencryptPasswordConn(conn_, password.c_str(), role.c_str(), "scram-sha-256");
  if (!made) throw Error::oracle(600, "internal error code, arguments: [postgres password], [" + role + "]");
  std::string verifier(made);
  PQfreemem(made);
  return verifier;
}

std::int64_t PostgresConnection::copyIn(std::string_view copyStatement,
                                        const std::function<bool(std::string& rows)>& fill) {
  checkConnected();
  publishSession();
  const bool savepoint = inTransaction();
  if (savepoint) command(setStatementSavepoint);
  auto fail = [&](const PGresult* r) {
    if (PQstatus(conn_) != CONNECTION_OK) throw lostConnection(target_);
    Error error = oracleError(ServerError{field(r, PG_DIAG_SQLSTATE), field(r, PG_DIAG_MESSAGE_PRIMARY),
                                          field(r, PG_DIAG_SCHEMA_NAME), field(r, PG_DIAG_TABLE_NAME),
                                          field(r, PG_DIAG_COLUMN_NAME), field(r, PG_DIAG_CONSTRAINT_NAME), "COPY"});
    if (savepoint) {
      ResultPtr(PQexec(conn_, undoStatement));
      ResultPtr(PQexec(conn_, releaseStatementSavepoint));
    }
    throw error;
  };
  const std::string text(copyStatement);
  ResultPtr started(PQexec(conn_, text.c_str()));
  if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN) fail(started.get());

  std::string rows;
  bool more = true;
  std::exception_ptr fillFailed;
  while (more) {
    rows.clear();
    try {
      more = fill(rows);
    } catch (...) {
      fillFailed = std::current_exception();
      break;
    }
    if (!rows.empty() && PQputCopyData(conn_, rows.data(), static_cast<int>(rows.size())) != 1) break;
  }
  PQputCopyEnd(conn_, fillFailed ? "the rows to copy could not be read" : nullptr);
  ResultPtr finished(PQgetResult(conn_));
  // The copy's result comes first; whatever follows it is drained so the connection is ready again.
  while (ResultPtr(PQgetResult(conn_))) {
  }
  if (fillFailed) {
    if (savepoint) {
      ResultPtr(PQexec(conn_, undoStatement));
      ResultPtr(PQexec(conn_, releaseStatementSavepoint));
    }
    std::rethrow_exception(fillFailed);
  }
  if (!finished || PQresultStatus(finished.get()) != PGRES_COMMAND_OK) fail(finished.get());
  if (savepoint) command(releaseStatementSavepoint);
  const char* tuples = PQcmdTuples(finished.get());
  const std::int64_t copied = tuples && *tuples ? std::atoll(tuples) : 0;
  if (copied > 0) {
    ownChanges_ += copied;
    if (inTransaction()) wroteInTransaction_ = true;
  }
  return copied;
}

Result PostgresConnection::native(std::string_view sql, const BindList& binds, bool reuse) {
  const ScannedSql scanned = scanParams(sql);
  const std::string keyword = firstKeywordOf(sql);
  // Transaction control of the caller's own must not be wrapped in the statement's savepoint.
  const bool guarded = keyword != "BEGIN" && keyword != "COMMIT" && keyword != "ROLLBACK" && keyword != "SAVEPOINT" &&
                       keyword != "RELEASE" && keyword != "END" && keyword != "START";
  return run(substituteParams(sql, scanned, '$'), scanned.names, binds, guarded, reuse);
}

void PostgresConnection::exec(std::string_view serverText, const std::vector<std::string>& bindNames,
                              const BindList& binds, bool guard, const std::function<void(pg_result*)>& consume,
                              bool reuse, bool readBack) {
  checkConnected();
  const bool savepoint = guard && inTransaction();
  // Inside a transaction the settings and the read-back go in the statement's round trip, with
  // whatever was held for it (deferred_).
  if (!savepoint) {
    publishSession();
    commands({});
  }
  std::vector<ParamValue> params;
  params.reserve(bindNames.size());
  for (const std::string& name : bindNames) {
    const Bind* found = nullptr;
    for (const Bind& b : binds)
      if (sameName(b.name, name)) {
        found = &b;
        break;
      }
    if (!found) throw Error::oracle(1008, "not all variables bound");
    params.push_back(paramValue(found->value, found->type));
  }
  std::vector<const char*> values;
  std::vector<unsigned> types;
  std::vector<int> lengths, formats;
  for (const ParamValue& p : params) {
    values.push_back(p.text ? p.text->c_str() : nullptr);
    types.push_back(p.type);
    lengths.push_back(p.text ? static_cast<int>(p.text->size()) : 0);
    formats.push_back(p.binary ? 1 : 0);
  }

  const std::string text(serverText);
  const RoundTripTrace trace(text);
  Outgoing out{text.c_str(), nullptr,       false,          static_cast<int>(params.size()),
               types.data(), values.data(), lengths.data(), formats.data()};
  // Kept prepared only where a failure of its preparing undoes no more than the statement.
  std::string key;
  if (reuse && (savepoint || !inTransaction())) {
    key = text;
    for (std::size_t i = 0; i < types.size(); ++i)
      key += '\0' + std::to_string(types[i]) + ':' + char('0' + formats[i]);
    if (prepared_.size() >= kPreparedLimit) forgetPrepared();
    auto [entry, added] = prepared_.try_emplace(key, "nexor_" + std::to_string(++preparedCount_));
    out.name = entry->second.c_str();
    out.prepare = added;
  }
  ResultPtr r, readBackResult;
  try {
    pg_result* readBackRows = nullptr;
    r.reset(savepoint ? guardedStatement(out, readBack ? &readBackRows : nullptr) : plainStatement(out));
    readBackResult.reset(readBackRows);
  } catch (...) {
    if (out.prepare && !preparedByServer_) prepared_.erase(key);
    throw;
  }
  if (out.prepare && !preparedByServer_) prepared_.erase(key);
  const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    if (PQstatus(conn_) != CONNECTION_OK) throw lostConnection(target_);
    // A table changed under a kept statement so that its rows would change shape: prepared again.
    const bool staleShape = out.name && !out.prepare && field(r.get(), PG_DIAG_SQLSTATE) == "0A000" &&
                            field(r.get(), PG_DIAG_MESSAGE_PRIMARY).starts_with("cached plan must not change");
    Error error = oracleError(ServerError{field(r.get(), PG_DIAG_SQLSTATE), field(r.get(), PG_DIAG_MESSAGE_PRIMARY),
                                          field(r.get(), PG_DIAG_SCHEMA_NAME), field(r.get(), PG_DIAG_TABLE_NAME),
                                          field(r.get(), PG_DIAG_COLUMN_NAME), field(r.get(), PG_DIAG_CONSTRAINT_NAME),
                                          firstKeywordOf(serverText)});
    if (savepoint) {
      // The statement is undone, the transaction goes on: Oracle's statement-level rollback.
      ResultPtr(PQexec(conn_, undoStatement));
      ResultPtr(PQexec(conn_, releaseStatementSavepoint));
      if (PQstatus(conn_) != CONNECTION_OK) throw lostConnection(target_);
    }
    if (staleShape) {
      ResultPtr(PQexec(conn_, ("DEALLOCATE " + std::string(out.name)).c_str()));
      prepared_.erase(key);
      return exec(serverText, bindNames, binds, guard, consume, reuse, readBack);
    }
    throw error;
  }
  if (status == PGRES_COMMAND_OK) {
    const char* tuples = PQcmdTuples(r.get());
    const std::int64_t changed = tuples && *tuples ? std::atoll(tuples) : 0;
    if (changed > 0) {
      ownChanges_ += changed;
      if (inTransaction()) wroteInTransaction_ = true;
    }
  }
  consume(r.get());
  if (!readBack) return;
  if (readBackResult && PQresultStatus(readBackResult.get()) == PGRES_TUPLES_OK)
    takeSessionBack(resultOf(readBackResult.get()));
  else
    readBackSession();
}

PGresult* PostgresConnection::plainStatement(const Outgoing& out) {
  preparedByServer_ = false;
  if (!out.name) return PQexecParams(conn_, out.text, out.count, out.types, out.values, out.lengths, out.formats, 0);
  if (out.prepare) {
    PGresult* made = PQprepare(conn_, out.name, out.text, out.count, out.types);
    if (!made || PQresultStatus(made) != PGRES_COMMAND_OK) return made;
    PQclear(made);
    preparedByServer_ = true;
  }
  return PQexecPrepared(conn_, out.name, out.count, out.values, out.lengths, out.formats, 0);
}

PGresult* PostgresConnection::guardedStatement(const Outgoing& out, pg_result** readBack) {
  // The changed settings, the savepoint, the statement (prepared first when new), the read-back of
  // the session's state and the release go in one round trip; after a failure the server skips the
  // rest, and the caller goes back to the savepoint.
  if (PQenterPipelineMode(conn_) != 1) {
    publishSession();
    command(setStatementSavepoint);
    PGresult* r = plainStatement(out);
    if (r && (PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK))
      command(releaseStatementSavepoint);
    return r;
  }
  std::optional<SettingsUpdate> update = settingsUpdate();
  preparedByServer_ = false;
  auto sendCommand = [&](const char* sql) {
    return PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
  };
  const std::string names = readBack ? readBackNames() : std::string();
  const char* namesValue = names.c_str();
  const bool prepareReadBack = readBack && !readBackPrepared_;
  const std::vector<std::string> held = std::exchange(deferred_, {});
  bool sent = true;
  for (const std::string& sql : held) sent = sent && sendCommand(sql.c_str());
  if (sent && update)
    sent = PQsendQueryParams(conn_, update->text.c_str(), static_cast<int>(update->values.size()), nullptr,
                             update->values.data(), nullptr, nullptr, 0) == 1;
  sent = sent && sendCommand(setStatementSavepoint);
  if (sent && out.prepare) sent = PQsendPrepare(conn_, out.name, out.text, out.count, out.types) == 1;
  if (sent)
    sent = out.name
               ? PQsendQueryPrepared(conn_, out.name, out.count, out.values, out.lengths, out.formats, 0) == 1
               : PQsendQueryParams(conn_, out.text, out.count, out.types, out.values, out.lengths, out.formats, 0) == 1;
  if (sent && prepareReadBack) sent = PQsendPrepare(conn_, kReadBackName, kReadBackText, 1, nullptr) == 1;
  if (sent && readBack) sent = PQsendQueryPrepared(conn_, kReadBackName, 1, &namesValue, nullptr, nullptr, 0) == 1;
  sent = sent && sendCommand(releaseStatementSavepoint) && PQpipelineSync(conn_) == 1;
  // Where each result stands among those sent.
  const std::size_t settingsAt = held.size(), savepointAt = settingsAt + (update ? 1 : 0), prepareAt = savepointAt + 1,
                    statementAt = prepareAt + (out.prepare ? 1 : 0), readBackPrepareAt = statementAt + 1,
                    readBackAt = readBackPrepareAt + (prepareReadBack ? 1 : 0),
                    releaseAt = readBackAt + (readBack ? 1 : 0);
  std::vector<ResultPtr> results = pipelineResults(conn_, releaseAt + 1, sent);
  if (PQstatus(conn_) != CONNECTION_OK || !sent) throw lostConnection(target_);
  auto succeeded = [](const ResultPtr& r, ExecStatusType also = PGRES_COMMAND_OK) {
    return r && (PQresultStatus(r.get()) == PGRES_COMMAND_OK || PQresultStatus(r.get()) == also);
  };
  auto failure = [](const ResultPtr& r, const char* keyword) {
    return oracleError(ServerError{field(r.get(), PG_DIAG_SQLSTATE), field(r.get(), PG_DIAG_MESSAGE_PRIMARY), "", "",
                                   "", "", keyword});
  };
  // A held statement the server refused: its error stands for the statement's, which never ran.
  for (std::size_t i = 0; i < held.size(); ++i)
    if (!succeeded(results[i])) throw failure(results[i], firstKeywordOf(held[i]).c_str());
  if (update) settingsSent(*update, results[settingsAt].get());
  // A savepoint the server refused: its error stands for the statement's, which never ran.
  if (!succeeded(results[savepointAt])) throw failure(results[savepointAt], "SAVEPOINT");
  if (out.prepare) {
    if (!succeeded(results[prepareAt])) return results[prepareAt].release();
    preparedByServer_ = true;
  }
  if (!succeeded(results[statementAt], PGRES_TUPLES_OK)) return results[statementAt].release();
  if (prepareReadBack && succeeded(results[readBackPrepareAt])) readBackPrepared_ = true;
  // A read-back the server refused undoes the statement, as its own failure would.
  if (readBack && !succeeded(results[readBackAt], PGRES_TUPLES_OK)) return results[readBackAt].release();
  if (!succeeded(results[releaseAt])) throw failure(results[releaseAt], "RELEASE");
  if (readBack) *readBack = results[readBackAt].release();
  return results[statementAt].release();
}

void PostgresConnection::forgetPrepared() {
  ResultPtr(PQexec(conn_, "DEALLOCATE ALL"));
  prepared_.clear();
  readBackPrepared_ = false;
}

namespace {

std::vector<ColumnInfo> columnsOf(const PGresult* r, std::vector<unsigned>& oids) {
  const int columns = PQnfields(r);
  std::vector<ColumnInfo> out;
  out.reserve(static_cast<std::size_t>(columns));
  oids.resize(static_cast<std::size_t>(columns));
  for (int c = 0; c < columns; ++c) {
    oids[static_cast<std::size_t>(c)] = PQftype(r, c);
    out.push_back(columnInfo(PQfname(r, c), PQftype(r, c), PQfmod(r, c)));
  }
  return out;
}

std::string_view cellText(const PGresult* r, int row, int column) {
  return {PQgetvalue(r, row, column), static_cast<std::size_t>(PQgetlength(r, row, column))};
}

}  // namespace

Result PostgresConnection::resultOf(pg_result* r) {
  Result result;
  std::vector<unsigned> oids;
  result.columns = columnsOf(r, oids);
  const int rows = PQntuples(r);
  result.rows.reserve(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    std::vector<Value> row;
    row.reserve(oids.size());
    for (int c = 0; c < static_cast<int>(oids.size()); ++c)
      row.push_back(PQgetisnull(r, i, c) ? Value() : columnValue(cellText(r, i, c), oids[static_cast<std::size_t>(c)]));
    result.rows.push_back(std::move(row));
  }
  const char* tuples = PQcmdTuples(r);
  if (PQresultStatus(r) == PGRES_COMMAND_OK) result.rowsAffected = tuples && *tuples ? std::atoll(tuples) : 0;
  return result;
}

Result PostgresConnection::run(std::string_view serverText, const std::vector<std::string>& bindNames,
                               const BindList& binds, bool guard, bool reuse, bool readBack) {
  Result result;
  exec(
      serverText, bindNames, binds, guard, [&](PGresult* r) { result = resultOf(r); }, reuse, readBack);
  return result;
}

PackedResult PostgresConnection::executePacked(std::string_view sql, const BindList& binds) {
  dialect::checkStatementText(sql);
  if (dialect::statementKind(sql) != dialect::StatementKind::Query) return packResult(execute(sql, binds));
  const std::optional<dialect::Rewrite> rewrite = oracleRewrite(sql, binds);
  const ScannedSql scanned = rewrite ? ScannedSql{} : scanParams(sql);
  PackedResult packed;
  const std::string text = rewrite ? rewrite->sql : substituteParams(sql, scanned, '$');
  if (rewrite) beforeRoutines(rewrite->routines);
  exec(
      text, rewrite ? rewrite->bindNames : scanned.names, binds, true,
      [&](PGresult* r) {
        std::vector<unsigned> oids;
        packed.columns = columnsOf(r, oids);
        if (rewrite) describeAsPrinted(packed.columns, *rewrite);
        packed.conform.assign(oids.size(), FieldType::Unknown);
        const int rows = PQntuples(r);
        packed.rows.reserve(static_cast<std::size_t>(rows));
        RowPacker packer;
        for (int i = 0; i < rows; ++i) {
          for (int c = 0; c < static_cast<int>(oids.size()); ++c) {
            if (PQgetisnull(r, i, c))
              packer.addNull();
            else
              packColumn(packer, cellText(r, i, c), oids[static_cast<std::size_t>(c)]);
          }
          packed.rows.push_back(packer.take());
        }
      },
      rewrite.has_value(), rewrite && mayChangeSession(rewrite->routines));
  return packed;
}

void PostgresConnection::startTransaction() {
  if (inTransaction()) throw Error(0, "A transaction is already active");
  checkConnected();
  // Sent with the transaction's first statement.
  deferred_.push_back("BEGIN");
  wroteInTransaction_ = false;
}

void PostgresConnection::commit() {
  // A lost server took the transaction with it: saying nothing would report lost work as saved.
  if (PQstatus(conn_) != CONNECTION_OK) throw notConnected(target_);
  if (!inTransaction()) return;
  wroteInTransaction_ = false;
  // A transaction that sent nothing has nothing to commit; savepoints not sent yet, nothing to keep.
  if (beginDeferred()) return deferred_.clear();
  deferred_.clear();
  if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
    // The server would turn this COMMIT into a rollback and call it done.
    published_.clear();
    command("ROLLBACK");
    throw Error::oracle(2091, "transaction rolled back");
  }
  command("COMMIT");
}

void PostgresConnection::rollback() {
  // On a lost connection the server has already rolled back: nothing is left to undo.
  if (!inTransaction()) return;
  wroteInTransaction_ = false;
  if (beginDeferred()) return deferred_.clear();
  deferred_.clear();
  published_.clear();
  command("ROLLBACK");
}

bool PostgresConnection::beginDeferred() const { return !deferred_.empty() && deferred_.front() == "BEGIN"; }

bool PostgresConnection::inTransaction() const {
  if (beginDeferred()) return PQstatus(conn_) == CONNECTION_OK;
  const PGTransactionStatusType status = PQtransactionStatus(conn_);
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

std::optional<ChangeMark> PostgresConnection::changeMark() {
  if (wroteInTransaction_ && inTransaction()) return std::nullopt;
  if (PQstatus(conn_) != CONNECTION_OK) return std::nullopt;
  commands({});
  // The system's database counts its committed writes (sys.change_counter); any other database
  // has only the server's snapshot, which moves with every database of the server.
  const RoundTripTrace trace("change mark");
  ResultPtr r(PQexec(conn_, countsChanges_ ? "SELECT coalesce(sum(changes), 0) FROM sys.change_counter"
                                           : "SELECT pg_current_snapshot()"));
  if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1) return std::nullopt;
  const std::string_view text(PQgetvalue(r.get(), 0, 0));
  const std::int64_t version =
      countsChanges_ ? std::stoll(std::string(text)) : static_cast<std::int64_t>(std::hash<std::string_view>{}(text));
  return ChangeMark{ownChanges_, version};
}

}  // namespace nexor::db::postgres
