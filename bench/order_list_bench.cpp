// The sales order list over the large demo company (50,000 orders), user DEMO on company 1:
// - ListSearchMonth / ListSearchAllPeriods: the list's search as the user runs it (the filter bar
//   into the Oracle text, the dialect, the rows into MainTable, the item level through IN-list key
//   2, the banded grid with its footers), for the last 30 days and for every period;
// - NativeMonth / NativeAllPeriods: the same orders and figures by one statement written for
//   SQLite by hand (no dialect, no registered routine), stepped with a bare sqlite3_step loop;
// - ItemLevel500 / NativeItems500: the item level of 500 orders through IN-list key 2, against
//   the same items read natively.
// Each pair checks first that both sides give the same orders and the same sums. Goals: the
// month's search under 300 ms; the whole path within 1.5x of the native loop.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_demo_session.h"
#include "bench/bench_support.h"
#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "database/demo/demo_company.h"
#include "framework/U_ClausulaIn.h"
#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/ui/scripted.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/U_DigitacaoPedidoSQL.h"

using namespace nexor;

namespace {

// The item value and weight as the list computes them; ?1 and ?2 bound the emission date.
const char* const kNativo = R"(
WITH it AS (
  SELECT i.SEQUENCIAL_PEDIDO,
    SUM(ROUND(CASE WHEN COALESCE(i.EXPEDIDO, 0) = 1 THEN
          CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(pr.CODIGO_UNIDADE_PESO, pr.CODIGO_UNIDADE_MEDIDA) = 'KG'
            THEN COALESCE(i.QUANTIDADE_PESO, i.QUANTIDADE * COALESCE(i.PESO_MEDIO_ESTOQUE, pr.PESO_LIQUIDO)) * i.VALOR_UNITARIO
            WHEN i.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(i.QUANTIDADE_EXPEDIDO, i.QUANTIDADE) * i.VALOR_UNITARIO
            ELSE COALESCE(i.QUANTIDADE_PESO, i.QUANTIDADE) * i.VALOR_UNITARIO END
        ELSE CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(pr.CODIGO_UNIDADE_PESO, pr.CODIGO_UNIDADE_MEDIDA) = 'KG'
            THEN i.QUANTIDADE * COALESCE(i.PESO_MEDIO_ESTOQUE, pr.PESO_LIQUIDO) * i.VALOR_UNITARIO
            ELSE i.QUANTIDADE * i.VALOR_UNITARIO END END, 2)) AS VR,
    SUM(CASE WHEN COALESCE(i.EXPEDIDO, 0) = 1 THEN
          CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(pr.CODIGO_UNIDADE_PESO, pr.CODIGO_UNIDADE_MEDIDA) = 'KG'
            THEN COALESCE(i.QUANTIDADE_PESO, i.QUANTIDADE * pr.PESO_LIQUIDO) * i.VALOR_UNITARIO
            WHEN i.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(i.QUANTIDADE_EXPEDIDO, i.QUANTIDADE) * i.VALOR_UNITARIO
            ELSE COALESCE(i.QUANTIDADE_PESO, i.QUANTIDADE) * i.VALOR_UNITARIO END
        ELSE CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(pr.CODIGO_UNIDADE_PESO, pr.CODIGO_UNIDADE_MEDIDA) = 'KG'
            THEN i.QUANTIDADE * pr.PESO_LIQUIDO * i.VALOR_UNITARIO
            ELSE i.QUANTIDADE * i.VALOR_UNITARIO END END) AS VT,
    SUM(CASE WHEN COALESCE(i.EXPEDIDO, 0) = 1 AND COALESCE(i.QUANTIDADE_PESO, 0) > 0 THEN i.QUANTIDADE_PESO
             WHEN i.TIPO_UNIDADE_MEDIDA = 'U' THEN i.QUANTIDADE * COALESCE(i.PESO_MEDIO_ESTOQUE, COALESCE(pr.PESO_LIQUIDO, 0))
             ELSE i.QUANTIDADE END) AS PESO,
    COUNT(*) AS N
  FROM NEXOR_VEN__PEDIDO p
  JOIN NEXOR_VEN__ITEM_PEDIDO i ON i.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO
  JOIN NEXOR_VEN__PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO
  WHERE p.CODIGO_EMPRESA = 1 AND CAST(p.DATA_EMISSAO AS INTEGER) BETWEEN ?1 AND ?2
  GROUP BY i.SEQUENCIAL_PEDIDO)
SELECT p.SEQUENCIAL_PEDIDO, p.NUMERO_PEDIDO,
  CASE WHEN p.ID_EQUIPE_VENDA IS NULL THEN COALESCE(it.VR, 0) ELSE COALESCE(it.VT, 0) END AS VALOR_TOTAL,
  COALESCE(it.PESO, 0) AS PESO, COALESCE(it.N, 0) AS QUANTIA_ITENS,
  substr(CASE WHEN prm.TIPO_NOME_CLIENTE = 'R' THEN c.RAZAO_SOCIAL ELSE c.NOME_FANTAZIA END, 1, 60) AS NOME_CLIENTE,
  r.NOME_FANTASIA, tp.DESCRICAO, cp.DESCRICAO, ec.DESCRICAO, rv.NOME, ent.CEP, ent.CIDADE, ev.CODIGO_EQUIPE_VENDA
FROM NEXOR_VEN__PEDIDO p
JOIN NEXOR_FIS__EMPRESA e ON e.CODIGO_EMPRESA = p.CODIGO_EMPRESA
JOIN NEXOR_FIN__REPRESENTANTE r ON r.CODIGO_REPRESENTANTE = p.CODIGO_REPRESENTANTE
JOIN NEXOR_VEN__ENTIDADE er ON er.ID_ENTIDADE = r.ID_ENTIDADE
JOIN NEXOR_FIN__CLIENTE c ON c.CODIGO_CLIENTE = p.CODIGO_CLIENTE
JOIN NEXOR_VEN__ENTIDADE ent ON ent.ID_ENTIDADE = c.ID_ENTIDADE
JOIN NEXOR_FIN__SITUACAO_CLIENTE sc ON sc.SEQUENCIAL_SITUACAO_CLIENTE = c.SEQUENCIAL_SITUACAO_CLIENTE
JOIN NEXOR_VEN__TABELA_PRECO tp ON tp.SEQUENCIAL_TABELA_PRECO = p.SEQUENCIAL_TABELA_PRECO
JOIN NEXOR_VEN__CONDICAO_PAGAMENTO cp ON cp.SEQUENCIAL_CONDICAO_PAGAMENTO = p.SEQUENCIAL_CONDICAO_PAGAMENTO
JOIN NEXOR_VEN__CATEGORIA_PEDIDO cat ON cat.SEQUENCIAL_CATEGORIA_PEDIDO = p.SEQUENCIAL_CATEGORIA_PEDIDO
JOIN NEXOR_FIN__ESPECIE_COBRANCA ec ON ec.ID_ESPECIE_COBRANCA = p.ID_ESPECIE_COBRANCA
JOIN NEXOR_FIN__REGIAO_VENDA rv ON rv.SEQUENCIAL_REGIAO_VENDA = p.SEQUENCIAL_REGIAO_VENDA
LEFT JOIN NEXOR_VEN__EQUIPE_VENDA ev ON ev.ID_EQUIPE_VENDA = p.ID_EQUIPE_VENDA
LEFT JOIN NEXOR_VEN__EQUIPE_VENDA_USUARIO evu ON evu.ID_EQUIPE_VENDA = p.ID_EQUIPE_VENDA AND evu.USERNAME = 'DEMO'
LEFT JOIN NEXOR_VEN__PARAMETROS prm ON prm.CODIGO_EMPRESA = p.CODIGO_EMPRESA
LEFT JOIN it ON it.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO
WHERE p.SEQUENCIAL_PEDIDO > 0 AND p.CODIGO_EMPRESA = 1
  AND CAST(p.DATA_EMISSAO AS INTEGER) BETWEEN ?1 AND ?2
  AND NOT EXISTS (SELECT 1 FROM NEXOR_VEN__CONTAINER k WHERE k.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO)
  AND (p.ID_EQUIPE_VENDA IS NULL
       OR (evu.USERNAME IS NOT NULL AND (evu.VISUALIZA_PEDIDO_EQUIPE = 1 OR p.USUARIO_DIGITACAO = 'DEMO')))
ORDER BY p.NUMERO_PEDIDO DESC)";

const char* const kNativoItens = R"(
SELECT i.SEQUENCIAL_PEDIDO, i.SEQUENCIAL_ITEM_PEDIDO, pr.CODIGO_PRODUTO, pr.DESCRICAO, COALESCE(i.QUANTIDADE, 0),
  CASE WHEN COALESCE(i.EXPEDIDO, 0) = 1 AND COALESCE(i.QUANTIDADE_PESO, 0) > 0 THEN i.QUANTIDADE_PESO
       WHEN i.TIPO_UNIDADE_MEDIDA = 'U' THEN i.QUANTIDADE * COALESCE(i.PESO_MEDIO_ESTOQUE, COALESCE(pr.PESO_LIQUIDO, 0))
       ELSE i.QUANTIDADE END,
  CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' THEN 'Und' ELSE 'Peso' END, i.VALOR_UNITARIO,
  ROUND(CASE WHEN COALESCE(i.EXPEDIDO, 0) = 1 THEN
          CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(pr.CODIGO_UNIDADE_PESO, pr.CODIGO_UNIDADE_MEDIDA) = 'KG'
            THEN COALESCE(i.QUANTIDADE_PESO, i.QUANTIDADE * COALESCE(i.PESO_MEDIO_ESTOQUE, pr.PESO_LIQUIDO)) * i.VALOR_UNITARIO
            WHEN i.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(i.QUANTIDADE_EXPEDIDO, i.QUANTIDADE) * i.VALOR_UNITARIO
            ELSE COALESCE(i.QUANTIDADE_PESO, i.QUANTIDADE) * i.VALOR_UNITARIO END
        ELSE CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(pr.CODIGO_UNIDADE_PESO, pr.CODIGO_UNIDADE_MEDIDA) = 'KG'
            THEN i.QUANTIDADE * COALESCE(i.PESO_MEDIO_ESTOQUE, pr.PESO_LIQUIDO) * i.VALOR_UNITARIO
            ELSE i.QUANTIDADE * i.VALOR_UNITARIO END END, 2),
  COALESCE(i.QUANTIDADE_ORIGINAL, 0)
FROM NEXOR_VEN__ITEM_PEDIDO i
JOIN NEXOR_VEN__PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO
JOIN NEXOR_VEN__PEDIDO p ON p.SEQUENCIAL_PEDIDO = i.SEQUENCIAL_PEDIDO
WHERE p.CODIGO_EMPRESA = 1 AND i.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM NEXOR__CLAUSULA_IN WHERE CHAVE = 2)
ORDER BY i.SEQUENCIAL_PEDIDO, i.SEQUENCIAL_ITEM_PEDIDO)";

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
  int linhas = 0;
  double valor = 0, peso = 0;
  std::map<double, int> pedidos;
};

// The list's search for the emission dates from `inicio` to `fim`, as the user runs it.
Resultado pesquisa(double inicio, double fim) {
  TF_DigitacaoPedido& l = *banco().lista;
  auto data = [](double d) {
    const auto c = db::decodeDateTime(db::DateTime{d});
    return QDate(c.year, c.month, c.day);
  };
  l.Data->setDate(data(inicio));
  l.DataFinal->setDate(data(fim));
  l.B_LocalizaClick(l.B_Localiza);
  Resultado r;
  r.linhas = l.MainTable.recordCount();
  const db::Field& chave = l.MainTable.fieldByName("SEQUENCIAL_PEDIDO");
  const db::Field& valor = l.MainTable.fieldByName("VALOR_TOTAL");
  const db::Field& peso = l.MainTable.fieldByName("PESO");
  for (int i = 0; i < r.linhas; ++i) {
    r.pedidos[l.MainTable.valueAt(i, chave).toFloat()] = i;
    r.valor += l.MainTable.valueAt(i, valor).toFloat();
    r.peso += l.MainTable.valueAt(i, peso).toFloat();
  }
  benchmark::DoNotOptimize(l.view_Pedido->footerText("VALOR_TOTAL_GRID"));
  return r;
}

Resultado nativo(double inicio, double fim) {
  sqlite3* db = banco().sessao->handle();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, kNativo, -1, &stmt, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_bind_double(stmt, 1, inicio);
  sqlite3_bind_double(stmt, 2, fim);
  Resultado r;
  const int colunas = sqlite3_column_count(stmt);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    r.pedidos[sqlite3_column_double(stmt, 0)] = r.linhas++;
    r.valor += sqlite3_column_double(stmt, 2);
    r.peso += sqlite3_column_double(stmt, 3);
    for (int c = 4; c < colunas; ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
  }
  sqlite3_finalize(stmt);
  return r;
}

// Both sides list the same orders with the same sums; the per-item rounding of SQLite's ROUND and
// ours may part by a cent on a half.
void confere(const Resultado& a, const Resultado& b) {
  if (a.linhas == 0 || a.linhas != b.linhas || a.pedidos.size() != b.pedidos.size())
    throw std::runtime_error("the list and the native statement give other orders");
  for (const auto& [pedido, _] : a.pedidos)
    if (!b.pedidos.count(pedido)) throw std::runtime_error("an order is missing on the native side");
  if (std::abs(a.valor - b.valor) > 0.01 * a.linhas || std::abs(a.peso - b.peso) > 1e-6 * std::max(1.0, a.peso))
    throw std::runtime_error("the list and the native statement give other sums");
}

void roda(benchmark::State& state, double inicio, double fim, bool lista) {
  confere(pesquisa(inicio, fim), nativo(inicio, fim));
  Resultado r;
  for (auto _ : state) r = lista ? pesquisa(inicio, fim) : nativo(inicio, fim);
  state.counters["orders"] = r.linhas;
}

void ListSearchMonth(benchmark::State& s) { roda(s, banco().hoje - 30, banco().hoje, true); }
void NativeMonth(benchmark::State& s) { roda(s, banco().hoje - 30, banco().hoje, false); }
void ListSearchAllPeriods(benchmark::State& s) { roda(s, 0, banco().hoje + 3650, true); }
void NativeAllPeriods(benchmark::State& s) { roda(s, 0, banco().hoje + 3650, false); }

// IN-list key 2 holds 500 of the company's orders.
void listaQuinhentos() {
  LimpaClausulaIn(2);
  banco().sessao->execute(
      "INSERT INTO NEXOR.CLAUSULA_IN (CHAVE, NUMERO) SELECT 2, SEQUENCIAL_PEDIDO FROM (SELECT SEQUENCIAL_PEDIDO FROM "
      "NEXOR_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1 ORDER BY SEQUENCIAL_PEDIDO DESC) WHERE ROWNUM <= 500");
}

double itensLista(int& linhas) {
  db::Query q(Data_Base());
  q.sql().setText(SQL_ItemPedido);
  SubstituiTextoSQL(q, "/*FILTRO*/", SQL_FiltroItensClausulaIn);
  q.paramByName("CODIGO_EMPRESA").setAsFloat(1);
  q.open();
  linhas = q.recordCount();
  double soma = 0;
  const db::Field& total = q.fieldByName("VALOR_TOTAL");
  for (int i = 0; i < linhas; ++i) soma += q.valueAt(i, total).toFloat();
  return soma;
}

double itensNativo(int& linhas) {
  sqlite3* db = banco().sessao->handle();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, kNativoItens, -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  linhas = 0;
  double soma = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    ++linhas;
    soma += sqlite3_column_double(stmt, 8);
    for (int c = 2; c < 4; ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
  }
  sqlite3_finalize(stmt);
  return soma;
}

void itens(benchmark::State& state, bool lista) {
  banco();
  listaQuinhentos();
  int a = 0, b = 0;
  const double sa = itensLista(a), sb = itensNativo(b);
  if (a == 0 || a != b || std::abs(sa - sb) > 1e-6 * std::max(1.0, sa))
    throw std::runtime_error("the item level and the native statement give other items");
  int linhas = 0;
  for (auto _ : state) {
    // Refilling the IN-list is part of loading the level.
    listaQuinhentos();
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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return bench::runAll(
      argc, argv,
      [](const bench::GoalReporter& r) {
        const double mes = r.milliseconds("ListSearchMonth");
        bench::goal("the month's search", mes, 300, " ms");
        bench::goal("the month's search / native", mes / r.milliseconds("NativeMonth"), 1.5, "x");
        bench::goal("every period's search / native",
                    r.milliseconds("ListSearchAllPeriods") / r.milliseconds("NativeAllPeriods"), 1.5, "x");
        bench::goal("the item level of 500 orders / native",
                    r.milliseconds("ItemLevel500") / r.milliseconds("NativeItems500"), 1.5, "x");
      },
      [] {
        banco().lista.reset();
        LibExit();
      });
}
