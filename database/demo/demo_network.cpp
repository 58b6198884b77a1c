// Store-network distribution in the demo company: a few open orders of chain stores are
// distributed over stores of their chain (one whole, one in part, one with its stores chosen and
// nothing typed yet), and one store of that chain is blocked, as the store choice shows it.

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
}

}  // namespace nexor::database::demo
