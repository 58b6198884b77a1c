// The Oracle dialect's cost on a join-heavy statement: the system's text through the engine with
// the dialect installed (rewrite cached after the first run) against the same statement written
// for SQLite by hand, both through the engine's execute on the same data; plus the uncached
// rewrite of the text alone. NEXOR_BENCH_SCALE multiplies the orders (4,000). Before timing, both
// texts must give the same rows and sums. The cached dialect should add under 5%.
// With NEXOR_BENCH_POSTGRES (or NEXOR_TEST_POSTGRES) set to a postgresql:// address, the same on
// the server: a database of its own with the schema and the same rows (SYSDATE follows the same
// fixed clock there), the Oracle text against the one written for PostgreSQL by hand.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_server.h"
#include "bench/bench_support.h"
#include "database/postgres/server_schema.h"
#include "database/schema_builder.h"
#include "platform/db/datetime.h"
#include "platform/db/dialect/rewriter.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/dialect/memory_catalog.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/dialect/sqlite_printer.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"

using namespace nexor::db;
using nexor::bench::serverAddress;

namespace {

// The scaled count is worked out on the first call and kept in a function-local static, so the
// data loop and every benchmark see the same number of orders.
int orders() {
  static const int n = nexor::bench::scaled(4000);
  return n;
}
// Each order gets five items, so item ids run from 1 to 5 × orders(); at 4,000 orders that is
// 20,000 item rows.
constexpr int kItemsPerOrder = 5;
// Entities 1..300 belong to customers and 301..340 to agents, which is why the entity loop runs to
// kCustomers + kAgents.
constexpr int kCustomers = 300;
constexpr int kAgents = 40;
constexpr int kProducts = 200;

// The order list's shape: header, customer and its entity, agent, category, items and products,
// the manifest outer-joined, the last 90 days of one company.
const char* const kOracle = R"(SELECT P.NUMERO_PEDIDO, C.RAZAO_SOCIAL, E.FANTASIA, R.NOME_FANTASIA AGENTE,
       CP.DESCRICAO CATEGORIA, SUM(I.QUANTIDADE * I.VALOR_UNITARIO) VALOR, COUNT(I.SEQUENCIAL_ITEM_PEDIDO) ITENS,
       SUM(DECODE(I.TIPO_UNIDADE_MEDIDA, 'P', I.QUANTIDADE, I.QUANTIDADE * PR.PESO_LIQUIDO)) PESO,
       NVL(RO.SEQUENCIAL_ROMANEIO, 0) ROMANEIO
  FROM NEXOR_VEN.PEDIDO P, NEXOR_FIN.CLIENTE C, NEXOR_VEN.ENTIDADE E, NEXOR_FIN.REPRESENTANTE R,
       NEXOR_VEN.CATEGORIA_PEDIDO CP, NEXOR_VEN.ITEM_PEDIDO I, NEXOR_VEN.PRODUTO PR, NEXOR_VEN.ROMANEIO RO
 WHERE C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
   AND E.ID_ENTIDADE = C.ID_ENTIDADE
   AND R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
   AND CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
   AND I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
   AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
   AND P.SEQUENCIAL_ROMANEIO = RO.SEQUENCIAL_ROMANEIO (+)
   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND P.DATA_EMISSAO >= TRUNC(SYSDATE) - 90
 GROUP BY P.NUMERO_PEDIDO, C.RAZAO_SOCIAL, E.FANTASIA, R.NOME_FANTASIA, CP.DESCRICAO, NVL(RO.SEQUENCIAL_ROMANEIO, 0)
 ORDER BY P.NUMERO_PEDIDO)";

// The same statement as one would write it for SQLite, with the same result.
const char* const kNative = R"(SELECT P.NUMERO_PEDIDO, C.RAZAO_SOCIAL, E.FANTASIA, R.NOME_FANTASIA AS AGENTE,
       CP.DESCRICAO AS CATEGORIA, SUM(I.QUANTIDADE * I.VALOR_UNITARIO) AS VALOR, COUNT(I.SEQUENCIAL_ITEM_PEDIDO) AS ITENS,
       SUM(CASE I.TIPO_UNIDADE_MEDIDA WHEN 'P' THEN I.QUANTIDADE ELSE I.QUANTIDADE * PR.PESO_LIQUIDO END) AS PESO,
       IFNULL(RO.SEQUENCIAL_ROMANEIO, 0) AS ROMANEIO
  FROM NEXOR_VEN__PEDIDO P
  JOIN NEXOR_FIN__CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  JOIN NEXOR_VEN__ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE
  JOIN NEXOR_FIN__REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
  JOIN NEXOR_VEN__CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
  JOIN NEXOR_VEN__ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
  JOIN NEXOR_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
  LEFT JOIN NEXOR_VEN__ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO
 WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND P.DATA_EMISSAO >= :HOJE - 90
 GROUP BY P.NUMERO_PEDIDO, C.RAZAO_SOCIAL, E.FANTASIA, R.NOME_FANTASIA, CP.DESCRICAO, IFNULL(RO.SEQUENCIAL_ROMANEIO, 0)
 ORDER BY P.NUMERO_PEDIDO NULLS LAST)";

// The same statement as one would write it for PostgreSQL.
const char* const kServerNative = R"(SELECT P.NUMERO_PEDIDO, C.RAZAO_SOCIAL, E.FANTASIA, R.NOME_FANTASIA AS AGENTE,
       CP.DESCRICAO AS CATEGORIA, SUM(I.QUANTIDADE * I.VALOR_UNITARIO) AS VALOR, COUNT(I.SEQUENCIAL_ITEM_PEDIDO) AS ITENS,
       SUM(CASE I.TIPO_UNIDADE_MEDIDA WHEN 'P' THEN I.QUANTIDADE ELSE I.QUANTIDADE * PR.PESO_LIQUIDO END) AS PESO,
       COALESCE(RO.SEQUENCIAL_ROMANEIO, 0) AS ROMANEIO
  FROM nexor_ven.pedido P
  JOIN nexor_fin.cliente C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  JOIN nexor_ven.entidade E ON E.ID_ENTIDADE = C.ID_ENTIDADE
  JOIN nexor_fin.representante R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
  JOIN nexor_ven.categoria_pedido CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
  JOIN nexor_ven.item_pedido I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
  JOIN nexor_ven.produto PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
  LEFT JOIN nexor_ven.romaneio RO ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO
 WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND P.DATA_EMISSAO >= :HOJE
 GROUP BY P.NUMERO_PEDIDO, C.RAZAO_SOCIAL, E.FANTASIA, R.NOME_FANTASIA, CP.DESCRICAO, COALESCE(RO.SEQUENCIAL_ROMANEIO, 0)
 ORDER BY P.NUMERO_PEDIDO)";

// Orders are dated kToday minus 0..179 days, so roughly half of them fall inside the 90-day
// window.
const DateTime kToday = encodeDate(2024, 3, 15);

// One in-memory database with the schema and the orders, built once per run with the dialect on.
std::shared_ptr<Connection> benchDatabase() {
  // The lambda runs once per process; every later call returns the same in-memory connection with
  // its rows. The dialect is installed before the engine connection opens.
  static std::shared_ptr<Connection> db = [] {
    dialect::installOracleDialect();
    // Sets the engine clock to kToday plus 0.4375 of a day, so TRUNC(SYSDATE) in the Oracle text
    // falls on kToday whenever the run happens. That is the same day the hand-written texts
    // receive through :HOJE, which keeps the 90-day window identical on both sides.
    ServerClock::setFixed(DateTime{kToday.days + 0.4375});
    auto c = sqlite::openTrusted(":memory:", "BENCH");
    nexor::database::createSchema(*c);
    // The dynamic_cast to a reference throws std::bad_cast if the engine's connection is not
    // SQLite. executeNative takes SQLite's own table names, with "__" where the Oracle text has a
    // dot.
    auto& native = dynamic_cast<sqlite::SqliteConnection&>(*c);
    // A single transaction wraps every insert up to the commit below.
    native.startTransaction();
    native.executeNative(
        "INSERT INTO NEXOR_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Empresa'), (2, 'Outra')");
    // Three categories; an order takes category 1 + i % 3.
    for (int i = 1; i <= 3; ++i)
      native.executeNative(
          "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) VALUES (:I, :D)",
          {{"I", i}, {"D", "Categoria " + std::to_string(i)}});
    for (int i = 1; i <= kCustomers + kAgents; ++i)
      native.executeNative(
          "INSERT INTO NEXOR_VEN__ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (:I, :I, :N, :F)",
          {{"I", i}, {"N", "Entidade " + std::to_string(i)}, {"F", "Fantasia " + std::to_string(i)}});
    for (int i = 1; i <= kCustomers; ++i)
      native.executeNative(
          "INSERT INTO NEXOR_FIN__CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL) VALUES (:I, :I, :R)",
          {{"I", i}, {"R", "Cliente " + std::to_string(i)}});
    // Agent i points at entity kCustomers + i, so agent 1 gets entity 301 and no agent shares an
    // entity with a customer.
    for (int i = 1; i <= kAgents; ++i)
      native.executeNative(
          "INSERT INTO NEXOR_FIN__REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, NOME_FANTASIA) VALUES (:I, :E, :N)",
          {{"I", i}, {"E", kCustomers + i}, {"N", "Agente " + std::to_string(i)}});
    // The net weight is 0.5 + (i % 7) × 1.25, since % and * bind left to right. For example,
    // product 3 weighs 4.25, and weights range from 0.5 to 8.0.
    for (int i = 1; i <= kProducts; ++i)
      native.executeNative(
          "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO) VALUES (:I, "
          ":C, :D, :P)",
          {{"I", i},
           {"C", std::to_string(1000 + i)},
           {"D", "Produto " + std::to_string(i)},
           {"P", 0.5 + i % 7 * 1.25}});
    // One hundred manifests, all for company 1; orders point at 1 + i % 100.
    for (int i = 1; i <= 100; ++i)
      native.executeNative("INSERT INTO NEXOR_VEN__ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (:I, 1)",
                           {{"I", i}});
    // The item counter runs across all orders, so item ids stay unique.
    int item = 0;
    // Every tenth order belongs to company 2 and is filtered out by :CODIGO_EMPRESA = 1. Every
    // third order has a null manifest, which exercises the outer join and the NVL/IFNULL to 0. For
    // example, order 7 gets company 1, date kToday − 7, category 2, customer 8, agent 8 and
    // manifest 8. Order 30 gets company 2 and no manifest.
    for (int i = 1; i <= orders(); ++i) {
      native.executeNative(
          "INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, DATA_EMISSAO, "
          "SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_ROMANEIO) "
          "VALUES (:I, :N, :E, 'A', :D, :CAT, :CLI, :REP, :ROM)",
          {{"I", i},
           {"N", std::to_string(100000 + i)},
           {"E", i % 10 == 0 ? 2 : 1},
           {"D", DateTime{kToday.days - i % 180}},
           {"CAT", 1 + i % 3},
           {"CLI", 1 + i % kCustomers},
           {"REP", 1 + i % kAgents},
           {"ROM", i % 3 == 0 ? Value() : Value(1 + i % 100)}});
      // Item 3 gets product 4, quantity 2.5, price 13.3 and unit 'P'. Odd items are 'P', so their
      // weight is the quantity itself; even items are 'U', so their quantity is multiplied by the
      // product's weight.
      for (int k = 0; k < kItemsPerOrder; ++k) {
        ++item;
        native.executeNative(
            "INSERT INTO NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
            "QUANTIDADE, "
            "VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA) VALUES (:I, :P, :PR, :Q, :V, :T)",
            {{"I", item},
             {"P", i},
             {"PR", 1 + item % kProducts},
             {"Q", 1 + item % 13 * 0.5},
             {"V", 10 + item % 17 * 1.1},
             {"T", item % 2 ? "P" : "U"}});
      }
    }
    // Only after this commit does the connection hold the data that both texts read.
    native.commit();
    return c;
  }();
  return db;
}

// Runs the statement once per iteration and reports the rows it gave.
template <typename Statement>
void timeRuns(benchmark::State& state, Statement run) {
  // Keeps the row count of the last iteration, which stays 0 if the loop never runs, and reports
  // it as the "rows" counter.
  std::size_t rows = 0;
  for (auto _ : state) {
    Result r = run();
    rows = r.rows.size();
    benchmark::DoNotOptimize(r);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// The process id in the name keeps two runs on the same server apart. dropServerDatabase rebuilds
// the same name to remove the database.
std::string serverDatabaseName() { return "nexor_dialect_bench_" + std::to_string(::getpid()); }

// The file's rows in a database of their own on the server, made once per run, dropped at exit.
std::shared_ptr<postgres::PostgresConnection> serverDatabase() {
  // Built from benchDatabase's rows, so the server copy matches the file row for row and the fixed
  // clock is already set.
  static std::shared_ptr<postgres::PostgresConnection> db = [] {
    auto& file = dynamic_cast<sqlite::SqliteConnection&>(*benchDatabase());
    // A short-lived connection to the address's own database creates the new one and is then
    // discarded; the copy is loaded through a second connection to the new database.
    postgres::PostgresConnection::open(serverAddress())->executeNative("CREATE DATABASE " + serverDatabaseName());
    auto c = postgres::PostgresConnection::open(server_test::addressOfDatabase(serverAddress(), serverDatabaseName()));
    nexor::database::postgres::createServerSchema(*c);
    c->startTransaction();
    // Each table comes after the tables its rows point at here: entities before customers and
    // agents, and orders before items.
    for (const char* name : {"NEXOR_FIS.EMPRESA", "NEXOR_VEN.CATEGORIA_PEDIDO", "NEXOR_VEN.ENTIDADE",
                             "NEXOR_FIN.CLIENTE", "NEXOR_FIN.REPRESENTANTE", "NEXOR_VEN.PRODUTO", "NEXOR_VEN.ROMANEIO",
                             "NEXOR_VEN.PEDIDO", "NEXOR_VEN.ITEM_PEDIDO"}) {
      // Turns "NEXOR_VEN.PEDIDO" into "NEXOR_VEN__PEDIDO", the name the table has in the SQLite
      // file; every listed name holds a dot.
      std::string mapped = name;
      mapped.replace(mapped.find('.'), 1, "__");
      // The file's column names become the insert's column list, matched position by position with
      // the binds C0, C1, and so on.
      const Result rows = file.executeNative("SELECT * FROM " + mapped);
      std::string insert = "INSERT INTO " + std::string(name) + " (";
      std::string values;
      for (std::size_t i = 0; i < rows.columns.size(); ++i) {
        insert += (i ? ", " : "") + rows.columns[i].name;
        values += (i ? ", :C" : ":C") + std::to_string(i);
      }
      insert += ") VALUES (" + values + ")";
      for (const auto& row : rows.rows) {
        BindList binds;
        for (std::size_t i = 0; i < row.size(); ++i) {
          // Each bind carries the type the file reported for its column, so dates and numbers
          // reach the server typed.
          binds.push_back({"C" + std::to_string(i), row[i], rows.columns[i].type});
        }
        c->executeNative(insert, binds);
      }
    }
    c->commit();
    // ANALYZE runs after the commit so the planner has statistics before any statement is timed.
    c->executeNative("ANALYZE");
    return c;
  }();
  return db;
}

// Handed to runAll; it does nothing without a server address. WITH (FORCE) lets PostgreSQL drop
// the database even though serverDatabase's cached connection is still open.
void dropServerDatabase() {
  if (serverAddress().empty()) return;
  postgres::PostgresConnection::open(serverAddress())
      ->executeNative("DROP DATABASE IF EXISTS " + serverDatabaseName() + " WITH (FORCE)");
}

// kServerNative compares DATA_EMISSAO directly with :HOJE, so the 90 days are subtracted here
// instead of inside the statement.
BindList serverNativeBinds() {
  return {{"CODIGO_EMPRESA", 1, FieldType::Float}, {"HOJE", DateTime{kToday.days - 90}, FieldType::DateTime}};
}

// The check runs once, before timing; a mismatch ends the benchmark with an error instead of a
// figure. The first execute also fills the rewrite cache, so the timed runs use the cached
// rewrite.
void ServerDialectCached(benchmark::State& state) {
  auto db = serverDatabase();
  const BindList binds = {{"CODIGO_EMPRESA", 1, FieldType::Float}};
  if (!nexor::bench::sameFigures("the Oracle text against the PostgreSQL one on the server",
                                 nexor::bench::figuresOf(db->execute(kOracle, binds)),
                                 nexor::bench::figuresOf(db->executeNative(kServerNative, serverNativeBinds()))))
    return state.SkipWithError("the Oracle and the PostgreSQL statements give different rows");
  timeRuns(state, [&] { return db->execute(kOracle, binds); });
}

// The equality check for this pair runs in ServerDialectCached.
void ServerNative(benchmark::State& state) {
  auto db = serverDatabase();
  const BindList binds = serverNativeBinds();
  timeRuns(state, [&] { return db->executeNative(kServerNative, binds); });
}

void DialectCached(benchmark::State& state) {
  auto db = benchDatabase();
  // Only the company is bound, because the Oracle text takes its date from SYSDATE.
  const BindList binds = {{"CODIGO_EMPRESA", 1, FieldType::Float}};
  // Both texts must answer the same rows, or the comparison means nothing.
  if (!nexor::bench::sameFigures(
          "the Oracle text against the SQLite one", nexor::bench::figuresOf(db->execute(kOracle, binds)),
          nexor::bench::figuresOf(dynamic_cast<sqlite::SqliteConnection&>(*db).executeNative(
              kNative, {{"CODIGO_EMPRESA", 1, FieldType::Float}, {"HOJE", kToday, FieldType::DateTime}}))))
    return state.SkipWithError("the Oracle and the SQLite statements give different rows");
  timeRuns(state, [&] { return db->execute(kOracle, binds); });
}

// executeNative bypasses the dialect, so this time is the baseline for DialectCached.
void NativeSqlite(benchmark::State& state) {
  auto db = benchDatabase();
  auto& native = dynamic_cast<sqlite::SqliteConnection&>(*db);
  const BindList binds = {{"CODIGO_EMPRESA", 1, FieldType::Float}, {"HOJE", kToday, FieldType::DateTime}};
  timeRuns(state, [&] { return native.executeNative(kNative, binds); });
}

// The rewriter's view of the eight tables, read from the schema as the engine's catalog does.
const dialect::Catalog& benchCatalog() {
  static const dialect::MemoryCatalog catalog = [] {
    auto& native = dynamic_cast<sqlite::SqliteConnection&>(*benchDatabase());
    dialect::MemoryCatalog c;
    for (const char* name :
         {"NEXOR_VEN.PEDIDO", "NEXOR_FIN.CLIENTE", "NEXOR_VEN.ENTIDADE", "NEXOR_FIN.REPRESENTANTE",
          "NEXOR_VEN.CATEGORIA_PEDIDO", "NEXOR_VEN.ITEM_PEDIDO", "NEXOR_VEN.PRODUTO", "NEXOR_VEN.ROMANEIO"}) {
      std::string mapped = name;
      mapped.replace(mapped.find('.'), 1, "__");
      Result cols = native.executeNative("SELECT name, type, \"notnull\" FROM pragma_table_info(:T)", {{"T", mapped}});
      std::vector<dialect::MemoryCatalog::ColumnSpec> specs;
      for (const auto& col : cols.rows) specs.push_back({col[0].toText(), col[1].toText(), col[2].toInteger() == 0});
      c.addTable(name, specs);
    }
    return c;
  }();
  return catalog;
}

// The catalog is fetched before the loop, so its setup is not timed. Each iteration rewrites the
// text from scratch with no cache and never touches the database.
void RewriteUncached(benchmark::State& state) {
  const dialect::Catalog& catalog = benchCatalog();
  const std::vector<dialect::BindSpec> binds = {{"CODIGO_EMPRESA", FieldType::Float}};
  for (auto _ : state) {
    dialect::Rewrite rw = dialect::rewriteStatement(kOracle, binds, catalog, dialect::SqlitePrinter{});
    benchmark::DoNotOptimize(rw);
  }
}

}  // namespace

// These three are registered statically. The server pair is registered in main, and only when an
// address is set.
BENCHMARK(NativeSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(DialectCached)->Unit(benchmark::kMillisecond);
BENCHMARK(RewriteUncached)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  const bool server = !serverAddress().empty();
  if (server) {
    benchmark::RegisterBenchmark("ServerNative", ServerNative)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ServerDialectCached", ServerDialectCached)->Unit(benchmark::kMillisecond);
  }
  return nexor::bench::runAll(
      argc, argv,
      [server](const nexor::bench::GoalReporter& r) {
        // A ratio at or under 1.05 is the goal. For example, 10.4 ms against 10.0 ms gives 1.04.
        nexor::bench::goal("cached dialect / SQLite text",
                           r.milliseconds("DialectCached") / r.milliseconds("NativeSqlite"), 1.05, "x");
        // Guarded, because the server benchmark names have no figures unless they were registered
        // above.
        if (server)
          nexor::bench::goal("server: cached dialect / PostgreSQL text",
                             r.milliseconds("ServerDialectCached") / r.milliseconds("ServerNative"), 1.05, "x");
      },
      dropServerDatabase);
}
