#pragma once
// What a SQL statement inside a block names itself: its tables and their aliases. Inside SQL a
// name is a column or an alias before it is a PL/SQL variable, as Oracle resolves it.

#include <set>
#include <string>
#include <vector>

#include "platform/db/dialect/plsql/ast.h"

namespace nexor::db::dialect::plsql {

struct StatementNames {
  std::vector<std::string> tables;  // as written, upper case: "NEXOR_VEN.PEDIDO", "DUAL"
  std::set<std::string> aliases;    // explicit aliases and bare table names
};

StatementNames statementNames(const Program& program, const SqlText& sql);

}  // namespace nexor::db::dialect::plsql
