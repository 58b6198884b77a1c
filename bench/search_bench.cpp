// The search dialog's word search over a file table of 100,000 rows (times NEXOR_BENCH_SCALE): the
// criterion bound as a parameter, the wrapped statement run again and the rows loaded into the
// dialog's query and grid; a narrow search and one that matches every row. Against each, the floor:
// the same statement with SQLite's own UPPER and LIKE on a plain connection to the same file,
// stepped to its end. Before timing, both sides must give the same rows and sums.
// Goals: the narrow search within 1.5x of its floor and under 100 ms.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench/bench_support.h"
#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "framework/U_CriterioPesquisa.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/ui/scripted.h"

namespace {

using nexor::bench::Figures;

// What the dialog runs, on SQLite's own functions: ?1 the pattern the dialog binds.
const char* const kPiso =
    "SELECT * FROM (SELECT CODIGO, DESCRICAO FROM NEXOR_VEN__PRODUTO_BENCH) WHERE UPPER(DESCRICAO) LIKE ?1 ESCAPE '\\'";

int linhas() {
  static const int n = nexor::bench::scaled(100000);
  return n;
}

const std::string& arquivo() {
  static const std::string caminho = [] {
    return (nexor::bench::runFolder("nexor-search-bench") / "search.db").string();
  }();
  return caminho;
}

std::shared_ptr<nexor::db::sqlite::SqliteConnection> database() {
  static auto conexao = [] {
    nexor::db::dialect::installOracleDialect();
    auto c = nexor::db::sqlite::SqliteConnection::open(arquivo());
    c->session().user = "BENCH";
    c->executeNative("CREATE TABLE NEXOR_VEN__PRODUTO_BENCH (CODIGO NUMBER(10) PRIMARY KEY, DESCRICAO VARCHAR2(60))");
    c->startTransaction();
    for (int i = 1; i <= linhas(); ++i)
      c->executeNative("INSERT INTO NEXOR_VEN__PRODUTO_BENCH VALUES (:C, :D)",
                       {{"C", i}, {"D", "PRODUTO CONGELADO " + std::to_string(i)}});
    c->commit();
    return c;
  }();
  return conexao;
}

sqlite3* plain() {
  static sqlite3* db = nexor::bench::openPlain(arquivo());
  return db;
}

sqlite3_stmt* floorStatement(const std::string& pattern) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(plain(), kPiso, -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(plain()));
  sqlite3_bind_text(stmt, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
  return stmt;
}

// What the dialog found for each search, and the pattern it bound.
struct Achado {
  Figures figuras;
  std::string padrao;
};
std::map<std::string, Achado>& achados() {
  static std::map<std::string, Achado> m;
  return m;
}

// Searches `texto` with `operador` inside the dialog while it is shown, as a person would.
void pesquisa(benchmark::State& state, const std::string& nome, const QString& texto, const QString& operador) {
  static int argc = 1;
  static char programa[] = "search_bench";
  static char* argv[] = {programa, nullptr};
  static QApplication app(argc, argv);
  IniciaBiblioteca();
  DataModule_Library->Database1.attach(database());
  nexor::ui::ScriptedAnswerer respostas;
  respostas.modal("F_PesquisaGlobal5", [&](QWidget&) {
    TF_PesquisaGlobal5& d = *F_PesquisaGlobal5;
    d.RadioMaiuscula->setChecked(true);
    d.ComboBox2->setCurrentText(operador);
    d.Word_Search->setText(texto);
    d.B_LocalizaClick(nullptr);
    Achado& achado = achados()[nome];
    achado.figuras = nexor::bench::figuresOf(d.Query);
    achado.padrao = d.Query.paramByName(ParametroPesquisa).asString();
    sqlite3_stmt* piso = floorStatement(achado.padrao);
    const bool igual =
        nexor::bench::sameFigures(nome + " against SQLite's LIKE", achado.figuras, nexor::bench::figuresOf(piso));
    sqlite3_finalize(piso);
    if (!igual) {
      state.SkipWithError("the dialog and SQLite give different rows");
      return nexor::ui::ModalResult::Cancel;
    }
    for (auto _ : state) d.B_LocalizaClick(nullptr);
    state.counters["rows"] = static_cast<double>(achado.figuras.rows);
    return nexor::ui::ModalResult::Cancel;
  });
  F_PesquisaGlobal5->Open("SELECT CODIGO, DESCRICAO FROM NEXOR_VEN.PRODUTO_BENCH", 1, 2, 3, pgStyle::pgWordSearch);
  LibExit();
}

// The floor of a search the dialog ran before (the benchmarks run in their order of registration).
void piso(benchmark::State& state, const std::string& nome) {
  auto it = achados().find(nome);
  if (it == achados().end()) return state.SkipWithError("the dialog's search did not run first");
  for (auto _ : state) {
    sqlite3_stmt* stmt = floorStatement(it->second.padrao);
    std::size_t n = 0;
    double soma = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      ++n;
      soma += sqlite3_column_double(stmt, 0);
      benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(soma);
    if (n != it->second.figuras.rows) state.SkipWithError("unexpected row count");
  }
}

void NarrowWordSearch(benchmark::State& state) { pesquisa(state, "narrow", "congelado 4242", "Contendo"); }
void NarrowFloor(benchmark::State& state) { piso(state, "narrow"); }
void WordSearchMatchingEveryRow(benchmark::State& state) { pesquisa(state, "every row", "produto", "Iniciado"); }
void EveryRowFloor(benchmark::State& state) { piso(state, "every row"); }

}  // namespace

BENCHMARK(NarrowWordSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(NarrowFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(WordSearchMatchingEveryRow)->Unit(benchmark::kMillisecond);
BENCHMARK(EveryRowFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return nexor::bench::runAll(argc, argv, [](const nexor::bench::GoalReporter& r) {
    const double narrow = r.milliseconds("NarrowWordSearch");
    nexor::bench::goal("narrow search", narrow, 100, " ms");
    nexor::bench::goal("narrow search / SQLite's LIKE", narrow / r.milliseconds("NarrowFloor"), 1.5, "x");
    nexor::bench::figure("search matching every row / SQLite's LIKE",
                         r.milliseconds("WordSearchMatchingEveryRow") / r.milliseconds("EveryRowFloor"), "x");
  });
}
