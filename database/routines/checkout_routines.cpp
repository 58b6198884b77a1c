/*
 * Registers order routines in a RoutineRegistry under package-qualified names, each implemented in
 * C++ over the caller's connection. There is a function that reads an order's stored
 * pre-authorisation value, a procedure that recomputes it, one that records a payment-link
 * notification, and two that switch the session's replication flag. The recompute values the items
 * with kValorItens, which valorItensPedido also exposes, and adds the surcharge percentage that
 * kAcrescimo reads.
 */
#include "database/routines/checkout_routines.h"

#include <string_view>

#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"
#include "platform/db/error.h"
#include "platform/db/rounding.h"

namespace nexor::database {

namespace {

using stock::runSql;

// Same valuation as the checkout's product description of the link.
constexpr std::string_view kValorItens = R"(
SELECT COALESCE(SUM(ROUND(
  CASE WHEN IP.EXPEDIDO = 1 THEN
         CASE WHEN IP.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
                THEN CASE WHEN COALESCE(IP.QUANTIDADE_PESO, 0) = 0
                          THEN IP.QUANTIDADE * COALESCE(IP.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)
                          ELSE IP.QUANTIDADE_PESO END
              WHEN IP.TIPO_UNIDADE_MEDIDA = 'U'
                THEN CASE WHEN COALESCE(IP.QUANTIDADE_EXPEDIDO, 0) = 0 THEN IP.QUANTIDADE ELSE IP.QUANTIDADE_EXPEDIDO END
              ELSE CASE WHEN COALESCE(IP.QUANTIDADE_PESO, 0) = 0 THEN IP.QUANTIDADE ELSE IP.QUANTIDADE_PESO END
         END * IP.VALOR_UNITARIO
       WHEN IP.TIPO_UNIDADE_MEDIDA = 'U' AND COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'
         THEN IP.QUANTIDADE * COALESCE(IP.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0) * IP.VALOR_UNITARIO
       ELSE IP.QUANTIDADE * IP.VALOR_UNITARIO END, 2)), 0)
FROM NEXOR_VEN__ITEM_PEDIDO IP
JOIN NEXOR_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO
WHERE IP.SEQUENCIAL_PEDIDO = :PEDIDO)";

// The LEFT JOIN keeps an order with no charge species, whose surcharge then reads 0; only a
// missing order yields no row.
constexpr std::string_view kAcrescimo = R"(
SELECT COALESCE(EC.PREC_ACRESC_PRE_AUTORIZADO, 0)
FROM NEXOR_VEN__PEDIDO PD
LEFT JOIN NEXOR_FIN__ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = PD.ID_ESPECIE_COBRANCA
WHERE PD.SEQUENCIAL_PEDIDO = :PEDIDO)";

db::RoutineParam pedidoParam() {
  db::RoutineParam p;
  p.name = "P_SEQUENCIAL_PEDIDO";
  p.type = db::FieldType::Float;
  return p;
}

double pedidoArg(const db::Value& v) {
  // A null order raises ORA-20001, in Oracle's range of application errors.
  if (v.isNull()) throw db::Error::oracle(20001, "Pedido não informado.");
  return v.toFloat();
}

}  // namespace

// Each item is rounded to 2 places before summing. A unit item of a KG product is priced by
// weight: 3 units of average weight 0.5 at 10 give 15.00, and once shipped with a recorded weight
// of 1.6 they give 16.00. No items give 0.
double valorItensPedido(db::Connection& connection, double sequencialPedido) {
  db::Result r = runSql(connection, kValorItens, {{"PEDIDO", db::Value(sequencialPedido)}});
  return r.rows.empty() || r.rows[0][0].isNull() ? 0.0 : r.rows[0][0].toFloat();
}

void registerCheckoutRoutines(db::RoutineRegistry& registry) {
  db::Routine busca;
  busca.name = "NEXOR_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO";
  busca.kind = db::RoutineKind::Function;
  busca.params = {pedidoParam()};
  busca.returnType = db::FieldType::Float;
  busca.function = [](db::CallContext& c, const std::vector<db::Value>& args) -> db::Value {
    // A null order gives null rather than an error, and so does an order with no stored row. This
    // routine only reads, so it asks for no write context.
    if (args[0].isNull()) return db::Value();
    db::Result r =
        runSql(c.connection, "SELECT VALOR FROM NEXOR_VEN__PRE_AUTORIZACAO WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
               {{"PEDIDO", args[0]}});
    return r.rows.empty() ? db::Value() : r.rows[0][0];
  };
  registry.add(std::move(busca));

  registry.add(procedure(
      "NEXOR_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", {pedidoParam()},
      [](db::CallContext& c, std::vector<db::Value>& args) {
        // Each procedure here that writes calls this before its first statement.
        stock::requireWriteContext(c);
        const double pedido = pedidoArg(args[0]);
        db::Result acrescimo = runSql(c.connection, kAcrescimo, {{"PEDIDO", db::Value(pedido)}});
        // No such order: nothing to pre-authorise; the caller reports the order.
        if (acrescimo.rows.empty()) return;
        const double percentual = acrescimo.rows[0][0].toFloat();
        // For example, items worth 100.00 with a surcharge of 3.5 give 100 × 1.035 = 103.50,
        // rounded half away from zero to 2 places.
        const double valor =
            db::roundHalfAwayFromZero(valorItensPedido(c.connection, pedido) * (1 + percentual / 100), 2);
        db::BindList binds = {{"PEDIDO", db::Value(pedido)}, {"VALOR", db::Value(valor)}};
        db::Result atualizado =
            runSql(c.connection,
                   "UPDATE NEXOR_VEN__PRE_AUTORIZACAO SET VALOR = :VALOR WHERE SEQUENCIAL_PEDIDO = :PEDIDO", binds);
        // The update runs first and the insert only when no row matched, so repeated calls replace
        // the value instead of adding rows.
        if (atualizado.rowsAffected == 0)
          runSql(c.connection,
                 "INSERT INTO NEXOR_VEN__PRE_AUTORIZACAO (SEQUENCIAL_PEDIDO, VALOR) VALUES (:PEDIDO, :VALOR)", binds);
      }));

  registry.add(procedure("NEXOR_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO", {pedidoParam()},
                         [](db::CallContext& c, std::vector<db::Value>& args) {
                           stock::requireWriteContext(c);
                           // Each call adds a row; nothing here checks whether the order exists or
                           // was already notified.
                           runSql(c.connection,
                                  "INSERT INTO NEXOR_VEN__NOTIFICACAO_LINK (SEQUENCIAL_PEDIDO, DATA) VALUES (:PEDIDO, "
                                  "ora_sysdate())",
                                  {{"PEDIDO", db::Value(pedidoArg(args[0]))}});
                         }));

  registry.add(procedure("NEXOR.PKG_RPL.ENABLE_REPLICATION_MODE", {}, [](db::CallContext& c, std::vector<db::Value>&) {
    // Only the session's flag changes: no write context is required and no statement runs.
    c.connection.session().replicationMode = true;
  }));
  registry.add(procedure("NEXOR.PKG_RPL.DISABLE_REPLICATION_MODE", {}, [](db::CallContext& c, std::vector<db::Value>&) {
    c.connection.session().replicationMode = false;
  }));
}

}  // namespace nexor::database
