// Opening a 100,000-row query (times NEXOR_BENCH_SCALE) into a Query against a bare sqlite3_step
// loop over the same statement on the same file, with the same cache size and journal mode; the
// engine's share alone in between. Before timing, each side's rows and sums must be the bare loop's.
// Goal: the dataset within twice the bare loop.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/bench_support.h"
#include "platform/db/datetime.h"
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

void QueryOpen(benchmark::State& state) {
  auto connection = sqlite::openTrusted(databaseFile(), "BENCH");
  Query q(connection);
  q.sql().add(kSelect);
  q.open();
  if (!nexor::bench::sameFigures("query against the bare loop", nexor::bench::figuresOf(q), bare()))
    return state.SkipWithError("different rows");
  q.close();
  for (auto _ : state) {
    q.open();
    benchmark::DoNotOptimize(q.fieldByName("VALOR_TOTAL").asFloat());
    q.close();
  }
  state.SetItemsProcessed(state.iterations() * rows());
}

}  // namespace

BENCHMARK(BareSqliteLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineExecute)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryOpen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return nexor::bench::runAll(argc, argv, [](const nexor::bench::GoalReporter& r) {
    nexor::bench::goal("query open / bare loop", r.milliseconds("QueryOpen") / r.milliseconds("BareSqliteLoop"), 2,
                       "x");
    nexor::bench::figure("engine execute / bare loop",
                         r.milliseconds("EngineExecute") / r.milliseconds("BareSqliteLoop"), "x");
  });
}
