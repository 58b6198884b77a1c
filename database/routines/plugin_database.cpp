// The stored routines that live in the plug-in, registered as soon as it is loaded, before any
// screen's statement can call one.
#include "database/routines/order_routines.h"
#include "database/routines/stock_routines.h"
#include "platform/db/routines.h"

namespace {

const bool kRegistered = [] {
  nexor::database::registerStockRoutines(nexor::db::RoutineRegistry::global());
  nexor::database::registerOrderRoutines(nexor::db::RoutineRegistry::global());
  return true;
}();

}  // namespace
