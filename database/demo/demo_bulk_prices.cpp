// The bulk price release sheet of the demo company: the default product list, and the general
// releases of the slaughterhouse's first customer for the header the sheet fills for it (the agent
// with the highest entity code among the customer's links, that agent's first table, no
// condition), valid from ten days ago to twenty days ahead.

#include <string>
#include <vector>

#include "database/demo/demo_rows.h"
#include "database/demo/demo_world.h"
#include "platform/db/rounding.h"

namespace nexor::database::demo {

namespace {

using V = db::Value;

double precoPlanilha(double v) { return db::roundHalfAwayFromZero(v, 4); }

V valorPlanilha(db::sqlite::SqliteConnection& c, const std::string& sql, const db::BindList& binds) {
  const db::Result r = c.executeNative(sql, binds);
  return r.rows.empty() ? V() : r.rows[0][0];
}

}  // namespace

void gerarPlanilhaLiberacao(World& w) {
  auto& c = w.connection;
  if (w.clientes.empty() || w.produtos.size() < 12) return;

  // The default list: the first products of the catalogue, the cuts sold every day.
  RowWriter padrao(c, "NEXOR_VEN__LIBERACAO_PRECO_PRODUTO", {"ID_LIBERACAO_PRECO_PRODUTO", "SEQUENCIAL_PRODUTO"});
  for (int i = 0; i < 6; ++i) padrao.add({i + 1, w.produtos[i].sequencial});

  const Cliente& cliente = w.clientes.front();
  const V representante = valorPlanilha(
      c,
      "SELECT R.CODIGO_REPRESENTANTE FROM NEXOR_FIN__CLIENTE_REPRESENTANTE CR "
      "JOIN NEXOR_FIN__REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE "
      "JOIN NEXOR_VEN__ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE WHERE CR.CODIGO_CLIENTE = :C "
      "AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL ORDER BY E.CODIGO_ENTIDADE DESC LIMIT 1",
      {{"C", cliente.codigo}});
  if (representante.isNull()) return;
  const V tabela =
      valorPlanilha(c,
                    "SELECT T.SEQUENCIAL_TABELA_PRECO FROM NEXOR_VEN__TABELA_PRECO T "
                    "JOIN NEXOR_VEN__TABELA_PRECO_REPRESENTANTE TP ON TP.SEQUENCIAL_TABELA_PRECO = "
                    "T.SEQUENCIAL_TABELA_PRECO WHERE TP.CODIGO_REPRESENTANTE = :R AND T.CODIGO_EMPRESA = 1 "
                    "AND T.CANCELADO <> 1 ORDER BY T.NUMERO_TABELA LIMIT 1",
                    {{"R", representante}});
  if (tabela.isNull()) return;
  const int proximo = static_cast<int>(
      valorPlanilha(c, "SELECT COALESCE(MAX(ID_LIBERACAO_PRECO), 0) FROM NEXOR_VEN__LIBERACAO_PRECO", {}).toInteger());

  // Two default products and four others; a discount of 3 to 8 % on the table price as the sheet
  // reads it, some with their own commission, one forced on sale, one outside the releaser's bands.
  struct TLinha {
    std::size_t produto;
    double desconto;
    double comissao;
    int venda, foraAlcada;
  };
  const TLinha linhas[] = {{0, 0.05, 0, 0, 0},  {2, 0.03, 2.5, 1, 0}, {7, 0.06, 0, 0, 0},
                           {10, 0.04, 3, 0, 0}, {11, 0.08, 0, 1, 1},  {9, 0.05, 2, 0, 0}};
  RowWriter liberacoes(
      c, "NEXOR_VEN__LIBERACAO_PRECO",
      {"ID_LIBERACAO_PRECO", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "SEQUENCIAL_TABELA_PRECO",
       "SEQUENCIAL_PRODUTO", "PRECO_ANTERIOR", "PRECO_LIBERADO", "DATA_VENCIMENTO", "DATA_VENCIMENTO_FINAL", "COMISSAO",
       "ALTERA_COMISSAO", "VENDA_LIBERADA", "LIBERADO_PRECO_FORA_ALCADA", "REDE", "USUARIO"});
  int id = proximo;
  for (const TLinha& l : linhas) {
    const Produto& p = w.produtos[l.produto];
    const auto preco = w.precos.find({static_cast<int>(tabela.toInteger()), p.sequencial});
    if (preco == w.precos.end()) continue;
    // The package's minimum price: what the sheet shows as the table price.
    const double anterior = precoPlanilha(preco->second * 0.95);
    liberacoes.add({++id, 1, cliente.codigo, representante, tabela, p.sequencial, anterior,
                    precoPlanilha(anterior * (1 - l.desconto)), w.dia(-10), w.dia(20), l.comissao,
                    l.comissao > 0 ? 1 : 0, l.venda, l.foraAlcada, 0, "DEMO"});
  }
}

}  // namespace nexor::database::demo
