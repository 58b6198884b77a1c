// The stock screen's product query over the large demo company (5,000 products, 50,000 orders, 20
// warehouses), physical basis, the first company's warehouses chosen:
// - ScreenQueryOpen: the whole path the screen takes: the Oracle text through the dialect, the rows
//   into a Query, the grid model grouped by family and line with its sums; before each open the
//   database changes, so the stock figures are read afresh, as after another user's order;
// - NativeSqliteLoop: the same query written for SQLite by hand, stepped with a bare sqlite3_step
//   loop over the same connection (its table function and functions included), after the same change;
// - ScreenQueryRefresh: the automatic refresh when nothing changed since the last open.
// Goals: the open under 200 ms; the whole path within 1.5x of the native loop.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "database/demo/demo_company.h"
#include "platform/db/datetime.h"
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

const char* const kNativo = R"(
SELECT t.* FROM (
  SELECT tmp.ID_DISPONIBILIDADE_PRODUTO, tmp.CODIGO_FAMILIA, tmp.DESCRICAO_FAMILIA, tmp.CODIGO_LINHA,
         tmp.DESCRICAO_LINHA, tmp.CODIGO_PRODUTO, tmp.DESCRICAO_PRODUTO, tmp.UNIDADE_MEDIDA, tmp.SEQUENCIAL_PRODUTO,
         tmp.CODIGO_MATERIAL, x.CODIGO_EMPRESA,
         SUM(x.PESO_ESTOQUE) AS ESTOQUE_PESO, SUM(x.QUANTIDADE_ESTOQUE) AS ESTOQUE_CAIXA,
         SUM(x.PESO_RESERVADO_PRODUTO) AS PEDIDO_PESO, SUM(x.QUANTIDADE_RESERVADA_PRODUTO) AS PEDIDO_CAIXA,
         SUM(x.PESO_DIA) AS PRODUCAO_DIA_PESO, SUM(x.QUANTIDADE_DIA) AS PRODUCAO_DIA_CAIXA,
         SUM(x.PESO_DISPONIVEL) AS DISPONIVEL_PESO, SUM(x.QUANTIDADE_DISPONIVEL) AS DISPONIVEL_CAIXA,
         SUM(x.QUANTIDADE_BLOQUEADA) AS QUANTIDADE_BLOQUEADA, SUM(x.PESO_BLOQUEADO) AS PESO_BLOQUEADO,
         SUM(x.PESO_DISPONIVEL_PRODUCAO) AS DISPONIVEL_PESO_PRODUCAO,
         SUM(x.QTDE_DISPONIVEL_PRODUCAO) AS DISPONIVEL_CAIXA_PRODUCAO,
         0 AS COTA_CAIXA, 0 AS COTA_PESO, 0 AS COTA_CAIXA_CAMPANHA, 0 AS COTA_PESO_CAMPANHA, 0 AS COTA_CAIXA_VENDA,
         0 AS COTA_PESO_VENDA, 0 AS COTA_CAIXA_DISPONIVEL, 0 AS COTA_PESO_DISPONIVEL, 0 AS PRECO_MEDIO
  FROM (SELECT 0 AS ID_DISPONIBILIDADE_PRODUTO, f.CODIGO_FAMILIA, f.DESCRICAO AS DESCRICAO_FAMILIA, l.CODIGO_LINHA,
               l.DESCRICAO AS DESCRICAO_LINHA, p.CODIGO_PRODUTO, p.DESCRICAO AS DESCRICAO_PRODUTO,
               COALESCE(p.CODIGO_UNIDADE_PESO, p.CODIGO_UNIDADE_MEDIDA) AS UNIDADE_MEDIDA, p.SEQUENCIAL_PRODUTO,
               p.CODIGO_MATERIAL
        FROM NEXOR_MAT__FAMILIA f, NEXOR_MAT__MATERIAL m, NEXOR_VEN__LINHA l, NEXOR_VEN__PRODUTO p,
             NEXOR_VEN__ESTOQUE_RESERVADO e, NEXOR_VEN__PEDIDO pe
        WHERE m.CODIGO_FAMILIA = f.CODIGO_FAMILIA AND p.CODIGO_MATERIAL = m.CODIGO_MATERIAL
          AND l.SEQUENCIAL_LINHA = p.SEQUENCIAL_LINHA AND e.SEQUENCIAL_PRODUTO_PRINCIPAL = p.SEQUENCIAL_PRODUTO
          AND pe.SEQUENCIAL_PEDIDO = e.SEQUENCIAL_PEDIDO AND COALESCE(pe.DATA_ENTREGA, pe.DATA_EMISSAO) <= ?1
          AND m.TIPO_MATERIAL = 'P' AND COALESCE(p.PRINCIPAL, 1) = 1
        GROUP BY f.CODIGO_FAMILIA, f.DESCRICAO, l.CODIGO_LINHA, l.DESCRICAO, p.CODIGO_PRODUTO, p.DESCRICAO,
                 p.CODIGO_UNIDADE_PESO, p.CODIGO_UNIDADE_MEDIDA, p.SEQUENCIAL_PRODUTO, p.CODIGO_MATERIAL
        UNION ALL
        SELECT 0, f.CODIGO_FAMILIA, f.DESCRICAO, l.CODIGO_LINHA, l.DESCRICAO, p.CODIGO_PRODUTO, p.DESCRICAO,
               COALESCE(p.CODIGO_UNIDADE_PESO, p.CODIGO_UNIDADE_MEDIDA), p.SEQUENCIAL_PRODUTO, p.CODIGO_MATERIAL
        FROM NEXOR_MAT__FAMILIA f, NEXOR_MAT__MATERIAL m, NEXOR_VEN__LINHA l, NEXOR_VEN__PRODUTO p
        WHERE m.CODIGO_FAMILIA = f.CODIGO_FAMILIA AND p.CODIGO_MATERIAL = m.CODIGO_MATERIAL
          AND l.SEQUENCIAL_LINHA = p.SEQUENCIAL_LINHA AND m.TIPO_MATERIAL = 'P' AND COALESCE(p.PRINCIPAL, 1) = 1
          AND m.CODIGO_ALMOXARIFADO IN (SELECT c.NUMERO FROM NEXOR__CLAUSULA_IN c WHERE c.CHAVE = 1)
          AND NOT EXISTS (SELECT 1 FROM NEXOR_VEN__ESTOQUE_RESERVADO e, NEXOR_VEN__PEDIDO pe
                          WHERE e.SEQUENCIAL_PRODUTO_PRINCIPAL = p.SEQUENCIAL_PRODUTO
                            AND pe.SEQUENCIAL_PEDIDO = e.SEQUENCIAL_PEDIDO
                            AND COALESCE(pe.DATA_ENTREGA, pe.DATA_EMISSAO) <= ?1)) tmp,
       NEXOR_MAT__PKG_SALDO_ESTOQUE__PPL_SALDO_DISPONIVEL_VENDAS(tmp.CODIGO_MATERIAL, ?2, ?1) x
  WHERE x.SEQUENCIAL_PRODUTO = tmp.SEQUENCIAL_PRODUTO AND (x.PESO_ESTOQUE <> 0 OR x.PESO_RESERVADO_PRODUTO <> 0)
    AND x.CODIGO_EMPRESA IN (SELECT ep.CODIGO_EMPRESA FROM NEXOR__EMPRESAS_PERMITIDAS ep)
  GROUP BY tmp.ID_DISPONIBILIDADE_PRODUTO, tmp.CODIGO_FAMILIA, tmp.DESCRICAO_FAMILIA, tmp.CODIGO_LINHA,
           tmp.DESCRICAO_LINHA, tmp.CODIGO_PRODUTO, tmp.DESCRICAO_PRODUTO, tmp.UNIDADE_MEDIDA, tmp.SEQUENCIAL_PRODUTO,
           tmp.CODIGO_MATERIAL, x.CODIGO_EMPRESA) t
ORDER BY t.CODIGO_FAMILIA, t.CODIGO_LINHA, t.CODIGO_PRODUTO)";

// The large demo company, built once per run in the temporary folder and removed at exit; the
// session of its user DEMO on company 1, with company 1's warehouses under IN-list key 1.
struct Banco {
  std::shared_ptr<db::sqlite::SqliteConnection> sessao;
  db::DateTime hoje;
  db::DateTime entrega;
};

std::filesystem::path pasta() { return std::filesystem::temp_directory_path() / "nexor-stock-screen-bench"; }

Banco& banco() {
  static Banco b = [] {
    std::filesystem::remove_all(pasta());
    std::filesystem::create_directories(pasta());
    const std::string arquivo = (pasta() / "demo.db").string();
    db::dialect::installOracleDialect();
    {
      auto dono = db::sqlite::openTrusted(arquivo, "NEXOR");
      database::generateDemoCompany(*dono, database::DemoScale::large());
    }
    std::atexit([] { std::filesystem::remove_all(pasta()); });
    Banco r;
    auto conexao = db::sqlite::openTrusted(arquivo, "DEMO");
    r.sessao = std::dynamic_pointer_cast<db::sqlite::SqliteConnection>(conexao);
    if (!r.sessao) throw std::runtime_error("the benchmark needs the SQLite engine");
    r.sessao->execute("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(1); END;");
    r.sessao->execute("DELETE NEXOR.CLAUSULA_IN WHERE CHAVE = 1");
    r.sessao->execute(
        "INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, NUMERO) SELECT 1, CODIGO_ALMOXARIFADO FROM NEXOR_MAT.ALMOXARIFADO "
        "WHERE CODIGO_EMPRESA = 1");
    r.hoje = db::DateTime{std::floor(db::ServerClock::now().days)};
    r.entrega = db::DateTime{r.hoje.days + 30};
    return r;
  }();
  return b;
}

// A write through the session outside the timing: what the stock figures were read from is stale.
void mudaBanco(benchmark::State& state) {
  state.PauseTiming();
  banco().sessao->execute("UPDATE NEXOR.CLAUSULA_IN SET NUMERO = NUMERO WHERE CHAVE = 1");
  state.ResumeTiming();
}

// The query as the screen opens it, on the session.
void abreConsulta(db::Query& q) {
  q.close();
  q.paramByName("data_entrega").setValue(db::Value(banco().entrega));
  q.paramByName("base_estoque_comercial").setAsString("F");
  q.paramByName("id_campanha_fifo").setAsFloat(0);
  q.paramByName("sequencial_regiao_venda").setAsFloat(0);
  q.paramByName("sequencial_setor_venda").setAsFloat(0);
  q.open();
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

void abreTela(benchmark::State& state, bool mudando) {
  db::Query q(banco().sessao);
  q.sql().setText(SQL_Consulta());
  q.paramByName("data_entrega").setDataType(db::FieldType::DateTime);
  ui::BandedView grade;
  montaGrade(grade, q);
  abreConsulta(q);
  int linhas = 0;
  for (auto _ : state) {
    if (mudando) mudaBanco(state);
    abreConsulta(q);
    grade.expandAll();
    linhas = q.recordCount();
    benchmark::DoNotOptimize(grade.footerText("ESTOQUE_PESO"));
  }
  state.counters["rows"] = linhas;
}

void NativeSqliteLoop(benchmark::State& state) {
  sqlite3* db = banco().sessao->handle();
  // The table function's module is declared on the connection by its first use through the dialect.
  {
    db::Query q(banco().sessao);
    q.sql().setText(SQL_Consulta());
    abreConsulta(q);
  }
  int linhas = 0;
  for (auto _ : state) {
    mudaBanco(state);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, kNativo, -1, &stmt, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_bind_double(stmt, 1, banco().entrega.days);
    sqlite3_bind_double(stmt, 2, banco().hoje.days);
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
  state.counters["rows"] = linhas;
}

void ScreenQueryOpen(benchmark::State& state) { abreTela(state, true); }
void ScreenQueryRefresh(benchmark::State& state) { abreTela(state, false); }

BENCHMARK(NativeSqliteLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(ScreenQueryOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(ScreenQueryRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
