#pragma once
// The database's job queue (DBA_JOBS, run by SYS.DBMS_IJOB.RUN) and the stock job it holds,
// NEXOR_PCP.PKG_CONTA_CORRENTE_LOTE.ATUALIZA_ESTOQUE_AUTOMATICO.

#include <cstdint>

#include "platform/db/connection.h"
#include "platform/db/routines.h"

namespace nexor::database {

// Runs the job's WHAT as a block on the connection, then records LAST_DATE = SYSDATE and commits.
// An unknown job raises ORA-23421; a failing WHAT raises its error and records nothing.
void runJob(db::Connection& connection, std::int64_t job);

// Writes the stock balance of `dia` in NEXOR_MAT.SALDO from the production boxes of
// NEXOR_PCP.LOTE_ENTRADA that are neither shipped nor cancelled: per company, warehouse (of the
// box's address), material and product the boxes and their weight, those produced on `dia`, and
// those in a chamber not available for sale. Every balance key known before and without boxes now
// gets zeros for the day; the stock held outside orders and the expected production of the day's
// row are kept.
void atualizaEstoqueAutomatico(db::Connection& connection, db::DateTime dia);

void registerJobRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
