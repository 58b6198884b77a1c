#pragma once
// The price routines the order items call: the price-list table function
// NEXOR_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO, the minimum and the commission-base prices of
// NEXOR_VEN.PKG_TABELA_PRECO and the proposed commission NEXOR_VEN.PKG_PEDIDO.COMISSAO. Every body
// reads the price tables, their variations, the price rules with their quantity breaks and the
// price releases.

#include "platform/db/routines.h"

namespace nexor::database {

void registerPriceRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
