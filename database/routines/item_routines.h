#pragma once
// The order items' routines of the stand-in database: the day's sales quota of a product for a
// company, region and sector (NEXOR_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA) and
// the gross weight of a re-invoiced quantity (NEXOR_VEN.PESO_BRUTO_PRODUTO). Both read the
// database's own tables.

#include "platform/db/routines.h"

namespace nexor::database {

void registerItemRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
