#pragma once
// The store-network distribution of an order: NEXOR_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE
// makes one order per store from the order's distribution rows and cancels the order it came from;
// NEXOR_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE removes them again. Both compute from the tables.

#include "platform/db/routines.h"

namespace nexor::database {

void registerNetworkRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
