// The sales order list over the large demo company (50,000 orders over a year), user DEMO on
// company 1:
// - ListSearchMonth / ListSearchAllPeriods: the list's search as the user runs it (the filter bar
//   into the Oracle text, the dialect, the rows into MainTable, the item level through IN-list key
//   2, the banded grid with its footers), for the last 30 days and for every period;
// - NativeMonth / NativeAllPeriods: the same two statements the list ran, as the dialect
//   translates them, with the values the list bound, stepped with a bare sqlite3_step loop on the
//   session's handle (its functions registered), and IN-list key 2 filled in between by one
//   prepared insert: what SQLite itself needs for the search;
// - ItemLevel500 / NativeItems500: the item level of 500 orders through IN-list key 2, against
//   the same statement run the same way.
// Each pair checks first that both sides give the same rows and the same sums of every column.
// Goals: the month's search under 300 ms; the whole path within 1.5x of the native loop.
// With a server (bench_server.h), ServerListSearchMonth runs the month's search on the demo copied
// there, after its orders and items were found equal to the file's: goal, within 2x of the file.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_demo_session.h"
#include "bench/bench_native.h"
#include "bench/bench_support.h"
#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "framework/U_ClausulaIn.h"
#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/ui/scripted.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/U_DigitacaoPedidoSQL.h"

using namespace nexor;

namespace {

struct Banco {
  std::shared_ptr<db::sqlite::SqliteConnection> sessao;
  double hoje = 0;
  std::unique_ptr<TF_DigitacaoPedido> lista;
};

Banco& banco() {
  static Banco b = [] {
    Banco r;
    r.sessao = bench::openDemoSession("nexor-order-list-bench");
    r.hoje = std::floor(db::ServerClock::now().days);
    r.lista = std::make_unique<TF_DigitacaoPedido>();
    r.lista->show();
    r.lista->ComboPeriodo->setCurrentIndex(static_cast<int>(TPeriodo::Personalizado));
    return r;
  }();
  return b;
}

struct Resultado {
  std::size_t pedidos = 0, itens = 0;
  double valor = 0, peso = 0, valorItens = 0;
};

// The list's search for the emission dates from `inicio` to `fim`, as the user runs it.
Resultado pesquisa(TF_DigitacaoPedido& l, double inicio, double fim) {
  auto data = [](double d) {
    const auto c = db::decodeDateTime(db::DateTime{d});
    return QDate(c.year, c.month, c.day);
  };
  l.Data->setDate(data(inicio));
  l.DataFinal->setDate(data(fim));
  l.B_LocalizaClick(l.B_Localiza);
  Resultado r;
  r.pedidos = static_cast<std::size_t>(l.MainTable.recordCount());
  const db::Field& valor = l.MainTable.fieldByName("VALOR_TOTAL");
  const db::Field& peso = l.MainTable.fieldByName("PESO");
  for (int i = 0; i < l.MainTable.recordCount(); ++i) {
    r.valor += l.MainTable.valueAt(i, valor).toFloat();
    r.peso += l.MainTable.valueAt(i, peso).toFloat();
  }
  r.itens = static_cast<std::size_t>(l.Q_ItemPedido.recordCount());
  const db::Field& total = l.Q_ItemPedido.fieldByName("VALOR_TOTAL");
  for (int i = 0; i < l.Q_ItemPedido.recordCount(); ++i) r.valorItens += l.Q_ItemPedido.valueAt(i, total).toFloat();
  benchmark::DoNotOptimize(l.view_Pedido->footerText("VALOR_TOTAL_GRID"));
  return r;
}

// The statements the list ran for a period, with what it bound, ready to run natively.
struct Nativo {
  std::unique_ptr<bench::NativeStatement> pedidos, itens;
  int chave = -1, valor = -1, peso = -1, valorItem = -1;
};

// IN-list key 2 filled with `numeros` in one transaction, as the list fills it.
void preencheChave2(const std::vector<double>& numeros) {
  auto& c = *banco().sessao;
  sqlite3* db = c.handle();
  c.executeNative("BEGIN");
  c.executeNative("DELETE FROM NEXOR__CLAUSULA_IN WHERE CHAVE = 2");
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO NEXOR__CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, ?1)", -1, &raw, nullptr);
  db::sqlite::Statement insere(raw);
  for (double n : numeros) {
    sqlite3_bind_double(raw, 1, n);
    if (sqlite3_step(raw) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_reset(raw);
  }
  c.executeNative("COMMIT");
}

Nativo& nativoDe(double inicio, double fim) {
  static std::map<std::pair<double, double>, Nativo> feitos;
  auto [it, novo] = feitos.try_emplace({inicio, fim});
  if (!novo) return it->second;
  TF_DigitacaoPedido& l = *banco().lista;
  pesquisa(l, inicio, fim);
  Nativo& n = it->second;
  n.pedidos =
      std::make_unique<bench::NativeStatement>(*banco().sessao, l.MainTable.sql().text(), bench::bindsOf(l.MainTable));
  n.itens = std::make_unique<bench::NativeStatement>(*banco().sessao, l.Q_ItemPedido.sql().text(),
                                                     bench::bindsOf(l.Q_ItemPedido));
  n.chave = n.pedidos->column("SEQUENCIAL_PEDIDO");
  n.valor = n.pedidos->column("VALOR_TOTAL");
  n.peso = n.pedidos->column("PESO");
  n.valorItem = n.itens->column("VALOR_TOTAL");
  if (n.chave < 0 || n.valor < 0 || n.peso < 0 || n.valorItem < 0)
    throw std::runtime_error("the list's statements lost a column the bench reads");
  return n;
}

Resultado nativo(double inicio, double fim) {
  Nativo& n = nativoDe(inicio, fim);
  Resultado r;
  std::vector<double> chaves;
  r.pedidos = n.pedidos->run([&](sqlite3_stmt* s) {
    chaves.push_back(sqlite3_column_double(s, n.chave));
    r.valor += sqlite3_column_double(s, n.valor);
    r.peso += sqlite3_column_double(s, n.peso);
  });
  preencheChave2(chaves);
  r.itens = n.itens->run([&](sqlite3_stmt* s) { r.valorItens += sqlite3_column_double(s, n.valorItem); });
  return r;
}

// Both sides list the same orders and items with the same sums of every column.
void confere(double inicio, double fim) {
  Nativo& n = nativoDe(inicio, fim);
  TF_DigitacaoPedido& l = *banco().lista;
  pesquisa(l, inicio, fim);
  const bench::Figures pedidos = bench::figuresOf(l.MainTable), itens = bench::figuresOf(l.Q_ItemPedido);
  const bench::Figures pedidosNativos = n.pedidos->figures();
  std::vector<double> chaves;
  n.pedidos->run([&](sqlite3_stmt* s) { chaves.push_back(sqlite3_column_double(s, n.chave)); });
  preencheChave2(chaves);
  const bench::Figures itensNativos = n.itens->figures();
  const bool mesmosPedidos = bench::sameFigures("the orders", pedidos, pedidosNativos);
  if (!bench::sameFigures("the items", itens, itensNativos) || !mesmosPedidos)
    throw std::runtime_error("the list and the native statements give other rows");
}

void roda(benchmark::State& state, double inicio, double fim, bool lista) {
  confere(inicio, fim);
  Resultado r;
  for (auto _ : state) r = lista ? pesquisa(*banco().lista, inicio, fim) : nativo(inicio, fim);
  state.counters["orders"] = static_cast<double>(r.pedidos);
  state.counters["items"] = static_cast<double>(r.itens);
}

void ListSearchMonth(benchmark::State& s) { roda(s, banco().hoje - 30, banco().hoje, true); }
void NativeMonth(benchmark::State& s) { roda(s, banco().hoje - 30, banco().hoje, false); }
void ListSearchAllPeriods(benchmark::State& s) { roda(s, 0, banco().hoje + 3650, true); }
void NativeAllPeriods(benchmark::State& s) { roda(s, 0, banco().hoje + 3650, false); }

// The demo copied to the server once per run.
bench::ServerDemo& servidor() {
  static bench::ServerDemo s = bench::openServerDemo(*banco().sessao, "nexor_list_bench");
  return s;
}

// A list of its own on the server, opened after the screens moved there: moving them closes the
// open forms' queries.
// The file's figures are taken once: the benchmark library calls this again to time more runs,
// and the file's list, whose queries the move to the server closed, then holds no rows.
void ServerListSearchMonth(benchmark::State& state) {
  const double inicio = banco().hoje - 30, fim = banco().hoje;
  try {
    static const std::pair<bench::Figures, bench::Figures> doArquivo = [&] {
      pesquisa(*banco().lista, inicio, fim);
      return std::pair(bench::figuresOf(banco().lista->MainTable), bench::figuresOf(banco().lista->Q_ItemPedido));
    }();
    const auto& [pedidos, itens] = doArquivo;
    bench::ScreensOn noServidor(servidor().session);
    auto lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
    lista->ComboPeriodo->setCurrentIndex(static_cast<int>(TPeriodo::Personalizado));
    pesquisa(*lista, inicio, fim);
    const bool mesmosPedidos =
        bench::sameFigures("the orders on the server", bench::figuresOf(lista->MainTable), pedidos);
    if (!bench::sameFigures("the items on the server", bench::figuresOf(lista->Q_ItemPedido), itens) || !mesmosPedidos)
      return state.SkipWithError("the server and the file list other rows");
    Resultado r;
    for (auto _ : state) r = pesquisa(*lista, inicio, fim);
    state.counters["orders"] = static_cast<double>(r.pedidos);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// IN-list key 2 holds the company's latest 500 orders: through the dialect for the list, by the
// same statement in SQLite's own text for the native side.
void listaQuinhentos(bool lista) {
  if (!lista) {
    banco().sessao->executeNative(
        "DELETE FROM NEXOR__CLAUSULA_IN WHERE CHAVE = 2; INSERT INTO NEXOR__CLAUSULA_IN (CHAVE, NUMERO) SELECT 2, "
        "SEQUENCIAL_PEDIDO FROM NEXOR_VEN__PEDIDO WHERE CODIGO_EMPRESA = 1 ORDER BY SEQUENCIAL_PEDIDO DESC LIMIT 500");
    return;
  }
  LimpaClausulaIn(2);
  banco().sessao->execute(
      "INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, NUMERO) SELECT 2, SEQUENCIAL_PEDIDO FROM (SELECT SEQUENCIAL_PEDIDO FROM "
      "NEXOR_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1 ORDER BY SEQUENCIAL_PEDIDO DESC) WHERE ROWNUM <= 500");
}

// The item level's query as the list builds it.
db::Query& consultaItens() {
  static db::Query q(Data_Base());
  if (q.sql().text().empty()) {
    q.sql().setText(SQL_ItemPedido);
    SubstituiTextoSQL(q, "/*FILTRO*/", SQL_FiltroItensClausulaIn);
    q.paramByName("CODIGO_EMPRESA").setDataType(db::FieldType::Float);
    q.paramByName("CODIGO_EMPRESA").setAsFloat(1);
  }
  return q;
}

bench::NativeStatement& itensNativos() {
  static bench::NativeStatement n(*banco().sessao, consultaItens().sql().text(), bench::bindsOf(consultaItens()));
  return n;
}

double itensLista(int& linhas) {
  db::Query& q = consultaItens();
  q.close();
  q.open();
  linhas = q.recordCount();
  double soma = 0;
  const db::Field& total = q.fieldByName("VALOR_TOTAL");
  for (int i = 0; i < linhas; ++i) soma += q.valueAt(i, total).toFloat();
  return soma;
}

double itensNativo(int& linhas) {
  bench::NativeStatement& n = itensNativos();
  const int total = n.column("VALOR_TOTAL");
  double soma = 0;
  linhas = static_cast<int>(n.run([&](sqlite3_stmt* s) { soma += sqlite3_column_double(s, total); }));
  return soma;
}

void itens(benchmark::State& state, bool lista) {
  banco();
  listaQuinhentos(true);
  int linhas = 0;
  itensLista(linhas);
  listaQuinhentos(false);
  if (!bench::sameFigures("the item level", bench::figuresOf(consultaItens()), itensNativos().figures()))
    throw std::runtime_error("the item level and the native statement give other items");
  for (auto _ : state) {
    // Refilling the IN-list is part of loading the level.
    listaQuinhentos(lista);
    benchmark::DoNotOptimize(lista ? itensLista(linhas) : itensNativo(linhas));
  }
  state.counters["items"] = linhas;
}

void ItemLevel500(benchmark::State& s) { itens(s, true); }
void NativeItems500(benchmark::State& s) { itens(s, false); }

BENCHMARK(NativeMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(ListSearchMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(NativeAllPeriods)->Unit(benchmark::kMillisecond);
BENCHMARK(ListSearchAllPeriods)->Unit(benchmark::kMillisecond);
BENCHMARK(NativeItems500)->Unit(benchmark::kMillisecond);
BENCHMARK(ItemLevel500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!bench::serverAddress().empty())
    benchmark::RegisterBenchmark("ServerListSearchMonth", ServerListSearchMonth)->Unit(benchmark::kMillisecond);
  return bench::runScreenBenchmarks(
      argc, argv,
      [](const bench::GoalReporter& r) {
        const double mes = r.milliseconds("ListSearchMonth");
        bench::goal("the month's search", mes, 300, " ms");
        bench::goal("the month's search / native", mes / r.milliseconds("NativeMonth"), 1.5, "x");
        bench::goal("every period's search / native",
                    r.milliseconds("ListSearchAllPeriods") / r.milliseconds("NativeAllPeriods"), 1.5, "x");
        bench::goal("the item level of 500 orders / native",
                    r.milliseconds("ItemLevel500") / r.milliseconds("NativeItems500"), 1.5, "x");
        if (!bench::serverAddress().empty())
          bench::goal("the month's search on the server / on the file", r.milliseconds("ServerListSearchMonth") / mes,
                      2, "x");
      },
      [] {
        if (!bench::serverAddress().empty()) servidor() = {};
        banco().lista.reset();
      });
}
