#pragma once
// The customer's credit as the finance package and the order package give it: the credit limit
// (NEXOR_FIN.PKG_CLIENTE.LIMITE_CREDITO), the open receivables (VALOR_DEBITO), the open orders'
// value (PEDIDOS_PENDENTES), the instalment due dates of a delivery
// (NEXOR_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS) and the refresh of the customer's replicated credit
// history (NEXOR_VEN.ATUALIZA_HIST_CREDITO_CLIENTE). Every figure is computed from the tables.

#include "platform/db/routines.h"

namespace nexor::database {

void registerCreditRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
