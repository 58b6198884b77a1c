#pragma once
// The routine the price release list reads its companies with:
//   NEXOR.PERMISSAO_EMPRESA(p_codigo_empresa) -> 1 when the session's user may work in the
//     company (its company list holds it), else 0.

#include "platform/db/routines.h"

namespace nexor::database {

void registerReleaseRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
