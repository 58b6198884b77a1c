#pragma once
// Test stand-ins for the stored routines the corpus statements call whose real bodies arrive with
// their screens. Each does the least that makes its caller's statement observable: the order
// procedures change the order as their names say, the other procedures leave a NEXOR.LOG_NEXOR
// row (FORM 'corpus', ACTION the routine's last name, OBSERVACAO its arguments), and the
// functions answer by the simple rule written beside each.

#include "platform/db/routines.h"

namespace corpus {

void registerCorpusStandIns(nexor::db::RoutineRegistry& registry);

}  // namespace corpus
