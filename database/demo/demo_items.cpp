// What the item form's stock displays need of the demo company besides the stock and the quotas:
// a category that validates the sales quota, with a few of the slaughterhouse's orders in it (some
// still being typed), and a product of those whose quota is already sold beyond it.

#include "database/demo/demo_rows.h"
#include "database/demo/demo_world.h"

namespace nexor::database::demo {

void gerarQuantidadesItens(World& w) {
  auto& c = w.connection;
  RowWriter categoria(c, "NEXOR_VEN__CATEGORIA_PEDIDO",
                      {"SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO", "ATIVA", "CATEGORIA_DEFAULT", "NECESSITA_APROVACAO",
                       "BLOQUEIO_POR_LIMITE", "UTILIZA_COTA_ESTOQUE", "TOLERANCIA", "CODIGO_MODELO_DOCUMENTO"});
  categoria.add({8, "Venda Programada (Cota)", 1, 0, "N", 1, 1, 10, "55"});
  RowWriter empresas(c, "NEXOR_VEN__CATEGORIA_PEDIDO_EMPRESA", {"SEQUENCIAL_CATEGORIA_PEDIDO", "CODIGO_EMPRESA"});
  empresas.add({8, 1});
  empresas.add({8, 2});
  // Every agent may use it.
  RowWriter representantes(c, "NEXOR_VEN__CATEGORIA_PEDIDO_REPRESENTANTE",
                           {"SEQUENCIAL_CATEGORIA_PEDIDO", "CODIGO_REPRESENTANTE", "\"DEFAULT\""});
  for (const auto& a : w.representantes) representantes.add({8, a.codigo, 0});
  // One approved order in twenty of the slaughterhouse sells against the quota, and so does one in
  // three of the orders still being typed on the quota's day.
  c.executeNative(
      "UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 8 WHERE CODIGO_EMPRESA = 1 "
      "AND SEQUENCIAL_CATEGORIA_PEDIDO = 1 AND ((SITUACAO = 'A' AND SEQUENCIAL_PEDIDO % 20 = 0) OR "
      "(FECHADO = 0 AND SEQUENCIAL_PEDIDO % 3 = 0 AND DATA_EMISSAO = (SELECT MAX(DATA) FROM "
      "NEXOR_VEN__DISPONIBILIDADE_VENDA WHERE CODIGO_EMPRESA = 1)))");
  // The product of the orders being typed that sold most of its quota that day has sold three
  // boxes more.
  c.executeNative(
      "UPDATE NEXOR_VEN__DISPONIBILIDADE_PRODUTO SET QUANTIDADE_VENDA = QUANTIDADE + 3 "
      "WHERE ID_DISPONIBILIDADE_PRODUTO = (SELECT DP.ID_DISPONIBILIDADE_PRODUTO FROM "
      "NEXOR_VEN__DISPONIBILIDADE_PRODUTO DP JOIN NEXOR_VEN__DISPONIBILIDADE_VENDA DV "
      "ON DV.ID_DISPONIBILIDADE_VENDA = DP.ID_DISPONIBILIDADE_VENDA AND DV.CODIGO_EMPRESA = 1 "
      "WHERE DP.SEQUENCIAL_PRODUTO IN (SELECT IT.SEQUENCIAL_PRODUTO FROM NEXOR_VEN__ITEM_PEDIDO IT "
      "JOIN NEXOR_VEN__PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO "
      "WHERE P.SEQUENCIAL_CATEGORIA_PEDIDO = 8 AND P.FECHADO = 0) "
      "ORDER BY COALESCE(DP.QUANTIDADE_VENDA, 0) - DP.QUANTIDADE DESC, DP.ID_DISPONIBILIDADE_PRODUTO LIMIT 1)");
}

}  // namespace nexor::database::demo
