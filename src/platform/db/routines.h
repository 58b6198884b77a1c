#pragma once
// Stored routines: functions, procedures and table functions with C++ bodies, registered by their
// full Oracle name (for example "NEXOR_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE") and callable from
// C++ and, through the dialect, from SQL and statement blocks.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace nexor::db {

enum class RoutineKind { Function, Procedure, TableFunction };
enum class ParamMode { In, Out, InOut };

struct RoutineParam {
  std::string name;
  FieldType type = FieldType::Unknown;
  ParamMode mode = ParamMode::In;
  bool hasDefault = false;  // may be left out at the end of a call
  Value defaultValue;
};

// What a body may use: the connection it runs on (whose session state it may read and write).
struct CallContext {
  Connection& connection;
  // True when SQL called the routine from inside a query: a body must not write then.
  bool fromQuery = false;
};

using FunctionBody = std::function<Value(CallContext&, const std::vector<Value>& args)>;
// Arguments arrive in declaration order; the body assigns Out and InOut ones in place.
using ProcedureBody = std::function<void(CallContext&, std::vector<Value>& args)>;
// The rows a table function gives, in the shape of Routine::columns: its own, or a share of a table
// something else keeps (worked out once for every call of a query), handed over without copying.
class TableRows {
 public:
  TableRows() = default;
  // Rows shorter than the longest are filled with NULL.
  TableRows(std::vector<std::vector<Value>> rows);  // NOLINT(google-explicit-constructor): bodies return rows
  // `rows` rows of `width` values each from `cells` on, alive while `keeper` is.
  TableRows(std::shared_ptr<const void> keeper, const Value* cells, std::size_t rows, std::size_t width)
      : keeper_(std::move(keeper)), cells_(cells), rows_(rows), width_(width) {}

  std::size_t size() const { return rows_; }
  bool empty() const { return rows_ == 0; }
  std::span<const Value> operator[](std::size_t row) const { return {cells_ + row * width_, width_}; }

 private:
  std::shared_ptr<const void> keeper_;
  const Value* cells_ = nullptr;
  std::size_t rows_ = 0;
  std::size_t width_ = 0;
};

using TableFunctionBody = std::function<TableRows(CallContext&, const std::vector<Value>& args)>;

struct Routine {
  std::string name;  // full name, upper case: SCHEMA.PACKAGE.NAME or SCHEMA.NAME
  RoutineKind kind = RoutineKind::Function;
  std::vector<RoutineParam> params;
  FieldType returnType = FieldType::Unknown;  // functions
  std::vector<ColumnInfo> columns;            // table functions
  FunctionBody function;
  ProcedureBody procedure;
  TableFunctionBody tableFunction;
};

// One registry per process: the plug-in registers its database's routines when it loads, and
// every connection, also one opened before, finds them by name.
class RoutineRegistry {
 public:
  static RoutineRegistry& global();

  // Replaces a routine of the same name.
  void add(Routine routine);
  // Case-insensitive; nullptr when unknown.
  const Routine* find(std::string_view fullName) const;
  std::vector<std::string> names() const;

 private:
  std::vector<std::shared_ptr<const Routine>> routines_;
};

// The fault switch for tests of the callers' error paths: on `connection`, the routine `fullName`
// raises "ORA-20999: <message>" instead of running, until the connection's faults are cleared
// (before the connection goes).
void setRoutineFault(const Connection& connection, std::string_view fullName, std::string message);
void clearRoutineFaults(const Connection& connection);
// Raises the fault set for `fullName` on `connection`, if any: for engines that run a statement's
// routines themselves, before the statement.
void raiseRoutineFault(const Connection& connection, std::string_view fullName);

// Calls by name, checking the argument count against the declaration (missing trailing
// arguments take their defaults). Unknown routines raise ORA-06550/PLS-00201. On a connection
// whose engine holds the routines (Connection::storedRoutines) the engine's body runs.
Value callFunction(CallContext& context, std::string_view name, const std::vector<Value>& args);
// The same for a function already found, taking its arguments.
Value callFunction(CallContext& context, const Routine& routine, std::vector<Value> args);
void callProcedure(CallContext& context, std::string_view name, std::vector<Value>& args);
TableRows callTableFunction(CallContext& context, std::string_view name, const std::vector<Value>& args);

}  // namespace nexor::db
