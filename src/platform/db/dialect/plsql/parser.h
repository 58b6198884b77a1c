#pragma once
// Parses the text of an anonymous block (BEGIN ... END; or DECLARE ... END;).

#include <string_view>

#include "platform/db/dialect/plsql/ast.h"

namespace nexor::db::dialect::plsql {

// Syntax errors raise ORA-06550 with PLS-00103, naming the line and column.
Program parseProgram(std::string_view text);

}  // namespace nexor::db::dialect::plsql
