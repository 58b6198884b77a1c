// Saving the header of an order of 100 items over the large demo company, whole path: the detail
// opened from the stock screen, a new remark typed, then the save: the items' pending edit, the
// header's post with every save rule and the rows they write in their savepoint, the record's
// apply, the commit hook with the order's remarks and the commit, then what runs after the post.
// Only the save is timed, not the typing. A second run changes the terms instead: the payment
// condition (another one the customer has ordered with on the same table) and the delivery date
// by turns, which wakes the rules on the condition, the species, the agreement and the delivery
// limit. The floor writes the same remark into the same row with a bare UPDATE in its own
// transaction. Goal: the whole save under 100 ms.
// With a server (bench_server.h), ServerHeaderSaveOrder100Items saves the remark of the same order
// on the demo copied there, each save checked in the server's row: goal, within 2x of the file.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_order_road.h"
#include "bench/bench_support.h"
#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "platform/db/datetime.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendas.h"

using namespace nexor;

namespace {

using Banco = bench::OrderRoad;

Banco& banco() {
  static Banco b = bench::openOrderRoad("nexor-order-header-save-bench", 100);
  return b;
}

// The order's header row as stored.
bench::Figures cabecalho() {
  sqlite3* db = banco().sessao->handle();
  // Every column but the moment of the last change, which closing the detail writes again.
  static const std::string colunas = [] {
    std::string c;
    for (const auto& col : banco().sessao->executeNative("PRAGMA table_info(NEXOR_VEN__PEDIDO)").rows)
      if (col[1].toText() != "DATA_ALTERACAO") c += (c.empty() ? "" : ", ") + col[1].toText();
    return c;
  }();
  const std::string sql = "SELECT " + colunas + " FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = ?1";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_bind_double(stmt, 1, banco().pedido);
  bench::Figures f = bench::figuresOf(stmt);
  sqlite3_finalize(stmt);
  return f;
}

// Opens the order's detail from the stock screen and runs `naTela` on it while it is shown.
void comDetalhe(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& naTela, Banco& b = banco()) {
  ui::ScriptedAnswerer respostas([](const std::string& falha) { throw std::runtime_error(falha); });
  respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget& w) {
    naTela(static_cast<TF_DigitacaoPedidoDetalhe&>(w));
    return ui::ModalResult::Cancel;
  });
  bench::openDetail(b);
  if (!respostas.done()) throw std::runtime_error("the detail did not open");
}

// Types `obs` as the remark and saves; the seconds the save took.
double grava(TF_DigitacaoPedidoDetalhe& d, const std::string& obs) {
  if (d.MainTable->state() == db::DatasetState::Browse) d.MainTable->edit();
  d.MainTable->fieldByName("OBS_CONT").setAsString(obs);
  const auto inicio = std::chrono::steady_clock::now();
  if (!ui::runGuarded([&] { d.Grava(); })) throw std::runtime_error("the save was refused");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// Another payment condition the order's customer has ordered with on the order's table.
std::string outraCondicao() {
  const db::Result r = banco().sessao->executeNative(
      "SELECT C.CODIGO_CONDICAO_PAGAMENTO FROM NEXOR_VEN__PEDIDO P JOIN NEXOR_VEN__PEDIDO O ON O.CODIGO_CLIENTE = "
      "P.CODIGO_CLIENTE AND O.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO AND "
      "O.SEQUENCIAL_CONDICAO_PAGAMENTO <> P.SEQUENCIAL_CONDICAO_PAGAMENTO JOIN NEXOR_VEN__CONDICAO_PAGAMENTO C ON "
      "C.SEQUENCIAL_CONDICAO_PAGAMENTO = O.SEQUENCIAL_CONDICAO_PAGAMENTO WHERE P.SEQUENCIAL_PEDIDO = :P ORDER BY "
      "O.SEQUENCIAL_PEDIDO LIMIT 1",
      {{"P", db::Value(banco().pedido)}});
  if (r.rows.empty()) throw std::runtime_error("the customer has ordered with one condition only");
  return r.rows[0][0].toText();
}

// Types the condition `codigo` and the delivery date `entrega` and saves; the seconds it took.
double gravaCondicoes(TF_DigitacaoPedidoDetalhe& d, const std::string& codigo, double entrega) {
  if (d.MainTable->state() == db::DatasetState::Browse) d.MainTable->edit();
  d.MainTable->fieldByName("CODIGO_CONDICAO_PAGAMENTO").setAsString(codigo);
  d.MainTable->fieldByName("DATA_ENTREGA").setAsDateTime(db::DateTime{entrega});
  const auto inicio = std::chrono::steady_clock::now();
  if (!ui::runGuarded([&] { d.Grava(); })) throw std::runtime_error("the save was refused");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

void nativo(const std::string& obs) {
  sqlite3* db = banco().sessao->handle();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "UPDATE NEXOR_VEN__PEDIDO SET OBS_CONT = ?1 WHERE SEQUENCIAL_PEDIDO = ?2", -1, &stmt,
                         nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_bind_text(stmt, 1, obs.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_double(stmt, 2, banco().pedido);
  if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_finalize(stmt);
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

// Both sides leave the same header row for the same remark.
void verifica(benchmark::State& state) {
  bench::Figures salvo;
  comDetalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    grava(d, "conferencia");
    salvo = cabecalho();
  });
  nativo("outra");
  nativo("conferencia");
  if (!bench::sameFigures("the saved header", salvo, cabecalho())) state.SkipWithError("the save and the floor differ");
}

void HeaderSaveOrder100Items(benchmark::State& state) {
  verifica(state);
  comDetalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    int n = 0;
    for (auto _ : state) state.SetIterationTime(grava(d, "gravacao " + std::to_string(++n)));
  });
}

void HeaderSaveNewTermsOrder100Items(benchmark::State& state) {
  verifica(state);
  comDetalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    const std::string condicoes[] = {outraCondicao(), d.MainTable->fieldByName("CODIGO_CONDICAO_PAGAMENTO").asString()};
    const double hoje = db::truncDate(db::ServerClock::now()).days;
    int n = 0;
    for (auto _ : state) {
      ++n;
      state.SetIterationTime(gravaCondicoes(d, condicoes[n % 2], hoje + 1 + n % 2));
    }
    // The last terms typed are the stored ones.
    const db::Result r = banco().sessao->executeNative(
        "SELECT C.CODIGO_CONDICAO_PAGAMENTO, P.DATA_ENTREGA FROM NEXOR_VEN__PEDIDO P JOIN "
        "NEXOR_VEN__CONDICAO_PAGAMENTO C ON C.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO "
        "WHERE P.SEQUENCIAL_PEDIDO = :P",
        {{"P", db::Value(banco().pedido)}});
    if (r.rows.empty() || r.rows[0][0].toText() != condicoes[n % 2] || r.rows[0][1].toFloat() != hoje + 1 + n % 2)
      state.SkipWithError("the terms typed were not the ones stored");
  });
}

void NativeHeaderUpdate(benchmark::State& state) {
  verifica(state);
  int n = 0;
  for (auto _ : state) nativo("nativo " + std::to_string(++n));
}

std::unique_ptr<bench::ServerRoad>& servidor() {
  static std::unique_ptr<bench::ServerRoad> s;
  return s;
}

void ServerHeaderSaveOrder100Items(benchmark::State& state) {
  try {
    if (!servidor()) servidor() = bench::openServerRoad(banco(), "nexor_header_save_bench");
    db::Connection& sessao = *servidor()->demo.session;
    comDetalhe(
        [&](TF_DigitacaoPedidoDetalhe& d) {
          int n = 0;
          for (auto _ : state) {
            const std::string obs = "servidor " + std::to_string(++n);
            state.SetIterationTime(grava(d, obs));
            state.PauseTiming();
            const db::Result r = sessao.execute("SELECT OBS_CONT FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                                                {{"P", db::Value(banco().pedido)}});
            state.ResumeTiming();
            if (r.rows.empty() || r.rows[0][0].toText() != obs)
              return state.SkipWithError("the server kept another remark");
          }
        },
        servidor()->road);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

BENCHMARK(NativeHeaderUpdate)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(500));
BENCHMARK(HeaderSaveOrder100Items)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(50))->UseManualTime();
BENCHMARK(HeaderSaveNewTermsOrder100Items)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(50))
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (!bench::serverAddress().empty())
    benchmark::RegisterBenchmark("ServerHeaderSaveOrder100Items", ServerHeaderSaveOrder100Items)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(bench::iterations(50))
        ->UseManualTime();
  return bench::runScreenBenchmarks(
      argc, argv,
      [](const bench::GoalReporter& r) {
        bench::goal("the whole header save", r.milliseconds("HeaderSaveOrder100Items/iterations:50/manual_time"), 100,
                    " ms");
        bench::goal("the whole header save, new terms",
                    r.milliseconds("HeaderSaveNewTermsOrder100Items/iterations:50/manual_time"), 100, " ms");
        bench::figure("the floor", r.milliseconds("NativeHeaderUpdate/iterations:500"), " ms");
        if (!bench::serverAddress().empty())
          bench::goal("the whole header save on the server / on the file",
                      r.milliseconds("ServerHeaderSaveOrder100Items/iterations:50/manual_time") /
                          r.milliseconds("HeaderSaveOrder100Items/iterations:50/manual_time"),
                      2, "x");
      },
      [] {
        servidor().reset();
        banco().tela.reset();
      });
}
