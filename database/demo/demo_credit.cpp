// The credit demo: three customers of their own (not of a chain) with open orders of the first
// company, whose credit limits are set from what they owe and have on order: one well over its
// limit, one with a small amount still available, one with room to spare; and a history row of
// each, as the replicated credit mode reads it, dated this morning.

#include <cmath>
#include <string>

#include "database/demo/demo_rows.h"
#include "database/demo/demo_world.h"
#include "platform/db/format.h"

namespace nexor::database::demo {

namespace {

using V = db::Value;

double centavos(double v) { return std::round(v * 100) / 100; }

}  // namespace

void gerarCredito(World& w) {
  auto& c = w.connection;
  // The category's tolerance widens every limit.
  const db::Result tolerancia = c.executeNative(
      "SELECT COALESCE(TOLERANCIA, 0) / 100.0 FROM NEXOR_VEN__CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1");
  const double fator = 1 + (tolerancia.rows.empty() ? 0 : tolerancia.rows[0][0].toFloat());
  const db::Result clientes = c.executeNative(
      "SELECT CL.CODIGO_CLIENTE FROM NEXOR_FIN__CLIENTE CL WHERE CL.CGC_MATRIZ IS NULL AND CL.CODIGO_CLIENTE "
      "BETWEEN 1001 AND 8999 AND CL.BLOQUEIO_LIMITE = 1 AND EXISTS (SELECT 1 FROM NEXOR_VEN__PEDIDO P JOIN "
      "NEXOR_VEN__ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO WHERE P.CODIGO_CLIENTE = "
      "CL.CODIGO_CLIENTE AND P.CODIGO_EMPRESA = 1 AND P.SITUACAO = 'A' AND P.SEQUENCIAL_CATEGORIA_PEDIDO = 1) "
      "ORDER BY CL.CODIGO_CLIENTE LIMIT 3");
  RowWriter historico(c, "NEXOR_VEN__HISTORICO_LIMITE_CREDITO_RPL",
                      {"ID_HISTORICO_LIMITE_CREDITO", "CODIGO_CLIENTE", "DATA_ATUALIZACAO", "VALOR_CREDITO_TOTAL",
                       "VALOR_DEBITO_TOTAL", "VALOR_DEBITO_FINANCEIRO", "VALOR_DEBITO_PEDIDOS_PENDENTES",
                       "VALOR_DISPONIVEL", "OBSERVACAO_ATUALIZACAO", "SITUACAO_ATUALIZACAO"});
  int id = static_cast<int>(
      c.executeNative(
           "SELECT COALESCE(MAX(ID_HISTORICO_LIMITE_CREDITO), 0) FROM NEXOR_VEN__HISTORICO_LIMITE_CREDITO_RPL")
          .rows[0][0]
          .toInteger());
  const db::DateTime manha{w.hoje.days + 8.0 / 24};
  for (std::size_t i = 0; i < clientes.rows.size(); ++i) {
    const V cliente = clientes.rows[i][0];
    // What the finance package counts against the limit: the open titles and the orders still to
    // be invoiced, each item valued as the package values it.
    const db::Result figuras = c.executeNative(
        "SELECT (SELECT COALESCE(SUM(VALOR), 0) FROM NEXOR_FIN__TITULO_RECEBER WHERE CODIGO_CLIENTE = :C AND "
        "DATA_BAIXA IS NULL), (SELECT COALESCE(SUM(ROUND(IT.VALOR_UNITARIO * CASE WHEN COALESCE(IT.EXPEDIDO, 0) = 1 "
        "THEN CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) "
        "= 'KG' THEN COALESCE(NULLIF(IT.QUANTIDADE_PESO, 0), IT.QUANTIDADE * PR.PESO_LIQUIDO) WHEN "
        "IT.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(NULLIF(IT.QUANTIDADE_EXPEDIDO, 0), IT.QUANTIDADE) ELSE "
        "COALESCE(NULLIF(IT.QUANTIDADE_PESO, 0), IT.QUANTIDADE) END WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' AND "
        "COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN IT.QUANTIDADE * PR.PESO_LIQUIDO "
        "ELSE IT.QUANTIDADE END, 2)), 0) FROM NEXOR_VEN__PEDIDO P JOIN NEXOR_VEN__ITEM_PEDIDO IT ON "
        "IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO JOIN NEXOR_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = "
        "IT.SEQUENCIAL_PRODUTO WHERE P.CODIGO_CLIENTE = :C AND P.SITUACAO IN ('E', 'A'))",
        {{"C", cliente}});
    const double debito = centavos(figuras.rows[0][0].toFloat()), pendentes = centavos(figuras.rows[0][1].toFloat());
    const double devido = debito + pendentes;
    double limite;
    if (i == 0)  // over: half of what it owes
      limite = centavos(devido / 2);
    else if (i == 1)  // near: a couple of hundred left, with the tolerance
      limite = std::ceil((devido + 250) / fator * 100) / 100;
    else  // under: three times what it owes
      limite = centavos(devido * 3 + 10000);
    c.executeNative("UPDATE NEXOR_FIN__CREDITO_CLIENTE SET LIMITE_CREDITO = :L WHERE CODIGO_CLIENTE = :C",
                    {{"L", V(limite)}, {"C", cliente}});
    historico.add({++id, cliente, manha, limite, centavos(devido), debito, pendentes, centavos(limite - devido),
                   "Atualizado em " + db::formatDateTime("dd/mm/yyyy hh:nn:ss", manha), 1});
  }
}

}  // namespace nexor::database::demo
