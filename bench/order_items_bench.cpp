// Opening an order of 200 items from the stock screen over the large demo company, whole path:
// the order list narrowed to the order, the detail's show, its items query with the shipped and
// unit branches, the window sums and the factor of every item, and the minimum-price refresh that
// asks the price list once per item; and the items alone read again in the open detail, as after
// every item dialog. The floor reads the same items, values and minimum prices with bare
// sqlite3_step loops over the same tables. Goal: under 200 ms.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_native.h"
#include "bench/bench_order_road.h"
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
  static Banco b = bench::openOrderRoad("nexor-order-items-bench", 200);
  return b;
}

// Items and their value, as the detail showed them or the floor read them.
struct Resultado {
  int itens = 0;
  double valor = 0;
  double minimos = 0;
};

Resultado abreDetalhe() {
  Banco& b = banco();
  Resultado r;
  ui::ScriptedAnswerer respostas([](const std::string& falha) { throw std::runtime_error(falha); });
  respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget& w) {
    auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(w);
    auto& itens = d.Q_Item_Pedido_;
    r.itens = itens.recordCount();
    r.valor = itens.fieldByName("VALOR_TOTAL_GERAL_PEDIDO").asFloat();
    const auto& minimo = itens.fieldByName("PRECO_MINIMO_VALOR");
    for (int i = 0; i < r.itens; ++i)
      r.minimos += itens.valueAt(i, minimo).isNull() ? 0 : itens.valueAt(i, minimo).toFloat();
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
      "i.VALOR_UNITARIO ELSE i.QUANTIDADE * i.VALOR_UNITARIO END, 2), pr.CODIGO_PRODUTO, pr.DESCRICAO, "
      "(SELECT COUNT(*) FROM NEXOR_VEN__ITEM_PEDIDO_LOTE l WHERE l.SEQUENCIAL_ITEM_PEDIDO = i.SEQUENCIAL_ITEM_PEDIDO), "
      "CASE WHEN COALESCE(p.FECHADO, 0) <= 0 THEN (SELECT r.PRECO_MINIMO FROM NEXOR_VEN__PRECO r WHERE "
      "r.SEQUENCIAL_TABELA_PRECO = COALESCE(i.SEQUENCIAL_TABELA_PRECO, "
      "p.SEQUENCIAL_TABELA_PRECO) AND r.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO AND (r.SEQUENCIAL_CONDICAO_PAGAMENTO "
      "IS "
      "NULL OR r.SEQUENCIAL_CONDICAO_PAGAMENTO = p.SEQUENCIAL_CONDICAO_PAGAMENTO) AND (r.QUANTIDADE_MINIMA IS NULL OR "
      "r.QUANTIDADE_MINIMA <= CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' THEN i.QUANTIDADE ELSE i.QUANTIDADE / "
      "NULLIF(COALESCE(i.PESO_MEDIO_ESTOQUE, pr.PESO_LIQUIDO), 0) END) ORDER BY CASE WHEN "
      "r.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL THEN 1 ELSE 0 END, COALESCE(r.QUANTIDADE_MINIMA, 0) DESC, r.ID_PRECO "
      "LIMIT 1) END FROM NEXOR_VEN__ITEM_PEDIDO i JOIN NEXOR_VEN__PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = "
      "i.SEQUENCIAL_PRODUTO JOIN NEXOR_VEN__PEDIDO p ON p.SEQUENCIAL_PEDIDO = i.SEQUENCIAL_PEDIDO WHERE "
      "i.SEQUENCIAL_PEDIDO = ?1 ORDER BY i.SEQUENCIAL_ITEM_PEDIDO",
      banco().pedido, [&](sqlite3_stmt* s) {
        ++r.itens;
        r.valor += sqlite3_column_double(s, 0);
        r.minimos += sqlite3_column_double(s, 4);
        benchmark::DoNotOptimize(sqlite3_column_text(s, 2));
        benchmark::DoNotOptimize(sqlite3_column_int(s, 3));
      });
  return r;
}

void verifica(benchmark::State& state) {
  const Resultado tela = abreDetalhe();
  const Resultado chao = nativo();
  if (tela.itens != 200 || chao.itens != 200 || std::fabs(tela.valor - chao.valor) > 0.005 ||
      std::fabs(tela.minimos - chao.minimos) > 0.00005)
    state.SkipWithError("the detail and the floor disagree");
}

void OrderItemsFromStockScreen200Items(benchmark::State& state) {
  verifica(state);
  for (auto _ : state) benchmark::DoNotOptimize(abreDetalhe());
}

// The items of the open detail read again, as after every item dialog: the items query and the
// minimum-price refresh, the part of the road this order's size weighs on.
void ItemsQueryAndMinimumPrices200Items(benchmark::State& state) {
  verifica(state);
  Banco& b = banco();
  ui::ScriptedAnswerer respostas([](const std::string& falha) { throw std::runtime_error(falha); });
  respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget& w) {
    auto& itens = static_cast<TF_DigitacaoPedidoDetalhe&>(w).Q_Item_Pedido_;
    for (auto _ : state) {
      itens.close();
      itens.paramByName("SEQUENCIAL_PEDIDO").setValue(db::Value(b.pedido));
      itens.open();
      benchmark::DoNotOptimize(itens.fieldByName("PRECO_MINIMO_VALOR").value());
    }
    if (itens.recordCount() != 200) state.SkipWithError("the items changed");
    return ui::ModalResult::Cancel;
  });
  bench::openDetail(b);
}

void NativeItemsAndMinimumPrices(benchmark::State& state) {
  verifica(state);
  for (auto _ : state) benchmark::DoNotOptimize(nativo());
}

BENCHMARK(NativeItemsAndMinimumPrices)->Unit(benchmark::kMillisecond);
BENCHMARK(ItemsQueryAndMinimumPrices200Items)->Unit(benchmark::kMillisecond);
BENCHMARK(OrderItemsFromStockScreen200Items)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runScreenBenchmarks(
      argc, argv,
      [](const bench::GoalReporter& r) {
        bench::goal("the whole path", r.milliseconds("OrderItemsFromStockScreen200Items"), 200, " ms");
        bench::figure("the items read again", r.milliseconds("ItemsQueryAndMinimumPrices200Items"), " ms");
        bench::figure("the floor", r.milliseconds("NativeItemsAndMinimumPrices"), " ms");
      },
      [] { banco().tela.reset(); });
}
