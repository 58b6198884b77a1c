#pragma once
// Failures of the database layer keep Oracle's form, because screens read codes and texts.

#include <stdexcept>
#include <string>
#include <string_view>

namespace nexor::db {

class Error : public std::runtime_error {
 public:
  // `code` is the ORA number without sign (20001, 1, 1400); 0 for failures that have none.
  Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

  // Builds "ORA-nnnnn: text".
  static Error oracle(int code, const std::string& text);

  int code() const { return code_; }
  std::string message() const { return what(); }

 private:
  int code_;
};

// The code of a text of the form "ORA-nnnnn: ..." (a trigger's RAISE, a routine's
// RAISE_APPLICATION_ERROR, a dialect function); 0 otherwise.
int oracleCodeOf(std::string_view message);

// ORA-01086, for a savepoint that is not there (never set, or gone with the transaction).
Error unknownSavepoint(const std::string& name);

// Ends an operation without any message, as a refusal that has already told the user.
class Abort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace nexor::db
