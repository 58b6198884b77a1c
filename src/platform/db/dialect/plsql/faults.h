#pragma once
// Exceptions while a block runs, and the errors the runner itself raises.

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/error.h"

namespace nexor::db::dialect::plsql {

// An exception travelling through the blocks: the Oracle code and text it will surface with, the
// line of the statement that raised it, and for a user-declared exception which declaration.
struct Fault {
  int code = 0;
  std::string message;  // "ORA-nnnnn: text"
  int line = 0;
  int userException = 0;  // 0 unless raised by RAISE of a declared EXCEPTION

  // What leaves the outermost block: Oracle appends the line of the raising statement.
  Error toError() const;
};

// ORA-06550 for what Oracle finds when it compiles the block: nothing of it runs.
Error compileError(int line, int column, const std::string& plsText);

// ORA-06502 with the detail Oracle gives ("character string buffer too small").
Error valueError(std::string_view detail = {});

// The code a predefined exception name stands for (NO_DATA_FOUND → 1403); nullopt if unknown.
std::optional<int> predefinedExceptionCode(std::string_view name);
// Whether an error code is caught by a handler naming the predefined exception.
bool predefinedExceptionMatches(std::string_view name, int code);
// The error RAISE of a predefined exception produces.
Error predefinedExceptionError(std::string_view name);

}  // namespace nexor::db::dialect::plsql
