#include "database/routines/network_routines.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "database/routines/order_rows.h"
#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"
#include "platform/db/error.h"
#include "platform/db/format.h"

namespace nexor::database {

namespace {

using db::Value;
using stock::runSql;

constexpr int kSlots = 50;

[[noreturn]] void refuse(const std::string& text) { throw db::Error::oracle(20001, text); }

std::string number(double v) { return db::formatFloat("0.###", v); }

std::string slotColumns(const char* name) {
  std::string s;
  for (int n = 1; n <= kSlots; ++n) s += std::string(n > 1 ? ", " : "") + name + "_" + std::to_string(n);
  return s;
}

struct Item {
  Value key;
  std::string product;
  double quantity = 0;
  std::vector<Value> stores, quantities;  // by slot
};

// The order's items with their distribution rows.
std::vector<Item> distributedItems(db::Connection& c, double order) {
  const auto rows = runSql(c,
                           "SELECT IP.SEQUENCIAL_ITEM_PEDIDO, PR.CODIGO_PRODUTO, IP.QUANTIDADE, " +
                               slotColumns("PDR.CODIGO_CLIENTE") + ", " + slotColumns("PDR.QUANTIDADE") +
                               " FROM NEXOR_VEN__ITEM_PEDIDO IP JOIN NEXOR_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = "
                               "IP.SEQUENCIAL_PRODUTO LEFT JOIN NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE PDR ON "
                               "PDR.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO WHERE IP.SEQUENCIAL_PEDIDO = :P "
                               "ORDER BY IP.SEQUENCIAL_ITEM_PEDIDO",
                           {{"P", Value(order)}});
  std::vector<Item> items;
  for (const auto& r : rows.rows) {
    Item item;
    item.key = r[0];
    item.product = r[1].toText();
    item.quantity = r[2].isNull() ? 0 : r[2].toFloat();
    item.stores.assign(r.begin() + 3, r.begin() + 3 + kSlots);
    item.quantities.assign(r.begin() + 3 + kSlots, r.begin() + 3 + 2 * kSlots);
    items.push_back(std::move(item));
  }
  return items;
}

double quantityOf(const Value& v) { return v.isNull() ? 0 : v.toFloat(); }

// One order per store of the chain over which an approved order is distributed, each with the
// quantities the distribution gives its store; the order itself is then cancelled. The order must
// be distributed whole: what no store receives would be lost with the cancelled order.
void geraPedidoDistribuicaoRede(db::CallContext& ctx, std::vector<Value>& args) {
  stock::requireWriteContext(ctx);
  db::Connection& c = ctx.connection;
  if (args[0].isNull()) refuse("Pedido não informado.");
  const double origem = args[0].toFloat();
  const auto header = runSql(c,
                             "SELECT COALESCE(DISTRIBUICAO_REDE, 0), SITUACAO, CODIGO_EMPRESA FROM NEXOR_VEN__PEDIDO "
                             "WHERE SEQUENCIAL_PEDIDO = :P",
                             {{"P", Value(origem)}});
  if (header.rows.empty()) refuse("Pedido " + number(origem) + " não encontrado.");
  // Only an approved order is distributed; a waiting one is when it is approved.
  if (header.rows[0][0].toFloat() != 1 || header.rows[0][1].toText() != "A") return;

  const std::vector<Item> items = distributedItems(c, origem);
  std::map<double, int> slotOfStore;  // every store, by the slot it holds on the first row that has it
  std::map<int, double> storeOfSlot;
  for (const Item& item : items) {
    double distributed = 0;
    for (int n = 0; n < kSlots; ++n) {
      const double q = quantityOf(item.quantities[n]);
      if (q < 0) refuse("Distribuição Rede: quantidade negativa no produto " + item.product + ".");
      if (q == 0) continue;
      if (item.stores[n].isNull())
        refuse("Distribuição Rede: o produto " + item.product + " tem quantidade numa coluna sem loja.");
      const double store = item.stores[n].toFloat();
      if (auto [it, added] = storeOfSlot.emplace(n + 1, store); !added && it->second != store)
        refuse("Distribuição Rede: as lojas dos itens do pedido não coincidem.");
      slotOfStore.emplace(store, n + 1);
      distributed += q;
    }
    if (std::fabs(distributed - item.quantity) > 0.0005)
      refuse("Distribuição Rede: o produto " + item.product + " tem " + number(distributed) + " distribuído de " +
             number(item.quantity) + ".");
  }
  if (storeOfSlot.empty()) return;

  const auto sq =
      runSql(c, "SELECT SQ_PEDIDO FROM NEXOR_VEN__PARAMETROS WHERE CODIGO_EMPRESA = :E", {{"E", header.rows[0][2]}});
  std::string sequence = sq.rows.empty() || sq.rows[0][0].isNull() ? std::string() : sq.rows[0][0].toText();
  if (sequence.find_first_not_of(' ') == std::string::npos) sequence = "NEXOR_VEN.SQ_PEDIDO";
  const std::string copyHeader =
      copyRowSql(c, "NEXOR_VEN__PEDIDO",
                 {{"SEQUENCIAL_PEDIDO", ":NOVO"},
                  {"NUMERO_PEDIDO", ":NUMERO"},
                  {"CODIGO_CLIENTE", ":LOJA"},
                  {"SEQUENCIAL_PEDIDO_ORIGEM", ":ORIGEM"},
                  {"SEQUENCIAL_REGIAO_VENDA",
                   "COALESCE((SELECT CL.SEQUENCIAL_REGIAO_VENDA FROM NEXOR_FIN__CLIENTE CL WHERE CL.CODIGO_CLIENTE = "
                   ":LOJA), SEQUENCIAL_REGIAO_VENDA)"},
                  {"DISTRIBUICAO_REDE", "0"},
                  {"SEQUENCIAL_LOCAL_ENTREGA", "NULL"},
                  {"SEQUENCIAL_ROMANEIO", "NULL"},
                  {"ORDEM_CARREGAMENTO", "NULL"},
                  {"ID_LINK", "NULL"},
                  {"URL_LINK", "NULL"},
                  {"ORDER_NUMBER_LINK", "NULL"},
                  {"CARTAO_SITUACAO", "NULL"},
                  {"USUARIO_CRIACAO", ":USUARIO"},
                  {"DATA_CRIACAO", "ora_sysdate()"}},
                 "SEQUENCIAL_PEDIDO = :ORIGEM");
  const std::string copyItem = copyRowSql(c, "NEXOR_VEN__ITEM_PEDIDO",
                                          {{"SEQUENCIAL_ITEM_PEDIDO", ":ITEM_NOVO"},
                                           {"SEQUENCIAL_PEDIDO", ":NOVO"},
                                           {"QUANTIDADE", ":Q"},
                                           {"QUANTIDADE_ORIGINAL", ":Q"},
                                           {"QUANTIDADE_FATURAMENTO",
                                            "CASE WHEN COALESCE(QUANTIDADE, 0) = 0 THEN QUANTIDADE_FATURAMENTO ELSE "
                                            "QUANTIDADE_FATURAMENTO * :Q / QUANTIDADE END"}},
                                          "SEQUENCIAL_ITEM_PEDIDO = :ITEM");
  const Value user(c.session().user);
  for (const auto& [slot, store] : storeOfSlot) {
    const double novo = nextFreeNumber(c, sequence, "NEXOR_VEN__PEDIDO", "SEQUENCIAL_PEDIDO");
    runSql(c, copyHeader,
           {{"NOVO", Value(novo)},
            {"NUMERO", Value(number(novo))},
            {"LOJA", Value(store)},
            {"ORIGEM", Value(origem)},
            {"USUARIO", user}});
    for (const Item& item : items) {
      const double q = quantityOf(item.quantities[slot - 1]);
      if (q == 0) continue;
      runSql(c, copyItem,
             {{"ITEM_NOVO", Value(nextFreeNumber(c, "NEXOR_VEN.SQ_ITEM_PEDIDO", "NEXOR_VEN__ITEM_PEDIDO",
                                                 "SEQUENCIAL_ITEM_PEDIDO"))},
              {"NOVO", Value(novo)},
              {"Q", Value(q)},
              {"ITEM", item.key}});
    }
  }
  runSql(c,
         "UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = ora_sysdate(), USUARIO_CANCELAMENTO = :U, "
         "SEQUENCIAL_MOTIVO_CANCELAMENTO = (SELECT MIN(SEQUENCIAL_MOTIVO_CANCELAMENTO) FROM "
         "NEXOR_VEN__MOTIVO_CANCELAMENTO) WHERE SEQUENCIAL_PEDIDO = :P",
         {{"P", Value(origem)}, {"U", user}});
}

// Removes the orders made from an order's distribution, with their items. One that has gone on
// (on a load manifest, invoiced) cannot be taken back.
void desfazPedidoDistribRede(db::CallContext& ctx, std::vector<Value>& args) {
  stock::requireWriteContext(ctx);
  db::Connection& c = ctx.connection;
  if (args[0].isNull()) refuse("Pedido não informado.");
  const db::BindList p = {{"P", args[0]}};
  const auto adiante = runSql(c,
                              "SELECT NUMERO_PEDIDO FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :P AND "
                              "(SEQUENCIAL_ROMANEIO IS NOT NULL OR SITUACAO = 'F') ORDER BY SEQUENCIAL_PEDIDO LIMIT 1",
                              p);
  if (!adiante.rows.empty())
    refuse("O pedido " + adiante.rows[0][0].toText() +
           " gerado pela Distribuição Rede já está em romaneio ou faturado e não pode ser desfeito.");
  runSql(c,
         "DELETE FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO FROM "
         "NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :P)",
         p);
  runSql(c, "DELETE FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :P", p);
}

}  // namespace

void registerNetworkRoutines(db::RoutineRegistry& registry) {
  registry.add(procedure("NEXOR_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE", {in("P_SEQUENCIAL_PEDIDO")},
                         geraPedidoDistribuicaoRede));
  registry.add(procedure("NEXOR_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE", {in("P_SEQUENCIAL_PEDIDO")},
                         desfazPedidoDistribRede));
}

}  // namespace nexor::database
