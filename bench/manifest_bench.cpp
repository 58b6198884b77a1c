// The load manifests over the large demo company (50,000 orders over a year), user DEMO on
// company 1:
// - CandidatesWeek / CandidatesAllPeriods: the order-assignment screen's candidate statement (region
//   filter, all regions) through the dialect, the weight routine and the dataset, for the last seven
//   days and for every period;
// - NativeCandidatesWeek / NativeCandidatesAllPeriods: the same statement as the dialect translates
//   it, with the values the screen binds, stepped with a bare sqlite3_step loop on the session's
//   handle (the weight routine registered there);
// - Add500 / NativeAdd500: 500 candidates put on a new manifest (guarded updates and the numbering,
//   one transaction) against the same updates by hand; the manifest is emptied again outside the
//   timing.
// Each pair checks first that both sides agree. Goals: candidates under 300 ms; adding 500 orders
// under 1 s.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <cmath>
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
#include "platform/db/query.h"
#include "platform/db/server_clock.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioRegras.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioSQL.h"

using namespace nexor;

namespace {

struct Banco {
  std::shared_ptr<db::sqlite::SqliteConnection> sessao;
  double hoje = 0;
};

Banco& banco() {
  static Banco b = [] {
    Banco r;
    r.sessao = bench::openDemoSession("nexor-manifest-bench");
    r.hoje = std::floor(db::ServerClock::now().days);
    return r;
  }();
  return b;
}

struct Resultado {
  std::vector<double> pedidos;
  double valor = 0, peso = 0;
};

// The screen's candidate statement for the emission dates from `inicio` to `fim`, bound as the
// screen binds it.
void preparaCandidatos(db::Query& q, double inicio, double fim) {
  q.sql().setText(SQL_PedidosCandidatos({.Regiao = true}));
  SubstituiTextoSQL(q, MarcadorFiltroPedidos, "");
  q.paramByName("CODIGO_EMPRESA").setAsFloat(1);
  q.paramByName("DATA").setAsDateTime(db::DateTime{inicio});
  q.paramByName("DATA_FINAL").setAsDateTime(db::DateTime{fim + 86399.0 / 86400.0});
  q.paramByName("SEQUENCIAL_REGIAO_VENDA").setDataType(db::FieldType::Float);
  q.paramByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(0);
  q.paramByName("FILTRAR_DATA").setAsInteger(1);
  q.paramByName("VISUALIZA_PEDIDOS_USUARIO").setAsInteger(0);
}

Resultado doDataset(const db::Query& q) {
  Resultado r;
  const db::Field& pedido = q.fieldByName("SEQUENCIAL_PEDIDO");
  const db::Field& valor = q.fieldByName("VALOR_TOTAL");
  const db::Field& peso = q.fieldByName("PESO_TOTAL_PEDIDO");
  for (int i = 0; i < q.recordCount(); ++i) {
    r.pedidos.push_back(q.valueAt(i, pedido).toFloat());
    r.valor += q.valueAt(i, valor).toFloat();
    r.peso += q.valueAt(i, peso).toFloat();
  }
  return r;
}

Resultado candidatos(double inicio, double fim) {
  db::Query q(Data_Base());
  preparaCandidatos(q, inicio, fim);
  q.open();
  return doDataset(q);
}

bench::NativeStatement& nativoDe(double inicio, double fim) {
  static std::map<std::pair<double, double>, std::unique_ptr<bench::NativeStatement>> feitos;
  auto& n = feitos[{inicio, fim}];
  if (!n) {
    db::Query q(Data_Base());
    preparaCandidatos(q, inicio, fim);
    n = std::make_unique<bench::NativeStatement>(*banco().sessao, q.sql().text(), bench::bindsOf(q));
  }
  return *n;
}

Resultado nativo(double inicio, double fim) {
  bench::NativeStatement& n = nativoDe(inicio, fim);
  const int pedido = n.column("SEQUENCIAL_PEDIDO"), valor = n.column("VALOR_TOTAL"),
            peso = n.column("PESO_TOTAL_PEDIDO");
  Resultado r;
  n.run([&](sqlite3_stmt* s) {
    r.pedidos.push_back(sqlite3_column_double(s, pedido));
    r.valor += sqlite3_column_double(s, valor);
    r.peso += sqlite3_column_double(s, peso);
  });
  return r;
}

// Both sides list the same candidates in the same order, with the same sums of every column.
void confere(double inicio, double fim) {
  db::Query q(Data_Base());
  preparaCandidatos(q, inicio, fim);
  q.open();
  const Resultado tela = doDataset(q), nativa = nativo(inicio, fim);
  if (tela.pedidos.empty() || tela.pedidos != nativa.pedidos ||
      !bench::sameFigures("the candidates", bench::figuresOf(q), nativoDe(inicio, fim).figures()))
    throw std::runtime_error("the two sides list other candidates");
}

void roda(benchmark::State& state, double inicio, double fim, bool tela) {
  confere(inicio, fim);
  Resultado r;
  for (auto _ : state) r = tela ? candidatos(inicio, fim) : nativo(inicio, fim);
  state.counters["orders"] = static_cast<double>(r.pedidos.size());
}

void CandidatesWeek(benchmark::State& s) { roda(s, banco().hoje - 6, banco().hoje, true); }
void NativeCandidatesWeek(benchmark::State& s) { roda(s, banco().hoje - 6, banco().hoje, false); }
void CandidatesAllPeriods(benchmark::State& s) { roda(s, 0, banco().hoje + 3650, true); }
void NativeCandidatesAllPeriods(benchmark::State& s) { roda(s, 0, banco().hoje + 3650, false); }

// 500 candidates of every period, and a fresh manifest number for each run.
std::vector<double> quinhentos() {
  std::vector<double> p = candidatos(0, banco().hoje + 3650).pedidos;
  if (p.size() < 500) throw std::runtime_error("the demo has fewer than 500 candidates");
  p.resize(500);
  return p;
}

std::string ordens(double romaneio) {
  std::string s;
  for (const auto& r :
       banco()
           .sessao
           ->executeNative("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM NEXOR_VEN__PEDIDO WHERE "
                           "SEQUENCIAL_ROMANEIO = " +
                           std::to_string(static_cast<long long>(romaneio)) + " ORDER BY SEQUENCIAL_PEDIDO")
           .rows)
    s += r[0].toText() + ":" + r[1].toText() + " ";
  return s;
}

void esvazia(double romaneio) {
  banco().sessao->executeNative(
      "UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = 0, USUARIO_INCLUSAO_ROMANEIO = "
      "NULL, DATA_INCLUSAO_ROMANEIO = NULL WHERE SEQUENCIAL_ROMANEIO = " +
      std::to_string(static_cast<long long>(romaneio)));
  banco().sessao->executeNative("DELETE FROM NEXOR_VEN__ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                                std::to_string(static_cast<long long>(romaneio)));
}

double inclui(const std::vector<double>& pedidos) {
  TNovoRomaneio novo;
  novo.Sequencial = ProximoSequencial("Nexor_Ven.SQ_Romaneio");
  novo.CodigoEmpresa = db::Value(1);
  novo.DataSaida = db::Value(db::DateTime{banco().hoje});
  novo.Usuario = "DEMO";
  novo.Frete = "0";
  std::vector<TInclusaoRomaneio> inclusoes;
  for (double p : pedidos) inclusoes.push_back({p, "DEMO", db::Value(db::ServerClock::now()), std::nullopt});
  if (!IncluiPedidosRomaneio(novo.Sequencial, 1, inclusoes, novo, true, false).empty())
    throw std::runtime_error("orders were taken");
  return novo.Sequencial;
}

// The same writes by hand: the manifest, the guarded updates, the numbering in the manifest's order.
double incluiNativo(const std::vector<double>& pedidos) {
  auto& c = *banco().sessao;
  const long long romaneio = static_cast<long long>(ProximoSequencial("Nexor_Ven.SQ_Romaneio"));
  const std::string r = std::to_string(romaneio);
  sqlite3* db = c.handle();
  c.executeNative("BEGIN");
  c.executeNative(
      "INSERT INTO NEXOR_VEN__ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, "
      "USUARIO_VISTO, CODIGO_MODALIDADE_FRETE) VALUES (" +
      r + ", 1, " + std::to_string(banco().hoje) + ", " + std::to_string(banco().hoje) + ", 'DEMO', '0')");
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(
      db,
      "UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_ROMANEIO = ?1, USUARIO_INCLUSAO_ROMANEIO = 'DEMO', "
      "DATA_INCLUSAO_ROMANEIO = ?3 WHERE SEQUENCIAL_PEDIDO = ?2 AND COALESCE(SEQUENCIAL_ROMANEIO, ?1) = ?1",
      -1, &stmt, nullptr);
  for (double p : pedidos) {
    sqlite3_bind_int64(stmt, 1, romaneio);
    sqlite3_bind_double(stmt, 2, p);
    sqlite3_bind_double(stmt, 3, db::ServerClock::now().days);
    if (sqlite3_step(stmt) != SQLITE_DONE || sqlite3_changes(db) != 1) throw std::runtime_error("native update");
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  // The numbering read first and written after: an UPDATE reading its own table would see the
  // positions it has already written.
  sqlite3_stmt* ordem = nullptr;
  sqlite3_prepare_v2(db,
                     ("SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_ROMANEIO = " + r +
                      " ORDER BY CASE WHEN ORDEM_CARREGAMENTO = 0 THEN 9999 ELSE ORDEM_CARREGAMENTO END NULLS LAST, "
                      "NUMERO_PEDIDO, DATA_EMISSAO, SEQUENCIAL_PEDIDO")
                         .c_str(),
                     -1, &ordem, nullptr);
  std::vector<double> emOrdem;
  while (sqlite3_step(ordem) == SQLITE_ROW) emOrdem.push_back(sqlite3_column_double(ordem, 0));
  sqlite3_finalize(ordem);
  sqlite3_prepare_v2(db, "UPDATE NEXOR_VEN__PEDIDO SET ORDEM_CARREGAMENTO = ?1 WHERE SEQUENCIAL_PEDIDO = ?2", -1, &stmt,
                     nullptr);
  for (std::size_t i = 0; i < emOrdem.size(); ++i) {
    sqlite3_bind_int64(stmt, 1, static_cast<sqlite3_int64>(i + 1));
    sqlite3_bind_double(stmt, 2, emOrdem[i]);
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  c.executeNative("COMMIT");
  return static_cast<double>(romaneio);
}

// Both sides leave the same orders in the same loading order.
void confereInclusao(const std::vector<double>& pedidos) {
  const double a = inclui(pedidos);
  const std::string tela = ordens(a);
  esvazia(a);
  const double b = incluiNativo(pedidos);
  const std::string nativa = ordens(b);
  esvazia(b);
  if (tela.empty() || tela != nativa) {
    std::size_t i = 0;
    while (i < tela.size() && i < nativa.size() && tela[i] == nativa[i]) ++i;
    throw std::runtime_error("the two sides number the manifest otherwise: " + tela.substr(i > 40 ? i - 40 : 0, 80) +
                             " / " + nativa.substr(i > 40 ? i - 40 : 0, 80));
  }
}

void rodaInclusao(benchmark::State& state, double (*inclusao)(const std::vector<double>&)) {
  const std::vector<double> pedidos = quinhentos();
  confereInclusao(pedidos);
  for (auto _ : state) {
    const double romaneio = inclusao(pedidos);
    state.PauseTiming();
    esvazia(romaneio);
    state.ResumeTiming();
  }
  state.counters["orders"] = static_cast<double>(pedidos.size());
}

void Add500(benchmark::State& state) { rodaInclusao(state, inclui); }
void NativeAdd500(benchmark::State& state) { rodaInclusao(state, incluiNativo); }

BENCHMARK(NativeCandidatesWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(CandidatesWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(NativeCandidatesAllPeriods)->Unit(benchmark::kMillisecond);
BENCHMARK(CandidatesAllPeriods)->Unit(benchmark::kMillisecond);
BENCHMARK(NativeAdd500)->Unit(benchmark::kMillisecond);
BENCHMARK(Add500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runScreenBenchmarks(argc, argv, [](const bench::GoalReporter& r) {
    bench::goal("the week's candidates", r.milliseconds("CandidatesWeek"), 300, " ms");
    bench::goal("every period's candidates", r.milliseconds("CandidatesAllPeriods"), 300, " ms");
    bench::goal("adding 500 orders", r.milliseconds("Add500"), 1000, " ms");
    bench::figure("the week's candidates / native",
                  r.milliseconds("CandidatesWeek") / r.milliseconds("NativeCandidatesWeek"), "x");
    bench::figure("every period's candidates / native",
                  r.milliseconds("CandidatesAllPeriods") / r.milliseconds("NativeCandidatesAllPeriods"), "x");
    bench::figure("adding 500 orders / native", r.milliseconds("Add500") / r.milliseconds("NativeAdd500"), "x");
  });
}
