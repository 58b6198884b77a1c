#pragma once
// The routines of the load manifests:
//   NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO(p_sequencial_pedido) -> the order's weight in kg: weight
//     items count their quantity, other items their quantity times the product's gross weight (its
//     net weight when it has none);
//   NEXOR_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO(p_sequencial_romaneio, p_sequencial_pedido) and
//   NEXOR_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO(same): the order changes places with the one
//     loaded just before (after) it on the manifest; nothing happens at the first (last) place.

#include "platform/db/routines.h"

namespace nexor::database {

void registerManifestRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
