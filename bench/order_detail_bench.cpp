// Opening an order of 100 items from the stock screen over the large demo company, whole path:
// the unseen order list narrowed to the order, the parameters of its company, the alter action,
// the detail's show with its items and the check whether the order's rows changed (they did not).
// The floor reads the same order header and its 100 items with bare sqlite3_step loops.
// Goal: the whole path under 300 ms. Each open is a few hundred milliseconds, so the runs are
// counted out rather than left to the library's time budget; the counter "shown_ms" is the part
// from the click until the detail is on the screen.
// With a server (bench_server.h), ServerDetailFromStockScreen100Items opens the same order on the
// demo copied there, after its items and value were found equal to the file's: goal, within 2x of
// the file.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_native.h"
#include "bench/bench_order_road.h"
#include "bench/bench_support.h"
#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "database/demo/demo_company.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendas.h"

using namespace nexor;

namespace {

using Banco = bench::OrderRoad;

Banco& banco() {
  static Banco b = bench::openOrderRoad("nexor-order-detail-bench", 100);
  return b;
}

// Items and their value, as the detail showed them or the floor read them.
struct Resultado {
  int itens = 0;
  double valor = 0;
  double mostradoMs = 0;
};

Resultado abreDetalhe(Banco& b) {
  Resultado r;
  ui::ScriptedAnswerer respostas([](const std::string& falha) { throw std::runtime_error(falha); });
  const auto inicio = std::chrono::steady_clock::now();
  respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget& w) {
    r.mostradoMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(w);
    r.itens = d.Q_Item_Pedido().recordCount();
    r.valor = d.VALOR_TOTAL_GERAL_PEDIDO();
    return ui::ModalResult::Cancel;
  });
  bench::openDetail(b);
  if (!respostas.done()) throw std::runtime_error("the detail did not open");
  return r;
}

Resultado nativo() {
  sqlite3* db = banco().sessao->handle();
  bench::readOrderHeader(db, banco().pedido);
  Resultado r;
  bench::stepByKey(
      db,
      "SELECT ROUND(CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(pr.CODIGO_UNIDADE_PESO, "
      "pr.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN i.QUANTIDADE * COALESCE(i.PESO_MEDIO_ESTOQUE, pr.PESO_LIQUIDO) * "
      "i.VALOR_UNITARIO ELSE i.QUANTIDADE * i.VALOR_UNITARIO END, 2), pr.CODIGO_PRODUTO, pr.DESCRICAO FROM "
      "NEXOR_VEN__ITEM_PEDIDO i JOIN NEXOR_VEN__PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO WHERE "
      "i.SEQUENCIAL_PEDIDO = ?1 ORDER BY i.SEQUENCIAL_ITEM_PEDIDO",
      banco().pedido, [&](sqlite3_stmt* s) {
        ++r.itens;
        r.valor += sqlite3_column_double(s, 0);
        benchmark::DoNotOptimize(sqlite3_column_text(s, 2));
      });
  return r;
}

void verifica(benchmark::State& state) {
  const Resultado tela = abreDetalhe(banco());
  const Resultado chao = nativo();
  if (tela.itens != 100 || chao.itens != 100 || std::fabs(tela.valor - chao.valor) > 0.005)
    state.SkipWithError("the detail and the floor disagree");
}

void DetailFromStockScreen100Items(benchmark::State& state) {
  verifica(state);
  double mostrado = 0;
  for (auto _ : state) {
    const Resultado r = abreDetalhe(banco());
    mostrado += r.mostradoMs;
    benchmark::DoNotOptimize(r);
  }
  state.counters["shown_ms"] = benchmark::Counter(mostrado / static_cast<double>(state.iterations()));
}

void NativeOrderAndItems(benchmark::State& state) {
  verifica(state);
  for (auto _ : state) benchmark::DoNotOptimize(nativo());
}

std::unique_ptr<bench::ServerRoad>& servidor() {
  static std::unique_ptr<bench::ServerRoad> s;
  return s;
}

void ServerDetailFromStockScreen100Items(benchmark::State& state) {
  try {
    const Resultado arquivo = abreDetalhe(banco());
    if (!servidor()) servidor() = bench::openServerRoad(banco(), "nexor_detail_bench");
    const Resultado noServidor = abreDetalhe(servidor()->road);
    if (noServidor.itens != arquivo.itens || std::fabs(noServidor.valor - arquivo.valor) > 0.005)
      return state.SkipWithError("the detail on the server and on the file disagree");
    for (auto _ : state) benchmark::DoNotOptimize(abreDetalhe(servidor()->road));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

BENCHMARK(NativeOrderAndItems)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(200));
BENCHMARK(DetailFromStockScreen100Items)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(10))
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!bench::serverAddress().empty())
    benchmark::RegisterBenchmark("ServerDetailFromStockScreen100Items", ServerDetailFromStockScreen100Items)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(bench::iterations(10))
        ->UseRealTime();
  return bench::runScreenBenchmarks(
      argc, argv,
      [](const bench::GoalReporter& r) {
        bench::goal("the whole path", r.milliseconds("DetailFromStockScreen100Items"), 300, " ms");
        bench::figure("the floor", r.milliseconds("NativeOrderAndItems"), " ms");
        if (!bench::serverAddress().empty())
          bench::goal(
              "the whole path on the server / on the file",
              r.milliseconds("ServerDetailFromStockScreen100Items") / r.milliseconds("DetailFromStockScreen100Items"),
              2, "x");
      },
      [] {
        servidor().reset();
        banco().tela.reset();
      });
}
