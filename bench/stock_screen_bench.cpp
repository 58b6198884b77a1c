// The stock screen's product query over the large demo company (5,000 products, 50,000 orders, 20
// warehouses, times NEXOR_BENCH_SCALE) and over one twice its size (argument 2), physical basis,
// the first company's warehouses chosen:
// - Floor: the same figures computed by plain SQLite statements over the same tables, on a
//   connection of its own with none of our functions: what SQLite itself needs for them;
// - ScreenQueryOpen: the whole path the screen takes: the Oracle text through the dialect, the
//   rows into a Query, the grid model grouped by family and line with its sums; before each open
//   the database changes, so the stock figures are read afresh, as after another user's order;
// - ScreenQueryRerun: the automatic refresh when nothing changed since the last open.
// Before timing, the screen's rows and the floor's must agree (rows and the sums of every column).
// Goals: the open under 100 ms and within 3x of the floor; the rerun under 10 ms; at twice the
// size within 2.2x of the time at the base size.
// With a server (bench_server.h) the same open and rerun on the demo copied there, as a second
// workstation of a sales floor sees it (ServerScreenQueryOpen, ServerScreenQueryRerun), after its
// rows were found equal to the file's: goal, within 2x of the file's.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_demo_session.h"
#include "bench/bench_server.h"
#include "bench/bench_support.h"
#include "database/demo/demo_company.h"
#include "platform/db/datetime.h"
#include "platform/db/open_database.h"
#include "platform/db/query.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/grid_support.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendasSQL.h"

using namespace nexor;

namespace {

// The screen's rows on the physical basis. ?1 the delivery date, ?2 today, ?3 the user. The
// candidates: products with a reservation up to the date, and the chosen warehouses' others (the
// first company's: the session's IN-list is a table of its own, which this connection cannot
// read). The
// figures: each warehouse's latest balance up to today summed per product and company, the open
// orders' reservations (read from the orders through the reservations' index by order) summed per
// product and company before they meet the balances.
const char* const kPiso = R"(
WITH candidatos AS (
  SELECT f.CODIGO_FAMILIA, f.DESCRICAO AS DESCRICAO_FAMILIA, l.CODIGO_LINHA, l.DESCRICAO AS DESCRICAO_LINHA,
         p.CODIGO_PRODUTO, p.DESCRICAO AS DESCRICAO_PRODUTO,
         COALESCE(p.CODIGO_UNIDADE_PESO, p.CODIGO_UNIDADE_MEDIDA) AS UNIDADE_MEDIDA, p.SEQUENCIAL_PRODUTO,
         p.CODIGO_MATERIAL
    FROM NEXOR_MAT__FAMILIA f
    JOIN NEXOR_MAT__MATERIAL m ON m.CODIGO_FAMILIA = f.CODIGO_FAMILIA
    JOIN NEXOR_VEN__PRODUTO p ON p.CODIGO_MATERIAL = m.CODIGO_MATERIAL
    JOIN NEXOR_VEN__LINHA l ON l.SEQUENCIAL_LINHA = p.SEQUENCIAL_LINHA
   WHERE m.TIPO_MATERIAL = 'P' AND COALESCE(p.PRINCIPAL, 1) = 1
     AND (EXISTS (SELECT 1 FROM NEXOR_VEN__ESTOQUE_RESERVADO e
                    JOIN NEXOR_VEN__PEDIDO pe ON pe.SEQUENCIAL_PEDIDO = e.SEQUENCIAL_PEDIDO
                   WHERE e.SEQUENCIAL_PRODUTO_PRINCIPAL = p.SEQUENCIAL_PRODUTO
                     AND COALESCE(pe.DATA_ENTREGA, pe.DATA_EMISSAO) <= ?1)
          OR m.CODIGO_ALMOXARIFADO IN (SELECT a.CODIGO_ALMOXARIFADO FROM NEXOR_MAT__ALMOXARIFADO a
                                        WHERE a.CODIGO_EMPRESA = 1))),
ultimos AS (
  SELECT s.CODIGO_MATERIAL, s.SEQUENCIAL_PRODUTO, s.CODIGO_EMPRESA, s.QUANTIDADE_ESTOQUE AS QE,
         s.PESO_ESTOQUE AS PE, s.QUANTIDADE_RESERVADA AS QR, s.PESO_RESERVADO AS PR, s.QUANTIDADE_DIA AS QD,
         s.PESO_DIA AS PD, s.QUANTIDADE_BLOQUEADA AS QB, s.PESO_BLOQUEADO AS PB, s.QUANTIDADE_PRODUCAO AS QP,
         s.PESO_PRODUCAO AS PP, MAX(s.DATA)
    FROM NEXOR_MAT__SALDO s
   WHERE s.DATA < ?2 + 1
   GROUP BY s.CODIGO_EMPRESA, s.CODIGO_ALMOXARIFADO, s.CODIGO_MATERIAL, s.SEQUENCIAL_PRODUTO),
saldos AS (
  SELECT CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, TOTAL(QE) AS QE, TOTAL(PE) AS PE, TOTAL(QR) AS QR,
         TOTAL(PR) AS PR, TOTAL(QD) AS QD, TOTAL(PD) AS PD, TOTAL(QB) AS QB, TOTAL(PB) AS PB, TOTAL(QP) AS QP,
         TOTAL(PP) AS PP
    FROM ultimos
   GROUP BY CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA),
reservas AS (
  SELECT e.SEQUENCIAL_PRODUTO_PRINCIPAL AS SEQUENCIAL_PRODUTO, pe.CODIGO_EMPRESA, TOTAL(e.QUANTIDADE_RESERVADA) AS QR,
         TOTAL(e.QUANTIDADE_RESERVADA_PESO) AS PR
    FROM NEXOR_VEN__PEDIDO pe
    JOIN NEXOR_VEN__ESTOQUE_RESERVADO e ON e.SEQUENCIAL_PEDIDO = pe.SEQUENCIAL_PEDIDO
   WHERE pe.SITUACAO IN ('E', 'A') AND COALESCE(pe.DATA_ENTREGA, pe.DATA_EMISSAO) < ?1 + 1
   GROUP BY e.SEQUENCIAL_PRODUTO_PRINCIPAL, pe.CODIGO_EMPRESA),
movimentos AS (
  SELECT CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, QE, PE, QR, PR, QD, PD, QB, PB, QP, PP FROM saldos
  UNION ALL
  SELECT pr.CODIGO_MATERIAL, r.SEQUENCIAL_PRODUTO, r.CODIGO_EMPRESA, 0, 0, r.QR, r.PR, 0, 0, 0, 0, 0, 0
    FROM reservas r
    JOIN NEXOR_VEN__PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = r.SEQUENCIAL_PRODUTO),
figuras AS (
  SELECT CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, ROUND(TOTAL(QE), 3) AS QE, ROUND(TOTAL(PE), 3) AS PE,
         ROUND(TOTAL(QR), 3) AS QR, ROUND(TOTAL(PR), 3) AS PR, ROUND(TOTAL(QD), 3) AS QD, ROUND(TOTAL(PD), 3) AS PD,
         ROUND(TOTAL(QB), 3) AS QB, ROUND(TOTAL(PB), 3) AS PB, ROUND(TOTAL(QP), 3) AS QP, ROUND(TOTAL(PP), 3) AS PP
    FROM movimentos
   GROUP BY CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA)
SELECT 0 AS ID_DISPONIBILIDADE_PRODUTO, c.CODIGO_FAMILIA, c.DESCRICAO_FAMILIA, c.CODIGO_LINHA, c.DESCRICAO_LINHA,
       c.CODIGO_PRODUTO, c.DESCRICAO_PRODUTO, c.UNIDADE_MEDIDA, c.SEQUENCIAL_PRODUTO, c.CODIGO_MATERIAL,
       x.CODIGO_EMPRESA, x.PE AS ESTOQUE_PESO, x.QE AS ESTOQUE_CAIXA, x.PR AS PEDIDO_PESO, x.QR AS PEDIDO_CAIXA,
       x.PD AS PRODUCAO_DIA_PESO, x.QD AS PRODUCAO_DIA_CAIXA, ROUND(x.PE - x.PD - x.PR - x.PB, 3) AS DISPONIVEL_PESO,
       ROUND(x.QE - x.QD - x.QR - x.QB, 3) AS DISPONIVEL_CAIXA, x.QB AS QUANTIDADE_BLOQUEADA,
       x.PB AS PESO_BLOQUEADO, ROUND(x.PE + x.PP - x.PR - x.PB, 3) AS DISPONIVEL_PESO_PRODUCAO,
       ROUND(x.QE + x.QP - x.QR - x.QB, 3) AS DISPONIVEL_CAIXA_PRODUCAO,
       0 AS COTA_CAIXA, 0 AS COTA_PESO, 0 AS COTA_CAIXA_CAMPANHA, 0 AS COTA_PESO_CAMPANHA, 0 AS COTA_CAIXA_VENDA,
       0 AS COTA_PESO_VENDA, 0 AS COTA_CAIXA_DISPONIVEL, 0 AS COTA_PESO_DISPONIVEL, 0 AS PRECO_MEDIO
  FROM candidatos c
  JOIN figuras x ON x.CODIGO_MATERIAL = c.CODIGO_MATERIAL AND x.SEQUENCIAL_PRODUTO = c.SEQUENCIAL_PRODUTO
 WHERE (x.PE <> 0 OR x.PR <> 0)
   AND x.CODIGO_EMPRESA IN (SELECT u.CODIGO_EMPRESA FROM NEXOR__EMPRESA_USUARIO u WHERE u.USERNAME = ?3)
 ORDER BY c.CODIGO_FAMILIA, c.CODIGO_LINHA, c.CODIGO_PRODUTO)";

// A demo company `multiplo` times the large one (times NEXOR_BENCH_SCALE), built once per run in
// the temporary folder and removed at exit; the session of its user DEMO on company 1, with
// company 1's warehouses under IN-list key 1, and a plain SQLite connection on the same file.
struct Banco {
  std::string arquivo;
  std::shared_ptr<db::Connection> sessao;
  sqlite3* puro = nullptr;
  db::DateTime hoje;
  db::DateTime entrega;
};

// The session of the user DEMO on company 1, with company 1's warehouses under IN-list key 1.
std::shared_ptr<db::Connection> abreSessao(const std::string& banco) {
  auto sessao = db::openDatabaseTrusted(banco, "DEMO");
  // On a server the address's own login opens it: the screen reads as the user DEMO all the same.
  sessao->session().user = "DEMO";
  sessao->execute("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(1); END;");
  sessao->execute("DELETE NEXOR.CLAUSULA_IN WHERE CHAVE = 1");
  sessao->execute(
      "INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, NUMERO) SELECT 1, CODIGO_ALMOXARIFADO FROM NEXOR_MAT.ALMOXARIFADO "
      "WHERE CODIGO_EMPRESA = 1");
  return sessao;
}

std::map<int, Banco>& bancos() {
  static std::map<int, Banco> todos;
  return todos;
}

Banco& banco(int multiplo) {
  auto& bancos = ::bancos();
  auto it = bancos.find(multiplo);
  if (it != bancos.end()) return it->second;
  static const std::filesystem::path pasta = bench::runFolder("nexor-stock-screen-bench");
  db::dialect::installOracleDialect();
  Banco b;
  b.arquivo = (pasta / ("demo" + std::to_string(multiplo) + ".db")).string();
  {
    auto dono = db::sqlite::openTrusted(b.arquivo, "NEXOR");
    database::generateDemoCompany(*dono, bench::demoScale(multiplo));
  }
  b.sessao = abreSessao(b.arquivo);
  b.puro = bench::openPlain(b.arquivo);
  b.hoje = db::DateTime{std::floor(db::ServerClock::now().days)};
  b.entrega = db::DateTime{b.hoje.days + 30};
  return bancos.emplace(multiplo, std::move(b)).first->second;
}

// A write outside the timing, through the connection that reads next: what the stock figures were
// read from is stale, and neither side's page cache is dropped for another connection's commit.
void mudaBanco(benchmark::State& state, db::Connection& c) {
  state.PauseTiming();
  c.execute("UPDATE NEXOR.CLAUSULA_IN SET NUMERO = NUMERO WHERE CHAVE = 1");
  state.ResumeTiming();
}
void mudaBanco(benchmark::State& state, sqlite3* c) {
  state.PauseTiming();
  sqlite3_exec(c, "UPDATE NEXOR__CLAUSULA_IN SET NUMERO = NUMERO WHERE CHAVE = 1", nullptr, nullptr, nullptr);
  state.ResumeTiming();
}

// The query as the screen opens it, on the session: the grid hears of the reopen once. The base
// is the screen's choice of stock: 'F' the physical stock, 'C' the commercial quotas.
void abreConsulta(const Banco& b, db::Query& q, const char* base = "F") {
  q.disableControls();
  struct Avisa {
    db::Query& q;
    ~Avisa() { q.enableControls(); }
  } avisa{q};
  q.close();
  q.paramByName("data_entrega").setValue(db::Value(b.entrega));
  q.paramByName("base_estoque_comercial").setAsString(base);
  q.paramByName("id_campanha_fifo").setAsFloat(0);
  q.paramByName("sequencial_regiao_venda").setAsFloat(0);
  q.paramByName("sequencial_setor_venda").setAsFloat(0);
  q.open();
}

void preparaConsulta(const std::shared_ptr<db::Connection>& sessao, db::Query& q) {
  q.setConnection(sessao);
  q.sql().setText(SQL_Consulta());
  q.paramByName("data_entrega").setDataType(db::FieldType::DateTime);
  q.setReuseWhileUnchanged(true);
}

// The screen's grid over `q`: grouped by family and line, with the sums of the figures.
void montaGrade(ui::BandedView& grade, db::Query& q) {
  grade.addBand("", true);
  grade.addColumn(0, "CODIGO_PRODUTO");
  grade.addColumn(0, "DESCRICAO_PRODUTO");
  for (const char* campo : {"ESTOQUE_PESO", "ESTOQUE_CAIXA", "PEDIDO_PESO", "PEDIDO_CAIXA", "DISPONIVEL_PESO_PRODUCAO",
                            "DISPONIVEL_CAIXA_PRODUCAO"}) {
    grade.addColumn(0, campo);
    grade.addSummary(campo, ui::SummaryKind::Sum, ",0.000");
  }
  grade.setGroupLevels({{"DESCRICAO_FAMILIA", "Família"}, {"DESCRICAO_LINHA", "Linha"}});
  grade.setDataset(&q);
}

sqlite3_stmt* preparaPiso(const Banco& b) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(b.puro, kPiso, -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(b.puro));
  sqlite3_bind_double(stmt, 1, b.entrega.days);
  sqlite3_bind_double(stmt, 2, b.hoje.days);
  sqlite3_bind_text(stmt, 3, "DEMO", -1, SQLITE_STATIC);
  return stmt;
}

// The screen's rows and the floor's must be the same before either is timed.
bool conferido(int multiplo) {
  static std::map<int, bool> conferidos;
  auto it = conferidos.find(multiplo);
  if (it != conferidos.end()) return it->second;
  Banco& b = banco(multiplo);
  db::Query q;
  preparaConsulta(b.sessao, q);
  abreConsulta(b, q);
  sqlite3_stmt* piso = preparaPiso(b);
  const bench::Figures dePiso = bench::figuresOf(piso);
  sqlite3_finalize(piso);
  const bool igual = bench::sameFigures("stock screen x" + std::to_string(multiplo) + " against the floor",
                                        bench::figuresOf(q), dePiso);
  return conferidos[multiplo] = igual;
}

void Floor(benchmark::State& state) {
  const int multiplo = static_cast<int>(state.range(0));
  if (!conferido(multiplo)) return state.SkipWithError("the screen and the floor give different rows");
  Banco& b = banco(multiplo);
  std::size_t linhas = 0;
  for (auto _ : state) {
    mudaBanco(state, b.puro);
    sqlite3_stmt* stmt = preparaPiso(b);
    linhas = 0;
    double soma = 0;
    const int colunas = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      ++linhas;
      for (int c = 0; c < colunas; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
          benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        else
          soma += sqlite3_column_double(stmt, c);
      }
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(soma);
  }
  state.counters["rows"] = static_cast<double>(linhas);
}

// The demo of base size copied to the server, and a session there; nullptr without a server.
struct Servidor {
  std::unique_ptr<bench::ServerCopy> copia;
  std::shared_ptr<db::Connection> sessao;
};
Servidor& servidor() {
  static Servidor s = [] {
    Servidor novo;
    if (bench::serverAddress().empty()) return novo;
    novo.copia = std::make_unique<bench::ServerCopy>(bench::serverAddress(), banco(1).arquivo, "nexor_stock_bench");
    novo.sessao = abreSessao(novo.copia->address());
    return novo;
  }();
  return s;
}

// The server's rows and the file's must be the same before the server is timed.
bool servidorConferido(const std::string& base) {
  static std::map<std::string, bool> conferidos;
  auto it = conferidos.find(base);
  if (it != conferidos.end()) return it->second;
  Banco& b = banco(1);
  db::Query arquivo, servidor;
  preparaConsulta(b.sessao, arquivo);
  abreConsulta(b, arquivo, base.c_str());
  preparaConsulta(::servidor().sessao, servidor);
  abreConsulta(b, servidor, base.c_str());
  return conferidos[base] = bench::sameFigures("stock screen on the server against the file, base " + base,
                                               bench::figuresOf(servidor), bench::figuresOf(arquivo));
}

// The floor reads the physical stock only: the commercial base is held to the file's rows.
void abreTela(benchmark::State& state, bool mudando, bool noServidor = false, const char* base = "F") {
  const int multiplo = static_cast<int>(state.range(0));
  if (std::string(base) == "F" && !conferido(multiplo))
    return state.SkipWithError("the screen and the floor give different rows");
  Banco& b = banco(multiplo);
  if (noServidor) {
    try {
      if (!servidorConferido(base)) return state.SkipWithError("the server and the file give different rows");
    } catch (const std::exception& e) {
      return state.SkipWithError(e.what());
    }
  }
  const std::shared_ptr<db::Connection>& sessao = noServidor ? servidor().sessao : b.sessao;
  db::Query q;
  preparaConsulta(sessao, q);
  ui::BandedView grade;
  montaGrade(grade, q);
  abreConsulta(b, q, base);
  int linhas = 0;
  for (auto _ : state) {
    if (mudando) mudaBanco(state, *sessao);
    abreConsulta(b, q, base);
    grade.expandAll();
    linhas = q.recordCount();
    benchmark::DoNotOptimize(grade.footerText("ESTOQUE_PESO"));
  }
  state.counters["rows"] = linhas;
}

void ScreenQueryOpen(benchmark::State& state) { abreTela(state, true); }
void ScreenQueryRerun(benchmark::State& state) { abreTela(state, false); }
void ServerScreenQueryOpen(benchmark::State& state) { abreTela(state, true, true); }
void ServerScreenQueryRerun(benchmark::State& state) { abreTela(state, false, true); }
void CommercialScreenQueryOpen(benchmark::State& state) { abreTela(state, true, false, "C"); }
void ServerCommercialScreenQueryOpen(benchmark::State& state) { abreTela(state, true, true, "C"); }

BENCHMARK(Floor)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ScreenQueryOpen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ScreenQueryRerun)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CommercialScreenQueryOpen)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!bench::serverAddress().empty()) {
    benchmark::RegisterBenchmark("ServerScreenQueryOpen", ServerScreenQueryOpen)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ServerScreenQueryRerun", ServerScreenQueryRerun)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ServerCommercialScreenQueryOpen", ServerCommercialScreenQueryOpen)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
  }
  // The plain connections close before the sessions' files go.
  auto fecha = [] {
    servidor() = {};
    for (auto& [multiplo, b] : bancos()) sqlite3_close(b.puro);
    bancos().clear();
  };
  return bench::runAll(
      argc, argv,
      [](const bench::GoalReporter& r) {
        const double abre = r.milliseconds("ScreenQueryOpen/1");
        bench::goal("open, base size", abre, 100, " ms");
        bench::goal("open / floor, base size", abre / r.milliseconds("Floor/1"), 3, "x");
        bench::goal("open / floor, twice the size", r.milliseconds("ScreenQueryOpen/2") / r.milliseconds("Floor/2"), 3,
                    "x");
        bench::goal("rerun with nothing changed, base size", r.milliseconds("ScreenQueryRerun/1"), 10, " ms");
        bench::goal("open at twice the size / at base size", r.milliseconds("ScreenQueryOpen/2") / abre, 2.2, "x");
        if (servidor().sessao) {
          bench::goal("open on the server / on the file", r.milliseconds("ServerScreenQueryOpen/1") / abre, 2, "x");
          bench::goal("rerun on the server, nothing changed", r.milliseconds("ServerScreenQueryRerun/1"), 10, " ms");
          bench::goal(
              "commercial base open on the server / on the file",
              r.milliseconds("ServerCommercialScreenQueryOpen/1") / r.milliseconds("CommercialScreenQueryOpen/1"), 2,
              "x");
        }
      },
      fecha);
}
