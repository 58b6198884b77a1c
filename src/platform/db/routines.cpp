#include "platform/db/routines.h"

#include <algorithm>
#include <map>

#include "platform/db/error.h"
#include "platform/db/sql_params.h"

namespace nexor::db {

namespace {

// Oracle reports calls that cannot be resolved as compile errors of the calling block.
Error plsError(const std::string& text) { return Error::oracle(6550, "line 1, column 7: PLS-" + text); }

std::string lastPart(std::string_view name) {
  std::size_t dot = name.rfind('.');
  return upperAscii(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

const Routine& resolve(std::string_view name, RoutineKind kind) {
  const Routine* routine = RoutineRegistry::global().find(name);
  if (!routine) throw plsError("00201: identifier '" + upperAscii(name) + "' must be declared");
  if (routine->kind != kind) {
    if (kind == RoutineKind::Procedure)
      throw plsError("00221: '" + lastPart(name) + "' is not a procedure or is undefined");
    if (kind == RoutineKind::Function)
      throw plsError("00222: no function with name '" + lastPart(name) + "' exists in this scope");
    throw Error::oracle(22905, "cannot access rows from a non-nested table item");
  }
  return *routine;
}

// The fault switch: per connection, routine name to message.
std::map<const Connection*, std::map<std::string, std::string>>& faults() {
  static std::map<const Connection*, std::map<std::string, std::string>> switches;
  return switches;
}

void raiseWhenFaulted(const Connection& on, const std::string& routineName) {
  auto& all = faults();
  if (all.empty()) return;
  auto connection = all.find(&on);
  if (connection == all.end()) return;
  auto fault = connection->second.find(routineName);
  if (fault != connection->second.end()) throw Error::oracle(20999, fault->second);
}

// Fills missing trailing arguments with their defaults; refuses surplus ones and missing ones
// that have none.
void completeArguments(const Routine& routine, std::vector<Value>& args) {
  bool fits = args.size() <= routine.params.size();
  for (std::size_t i = args.size(); fits && i < routine.params.size(); ++i) {
    const RoutineParam& param = routine.params[i];
    if (!param.hasDefault) {
      fits = false;
      break;
    }
    args.push_back(param.defaultValue);
  }
  if (!fits) throw plsError("00306: wrong number or types of arguments in call to '" + lastPart(routine.name) + "'");
}

}  // namespace

void setRoutineFault(const Connection& connection, std::string_view fullName, std::string message) {
  faults()[&connection][upperAscii(fullName)] = std::move(message);
}

void clearRoutineFaults(const Connection& connection) { faults().erase(&connection); }

void raiseRoutineFault(const Connection& connection, std::string_view fullName) {
  raiseWhenFaulted(connection, upperAscii(fullName));
}

RoutineRegistry& RoutineRegistry::global() {
  static RoutineRegistry registry;
  return registry;
}

void RoutineRegistry::add(Routine routine) {
  routine.name = upperAscii(routine.name);
  auto entry = std::make_shared<const Routine>(std::move(routine));
  for (auto& existing : routines_) {
    if (existing->name == entry->name) {
      existing = std::move(entry);
      return;
    }
  }
  routines_.push_back(std::move(entry));
}

const Routine* RoutineRegistry::find(std::string_view fullName) const {
  for (const auto& routine : routines_)
    if (sameName(routine->name, fullName)) return routine.get();
  return nullptr;
}

std::vector<std::string> RoutineRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(routines_.size());
  for (const auto& routine : routines_) out.push_back(routine->name);
  return out;
}

Value callFunction(CallContext& context, std::string_view name, const std::vector<Value>& args) {
  return callFunction(context, resolve(name, RoutineKind::Function), args);
}

Value callFunction(CallContext& context, const Routine& routine, std::vector<Value> args) {
  if (routine.kind != RoutineKind::Function) return callFunction(context, routine.name, args);
  completeArguments(routine, args);
  raiseWhenFaulted(context.connection, routine.name);
  if (StoredRoutines* engine = context.connection.storedRoutines())
    return engine->callFunction(routine, args, context.fromQuery);
  return routine.function(context, args);
}

void callProcedure(CallContext& context, std::string_view name, std::vector<Value>& args) {
  const Routine& routine = resolve(name, RoutineKind::Procedure);
  completeArguments(routine, args);
  raiseWhenFaulted(context.connection, routine.name);
  if (StoredRoutines* engine = context.connection.storedRoutines())
    engine->callProcedure(routine, args, context.fromQuery);
  else
    routine.procedure(context, args);
}

TableRows::TableRows(std::vector<std::vector<Value>> rows) : rows_(rows.size()) {
  for (const auto& row : rows) width_ = std::max(width_, row.size());
  auto cells = std::make_shared<std::vector<Value>>();
  cells->reserve(rows_ * width_);
  for (auto& row : rows) {
    for (Value& v : row) cells->push_back(std::move(v));
    cells->resize(cells->size() + width_ - row.size());
  }
  cells_ = cells->data();
  keeper_ = std::move(cells);
}

TableRows callTableFunction(CallContext& context, std::string_view name, const std::vector<Value>& args) {
  const Routine& routine = resolve(name, RoutineKind::TableFunction);
  std::vector<Value> full = args;
  completeArguments(routine, full);
  raiseWhenFaulted(context.connection, routine.name);
  if (StoredRoutines* engine = context.connection.storedRoutines())
    return engine->callTableFunction(routine, full, context.fromQuery);
  return routine.tableFunction(context, full);
}

}  // namespace nexor::db
