#pragma once
// Turns SQLite failures into Oracle's codes and texts, which screens and the error form read.

#include <functional>
#include <optional>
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
  std::string_view database;  // the file, named where the failure is the file's
};

// A file that cannot be written, a full disk, a file that cannot be opened: said in the words of the
// person who has to act on it, with the file's path, and the engine's code at the end for support.
// Nothing for other failures.
std::optional<Error> fileFailure(int extendedCode, std::string_view database);

Error mapSqliteError(int extendedCode, const std::string& message, const FailedStatement& statement);

}  // namespace nexor::db::sqlite
