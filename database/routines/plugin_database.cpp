// The stored routines that live in the plug-in, registered as soon as it is loaded, before any
// screen's statement can call one.
#include "database/routines/database_routines.h"

namespace {

const bool kRegistered = [] {
  nexor::database::registerDatabaseRoutines(nexor::db::RoutineRegistry::global());
  return true;
}();

}  // namespace
