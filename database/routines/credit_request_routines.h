#pragma once
// The customer package's credit figures, computed from the finance and order tables:
//   NEXOR_FIN.PKG_CLIENTE.LIMITE_CREDITO(p_codigo_cliente) -> the customer's credit limit
//     (NEXOR_FIN.CREDITO_CLIENTE), NULL when none was granted;
//   NEXOR_FIN.PKG_CLIENTE.VALOR_DEBITO(p_codigo_cliente) -> the open receivables (DATA_BAIXA
//     null), NULL when there are none;
//   NEXOR_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(p_codigo_cliente, p2, p3) -> the item value of the
//     customer's orders neither cancelled nor invoiced, NULL when there are none. The two further
//     arguments are received and not used.

#include "platform/db/routines.h"

namespace nexor::database {

void registerCreditRequestRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
