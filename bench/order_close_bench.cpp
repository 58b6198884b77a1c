// Closing an order of 100 items over the large demo company, whole path, as the user does it: the
// detail opened from the stock screen, a remark typed, the save clicked and "Fechar o pedido?"
// answered yes. That is the save's checks (the minimum value, the customer's order number, the
// manifest's automatic close), the question, the header's save with its rules, the database's
// validation, the payment-link step, the close block (the validation again, the close, the store
// distribution routine and its commit), the header taking what the block stored and the form's
// close; the counter "screen_ms" is the stock screen's re-read after it. Each iteration closes the
// same open order: between two, the order is reopened from its detail, untimed.
// A second run closes the same order approved and distributed over three stores of its customer's
// chain, so that the block makes the stores' orders; its iterations are few, since the order then
// leaves the stock screen and comes back, and each time the screen reads its rows again with its
// products grid restored, which on the large demo takes seconds. A third run times the reopen
// (its checks, the revalidation flag and the reopen block, the captions) with the close untimed.
//
// The order is charged as the demo charges it, with no card link to ask for; every outside service
// is pointed at a loopback stand-in all the same, and a request that reaches it fails the run, as
// does a close or reopen that leaves the order as it was. Goal: the close under 300 ms.
// With a server (bench_server.h), ServerCloseOrder100Items closes the same order on the demo
// copied there, each close and reopen checked in the server's rows: goal, within 2x of the file.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>

#include "bench/bench_order_road.h"
#include "bench/bench_support.h"
#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "platform/net/service_origin.h"
#include "platform/ui/buttons.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoRegras.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoSQL.h"
#include "support/mock_http_server.h"

using namespace nexor;

namespace {

struct Banco : bench::OrderRoad {
  Banco() : bench::OrderRoad(bench::openOrderRoad("nexor-order-close-bench", 100)) {}
  mock_http::Server fora{[](const mock_http::Request&) { return mock_http::Response{503, ""}; }};
  std::string erro;  // the first failure the screens showed
  int lojas = 0;     // the stores the order is distributed over, none by default
};

Banco& banco() {
  static Banco b;
  return b;
}

// Where the benchmark runs: the file's road, or the server's.
struct Lado {
  bench::OrderRoad* estrada = nullptr;
  db::Connection* sessao = nullptr;
};

Lado& lado() {
  static Lado l{&banco(), banco().sessao.get()};
  return l;
}

// The orders the close made of the order's distribution, and their items.
std::pair<int, int> derivados() {
  const db::Result r = lado().sessao->execute(
      "SELECT COUNT(DISTINCT P.SEQUENCIAL_PEDIDO), COUNT(I.SEQUENCIAL_ITEM_PEDIDO) FROM NEXOR_VEN.PEDIDO P LEFT JOIN "
      "NEXOR_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO WHERE P.SEQUENCIAL_PEDIDO_ORIGEM = :P",
      {{"P", db::Value(banco().pedido)}});
  return {static_cast<int>(r.rows[0][0].toFloat()), static_cast<int>(r.rows[0][1].toFloat())};
}

double fechado() {
  const db::Result r = lado().sessao->execute(
      "SELECT NVL(FECHADO, 0) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", db::Value(banco().pedido)}});
  return r.rows.empty() ? -1 : r.rows[0][0].toFloat();
}

// Clicks `botao` as the user does, timing only the click when `medido` is given.
void clica(ui::SpeedButton* botao, benchmark::State* medido) {
  if (medido) medido->ResumeTiming();
  botao->click();
  if (medido) medido->PauseTiming();
}

// The order must be left with FECHADO = `esperado`, with nothing failed and nothing sent out.
void confere(double esperado) {
  Banco& b = banco();
  if (!b.erro.empty()) throw std::runtime_error("the detail showed: " + b.erro);
  if (fechado() != esperado)
    throw std::runtime_error(esperado == 1 ? "the order was not closed" : "the order was not reopened");
  if (!b.fora.requests().empty()) throw std::runtime_error("a request went to an outside service");
  // Every store gets its order with every item of the order; the reopen takes them back.
  if (derivados() != (esperado == 1 ? std::pair(b.lojas, 100 * b.lojas) : std::pair(0, 0)))
    throw std::runtime_error("the store orders are not those of the distribution");
}

// A remark typed, then the save with the close question answered yes; the detail closes with it.
// The milliseconds from the end of the click until the stock screen, read again, is back.
double fecha(benchmark::State* medido) {
  static int vez = 0;
  std::chrono::steady_clock::time_point fim;
  bench::withOrderDetail(*lado().estrada, [&](TF_DigitacaoPedidoDetalhe& d, ui::ScriptedAnswerer& respostas) {
    if (d.B_FecharPedido->text() != "&Fechar") throw std::runtime_error("the order is not open");
    if (d.MainTable->state() == db::DatasetState::Browse) d.MainTable->edit();
    d.MainTable->fieldByName("OBS_CONT").setAsString("fechamento " + std::to_string(++vez));
    respostas.answer(ui::ModalResult::Yes, ui::MessageKind::Confirmation, MSG_FecharPedido);
    if (banco().lojas > 0) respostas.answer(ui::ModalResult::Ok, ui::MessageKind::Information, MSG_DistribuicaoGerada);
    clica(d.B_Grava, medido);
    fim = std::chrono::steady_clock::now();
    if (d.isVisible()) throw std::runtime_error("the detail stayed open after the close");
  });
  const double tela = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - fim).count();
  confere(1);
  return tela;
}

// The close button, now "&Reabrir"; the detail stays open, showing the order open. A distributed
// order, cancelled by its close, has left the stock screen: its detail's reopen block is run on
// its own and the screen reads the order again as after a detail.
void reabre(benchmark::State* medido) {
  Banco& b = banco();
  if (b.lojas > 0) {
    if (medido) throw std::logic_error("the reopen of a distributed order is not timed");
    db::Query q(Data_Base());
    q.sql().setText(SQL_ReabrePedidoDistribuicao);
    q.paramByName("SEQUENCIAL_PEDIDO").setValue(db::Value(b.pedido));
    q.execSql();
    lado().estrada->tela->AtualizaAposPedido(db::Value(b.pedido));
    confere(0);
    return;
  }
  bench::withOrderDetail(*lado().estrada, [&](TF_DigitacaoPedidoDetalhe& d, ui::ScriptedAnswerer&) {
    if (d.B_FecharPedido->text() != "&Reabrir") throw std::runtime_error("the order is not closed");
    clica(d.B_FecharPedido, medido);
    if (d.B_FecharPedido->text() != "&Fechar") throw std::runtime_error("the reopened order is not shown open");
  });
  confere(0);
}

// Each iteration closes the open order and reopens it, timing one of the two; the order ends open.
// The counter "screen_ms" is what the stock screen took after the close to be back, read again.
void roda(benchmark::State& state, bool reabertura) {
  double tela = 0;
  try {
    for (auto _ : state) {
      state.PauseTiming();
      tela += fecha(reabertura ? nullptr : &state);
      reabre(reabertura ? &state : nullptr);
      state.ResumeTiming();
    }
    if (!reabertura) state.counters["screen_ms"] = tela / static_cast<double>(state.iterations());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    bench::anyDifference() = true;
  }
}

void CloseOrder100Items(benchmark::State& state) { roda(state, false); }

// The same order approved and distributed whole over three stores of its customer's chain, each
// with a part of every item, for as long as the run lasts: the close makes the stores' orders and
// cancels the order, the reopen takes them back.
void CloseDistributedOrder100Items(benchmark::State& state) {
  Banco& b = banco();
  const db::BindList p = {{"P", db::Value(b.pedido)}};
  const std::string itens = "SELECT SEQUENCIAL_ITEM_PEDIDO FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P";
  const db::Result lojas = b.sessao->executeNative(
      "SELECT L.CODIGO_CLIENTE FROM NEXOR_VEN__PEDIDO P JOIN NEXOR_FIN__CLIENTE C ON C.CODIGO_CLIENTE = "
      "P.CODIGO_CLIENTE JOIN NEXOR_FIN__CLIENTE L ON L.CGC_MATRIZ = C.CGC_MATRIZ WHERE P.SEQUENCIAL_PEDIDO = :P AND "
      "COALESCE((SELECT H.TIPO FROM NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE H WHERE H.CODIGO_CLIENTE = L.CODIGO_CLIENTE "
      "ORDER BY H.DATA DESC, H.ID_HISTORICO_BLOQUEIO DESC LIMIT 1), 'D') <> 'B' ORDER BY L.CODIGO_CLIENTE LIMIT 3",
      p);
  // The demo makes the road order's customer a store of a chain of at least three.
  if (lojas.rows.size() < 3) {
    state.SkipWithError("the order's customer has no chain of three stores");
    return;
  }
  const db::Result antes = b.sessao->executeNative(
      "SELECT SITUACAO, DISTRIBUICAO_REDE FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", p);
  b.sessao->executeNative(
      "DELETE FROM NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO IN (" + itens + ")", p);
  // Two thirds of each item to the first two stores, whole units when the item is in units, the
  // rest to the third.
  b.sessao->executeNative(
      "INSERT INTO NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO, "
      "CODIGO_CLIENTE_1, CODIGO_CLIENTE_2, CODIGO_CLIENTE_3, QUANTIDADE_1, QUANTIDADE_2, QUANTIDADE_3) SELECT "
      "(SELECT COALESCE(MAX(ID_PEDIDO_DISTRIBUICAO_REDE), 0) FROM NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE) + ROW_NUMBER() "
      "OVER (ORDER BY SEQUENCIAL_ITEM_PEDIDO), SEQUENCIAL_ITEM_PEDIDO, :L1, :L2, :L3, PARTE, PARTE, QUANTIDADE - 2 * "
      "PARTE FROM (SELECT SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE, CASE WHEN TIPO_UNIDADE_MEDIDA = 'U' THEN "
      "CAST(QUANTIDADE / 3 AS INTEGER) ELSE ROUND(QUANTIDADE / 3, 3) END AS PARTE FROM NEXOR_VEN__ITEM_PEDIDO WHERE "
      "SEQUENCIAL_PEDIDO = :P)",
      {{"P", db::Value(b.pedido)}, {"L1", lojas.rows[0][0]}, {"L2", lojas.rows[1][0]}, {"L3", lojas.rows[2][0]}});
  b.sessao->executeNative(
      "UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'A', DISTRIBUICAO_REDE = 1 WHERE SEQUENCIAL_PEDIDO = :P", p);
  b.lojas = 3;
  roda(state, false);
  b.lojas = 0;
  b.sessao->executeNative(
      "DELETE FROM NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO IN (" + itens + ")", p);
  b.sessao->executeNative(
      "UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = :S, DISTRIBUICAO_REDE = :D WHERE SEQUENCIAL_PEDIDO = :P",
      {{"P", db::Value(b.pedido)}, {"S", antes.rows[0][0]}, {"D", antes.rows[0][1]}});
}

void ReopenOrder100Items(benchmark::State& state) { roda(state, true); }

std::unique_ptr<bench::ServerRoad>& servidor() {
  static std::unique_ptr<bench::ServerRoad> s;
  return s;
}

void ServerCloseOrder100Items(benchmark::State& state) {
  try {
    if (!servidor()) servidor() = bench::openServerRoad(banco(), "nexor_close_bench");
  } catch (const std::exception& e) {
    return state.SkipWithError(e.what());
  }
  const Lado arquivo = lado();
  lado() = {&servidor()->road, servidor()->demo.session.get()};
  roda(state, false);
  lado() = arquivo;
}

BENCHMARK(CloseOrder100Items)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10))->UseRealTime();
BENCHMARK(CloseDistributedOrder100Items)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3))
    ->UseRealTime();
BENCHMARK(ReopenOrder100Items)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10))->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Banco& b = banco();
  ui::setExceptionHandler([&b](const std::exception& e) {
    if (b.erro.empty()) b.erro = e.what();
  });
  net::ScopedOriginOverride fora(b.fora.origin());
  // The screens go before the application does, on every way out.
  auto sai = [](int codigo) {
    servidor().reset();
    banco().tela.reset();
    LibExit();
    return codigo;
  };
  // Each iteration closes the order from open and by the user's answer: one the demo (or an
  // earlier run) left closed is opened first, and taken off its manifest, which would close it on
  // the save without asking.
  b.sessao->executeNative(
      "UPDATE NEXOR_VEN__PEDIDO SET FECHADO = 0, SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = :P",
      {{"P", db::Value(b.pedido)}});
  if (fechado() != 0) {
    std::printf("the benchmark's order %.0f is not open\n", b.pedido);
    return sai(1);
  }
  const db::Result o = b.sessao->executeNative(
      "SELECT P.NUMERO_PEDIDO, P.SITUACAO, E.TIPO, (SELECT COUNT(*) FROM NEXOR_VEN__ITEM_PEDIDO I WHERE "
      "I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) FROM NEXOR_VEN__PEDIDO P LEFT JOIN NEXOR_FIN__ESPECIE_COBRANCA E ON "
      "E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA WHERE P.SEQUENCIAL_PEDIDO = :P",
      {{"P", db::Value(b.pedido)}});
  std::printf("order %s, status %s, charged by %s, %s items\n", o.rows[0][0].toText().c_str(),
              o.rows[0][1].toText().c_str(), o.rows[0][2].toText().c_str(), o.rows[0][3].toText().c_str());
  if (o.rows[0][3].toFloat() != 100) return sai(1);
  if (!bench::serverAddress().empty())
    benchmark::RegisterBenchmark("ServerCloseOrder100Items", ServerCloseOrder100Items)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(bench::iterations(10))
        ->UseRealTime();
  return bench::runAll(
      argc, argv,
      [](const bench::GoalReporter& r) {
        bench::goal("closing an order of 100 items", r.milliseconds("CloseOrder100Items"), 300, " ms");
        bench::goal("closing an order of 100 items distributed to 3 stores",
                    r.milliseconds("CloseDistributedOrder100Items"), 300, " ms");
        bench::figure("reopening it", r.milliseconds("ReopenOrder100Items"), " ms");
        if (!bench::serverAddress().empty())
          bench::goal("closing an order of 100 items on the server / on the file",
                      r.milliseconds("ServerCloseOrder100Items") / r.milliseconds("CloseOrder100Items"), 2, "x");
      },
      [&sai] { sai(0); });
}
