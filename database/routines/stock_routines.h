#pragma once
// The stock routines of the stand-in database: the balance table functions of
// NEXOR_MAT.PKG_SALDO_ESTOQUE, NEXOR_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO and VOLUMETOTALEXPEDIDO, the
// job queue's SYS.DBMS_IJOB.RUN and the stock job NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.
// ATUALIZA_ESTOQUE_AUTOMATICO. Every body reads the database's own tables.

#include "platform/db/routines.h"

namespace nexor::database {

void registerStockRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
