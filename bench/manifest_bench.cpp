// The load manifests over the large demo company (50,000 orders), user DEMO on company 1:
// - CandidatesWeek / CandidatesAllPeriods: the order-assignment screen's candidate statement (region
//   filter, all regions) through the dialect, the weight routine and the dataset, for the last seven
//   days and for every period;
// - NativeCandidatesWeek / NativeCandidatesAllPeriods: the same orders, values and weights by one
//   statement written for SQLite by hand, stepped with a bare sqlite3_step loop;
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
#include <vector>

#include "bench/bench_demo_session.h"
#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "platform/db/query.h"
#include "platform/db/server_clock.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioRegras.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioSQL.h"

using namespace nexor;

namespace {

// ?1 and ?2 bound the emission date.
const char* const kNativoCandidatos = R"(
WITH it AS (
  SELECT i.SEQUENCIAL_PEDIDO,
    SUM(ROUND(CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(pr.CODIGO_UNIDADE_PESO, pr.CODIGO_UNIDADE_MEDIDA) = 'KG'
                     THEN i.QUANTIDADE * pr.PESO_BRUTO * i.VALOR_UNITARIO
                   WHEN i.TIPO_UNIDADE_MEDIDA = 'U'
                     THEN CASE WHEN COALESCE(i.QUANTIDADE_EXPEDIDO, 0) = 0 THEN i.QUANTIDADE ELSE i.QUANTIDADE_EXPEDIDO END
                          * i.VALOR_UNITARIO
                   ELSE i.QUANTIDADE * i.VALOR_UNITARIO END, 2)) AS VALOR,
    SUM(COALESCE(CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'P' THEN i.QUANTIDADE
                      ELSE i.QUANTIDADE * COALESCE(pr.PESO_BRUTO, pr.PESO_LIQUIDO) END, 0)) AS PESO
  FROM NEXOR_VEN__ITEM_PEDIDO i JOIN NEXOR_VEN__PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO
  GROUP BY i.SEQUENCIAL_PEDIDO),
c AS (
  SELECT p.SEQUENCIAL_PEDIDO, p.CODIGO_CLIENTE, it.VALOR, it.PESO,
    COALESCE((SELECT e.PEDIDO_MINIMO FROM NEXOR_FIN__ESPECIE_COBRANCA_REPRES e
              WHERE e.CODIGO_REPRESENTANTE = p.CODIGO_REPRESENTANTE AND e.ID_ESPECIE_COBRANCA = p.ID_ESPECIE_COBRANCA), 0)
      AS MINIMO
  FROM NEXOR_VEN__PEDIDO p
  JOIN NEXOR_FIN__CLIENTE cl ON cl.CODIGO_CLIENTE = p.CODIGO_CLIENTE
  JOIN it ON it.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO
  WHERE p.SEQUENCIAL_ROMANEIO IS NULL AND p.SITUACAO NOT IN ('C', 'R', 'E') AND p.FECHADO = 1
    AND p.CODIGO_EMPRESA = 1 AND p.DATA_EMISSAO BETWEEN ?1 AND ?2
    AND COALESCE(p.SITUACAO_SINTEGRA, 'X') NOT IN ('N', 'B'))
SELECT SEQUENCIAL_PEDIDO, VALOR, PESO FROM c
WHERE COALESCE(VALOR, MINIMO) >= MINIMO
   OR (SELECT COUNT(*) FROM NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE e WHERE e.CODIGO_CLIENTE = c.CODIGO_CLIENTE) = 1
ORDER BY SEQUENCIAL_PEDIDO)";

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

Resultado candidatos(double inicio, double fim) {
  db::Query q(Data_Base());
  q.sql().setText(SQL_PedidosCandidatos({.Regiao = true}));
  SubstituiTextoSQL(q, MarcadorFiltroPedidos, "");
  q.paramByName("CODIGO_EMPRESA").setAsFloat(1);
  q.paramByName("DATA").setAsDateTime(db::DateTime{inicio});
  q.paramByName("DATA_FINAL").setAsDateTime(db::DateTime{fim + 86399.0 / 86400.0});
  q.paramByName("SEQUENCIAL_REGIAO_VENDA").setDataType(db::FieldType::Float);
  q.paramByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(0);
  q.paramByName("FILTRAR_DATA").setAsInteger(1);
  q.paramByName("VISUALIZA_PEDIDOS_USUARIO").setAsInteger(0);
  q.open();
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

Resultado nativo(double inicio, double fim) {
  sqlite3* db = banco().sessao->handle();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, kNativoCandidatos, -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_bind_double(stmt, 1, inicio);
  sqlite3_bind_double(stmt, 2, fim + 86399.0 / 86400.0);
  Resultado r;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    r.pedidos.push_back(sqlite3_column_double(stmt, 0));
    r.valor += sqlite3_column_double(stmt, 1);
    r.peso += sqlite3_column_double(stmt, 2);
  }
  sqlite3_finalize(stmt);
  return r;
}

void confere(const Resultado& a, const Resultado& b) {
  if (a.pedidos.empty() || a.pedidos != b.pedidos) throw std::runtime_error("the two sides list other candidates");
  if (std::abs(a.valor - b.valor) > 0.01 * static_cast<double>(a.pedidos.size()) ||
      std::abs(a.peso - b.peso) > 1e-6 * std::max(1.0, a.peso))
    throw std::runtime_error("the two sides give other sums");
}

void roda(benchmark::State& state, double inicio, double fim, bool tela) {
  confere(candidatos(inicio, fim), nativo(inicio, fim));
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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  LibExit();
  benchmark::Shutdown();
  return 0;
}
