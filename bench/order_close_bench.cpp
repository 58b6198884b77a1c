// Closing an order of 100 items over the large demo company, whole path, as the user does it: the
// detail opened from the stock screen, the save clicked and "Fechar o pedido?" answered yes. That
// is the save's checks (the minimum value, the customer's order number, the manifest's automatic
// close), the question, the header's save with its rules, the form's own close checks, the
// database's validation, the payment-link step, the close block (the validation again, the close,
// the store distribution routine and its commit), the header taking what the block stored and the
// form's close. Each iteration closes the same open order: between two, the order is reopened from
// its detail, untimed. The second run times that reopen (its checks, the revalidation flag and the
// reopen block, the captions) with the close untimed.
//
// The order is charged as the demo charges it, with no card link to ask for; every outside service
// is pointed at a loopback stand-in all the same, and a request that reaches it fails the run, as
// does a close or reopen that leaves the order as it was. Goal: the close under 300 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <stdexcept>
#include <string>

#include "bench/bench_order_road.h"
#include "bench/bench_support.h"
#include "core/U_Library.h"
#include "platform/net/service_origin.h"
#include "platform/ui/buttons.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoRegras.h"
#include "support/mock_http_server.h"

using namespace nexor;

namespace {

struct Banco : bench::OrderRoad {
  Banco() : bench::OrderRoad(bench::openOrderRoad("nexor-order-close-bench", 100)) {}
  mock_http::Server fora{[](const mock_http::Request&) { return mock_http::Response{503, ""}; }};
  std::string erro;  // the first failure the screens showed
};

Banco& banco() {
  static Banco b;
  return b;
}

double fechado() {
  const db::Result r =
      banco().sessao->executeNative("SELECT COALESCE(FECHADO, 0) FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                                    {{"P", db::Value(banco().pedido)}});
  return r.rows.empty() ? -1 : r.rows[0][0].toFloat();
}

// Clicks `botao` as the user does, timing only the click when `medido` is given. The order must be
// left with FECHADO = `esperado`, with nothing failed and nothing sent out.
void clica(ui::SpeedButton* botao, double esperado, benchmark::State* medido) {
  Banco& b = banco();
  if (medido) medido->ResumeTiming();
  botao->click();
  if (medido) medido->PauseTiming();
  if (!b.erro.empty()) throw std::runtime_error("the detail showed: " + b.erro);
  if (fechado() != esperado)
    throw std::runtime_error(esperado == 1 ? "the order was not closed" : "the order was not reopened");
  if (!b.fora.requests().empty()) throw std::runtime_error("a request went to an outside service");
}

// A remark typed, then the save with the close question answered yes; the detail closes with it.
void fecha(benchmark::State* medido) {
  static int vez = 0;
  bench::withOrderDetail(banco(), [&](TF_DigitacaoPedidoDetalhe& d, ui::ScriptedAnswerer& respostas) {
    if (d.B_FecharPedido->text() != "&Fechar") throw std::runtime_error("the order is not open");
    if (d.MainTable->state() == db::DatasetState::Browse) d.MainTable->edit();
    d.MainTable->fieldByName("OBS_CONT").setAsString("fechamento " + std::to_string(++vez));
    respostas.answer(ui::ModalResult::Yes, ui::MessageKind::Confirmation, MSG_FecharPedido);
    clica(d.B_Grava, 1, medido);
    if (d.isVisible()) throw std::runtime_error("the detail stayed open after the close");
  });
}

// The close button, now "&Reabrir"; the detail stays open, showing the order open.
void reabre(benchmark::State* medido) {
  bench::withOrderDetail(banco(), [&](TF_DigitacaoPedidoDetalhe& d, ui::ScriptedAnswerer&) {
    if (d.B_FecharPedido->text() != "&Reabrir") throw std::runtime_error("the order is not closed");
    clica(d.B_FecharPedido, 0, medido);
    if (d.B_FecharPedido->text() != "&Fechar") throw std::runtime_error("the reopened order is not shown open");
  });
}

// Each iteration closes the open order and reopens it, timing one of the two; the order ends open.
void roda(benchmark::State& state, bool reabertura) {
  try {
    for (auto _ : state) {
      state.PauseTiming();
      fecha(reabertura ? nullptr : &state);
      reabre(reabertura ? &state : nullptr);
      state.ResumeTiming();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    bench::anyDifference() = true;
  }
}

void CloseOrder100Items(benchmark::State& state) { roda(state, false); }
void ReopenOrder100Items(benchmark::State& state) { roda(state, true); }

BENCHMARK(CloseOrder100Items)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(ReopenOrder100Items)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Banco& b = banco();
  ui::setExceptionHandler([&b](const std::exception& e) {
    if (b.erro.empty()) b.erro = e.what();
  });
  net::ScopedOriginOverride fora(b.fora.origin());
  if (fechado() != 0) {
    std::printf("the benchmark's order %.0f is not open\n", b.pedido);
    return 1;
  }
  const db::Result o = b.sessao->executeNative(
      "SELECT P.NUMERO_PEDIDO, P.SITUACAO, (SELECT COUNT(*) FROM NEXOR_VEN__ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = "
      "P.SEQUENCIAL_PEDIDO), E.TIPO, E.TIPO_INTEGRACAO_API, COALESCE(P.DISTRIBUICAO_REDE, 0), C.CGC_MATRIZ FROM "
      "NEXOR_VEN__PEDIDO P JOIN NEXOR_FIN__CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE LEFT JOIN "
      "NEXOR_FIN__ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA WHERE P.SEQUENCIAL_PEDIDO = :P",
      {{"P", db::Value(b.pedido)}});
  for (const auto& v : o.rows[0]) std::printf("[%s] ", v.toText().c_str());
  std::printf("\n");
  return bench::runAll(
      argc, argv,
      [](const bench::GoalReporter& r) {
        bench::goal("closing an order of 100 items", r.milliseconds("CloseOrder100Items"), 300, " ms");
        bench::figure("reopening it", r.milliseconds("ReopenOrder100Items"), " ms");
      },
      [] {
        banco().tela.reset();
        LibExit();
      });
}
