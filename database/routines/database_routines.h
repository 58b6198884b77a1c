#pragma once
// Every stored routine of the stand-in database, in one registration: the plug-in runs it when it
// loads, nexor-sql before it connects, so both know the same routines.

#include "platform/db/routines.h"

namespace nexor::database {

void registerDatabaseRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
