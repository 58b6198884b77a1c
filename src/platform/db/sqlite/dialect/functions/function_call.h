#pragma once
// The bridge between SQLite's function interface and the Oracle function bodies: arguments read
// with Oracle's implicit conversions, results with Oracle's '' = NULL, and nexor::db::Error
// thrown by a body reported as the statement's error text.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/db/sqlite/dialect/functions/nls.h"
#include "platform/db/sqlite/dialect/functions/oracle_number.h"

namespace nexor::db::dialect {

class FunctionCall {
 public:
  FunctionCall(sqlite3_context* context, int argc, sqlite3_value** argv);

  int argumentCount() const { return argc_; }
  sqlite3_value* raw(int i) const { return argv_[i]; }
  // NULL, or text that is empty (Oracle has no empty string).
  bool isNull(int i) const;
  bool isNumeric(int i) const;
  bool isText(int i) const;

  const Nls& nls();
  // Text converts as TO_NUMBER does (ORA-01722); a BLOB is ORA-00932.
  std::optional<Number> number(int i);
  // A number truncated toward zero, for positions, lengths and counts.
  std::optional<std::int64_t> integer(int i);
  // Numbers convert as TO_CHAR without a format.
  std::optional<std::string> text(int i);
  // Text converts through NLS_DATE_FORMAT; numbers are day numbers already.
  std::optional<DateTime> date(int i);
  // The raw bytes of a text or BLOB argument, without conversion.
  std::string_view bytes(int i) const;

  void resultNull();
  void resultText(std::string_view text);
  void resultNumber(const Number& n);
  void resultDouble(double v) { resultNumber(Number::of(v)); }
  void resultDate(DateTime d);
  void resultValue(sqlite3_value* v);

  const SessionState* session() const;
  sqlite3_context* context() const { return context_; }

 private:
  sqlite3_context* context_;
  int argc_;
  sqlite3_value** argv_;
  std::optional<Nls> nls_;
};

using FunctionBody = void (*)(FunctionCall&);

// Runs a body, turning its Error into sqlite3_result_error with the Oracle text.
template <FunctionBody Body>
void sqliteEntry(sqlite3_context* context, int argc, sqlite3_value** argv) noexcept {
  try {
    FunctionCall call(context, argc, argv);
    Body(call);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  } catch (const std::exception& e) {
    sqlite3_result_error(context, e.what(), -1);
  } catch (...) {
    sqlite3_result_error(context, "unknown failure in a SQL function", -1);
  }
}

// Whether SQLite may treat the function as pure; functions that can raise must not be, or SQLite
// may evaluate them where Oracle would not (an untaken CASE branch).
enum class Purity { Raising, Deterministic };

// Registers name/argc (-1: any count); throws Error when SQLite refuses.
void defineFunction(sqlite3* db, const char* name, int argc, Purity purity,
                    void (*entry)(sqlite3_context*, int, sqlite3_value**), const SessionState* session);

}  // namespace nexor::db::dialect
