// The search dialog's word search over a table of 100,000 rows: the criterion bound as a parameter,
// the wrapped statement run again and the rows loaded into the dialog's query and grid. A narrow
// search and one that matches every row; both should answer well under a second.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <string>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/ui/scripted.h"

namespace {

constexpr int kRows = 100000;

std::shared_ptr<nexor::db::sqlite::SqliteConnection> database() {
  static auto conexao = [] {
    nexor::db::dialect::installOracleDialect();
    auto c = nexor::db::sqlite::SqliteConnection::open(":memory:");
    c->session().user = "BENCH";
    c->executeNative("CREATE TABLE NEXOR_VEN__PRODUTO_BENCH (CODIGO NUMBER(10) PRIMARY KEY, DESCRICAO VARCHAR2(60))");
    c->startTransaction();
    for (int i = 1; i <= kRows; ++i)
      c->executeNative("INSERT INTO NEXOR_VEN__PRODUTO_BENCH VALUES (:C, :D)",
                       {{"C", i}, {"D", "PRODUTO CONGELADO " + std::to_string(i)}});
    c->commit();
    return c;
  }();
  return conexao;
}

// Searches `texto` with `operador` inside the dialog while it is shown, as a person would.
void pesquisa(benchmark::State& state, const QString& texto, const QString& operador, int esperadas) {
  static int argc = 1;
  static char nome[] = "search_bench";
  static char* argv[] = {nome, nullptr};
  static QApplication app(argc, argv);
  IniciaBiblioteca();
  DataModule_Library->Database1.attach(database());
  nexor::ui::ScriptedAnswerer respostas;
  respostas.modal("F_PesquisaGlobal5", [&](QWidget&) {
    TF_PesquisaGlobal5& d = *F_PesquisaGlobal5;
    d.RadioMaiuscula->setChecked(true);
    d.ComboBox2->setCurrentText(operador);
    d.Word_Search->setText(texto);
    for (auto _ : state) {
      d.B_LocalizaClick(nullptr);
      if (d.Query.recordCount() != esperadas) state.SkipWithError("unexpected row count");
    }
    state.counters["rows"] = esperadas;
    return nexor::ui::ModalResult::Cancel;
  });
  F_PesquisaGlobal5->Open("SELECT CODIGO, DESCRICAO FROM NEXOR_VEN.PRODUTO_BENCH", 1, 2, 3, pgStyle::pgWordSearch);
  LibExit();
}

void NarrowWordSearch(benchmark::State& state) { pesquisa(state, "congelado 4242", "Contendo", 11); }
void WordSearchMatchingEveryRow(benchmark::State& state) { pesquisa(state, "produto", "Iniciado", kRows); }

}  // namespace

BENCHMARK(NarrowWordSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(WordSearchMatchingEveryRow)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
