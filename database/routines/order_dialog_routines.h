#pragma once
// The routines of the order list's dialogs:
//   NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(p_sequencial_pedido_origem, p_codigo_empresa_destino):
//     recreates the order with its items in the destination company under a number of that
//     company's sequence and cancels the source; -20001 when the source is missing, cancelled or
//     on a manifest, or the destination is missing, 0 or the source's own company.
//   NEXOR_VEN.PKG_PEDIDO.CANCELAR(p_sequencial_pedido, p_data, p_sequencial_motivo): cancels the
//     order on that date with the reason and the session user; -20001 when it is missing, already
//     cancelled or has an invoice that is not cancelled.
// Both read and write the tables only; the block that calls them makes the change atomic.

#include "platform/db/routines.h"

namespace nexor::database {

void registerOrderDialogRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
