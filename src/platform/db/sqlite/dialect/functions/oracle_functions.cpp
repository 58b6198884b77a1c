#include "platform/db/sqlite/dialect/functions/oracle_functions.h"

#include "platform/db/sqlite/dialect/functions/registration.h"

namespace nexor::db::dialect {

void registerOracleFunctions(sqlite3* db, const SessionState* session) {
  registerConversionFunctions(db, session);
  registerStoreFunctions(db, session);
  registerTextFunctions(db, session);
  registerNumberFunctions(db, session);
  registerDateFunctions(db, session);
  registerSingleRowAggregate(db, session);
}

}  // namespace nexor::db::dialect
