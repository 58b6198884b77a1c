#include "corpus_database.h"

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>
#include <stdexcept>

#include "corpus_routines.h"
#include "database/routines/credit_routines.h"
#include "database/routines/item_routines.h"
#include "database/routines/order_routines.h"
#include "database/routines/session_routines.h"
#include "database/routines/stock_routines.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/routines.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "support/engine_database.h"
#include "support/schema_database.h"
#include "support/server_test_support.h"

namespace corpus {

using namespace nexor::db;

void prepareCorpusProcess() {
  static std::once_flag once;
  std::call_once(once, [] {
    nexor::database::registerSessionRoutines(RoutineRegistry::global());
    nexor::database::registerStockRoutines(RoutineRegistry::global());
    // Credit figures, instalment due dates and the credit history.
    nexor::database::registerCreditRoutines(RoutineRegistry::global());
    // The order and item routines compute from the tables; the stand-ins below replace the rest.
    nexor::database::registerOrderRoutines(RoutineRegistry::global());
    nexor::database::registerItemRoutines(RoutineRegistry::global());
    registerCorpusStandIns(RoutineRegistry::global());
  });
  // Other suites of a program may take the dialect away; put it back every time.
  dialect::installOracleDialect();
  ServerClock::setFixed(encodeDateTime({2024, 3, 15, 10, 30, 0, 0}));
}

const Corpus& corpusData() {
  static const Corpus data = readCorpusFolder(std::string(NEXOR_SOURCE_DIR) + "/tests/platform/corpus");
  return data;
}

namespace {

int traceStatement(unsigned, void* context, void* statement, void*) {
  auto* out = static_cast<std::vector<std::string>*>(context);
  char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
  if (expanded) {
    out->push_back(expanded);
    sqlite3_free(expanded);
  } else if (const char* plain = sqlite3_sql(static_cast<sqlite3_stmt*>(statement))) {
    out->push_back(plain);
  }
  return 0;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The schema with the fixture statements run through the dialect, built once per build of the
// program; each case starts from a copy of it.
// The fixture's file is read at run time: its text names the template.
std::string fixtureName() {
  std::string text;
  for (const std::string& statement : corpusData().fixture) text += statement + "\n";
  return "fixture-" + std::to_string(std::hash<std::string>{}(text));
}

void runFixture(Connection& c) {
  for (const std::string& statement : corpusData().fixture) {
    try {
      c.execute(statement);
    } catch (const Error& e) {
      throw std::runtime_error("fixture statement failed: " + statement + "\n" + e.message());
    }
  }
}

// The fixture's rows of the tables each session keeps for itself (the handover, the IN-lists): on
// the server they belong to the session that wrote them, so each case writes them in its own.
void runSessionFixture(Connection& c) {
  std::vector<std::string> tables;
  for (const auto& row : c.execute("SELECT NAME FROM SYS.SESSION_TABLES").rows) {
    std::string name = row[0].toText();
    if (const std::size_t at = name.find("__"); at != std::string::npos) name.replace(at, 2, ".");
    tables.push_back(upper(name));
  }
  for (const std::string& statement : corpusData().fixture)
    for (const std::string& table : tables)
      if (upper(statement).find(" " + table + " ") != std::string::npos) {
        c.execute(statement);
        break;
      }
}

// What SYS_CONTEXT answers and who logs in, fixed so results do not depend on the machine.
void asCorpusSession(Connection& c) {
  SessionState& session = c.session();
  session.user = kCorpusUser;
  session.serverHost = "srv-banco";
  session.clientHost = "estacao-07";
  session.databaseName = "NEXOR";
  session.osUser = "operador";
}

// The stand-ins as the server's own routines (corpus_routines.sql).
const std::string& serverStandIns() {
  static const std::string text = [] {
    std::ifstream in(std::string(NEXOR_SOURCE_DIR) + "/tests/platform/corpus/corpus_routines.sql");
    if (!in) throw std::runtime_error("corpus_routines.sql cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return text;
}

// The server's template: the schema's template with the stand-ins and the fixture run through
// the dialect, made once per schema, stand-ins and fixture text under a lock of the server's, so
// parallel programs share it.
std::string serverFixtureTemplate(const std::string& address) {
  const std::string schema = nexor::test::serverSchemaTemplate(address);
  std::string name =
      "nexor_corpus_" +
      std::to_string(std::hash<std::string>{}(schema + fixtureName() + serverStandIns()) % 1000000000000u);
  nexor::test::ensureServerDatabase(address, name, schema, [](postgres::PostgresConnection& target) {
    target.executeScript(serverStandIns());
    asCorpusSession(target);
    runFixture(target);
  });
  return name;
}

sqlite::SqliteConnection& fixtureTemplate() {
  static const std::shared_ptr<sqlite::SqliteConnection> modelo = nexor::test::cachedTemplate(fixtureName(), [] {
    auto c = std::dynamic_pointer_cast<sqlite::SqliteConnection>(sqlite::openTrusted(":memory:", kCorpusUser));
    nexor::test::copyDatabase(nexor::test::schemaTemplate(), *c);
    runFixture(*c);
    return c;
  });
  return *modelo;
}

}  // namespace

CorpusDatabase::CorpusDatabase(const std::string& engine, bool withFixture) {
  prepareCorpusProcess();
  if (engine == "postgres") {
    const std::string address = server_test::serverAddress();
    const std::string model = withFixture ? serverFixtureTemplate(address) : nexor::test::serverSchemaTemplate(address);
    std::random_device random;
    serverDatabase_ = "nexor_corpus_case_" + std::to_string(random()) + std::to_string(random());
    postgres::PostgresConnection::open(address)->executeNative("CREATE DATABASE " + serverDatabase_ + " TEMPLATE " +
                                                               model);
    connection_ = postgres::PostgresConnection::open(server_test::addressOfDatabase(address, serverDatabase_));
    asCorpusSession(*connection_);
    if (withFixture) runSessionFixture(*connection_);
    return;
  }
  connection_ = sqlite::openTrusted(":memory:", kCorpusUser);
  native_ = dynamic_cast<sqlite::SqliteConnection*>(connection_.get());
  if (!native_) throw std::logic_error("the corpus needs the SQLite engine");
  asCorpusSession(*connection_);
  nexor::test::copyDatabase(withFixture ? fixtureTemplate() : nexor::test::schemaTemplate(), *native_);
  sqlite3_trace_v2(native_->handle(), SQLITE_TRACE_STMT, traceStatement, &trace_);
}

CorpusDatabase::~CorpusDatabase() {
  if (native_) {
    sqlite3_trace_v2(native_->handle(), 0, nullptr, nullptr);
    return;
  }
  connection_.reset();
  try {
    postgres::PostgresConnection::open(server_test::serverAddress())
        ->executeNative("DROP DATABASE IF EXISTS " + serverDatabase_ + " WITH (FORCE)");
  } catch (const std::exception&) {
    // A server gone at the end of a case leaves a database behind: the cluster is a throwaway.
  }
}

sqlite::SqliteConnection& CorpusDatabase::native() {
  if (!native_) throw std::logic_error("the corpus database is on the server: SQLite's own handle is not there");
  return *native_;
}

std::vector<std::string> CorpusDatabase::storageViolations() {
  if (!native_) throw std::logic_error("storage classes are SQLite's own");
  std::vector<std::string> out;
  Result tables =
      native_->executeNative("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
  for (const auto& t : tables.rows) {
    const std::string table = t[0].toText();
    // Most of the schema's tables stay empty in a case; they cannot break a rule.
    if (native_->executeNative("SELECT EXISTS (SELECT 1 FROM \"" + table + "\")").rows[0][0].toInteger() == 0) continue;
    Result columns = native_->executeNative("SELECT name, type FROM pragma_table_info(:T)", {{"T", table}});
    for (const auto& c : columns.rows) {
      const std::string column = c[0].toText();
      const std::string type = upper(c[1].toText());
      std::string bad;
      if (type.rfind("VARCHAR", 0) == 0 || type.rfind("CHAR", 0) == 0 || type == "CLOB")
        bad = "\"" + column + "\" = ''";
      // A whole day number is stored as an integer: the column's NUMERIC affinity does that.
      else if (type == "DATE")
        bad = "typeof(\"" + column + "\") NOT IN ('real', 'integer', 'null')";
      else if (type.rfind("NUMBER", 0) == 0)
        bad = "typeof(\"" + column + "\") IN ('text', 'blob')";
      if (bad.empty()) continue;
      Result n = native_->executeNative("SELECT COUNT(*) FROM \"" + table + "\" WHERE " + bad);
      if (n.rows[0][0].toInteger() > 0) out.push_back(table + "." + column + ": " + n.rows[0][0].toText() + " rows");
    }
  }
  return out;
}

}  // namespace corpus
