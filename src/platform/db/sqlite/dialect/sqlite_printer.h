#pragma once
// The SQLite engine's printer of the Oracle dialect: SQLite SQL over the mapped table names, with
// the ora_* functions of the engine's library where SQLite's own answers differ from Oracle's.

#include "platform/db/dialect/rewriter.h"

namespace nexor::db::dialect {

class SqlitePrinter : public EnginePrinter {
 public:
  Rewrite print(std::string_view oracleSql, const std::vector<Token>& tokens, const Statement& statement,
                const Catalog& catalog, const std::vector<BindSpec>& binds) const override;
};

}  // namespace nexor::db::dialect
