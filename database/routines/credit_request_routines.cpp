/*
 * Computes a customer's credit limit, open receivables and the value of pending orders for the
 * customer package. Each handler binds the customer code as a float and reads the tables through
 * stock::runSql. The limit and the receivables go through primeiro, which returns the first column
 * of the first row. Pending orders list the customer's orders that are neither cancelled nor
 * invoiced, then add up valorItensPedido for each one.
 */
#include "database/routines/credit_request_routines.h"

#include <vector>

#include "database/routines/checkout_routines.h"
#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"

namespace nexor::database {

namespace {

using db::FieldType;
using db::Value;

// The first column of the first row, as the package's SELECT INTO gives it.
Value primeiro(db::CallContext& c, const char* sql, const Value& cliente) {
  // A NULL customer gives NULL without running the query.
  if (cliente.isNull()) return {};
  const db::Result r = stock::runSql(c.connection, sql, {{"CLIENTE", cliente, FieldType::Float}});
  // With no row the result is NULL. A SUM over no open titles returns one row holding NULL, so
  // VALOR_DEBITO is NULL in that case too.
  return r.rows.empty() ? Value() : r.rows[0][0];
}

Value limiteCredito(db::CallContext& c, const std::vector<Value>& args) {
  return primeiro(c, "SELECT LIMITE_CREDITO FROM NEXOR_FIN__CREDITO_CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE", args[0]);
}

Value valorDebito(db::CallContext& c, const std::vector<Value>& args) {
  return primeiro(c,
                  "SELECT SUM(VALOR) FROM NEXOR_FIN__TITULO_RECEBER WHERE CODIGO_CLIENTE = :CLIENTE AND DATA_BAIXA IS "
                  "NULL",
                  args[0]);
}

Value pedidosPendentes(db::CallContext& c, const std::vector<Value>& args) {
  if (args[0].isNull()) return {};
  // COALESCE lets an order with no SITUACAO count as open ('A'). Only 'C' and 'F' leave an order
  // out.
  const db::Result pedidos =
      stock::runSql(c.connection,
                    "SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN__PEDIDO WHERE CODIGO_CLIENTE = :CLIENTE AND "
                    "COALESCE(SITUACAO, 'A') NOT IN ('C', 'F')",
                    {{"CLIENTE", args[0], FieldType::Float}});
  // With no open order the result is NULL rather than 0. For example, orders valued at 100.50 and
  // 20 give 120.50.
  if (pedidos.rows.empty()) return {};
  double total = 0;
  for (const auto& p : pedidos.rows) total += valorItensPedido(c.connection, p[0].toFloat());
  return Value(total);
}

}  // namespace

void registerCreditRequestRoutines(db::RoutineRegistry& registry) {
  registry.add(
      function("NEXOR_FIN.PKG_CLIENTE.LIMITE_CREDITO", {in("P_CODIGO_CLIENTE")}, FieldType::Float, limiteCredito));
  registry.add(function("NEXOR_FIN.PKG_CLIENTE.VALOR_DEBITO", {in("P_CODIGO_CLIENTE")}, FieldType::Float, valorDebito));
  registry.add(function("NEXOR_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES",
                        {in("P_CODIGO_CLIENTE"), in("P_PARAMETRO2"), in("P_PARAMETRO3")}, FieldType::Float,
                        pedidosPendentes));
}

}  // namespace nexor::database
