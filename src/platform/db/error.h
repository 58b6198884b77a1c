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

// Text typed into a field that its type cannot hold ("abc" for a number, "31/02/2026" for a date).
// The message keeps the dataset's technical form; screens word it for the person with the text,
// the kind and the field.
class ValueError : public Error {
 public:
  enum class Kind { Integer, Number, Date };
  ValueError(const std::string& message, std::string text, Kind kind, std::string fieldName)
      : Error(0, message), text_(std::move(text)), kind_(kind), fieldName_(std::move(fieldName)) {}

  const std::string& text() const { return text_; }
  Kind kind() const { return kind_; }
  const std::string& fieldName() const { return fieldName_; }

 private:
  std::string text_;
  Kind kind_;
  std::string fieldName_;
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
