#pragma once
// NEXOR_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA: the text of a customer's delivery place, from the
// customer's delivery places (NEXOR_FIN.LOCAL_ENTREGA).

#include "platform/db/routines.h"

namespace nexor::database {

void registerCustomerRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
