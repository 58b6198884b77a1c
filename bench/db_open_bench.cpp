// Opening a 100,000-row query into a Query against a bare sqlite3_step loop over the same statement
// on the same file. The dataset should stay within twice the bare loop.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_engine.h"

using namespace nexor::db;

namespace {

constexpr int kRows = 100000;
const char* const kSelect = "SELECT SEQUENCIAL_PEDIDO, NOME_CLIENTE, DATA_EMISSAO, VALOR_TOTAL FROM NEXOR_VEN__PEDIDO";

// The file is built once per run, in the temporary folder, and removed at exit.
const std::string& databaseFile() {
  static const std::string path = [] {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "nexor-db-open-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string file = (dir / "bench.db").string();
    auto c = sqlite::openTrusted(file, "BENCH");
    c->execute(
        "CREATE TABLE NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) PRIMARY KEY, NOME_CLIENTE VARCHAR2(60), "
        "DATA_EMISSAO DATE, VALOR_TOTAL NUMBER(15,2))");
    c->startTransaction();
    const double start = encodeDate(2024, 1, 1).days;
    for (int i = 1; i <= kRows; ++i) {
      c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (:ID, :NOME, :DATA, :VALOR)",
                 {{"ID", i, FieldType::Float},
                  {"NOME", "CLIENTE DE TESTE NUMERO " + std::to_string(i), FieldType::Text},
                  {"DATA", DateTime{start + i % 365}, FieldType::DateTime},
                  {"VALOR", i * 1.25, FieldType::Float}});
    }
    c->commit();
    std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() / "nexor-db-open-bench"); });
    return file;
  }();
  return path;
}

void BareSqliteLoop(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(databaseFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open the benchmark database");
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr);
    std::size_t rows = 0, bytes = 0;
    double sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      sum += sqlite3_column_double(stmt, 0);
      const unsigned char* text = sqlite3_column_text(stmt, 1);
      bytes += text ? static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)) : 0;
      sum += sqlite3_column_double(stmt, 2) + sqlite3_column_double(stmt, 3);
      ++rows;
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(bytes);
    if (rows != kRows) state.SkipWithError("wrong row count");
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The engine's share of QueryOpen: the statement run and its rows fetched into a Result.
void EngineExecute(benchmark::State& state) {
  auto connection = sqlite::openTrusted(databaseFile(), "BENCH");
  for (auto _ : state) {
    Result r = connection->execute(kSelect);
    if (r.rows.size() != kRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void QueryOpen(benchmark::State& state) {
  auto connection = sqlite::openTrusted(databaseFile(), "BENCH");
  Query q(connection);
  q.sql().add(kSelect);
  for (auto _ : state) {
    q.open();
    if (q.recordCount() != kRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(q.fieldByName("VALOR_TOTAL").asFloat());
    q.close();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BareSqliteLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineExecute)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryOpen)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
