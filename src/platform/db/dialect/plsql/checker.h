#pragma once
// What Oracle finds when it compiles a block, before any of it runs: names that are not declared
// (PLS-00201), assignments to what cannot be assigned (PLS-00363), unknown exceptions.

#include "platform/db/dialect/plsql/ast.h"

namespace nexor::db::dialect::plsql {

// Raises ORA-06550 for the first problem. Names inside SQL statements are left to the engine.
void checkProgram(const Program& program);

}  // namespace nexor::db::dialect::plsql
