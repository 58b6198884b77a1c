#pragma once
// Turns SQLite failures into Oracle's codes and texts, which screens and the error form read.

#include <functional>
#include <string>
#include <string_view>

#include "platform/db/error.h"
#include "platform/db/sqlite/catalog.h"

namespace nexor::db::sqlite {

struct FailedStatement {
  const Catalog& catalog;
  std::string_view sql;  // the SQLite text that failed
  // Names the foreign key a failed write broke, as "SCHEMA.NAME"; sets parentSide when a parent
  // row was the one written (a delete or key update with children left).
  std::function<std::string(bool& parentSide)> brokenForeignKey;
};

Error mapSqliteError(int extendedCode, const std::string& message, const FailedStatement& statement);

}  // namespace nexor::db::sqlite
