/*
 * Maps the predefined PL/SQL exception names to the error codes and texts they raise, and builds
 * the errors the PL/SQL runner surfaces: compile errors under code 6550, value errors under code
 * 6502, and the final error of a fault that escapes every block. Every name lookup goes through
 * one linear search over a fixed table, so matching is exact and case-sensitive.
 */
#include "platform/db/dialect/plsql/faults.h"

#include <array>

namespace nexor::db::dialect::plsql {

namespace {

struct Predefined {
  std::string_view name;
  int code;
  std::string_view text;
};

// Each name appears once, and lookups stop at the first match. Both RAISE and exception handlers
// read this table, so the code paired with a name decides what a handler naming it catches.
constexpr std::array<Predefined, 12> kPredefined = {{
    {"NO_DATA_FOUND", 1403, "no data found"},
    {"TOO_MANY_ROWS", 1422, "exact fetch returns more than requested number of rows"},
    {"DUP_VAL_ON_INDEX", 1, "unique constraint (.) violated"},
    {"ZERO_DIVIDE", 1476, "divisor is equal to zero"},
    {"VALUE_ERROR", 6502, "PL/SQL: numeric or value error"},
    {"INVALID_NUMBER", 1722, "invalid number"},
    {"INVALID_CURSOR", 1001, "invalid cursor"},
    {"CURSOR_ALREADY_OPEN", 6511, "PL/SQL: cursor already open"},
    {"LOGIN_DENIED", 1017, "invalid username/password; logon denied"},
    {"TIMEOUT_ON_RESOURCE", 51, "timeout occurred while waiting for a resource"},
    {"PROGRAM_ERROR", 6501, "PL/SQL: program error"},
    {"CASE_NOT_FOUND", 6592, "CASE not found while executing CASE statement"},
}};

// Exact comparison: NO_DATA_FOUND matches and no_data_found does not. Any name not in the table
// gives nullptr.
const Predefined* findPredefined(std::string_view name) {
  for (const auto& p : kPredefined)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace

Error Fault::toError() const {
  if (line <= 0) return Error(code, message);
  return Error(code, message + "\nORA-06512: at line " + std::to_string(line));
}

Error compileError(int line, int column, const std::string& plsText) {
  return Error::oracle(6550, "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + plsText);
}

Error valueError(std::string_view detail) {
  std::string text = "PL/SQL: numeric or value error";
  // An empty detail leaves the bare text, so valueError() and valueError("") produce the same
  // error.
  if (!detail.empty()) text += ": " + std::string(detail);
  return Error::oracle(6502, text);
}

std::optional<int> predefinedExceptionCode(std::string_view name) {
  if (const Predefined* p = findPredefined(name)) return p->code;
  return std::nullopt;
}

bool predefinedExceptionMatches(std::string_view name, int code) {
  const Predefined* p = findPredefined(name);
  // An unknown name matches no code, so a handler naming it catches nothing through this path.
  return p && p->code == code;
}

Error predefinedExceptionError(std::string_view name) {
  const Predefined* p = findPredefined(name);
  // Precondition: the name is in the table, because the lookup result is dereferenced without a
  // check. raiseNamed confirms the name with predefinedExceptionCode first.
  return Error::oracle(p->code, std::string(p->text));
}

}  // namespace nexor::db::dialect::plsql
