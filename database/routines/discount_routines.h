#pragma once
// NEXOR_VEN.PKG_CONDICAO_DESCONTO: the promotional, special and financial discounts of an agreement
// and their limits, each from the discount agreements (NEXOR_VEN.CONDICAO_DESCONTO).

#include "platform/db/routines.h"

namespace nexor::database {

void registerDiscountRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
