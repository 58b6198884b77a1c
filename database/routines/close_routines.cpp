#include "database/routines/close_routines.h"

#include <cmath>
#include <optional>
#include <string>

#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"
#include "platform/db/format.h"

namespace nexor::database {

namespace {

using db::Value;
using stock::runSql;

constexpr int kSlots = 50;

std::string number(double v) { return db::formatFloat("0.###", v); }
double numberOr(const Value& v, double otherwise) { return v.isNull() ? otherwise : v.toFloat(); }
std::string text(const Value& v) { return v.isNull() ? std::string() : v.toText(); }

// An entity counts as active only when its row says so, as the header's save rules read it.
bool entityActive(db::Connection& c, const std::string& table, const char* key, const Value& code) {
  const auto r =
      runSql(c,
             "SELECT E.ATIVA FROM " + table + " X JOIN NEXOR_VEN__ENTIDADE E ON E.ID_ENTIDADE = X.ID_ENTIDADE " +
                 "WHERE X." + key + " = :C",
             {{"C", code}});
  return !r.rows.empty() && numberOr(r.rows[0][0], 0) != 0;
}

// The reason the order may not be closed, or nothing. The first that holds, in the order a person
// checking the order would go: the order itself, its items, who it is for, its terms, its
// distribution.
std::optional<std::string> reason(db::Connection& c, double order) {
  const db::BindList p = {{"P", Value(order)}};
  const auto header = runSql(c,
                             "SELECT P.SITUACAO, P.SITUACAO_SINTEGRA, P.DATA_EMISSAO, P.DATA_ENTREGA, "
                             "COALESCE(P.DISTRIBUICAO_REDE, 0), P.SEQUENCIAL_CATEGORIA_PEDIDO, P.CODIGO_CLIENTE, "
                             "P.CODIGO_REPRESENTANTE, P.SEQUENCIAL_CONDICAO_PAGAMENTO, E.TIPO, C.ATIVA, C.DESCRICAO "
                             "FROM NEXOR_VEN__PEDIDO P LEFT JOIN NEXOR_FIN__ESPECIE_COBRANCA E ON "
                             "E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA LEFT JOIN NEXOR_VEN__CATEGORIA_PEDIDO C "
                             "ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO "
                             "WHERE P.SEQUENCIAL_PEDIDO = :P",
                             p);
  if (header.rows.empty()) return "Pedido " + number(order) + " não encontrado.";
  const auto& h = header.rows[0];
  const std::string situacao = text(h[0]);
  if (situacao == "C") return std::string("Pedido cancelado não pode ser fechado.");
  if (situacao == "F") return std::string("Pedido já faturado não pode ser fechado.");

  // Items: the cancelled ones do not count; one cut to nothing is no fault of the order.
  const auto items = runSql(c,
                            "SELECT PR.CODIGO_PRODUTO, IP.QUANTIDADE, COALESCE(IP.QUANTIDADE_CORTE, 0), "
                            "IP.VALOR_UNITARIO FROM NEXOR_VEN__ITEM_PEDIDO IP JOIN NEXOR_VEN__PRODUTO PR ON "
                            "PR.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO WHERE IP.SEQUENCIAL_PEDIDO = :P AND "
                            "COALESCE(IP.ROTULO, ' ') <> 'CANCELADO' ORDER BY IP.SEQUENCIAL_ITEM_PEDIDO",
                            p);
  if (items.rows.empty()) return std::string("Pedido sem itens");
  for (const auto& i : items.rows) {
    const double q = numberOr(i[1], 0);
    if (i[1].isNull() || q < 0 || (q == 0 && i[2].toFloat() == 0))
      return "Pedido com quantidade inválida no produto " + text(i[0]) + ".";
  }
  for (const auto& i : items.rows)
    if (numberOr(i[1], 0) > 0 && numberOr(i[3], 0) <= 0)
      return "Pedido com item sem preço: produto " + text(i[0]) + ".";

  if (!h[5].isNull() && numberOr(h[10], 0) == 0)
    return "Categoria de pedido " + number(h[5].toFloat()) + " - " + text(h[11]) + " está desativada.";
  if (h[6].isNull()) return std::string("Pedido sem cliente.");
  if (!entityActive(c, "NEXOR_FIN__CLIENTE", "CODIGO_CLIENTE", h[6]))
    return "Cliente " + number(h[6].toFloat()) + " inativo no cadastro de entidades.";
  if (!h[7].isNull() && !entityActive(c, "NEXOR_FIN__REPRESENTANTE", "CODIGO_REPRESENTANTE", h[7]))
    return "Agente " + number(h[7].toFloat()) + " inativo no cadastro de entidades.";
  // A card payment is the customer's own guarantee: a blocked customer may still pay that way.
  if (text(h[9]) != "CT") {
    const auto bloqueio = runSql(c,
                                 "SELECT TIPO FROM NEXOR_FIN__HISTORICO_BLOQUEIO_CLIENTE WHERE CODIGO_CLIENTE = :C "
                                 "ORDER BY DATA DESC, ID_HISTORICO_BLOQUEIO DESC LIMIT 1",
                                 {{"C", h[6]}});
    if (!bloqueio.rows.empty() && text(bloqueio.rows[0][0]) == "B")
      return "Cliente " + number(h[6].toFloat()) + " bloqueado.";
  }
  const std::string sintegra = text(h[1]);
  if (sintegra == "B") return std::string("Cliente com venda bloqueada na consulta Sefaz.");
  if (sintegra == "N")
    return std::string("Cliente não confirmado na consulta Sefaz: habilite o pedido antes de fechá-lo.");

  const auto parcelas = runSql(
      c, "SELECT COUNT(*) FROM NEXOR_VEN__PARCELA_CONDICAO WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :C", {{"C", h[8]}});
  if (h[8].isNull() || parcelas.rows[0][0].toFloat() == 0)
    return std::string("Condição de pagamento sem parcelas cadastradas.");
  // A closed order goes to approval and shipping, which plan by the delivery day.
  if (h[3].isNull()) return std::string("Pedido sem data de entrega.");
  if (!h[2].isNull() && std::floor(h[3].toFloat()) < std::floor(h[2].toFloat()))
    return std::string("Data de entrega anterior à data de emissão do pedido.");

  // A distributed order goes to the stores whole: what no store receives would be lost when the
  // distribution replaces the order.
  if (h[4].toFloat() == 1) {
    std::string soma;
    for (int n = 1; n <= kSlots; ++n)
      soma += (n > 1 ? " + " : "") + std::string("COALESCE(PDR.QUANTIDADE_") + std::to_string(n) + ", 0)";
    const auto rede =
        runSql(c,
               "SELECT PR.CODIGO_PRODUTO, COALESCE(IP.QUANTIDADE, 0), COALESCE(" + soma +
                   ", 0), IP.TIPO_UNIDADE_MEDIDA FROM NEXOR_VEN__ITEM_PEDIDO IP JOIN NEXOR_VEN__PRODUTO PR ON "
                   "PR.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO LEFT JOIN "
                   "NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE PDR ON PDR.SEQUENCIAL_ITEM_PEDIDO = "
                   "IP.SEQUENCIAL_ITEM_PEDIDO WHERE IP.SEQUENCIAL_PEDIDO = :P AND "
                   "COALESCE(IP.ROTULO, ' ') <> 'CANCELADO' ORDER BY IP.SEQUENCIAL_ITEM_PEDIDO",
               p);
    // The stores' quantities are in the item's own unit: a weighed item's in kilos, whatever
    // boxes the grid shows beside them, so the unit is said.
    for (const auto& r : rede.rows)
      if (std::fabs(r[2].toFloat() - r[1].toFloat()) > 0.0005) {
        const std::string unidade = text(r[3]) == "P" ? " KG" : " UN";
        return "Distribuição Rede incompleta: o produto " + text(r[0]) + " tem " + number(r[2].toFloat()) + unidade +
               " distribuído de " + number(r[1].toFloat()) + unidade + ".";
      }
  }
  return std::nullopt;
}

}  // namespace

void registerCloseRoutines(db::RoutineRegistry& registry) {
  registry.add(function("NEXOR_VEN.PKG_PEDIDO.VALIDAR_PEDIDO", {in("P_SEQUENCIAL_PEDIDO")}, db::FieldType::Text,
                        [](db::CallContext& ctx, const std::vector<Value>& args) -> Value {
                          if (args[0].isNull()) return Value("Pedido não informado.");
                          const std::optional<std::string> r = reason(ctx.connection, args[0].toFloat());
                          return r ? Value(*r) : Value();
                        }));
}

}  // namespace nexor::database
