#include "corpus_database.h"

#include <sqlite3.h>

#include <functional>
#include <mutex>
#include <stdexcept>

#include "corpus_routines.h"
#include "database/routines/credit_routines.h"
#include "database/routines/item_routines.h"
#include "database/routines/order_routines.h"
#include "database/routines/session_routines.h"
#include "database/routines/stock_routines.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "support/schema_database.h"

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

sqlite::SqliteConnection& fixtureTemplate() {
  static const std::shared_ptr<sqlite::SqliteConnection> modelo = nexor::test::cachedTemplate(fixtureName(), [] {
    auto c = std::dynamic_pointer_cast<sqlite::SqliteConnection>(sqlite::openTrusted(":memory:", kCorpusUser));
    nexor::test::copyDatabase(nexor::test::schemaTemplate(), *c);
    for (const std::string& statement : corpusData().fixture) {
      try {
        c->execute(statement);
      } catch (const Error& e) {
        throw std::runtime_error("fixture statement failed: " + statement + "\n" + e.message());
      }
    }
    return c;
  });
  return *modelo;
}

}  // namespace

CorpusDatabase::CorpusDatabase(bool withFixture) {
  prepareCorpusProcess();
  connection_ = sqlite::openTrusted(":memory:", kCorpusUser);
  native_ = dynamic_cast<sqlite::SqliteConnection*>(connection_.get());
  if (!native_) throw std::logic_error("the corpus needs the SQLite engine");
  // What SYS_CONTEXT answers, fixed so results do not depend on the machine.
  SessionState& session = connection_->session();
  session.serverHost = "srv-banco";
  session.clientHost = "estacao-07";
  session.databaseName = "NEXOR";
  session.osUser = "operador";
  nexor::test::copyDatabase(withFixture ? fixtureTemplate() : nexor::test::schemaTemplate(), *native_);
  sqlite3_trace_v2(native_->handle(), SQLITE_TRACE_STMT, traceStatement, &trace_);
}

CorpusDatabase::~CorpusDatabase() { sqlite3_trace_v2(native_->handle(), 0, nullptr, nullptr); }

std::vector<std::string> CorpusDatabase::storageViolations() {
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
