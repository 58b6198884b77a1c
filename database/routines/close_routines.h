#pragma once
// The validation of an order before it is closed: NEXOR_VEN.PKG_PEDIDO.VALIDAR_PEDIDO gives NULL for
// an order that may be closed and otherwise the first reason it may not, computed from the order,
// its items, its customer, agent, category, terms and store distribution.

#include "platform/db/routines.h"

namespace nexor::database {

void registerCloseRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
