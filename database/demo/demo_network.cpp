// Store-network distribution in the demo company: a few open orders of chain stores are
// distributed over stores of their chain (one whole, one in part, one with its stores chosen and
// nothing typed yet), and one store of that chain is blocked, as the store choice shows it. The
// first order the stock screen lists is of a store of a chain, so that it too can be distributed.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/demo/demo_world.h"

namespace nexor::database::demo {

namespace {

using V = db::Value;

std::string colunasSlots(const char* name, int count) {
  std::string s;
  for (int n = 1; n <= count; ++n) s += std::string(", ") + name + "_" + std::to_string(n);
  return s;
}

// The customer of the first order the stock screen lists on its first product (the first order
// delivering first, up to the screen's 30 days) joins the chain with the most stores that may take
// goods, when it is in none of three or more: the order opened from there can be distributed.
void lojaNaPrimeiraLinhaDoEstoque(World& w) {
  auto& c = w.connection;
  const auto primeiro = c.executeNative(
      "SELECT p.CODIGO_CLIENTE FROM NEXOR_VEN__PEDIDO p WHERE p.CODIGO_EMPRESA = 1 AND p.SITUACAO IN ('E', 'A') AND "
      "COALESCE(p.DATA_ENTREGA, p.DATA_EMISSAO) < :LIMITE AND EXISTS (SELECT 1 FROM NEXOR_VEN__ITEM_PEDIDO i WHERE "
      "i.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO AND i.SEQUENCIAL_PRODUTO = (SELECT MIN(SEQUENCIAL_PRODUTO) FROM "
      "NEXOR_VEN__PRODUTO) AND (i.QUANTIDADE > 0 OR i.QUANTIDADE_CORTE > 0) AND COALESCE(i.ID_CAMPANHA_FIFO, 0) = 0) "
      "ORDER BY COALESCE(p.DATA_ENTREGA, p.DATA_EMISSAO), p.NUMERO_PEDIDO LIMIT 1",
      {{"LIMITE", V(db::DateTime{w.hoje.days + 31})}});
  if (primeiro.rows.empty()) return;
  const char* const livres =
      "COALESCE((SELECT h.TIPO FROM NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE h WHERE h.CODIGO_CLIENTE = l.CODIGO_CLIENTE "
      "ORDER BY h.DATA DESC, h.ID_HISTORICO_BLOQUEIO DESC LIMIT 1), 'D') <> 'B'";
  const V cliente = primeiro.rows[0][0];
  const auto jaTem =
      c.executeNative(std::string("SELECT COUNT(*) FROM NEXOR_FIN__CLIENTE cl JOIN NEXOR_FIN__CLIENTE "
                                  "l ON l.CGC_MATRIZ = cl.CGC_MATRIZ WHERE cl.CODIGO_CLIENTE = :C AND ") +
                          livres,
                      {{"C", cliente}});
  if (jaTem.rows[0][0].toFloat() >= 3) return;
  const auto rede = c.executeNative(std::string("SELECT l.CGC_MATRIZ FROM NEXOR_FIN__CLIENTE l WHERE l.CGC_MATRIZ IS "
                                                "NOT NULL AND ") +
                                        livres +
                                        " GROUP BY l.CGC_MATRIZ HAVING COUNT(*) >= 2 ORDER BY COUNT(*) DESC, "
                                        "l.CGC_MATRIZ LIMIT 1",
                                    {});
  if (rede.rows.empty()) return;
  c.executeNative("UPDATE NEXOR_FIN__CLIENTE SET CGC_MATRIZ = :M WHERE CODIGO_CLIENTE = :C",
                  {{"M", rede.rows[0][0]}, {"C", cliente}});
}

}  // namespace

void gerarDistribuicaoRede(World& w) {
  auto& c = w.connection;
  // Orders of chain stores dated from today on, with items, as the stock screen lists them (open
  // again, to be distributed);
  // first those with the product the stock screen opens on (the first of its first family and
  // line), whose orders it lists at once.
  const auto pedidos = c.executeNative(
      "SELECT p.SEQUENCIAL_PEDIDO, cl.CGC_MATRIZ FROM NEXOR_VEN__PEDIDO p JOIN NEXOR_FIN__CLIENTE cl ON "
      "cl.CODIGO_CLIENTE = p.CODIGO_CLIENTE WHERE cl.CGC_MATRIZ IS NOT NULL AND p.SITUACAO IN "
      "('A', 'E') AND p.SEQUENCIAL_ROMANEIO IS NULL AND p.DATA_EMISSAO >= :HOJE AND EXISTS (SELECT 1 "
      "FROM NEXOR_VEN__ITEM_PEDIDO i WHERE i.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO) ORDER BY EXISTS (SELECT 1 FROM "
      "NEXOR_VEN__ITEM_PEDIDO i WHERE i.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO AND i.SEQUENCIAL_PRODUTO = (SELECT "
      "pr.SEQUENCIAL_PRODUTO FROM NEXOR_VEN__PRODUTO pr JOIN NEXOR_MAT__MATERIAL m ON m.CODIGO_MATERIAL = "
      "pr.CODIGO_MATERIAL JOIN NEXOR_MAT__FAMILIA f ON f.CODIGO_FAMILIA = m.CODIGO_FAMILIA JOIN NEXOR_VEN__LINHA l ON "
      "l.SEQUENCIAL_LINHA = pr.SEQUENCIAL_LINHA ORDER BY f.DESCRICAO, l.DESCRICAO, pr.CODIGO_PRODUTO LIMIT 1)) DESC, "
      "p.SEQUENCIAL_PEDIDO LIMIT 12",
      {{"HOJE", V(db::DateTime{w.hoje.days})}});
  long long id = 0;
  int distribuidos = 0;
  for (const auto& pedido : pedidos.rows) {
    if (distribuidos == 3) break;
    // The chain's stores that may take goods (none whose latest blocking row blocks it).
    const auto lojas = c.executeNative(
        "SELECT cl.CODIGO_CLIENTE FROM NEXOR_FIN__CLIENTE cl WHERE cl.CGC_MATRIZ = :M AND COALESCE((SELECT h.TIPO "
        "FROM NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE h WHERE h.CODIGO_CLIENTE = cl.CODIGO_CLIENTE ORDER BY h.DATA "
        "DESC, h.ID_HISTORICO_BLOQUEIO DESC LIMIT 1), 'D') <> 'B' ORDER BY cl.CODIGO_CLIENTE",
        {{"M", pedido[1]}});
    if (lojas.rows.size() < 4) continue;
    const int caso = distribuidos++;
    const int quantas = 3 + caso;
    c.executeNative("UPDATE NEXOR_VEN__PEDIDO SET DISTRIBUICAO_REDE = 1, FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = :P",
                    {{"P", pedido[0]}});
    const auto itens = c.executeNative(
        "SELECT SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE, TIPO_UNIDADE_MEDIDA FROM NEXOR_VEN__ITEM_PEDIDO WHERE "
        "SEQUENCIAL_PEDIDO = :P ORDER BY SEQUENCIAL_ITEM_PEDIDO",
        {{"P", pedido[0]}});
    const std::string colunas =
        "INSERT INTO NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, "
        "SEQUENCIAL_ITEM_PEDIDO" +
        colunasSlots("CODIGO_CLIENTE", quantas) + colunasSlots("QUANTIDADE", quantas) + ") VALUES (";
    for (const auto& item : itens.rows) {
      db::BindList binds = {{"ID", V(++id)}, {"ITEM", item[0]}};
      std::string valores = ":ID, :ITEM";
      for (int n = 1; n <= quantas; ++n) {
        valores += ", :L" + std::to_string(n);
        binds.push_back({"L" + std::to_string(n), lojas.rows[static_cast<std::size_t>(n - 1)][0]});
      }
      // Whole (the last store takes what the others leave), about two thirds, or nothing yet.
      const double total = item[1].isNull() ? 0 : item[1].toFloat();
      const bool unidades = item[2].toText() == "U";
      const double parte = caso == 0 ? 1.0 : caso == 1 ? 2.0 / 3.0 : 0.0;
      auto arredonda = [&](double q) { return unidades ? std::floor(q + 1e-9) : std::round(q * 1000) / 1000; };
      double resto = arredonda(total * parte);
      for (int n = 1; n <= quantas; ++n) {
        const double q = n == quantas ? std::round(resto * 1000) / 1000 : arredonda(resto / (quantas - n + 1));
        resto -= q;
        valores += ", :Q" + std::to_string(n);
        binds.push_back({"Q" + std::to_string(n), caso == 2 ? V() : V(q)});
      }
      c.executeNative(colunas + valores + ")", binds);
    }
    // A blocked store of the first chain: listed in red, refused when ticked.
    if (caso == 0) {
      const V bloqueada = lojas.rows.back()[0];
      c.executeNative(
          "INSERT INTO NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, DATA, TIPO, "
          "MOTIVO, USUARIO, TIPO_MOTIVO) SELECT COALESCE(MAX(ID_HISTORICO_BLOQUEIO), 0) + 1, :C, :D, 'B', 'Títulos "
          "vencidos', 'SUPERVISOR', 1 FROM NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE",
          {{"C", bloqueada}, {"D", V(w.dia(-2))}});
    }
  }
  lojaNaPrimeiraLinhaDoEstoque(w);
}

}  // namespace nexor::database::demo
