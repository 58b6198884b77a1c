#include "database/routines/credit_routines.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/db/rounding.h"
#include "platform/db/server_clock.h"

namespace nexor::database {

// Named, so that its helpers never meet another routine file's in a unity batch.
namespace credit {
namespace {

using db::FieldType;
using db::Value;

// The columns an item is valued by, in the order itemValue reads them.
constexpr const char* kItemColumns =
    "COALESCE(IT.EXPEDIDO, 0), IT.TIPO_UNIDADE_MEDIDA, COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA), "
    "IT.QUANTIDADE, IT.QUANTIDADE_PESO, IT.QUANTIDADE_EXPEDIDO, PR.PESO_LIQUIDO, IT.VALOR_UNITARIO";

double number(const Value& v) { return v.isNull() ? 0.0 : v.toFloat(); }
// A recorded quantity counts only when it is not zero.
std::optional<double> recorded(const Value& v) {
  if (v.isNull() || v.toFloat() == 0) return std::nullopt;
  return v.toFloat();
}

// The credit panel's value of one item, to the cent: a shipped item by what was weighed or shipped,
// an open one by its quantity; a unit item of a product weighed in kg by its weight.
double itemValue(const std::vector<Value>& r, std::size_t at) {
  const bool shipped = number(r[at]) == 1;
  const bool unit = !r[at + 1].isNull() && r[at + 1].toText() == "U";
  const bool kg = !r[at + 2].isNull() && r[at + 2].toText() == "KG";
  const double q = number(r[at + 3]);
  const double net = number(r[at + 6]);
  const double price = number(r[at + 7]);
  double amount;
  if (shipped) {
    if (unit && kg)
      amount = recorded(r[at + 4]).value_or(q * net);
    else if (unit)
      amount = recorded(r[at + 5]).value_or(q);
    else
      amount = recorded(r[at + 4]).value_or(q);
  } else {
    amount = unit && kg ? q * net : q;
  }
  return db::roundHalfAwayFromZero(amount * price, 2);
}

std::optional<double> sumOrNull(const db::Result& r) {
  if (r.rows.empty() || r.rows[0][0].isNull()) return std::nullopt;
  return r.rows[0][0].toFloat();
}

Value orNull(std::optional<double> v) { return v ? Value(*v) : Value(); }

std::optional<double> creditLimit(db::Connection& c, double customer) {
  return sumOrNull(stock::runSql(c, "SELECT LIMITE_CREDITO FROM NEXOR_FIN__CREDITO_CLIENTE WHERE CODIGO_CLIENTE = :C",
                                 {{"C", Value(customer), FieldType::Float}}));
}

// The open receivables: titles not yet settled.
std::optional<double> openDebt(db::Connection& c, double customer) {
  return sumOrNull(stock::runSql(
      c, "SELECT SUM(VALOR) FROM NEXOR_FIN__TITULO_RECEBER WHERE CODIGO_CLIENTE = :C AND DATA_BAIXA IS NULL",
      {{"C", Value(customer), FieldType::Float}}));
}

// The value of the customer's orders still to be invoiced (typed or approved), but `skipOrder`
// (0: none), of one company (0: all).
std::optional<double> pendingOrders(db::Connection& c, double customer, double skipOrder, double company) {
  const db::Result r = stock::runSql(
      c,
      std::string("SELECT ") + kItemColumns +
          " FROM NEXOR_VEN__PEDIDO P JOIN NEXOR_VEN__ITEM_PEDIDO IT ON IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
          "JOIN NEXOR_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO "
          "WHERE P.CODIGO_CLIENTE = :C AND P.SITUACAO IN ('E', 'A') AND P.SEQUENCIAL_PEDIDO <> :S "
          "AND (:E = 0 OR P.CODIGO_EMPRESA = :E)",
      {{"C", Value(customer), FieldType::Float},
       {"S", Value(skipOrder), FieldType::Float},
       {"E", Value(company), FieldType::Float}});
  if (r.rows.empty()) return std::nullopt;
  double total = 0;
  for (const auto& row : r.rows) total += itemValue(row, 0);
  return db::roundHalfAwayFromZero(total, 2);
}

Value limiteCredito(db::CallContext& context, const std::vector<Value>& args) {
  if (args[0].isNull()) return {};
  return orNull(creditLimit(context.connection, args[0].toFloat()));
}

Value valorDebito(db::CallContext& context, const std::vector<Value>& args) {
  if (args[0].isNull()) return {};
  return orNull(openDebt(context.connection, args[0].toFloat()));
}

// The two further arguments are the order left out and the company (0 and 0: every open order).
Value pedidosPendentes(db::CallContext& context, const std::vector<Value>& args) {
  if (args[0].isNull()) return {};
  return orNull(pendingOrders(context.connection, args[0].toFloat(), number(args[1]), number(args[2])));
}

// The first day from `day` on that the company bills on: not a weekend, not a holiday.
double businessDay(db::Connection& c, const Value& company, double day) {
  for (;;) {
    // Day 0 (30/12/1899) was a Saturday.
    const long long d = static_cast<long long>(day);
    const long long weekday = ((d % 7) + 7) % 7;
    if (weekday != 0 && weekday != 1) {
      const db::Result holiday =
          stock::runSql(c,
                        "SELECT 1 FROM NEXOR_FIN__FERIADO WHERE (CODIGO_EMPRESA IS NULL OR CODIGO_EMPRESA = :E) "
                        "AND DATA >= :D AND DATA < :D + 1 LIMIT 1",
                        {{"E", company, FieldType::Float}, {"D", Value(day), FieldType::Float}});
      if (holiday.rows.empty()) return day;
    }
    day += 1;
  }
}

// Each instalment's due date (the delivery day plus the instalment's days, moved to the company's
// next business day) as dd/mm/yyyy, in instalment order, joined by " - ".
Value vencimentoTitulos(db::CallContext& context, const std::vector<Value>& args) {
  const auto delivery = stock::dayArg(args[0]);
  if (!delivery || args[1].isNull()) return {};
  const db::Result r = stock::runSql(
      context.connection,
      "SELECT DIAS FROM NEXOR_VEN__PARCELA_CONDICAO WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :C ORDER BY NUMERO_PARCELA",
      {{"C", args[1], FieldType::Float}});
  std::string text;
  for (const auto& row : r.rows) {
    const double due = businessDay(context.connection, args[2], delivery->days + number(row[0]));
    if (!text.empty()) text += " - ";
    text += db::formatDateTime("dd/mm/yyyy", db::DateTime{due});
  }
  return text.empty() ? Value() : Value(text);
}

// A new history row of the customer from the live figures; P_ATUALIZOU becomes 1. A customer that
// does not exist is an error; no customer at all leaves P_ATUALIZOU at 0.
void atualizaHistCreditoCliente(db::CallContext& context, std::vector<Value>& args) {
  stock::requireWriteContext(context);
  if (args[0].isNull()) return;
  db::Connection& c = context.connection;
  const double customer = args[0].toFloat();
  if (stock::runSql(c, "SELECT 1 FROM NEXOR_FIN__CLIENTE WHERE CODIGO_CLIENTE = :C",
                    {{"C", Value(customer), FieldType::Float}})
          .rows.empty())
    throw db::Error::oracle(20001, "Cliente " + db::formatFloat("0", customer) + " não encontrado.");
  const double limit = creditLimit(c, customer).value_or(0);
  const double debt = openDebt(c, customer).value_or(0);
  const double pending = pendingOrders(c, customer, 0, 0).value_or(0);
  const db::DateTime now = db::ServerClock::now();
  const db::Result last = stock::runSql(
      c, "SELECT COALESCE(MAX(ID_HISTORICO_LIMITE_CREDITO), 0) + 1 FROM NEXOR_VEN__HISTORICO_LIMITE_CREDITO_RPL");
  stock::runSql(c,
                "INSERT INTO NEXOR_VEN__HISTORICO_LIMITE_CREDITO_RPL (ID_HISTORICO_LIMITE_CREDITO, CODIGO_CLIENTE, "
                "DATA_ATUALIZACAO, VALOR_CREDITO_TOTAL, VALOR_DEBITO_TOTAL, VALOR_DEBITO_FINANCEIRO, "
                "VALOR_DEBITO_PEDIDOS_PENDENTES, VALOR_DISPONIVEL, OBSERVACAO_ATUALIZACAO, SITUACAO_ATUALIZACAO) "
                "VALUES (:ID, :C, :D, :L, :T, :F, :P, :V, :O, 1)",
                {{"ID", last.rows[0][0], FieldType::Float},
                 {"C", Value(customer), FieldType::Float},
                 {"D", Value(now), FieldType::DateTime},
                 {"L", Value(limit), FieldType::Float},
                 {"T", Value(db::roundHalfAwayFromZero(debt + pending, 2)), FieldType::Float},
                 {"F", Value(debt), FieldType::Float},
                 {"P", Value(pending), FieldType::Float},
                 {"V", Value(db::roundHalfAwayFromZero(limit - debt - pending, 2)), FieldType::Float},
                 {"O", Value("Atualizado em " + db::formatDateTime("dd/mm/yyyy hh:nn:ss", now)), FieldType::Text}});
  args[1] = Value(1);
}

db::RoutineParam inOut(std::string name) {
  db::RoutineParam p = in(std::move(name));
  p.mode = db::ParamMode::InOut;
  return p;
}

}  // namespace
}  // namespace credit

void registerCreditRoutines(db::RoutineRegistry& registry) {
  using namespace credit;
  using db::FieldType;
  registry.add(
      function("NEXOR_FIN.PKG_CLIENTE.LIMITE_CREDITO", {in("P_CODIGO_CLIENTE")}, FieldType::Float, limiteCredito));
  registry.add(function("NEXOR_FIN.PKG_CLIENTE.VALOR_DEBITO", {in("P_CODIGO_CLIENTE")}, FieldType::Float, valorDebito));
  registry.add(function("NEXOR_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES",
                        {in("P_CODIGO_CLIENTE"), in("P_SEQUENCIAL_PEDIDO"), in("P_CODIGO_EMPRESA")}, FieldType::Float,
                        pedidosPendentes));
  registry.add(function(
      "NEXOR_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS",
      {in("P_DATA_ENTREGA", FieldType::DateTime), in("P_SEQUENCIAL_CONDICAO_PAGAMENTO"), in("P_CODIGO_EMPRESA")},
      FieldType::Text, vencimentoTitulos));
  registry.add(procedure("NEXOR_VEN.ATUALIZA_HIST_CREDITO_CLIENTE",
                         {in("P_CODIGO_CLIENTE"), inOut("P_ATUALIZOU"), in("P_EMPRESA_LOCAL")},
                         atualizaHistCreditoCliente));
}

}  // namespace nexor::database
