// Orders to close in the demo company: among the orders of the product the stock screen opens on, a
// few are open and ready to close, and one fails each check of the database's validation that the
// detail's own checks leave to it (a category since deactivated, a customer the taxpayer registry
// could not confirm, an item without price, an item without quantity). Each says in its remark
// what it shows.

#include <map>
#include <string>
#include <vector>

#include "database/demo/demo_world.h"

namespace nexor::database::demo {

void observacao(db::sqlite::SqliteConnection& c, const db::Value& pedido, const std::string& texto) {
  c.executeNative("UPDATE NEXOR_VEN__PEDIDO SET OBSERVACAO_PEDIDO = :T WHERE SEQUENCIAL_PEDIDO = :P",
                  {{"T", db::Value(texto)}, {"P", pedido}});
}

namespace {

using V = db::Value;

// The rows of `tabela` that belong to category `antiga`, copied to category `nova`; in the category
// table itself the copy takes the values `proprias` gives for some of its columns (SQL expressions).
void copiaDaCategoria(db::sqlite::SqliteConnection& c, const std::string& tabela, const V& antiga, const V& nova,
                      const std::map<std::string, std::string>& proprias) {
  std::string colunas, valores;
  for (const auto& col : c.executeNative("PRAGMA table_info(" + tabela + ")").rows) {
    const std::string nome = col[1].toText(), citado = '"' + nome + '"';  // some are called DEFAULT
    colunas += (colunas.empty() ? "" : ", ") + citado;
    const auto propria = proprias.find(nome);
    valores += std::string(valores.empty() ? "" : ", ") +
               (nome == "SEQUENCIAL_CATEGORIA_PEDIDO"                                  ? ":NOVA"
                : tabela == "NEXOR_VEN__CATEGORIA_PEDIDO" && propria != proprias.end() ? propria->second
                                                                                       : citado);
  }
  c.executeNative("INSERT INTO " + tabela + " (" + colunas + ") SELECT " + valores + " FROM " + tabela +
                      " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :ANTIGA",
                  {{"NOVA", nova}, {"ANTIGA", antiga}});
}

// A copy of the order's category with the same agents, customers, companies and tax rows (which
// the stock screen reads to list the order), differing in `proprias`, becomes the order's.
void categoriaPropria(db::sqlite::SqliteConnection& c, const V& pedido,
                      const std::map<std::string, std::string>& proprias) {
  const auto atual = c.executeNative(
      "SELECT SEQUENCIAL_CATEGORIA_PEDIDO FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", pedido}});
  if (atual.rows.empty() || atual.rows[0][0].isNull()) return;
  const V antiga = atual.rows[0][0];
  const V nova = c.executeNative(
                      "SELECT COALESCE(MAX(SEQUENCIAL_CATEGORIA_PEDIDO), 0) + 1 FROM "
                      "NEXOR_VEN__CATEGORIA_PEDIDO")
                     .rows[0][0];
  for (const char* tabela :
       {"NEXOR_VEN__CATEGORIA_PEDIDO", "NEXOR_VEN__CATEGORIA_PEDIDO_REPRESENTANTE",
        "NEXOR_VEN__CATEGORIA_PEDIDO_CLIENTE", "NEXOR_VEN__CATEGORIA_PEDIDO_EMPRESA", "NEXOR_VEN__ITEM_GRUPO_ICMS"})
    copiaDaCategoria(c, tabela, antiga, nova, proprias);
  c.executeNative("UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = :NOVA WHERE SEQUENCIAL_PEDIDO = :P",
                  {{"NOVA", nova}, {"P", pedido}});
}

// The order keeps a category it could be saved with, which may no longer be used to close.
void categoriaDesativada(db::sqlite::SqliteConnection& c, const V& pedido) {
  categoriaPropria(c, pedido, {{"ATIVA", "0"}, {"DESCRICAO", "DESCRICAO || ' (antiga)'"}});
}

// The order's first item (by key), for the item faults.
V primeiroItem(db::sqlite::SqliteConnection& c, const V& pedido) {
  const auto r = c.executeNative(
      "SELECT MIN(SEQUENCIAL_ITEM_PEDIDO) FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", pedido}});
  return r.rows.empty() ? V() : r.rows[0][0];
}

}  // namespace

void gerarFechamentoPedidos(World& w) {
  auto& c = w.connection;
  // Orders of the slaughterhouse delivering within the month, not on a manifest, distributed or paid
  // by link, of customers the save and the close accept, whose items all have a quantity and a
  // price and reach the agent's minimum, within the customer's limit per order and with credit left
  // for as much again (what the finance package counts: open titles and orders still to invoice);
  // first those of the product the stock screen opens on (the first it reads), which it lists at
  // once, those still waiting for approval first. They are open again, as typed and not yet closed.
  const auto pedidos = c.executeNative(R"(
    WITH valor AS (
      SELECT i.SEQUENCIAL_PEDIDO, ROUND(i.VALOR_UNITARIO * CASE WHEN i.TIPO_UNIDADE_MEDIDA = 'U' AND
        COALESCE(pr.CODIGO_UNIDADE_PESO, pr.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN i.QUANTIDADE *
        COALESCE(i.PESO_MEDIO_ESTOQUE, pr.PESO_LIQUIDO, 0) ELSE i.QUANTIDADE END, 2) AS VALOR
      FROM NEXOR_VEN__ITEM_PEDIDO i JOIN NEXOR_VEN__PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO),
    total AS (SELECT SEQUENCIAL_PEDIDO, SUM(COALESCE(VALOR, 0)) AS VALOR FROM valor GROUP BY SEQUENCIAL_PEDIDO),
    pendentes AS (
      SELECT o.CODIGO_CLIENTE, SUM(t.VALOR) AS VALOR FROM NEXOR_VEN__PEDIDO o
      JOIN total t ON t.SEQUENCIAL_PEDIDO = o.SEQUENCIAL_PEDIDO WHERE o.SITUACAO IN ('E', 'A')
      GROUP BY o.CODIGO_CLIENTE),
    titulos AS (
      SELECT CODIGO_CLIENTE, SUM(VALOR) AS VALOR FROM NEXOR_FIN__TITULO_RECEBER WHERE DATA_BAIXA IS NULL
      GROUP BY CODIGO_CLIENTE)
    SELECT p.SEQUENCIAL_PEDIDO
    FROM NEXOR_VEN__PEDIDO p
    JOIN NEXOR_FIN__CLIENTE cl ON cl.CODIGO_CLIENTE = p.CODIGO_CLIENTE
    JOIN NEXOR_VEN__ENTIDADE e ON e.ID_ENTIDADE = cl.ID_ENTIDADE
    JOIN NEXOR_VEN__CATEGORIA_PEDIDO cp ON cp.SEQUENCIAL_CATEGORIA_PEDIDO = p.SEQUENCIAL_CATEGORIA_PEDIDO
    JOIN total tp ON tp.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO
    LEFT JOIN pendentes pe ON pe.CODIGO_CLIENTE = p.CODIGO_CLIENTE
    LEFT JOIN titulos ti ON ti.CODIGO_CLIENTE = p.CODIGO_CLIENTE
    LEFT JOIN NEXOR_FIN__CREDITO_CLIENTE cc ON cc.CODIGO_CLIENTE = p.CODIGO_CLIENTE
    WHERE p.CODIGO_EMPRESA = 1 AND p.SITUACAO IN ('A', 'E') AND p.SEQUENCIAL_ROMANEIO IS NULL
      AND COALESCE(p.DISTRIBUICAO_REDE, 0) = 0 AND p.SEQUENCIAL_PEDIDO_ORIGEM IS NULL AND p.ID_LINK IS NULL
      AND p.CARTAO_SITUACAO IS NULL AND p.DATA_ENTREGA BETWEEN :HOJE AND :HOJE + 30
      AND COALESCE(e.ATIVA, 0) <> 0 AND COALESCE(cp.ATIVA, 0) <> 0
      AND COALESCE(p.SITUACAO_SINTEGRA, 'H') NOT IN ('N', 'B')
      AND COALESCE((SELECT h.TIPO FROM NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE h WHERE h.CODIGO_CLIENTE = p.CODIGO_CLIENTE
        ORDER BY h.DATA DESC, h.ID_HISTORICO_BLOQUEIO DESC LIMIT 1), 'D') <> 'B'
      AND EXISTS (SELECT 1 FROM NEXOR_VEN__PARCELA_CONDICAO pc
        WHERE pc.SEQUENCIAL_CONDICAO_PAGAMENTO = p.SEQUENCIAL_CONDICAO_PAGAMENTO)
      AND NOT EXISTS (SELECT 1 FROM NEXOR_VEN__ITEM_PEDIDO i WHERE i.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO
        AND (COALESCE(i.QUANTIDADE, 0) <= 0 OR COALESCE(i.VALOR_UNITARIO, 0) <= 0))
      AND tp.VALOR >= COALESCE((SELECT r.PEDIDO_MINIMO FROM NEXOR_FIN__ESPECIE_COBRANCA_REPRES r
        WHERE r.ID_ESPECIE_COBRANCA = p.ID_ESPECIE_COBRANCA AND r.CODIGO_REPRESENTANTE = p.CODIGO_REPRESENTANTE), 0)
      AND tp.VALOR <= CASE WHEN cl.LIMITE_PEDIDO > 0 THEN cl.LIMITE_PEDIDO WHEN cl.LIMITE_PEDIDO < 0 THEN tp.VALOR
        ELSE COALESCE((SELECT MAX(m.LIMITE_PEDIDO) FROM NEXOR_FIN__CLIENTE m WHERE m.CGC = cl.CGC_MATRIZ AND
        m.LIMITE_PEDIDO > 0), tp.VALOR) END
      AND COALESCE(cc.LIMITE_CREDITO, 0) * (1 + COALESCE(cp.TOLERANCIA, 0) / 100.0) - COALESCE(pe.VALOR, 0) -
        COALESCE(ti.VALOR, 0) >= tp.VALOR
    ORDER BY EXISTS (SELECT 1 FROM NEXOR_VEN__ITEM_PEDIDO i WHERE i.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO AND
      i.SEQUENCIAL_PRODUTO = (SELECT MIN(SEQUENCIAL_PRODUTO) FROM NEXOR_VEN__PRODUTO)) DESC, p.SITUACAO = 'E' DESC,
      p.DATA_ENTREGA, p.SEQUENCIAL_PEDIDO
    LIMIT 6)",
                                       {{"HOJE", V(db::DateTime{w.hoje.days})}});
  const auto& linhas = pedidos.rows;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const V pedido = linhas[i][0];
    c.executeNative("UPDATE NEXOR_VEN__PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = :P", {{"P", pedido}});
    switch (i) {
      case 0:
      case 1:
        observacao(c, pedido, "Pedido de demonstração: pronto para fechar.");
        break;
      case 2:
        categoriaDesativada(c, pedido);
        observacao(c, pedido, "Pedido de demonstração: a categoria foi desativada e o fechamento é recusado.");
        break;
      case 3:
        // Its category asks the registry, so the detail offers "Habilitar Pedido" on every road.
        categoriaPropria(c, pedido,
                         {{"CONSULTA_SIT_CLIENTE_SEFAZ", "1"}, {"DESCRICAO", "DESCRICAO || ' (consulta Sefaz)'"}});
        c.executeNative("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = :P",
                        {{"P", pedido}});
        observacao(c, pedido,
                   "Pedido de demonstração: a consulta Sefaz não confirmou o cliente; habilite o pedido para fechar.");
        break;
      case 4:
        c.executeNative("UPDATE NEXOR_VEN__ITEM_PEDIDO SET VALOR_UNITARIO = 0 WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
                        {{"I", primeiroItem(c, pedido)}});
        observacao(c, pedido, "Pedido de demonstração: um item está sem preço e o fechamento é recusado.");
        break;
      case 5:
        c.executeNative("UPDATE NEXOR_VEN__ITEM_PEDIDO SET QUANTIDADE = 0 WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
                        {{"I", primeiroItem(c, pedido)}});
        observacao(c, pedido, "Pedido de demonstração: um item está sem quantidade e o fechamento é recusado.");
        break;
      default:
        break;
    }
  }
}

}  // namespace nexor::database::demo
