// Opening a 100,000-row query (times NEXOR_BENCH_SCALE) into a Query against a bare sqlite3_step
// loop over the same statement on the same file, with the same cache size and journal mode; the
// engine's share alone in between. Before timing, each side's rows and sums must be the bare loop's.
// Goal: the dataset within twice the bare loop.
// With NEXOR_BENCH_POSTGRES (or NEXOR_TEST_POSTGRES) set to a postgresql:// address, the same on
// that server: the Query against a bare libpq loop (PQexec, each value read from its text).

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/bench_support.h"
#include "platform/db/datetime.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_engine.h"

using namespace nexor::db;

namespace {

int rows() {
  static const int n = nexor::bench::scaled(100000);
  return n;
}
const char* const kSelect = "SELECT SEQUENCIAL_PEDIDO, NOME_CLIENTE, DATA_EMISSAO, VALOR_TOTAL FROM NEXOR_VEN__PEDIDO";

// The file is built once per run, in the temporary folder, and removed at exit.
const std::string& databaseFile() {
  static const std::string path = [] {
    std::string file = (nexor::bench::runFolder("nexor-db-open-bench") / "bench.db").string();
    auto c = sqlite::openTrusted(file, "BENCH");
    c->execute(
        "CREATE TABLE NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) PRIMARY KEY, NOME_CLIENTE VARCHAR2(60), "
        "DATA_EMISSAO DATE, VALOR_TOTAL NUMBER(15,2))");
    c->startTransaction();
    const double start = encodeDate(2024, 1, 1).days;
    for (int i = 1; i <= rows(); ++i) {
      c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (:ID, :NOME, :DATA, :VALOR)",
                 {{"ID", i, FieldType::Float},
                  {"NOME", "CLIENTE DE TESTE NUMERO " + std::to_string(i), FieldType::Text},
                  {"DATA", DateTime{start + i % 365}, FieldType::DateTime},
                  {"VALOR", i * 1.25, FieldType::Float}});
    }
    c->commit();
    return file;
  }();
  return path;
}

sqlite3* plain() {
  static sqlite3* db = nexor::bench::openPlain(databaseFile());
  return db;
}

sqlite3_stmt* select() {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(plain(), kSelect, -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(plain()));
  return stmt;
}

// What the bare loop reads, for the other sides to match.
const nexor::bench::Figures& bare() {
  static const nexor::bench::Figures figures = [] {
    sqlite3_stmt* stmt = select();
    nexor::bench::Figures f = nexor::bench::figuresOf(stmt);
    sqlite3_finalize(stmt);
    return f;
  }();
  return figures;
}

void BareSqliteLoop(benchmark::State& state) {
  bare();
  for (auto _ : state) {
    sqlite3_stmt* stmt = select();
    std::size_t n = 0, bytes = 0;
    double sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      sum += sqlite3_column_double(stmt, 0);
      const unsigned char* text = sqlite3_column_text(stmt, 1);
      bytes += text ? static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)) : 0;
      sum += sqlite3_column_double(stmt, 2) + sqlite3_column_double(stmt, 3);
      ++n;
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(bytes);
    if (n != static_cast<std::size_t>(rows())) state.SkipWithError("wrong row count");
  }
  state.SetItemsProcessed(state.iterations() * rows());
}

// The engine's share of QueryOpen: the statement run and its rows fetched into a Result.
void EngineExecute(benchmark::State& state) {
  auto connection = sqlite::openTrusted(databaseFile(), "BENCH");
  if (!nexor::bench::sameFigures("engine result against the bare loop",
                                 nexor::bench::figuresOf(connection->execute(kSelect)), bare()))
    return state.SkipWithError("different rows");
  for (auto _ : state) {
    Result r = connection->execute(kSelect);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations() * rows());
}

// Opens `sql` into a Query on `connection` again and again, once its rows are the bare loop's.
void openRepeatedly(benchmark::State& state, std::shared_ptr<Connection> connection, const char* sql,
                    const std::string& what) {
  Query q(std::move(connection));
  q.sql().add(sql);
  q.open();
  if (!nexor::bench::sameFigures(what, nexor::bench::figuresOf(q), bare()))
    return state.SkipWithError("different rows");
  q.close();
  for (auto _ : state) {
    q.open();
    benchmark::DoNotOptimize(q.fieldByName("VALOR_TOTAL").asFloat());
    q.close();
  }
  state.SetItemsProcessed(state.iterations() * rows());
}

void QueryOpen(benchmark::State& state) {
  openRepeatedly(state, sqlite::openTrusted(databaseFile(), "BENCH"), kSelect, "query against the bare loop");
}

// --- the same on a server ---

const char* const kServerSelect =
    "SELECT sequencial_pedido, nome_cliente, data_emissao, valor_total FROM nexor_bench.pedido";

std::string serverAddress() {
  for (const char* name : {"NEXOR_BENCH_POSTGRES", "NEXOR_TEST_POSTGRES"})
    if (const char* address = std::getenv(name); address && *address) return address;
  return {};
}

// The rows, made once per run on the server and dropped at exit.
std::shared_ptr<postgres::PostgresConnection> serverConnection() {
  static bool filled = false;
  auto c = postgres::PostgresConnection::open(serverAddress());
  if (!filled) {
    c->executeNative("DROP SCHEMA IF EXISTS nexor_bench CASCADE");
    c->executeNative("CREATE SCHEMA nexor_bench");
    c->executeNative(
        "CREATE TABLE nexor_bench.pedido (sequencial_pedido numeric(10) PRIMARY KEY, nome_cliente varchar(60), "
        "data_emissao timestamp(0), valor_total numeric(15,2))");
    c->executeNative(
        "INSERT INTO nexor_bench.pedido SELECT i, 'CLIENTE DE TESTE NUMERO ' || i, "
        "timestamp '2024-01-01' + make_interval(days => CAST(i % 365 AS integer)), i * 1.25 FROM generate_series(1, "
        ":N) AS i",
        {{"N", rows()}});
    c->executeNative("ANALYZE nexor_bench.pedido");
    filled = true;
  }
  return c;
}

void BarePostgresLoop(benchmark::State& state) {
  PGconn* conn = PQconnectdb(serverAddress().c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    PQfinish(conn);
    return state.SkipWithError("no server");
  }
  for (auto _ : state) {
    PGresult* r = PQexec(conn, kServerSelect);
    const int n = PQntuples(r);
    std::size_t bytes = 0;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      sum += std::strtod(PQgetvalue(r, i, 0), nullptr);
      bytes += static_cast<std::size_t>(PQgetlength(r, i, 1)) + static_cast<std::size_t>(PQgetlength(r, i, 2));
      sum += std::strtod(PQgetvalue(r, i, 3), nullptr);
    }
    PQclear(r);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(bytes);
    if (n != rows()) state.SkipWithError("wrong row count");
  }
  PQfinish(conn);
  state.SetItemsProcessed(state.iterations() * rows());
}

// The server's rows are the file's: the same numbers, names, dates and values.
void ServerQueryOpen(benchmark::State& state) {
  openRepeatedly(state, serverConnection(), kServerSelect, "server query against the bare loop");
}

}  // namespace

BENCHMARK(BareSqliteLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineExecute)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryOpen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const bool server = !serverAddress().empty();
  if (server) {
    benchmark::RegisterBenchmark("ServerQueryOpen", ServerQueryOpen)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BarePostgresLoop", BarePostgresLoop)->Unit(benchmark::kMillisecond);
  }
  return nexor::bench::runAll(
      argc, argv,
      [server](const nexor::bench::GoalReporter& r) {
        nexor::bench::goal("query open / bare loop", r.milliseconds("QueryOpen") / r.milliseconds("BareSqliteLoop"), 2,
                           "x");
        nexor::bench::figure("engine execute / bare loop",
                             r.milliseconds("EngineExecute") / r.milliseconds("BareSqliteLoop"), "x");
        if (server)
          nexor::bench::goal("server query open / bare libpq loop",
                             r.milliseconds("ServerQueryOpen") / r.milliseconds("BarePostgresLoop"), 2, "x");
      },
      [server] {
        if (server)
          postgres::PostgresConnection::open(serverAddress())->executeNative("DROP SCHEMA nexor_bench CASCADE");
      });
}
