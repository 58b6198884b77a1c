#pragma once
// The order package's routines behind the card checkout, and the replication-mode switch:
//   NEXOR_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO(p_sequencial_pedido) -> the amount to
//     pre-authorise (currency units), NULL when none was computed;
//   NEXOR_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO(p_sequencial_pedido): computes it as the
//     order's item value plus the charging species' pre-authorisation surcharge;
//   NEXOR_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO(p_sequencial_pedido): queues the notice
//     that sends the payment link to the customer;
//   NEXOR.PKG_RPL.ENABLE_REPLICATION_MODE, DISABLE_REPLICATION_MODE: the connection's flag, which
//     no rollback undoes.

#include "platform/db/connection.h"
#include "platform/db/routines.h"

namespace nexor::database {

// The value of an order's items: weighed or expedited quantities once expedited, quantities
// (times the average weight for unit items sold by the kilo) before.
double valorItensPedido(db::Connection& connection, double sequencialPedido);

void registerCheckoutRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
