/*
 * Runs a parsed PL/SQL block against a database connection by walking statements recursively, with
 * a stack of scopes holding variables, loop records, cursors and declared exceptions. Each Error
 * raised while a declaration or statement runs becomes a Fault that carries that line. runBlock
 * matches faults against its handlers and keeps the fault being handled on a stack, where a bare
 * RAISE, SQLCODE and SQLERRM can read it. Embedded SQL is rebuilt from the original tokens, with
 * variables and record fields swapped for numbered binds, and built-in functions run as SELECT ...
 * FROM DUAL. After run() returns, outputs() reports the host binds the block assigned.
 */
#include "platform/db/dialect/plsql/interpreter.h"

#include <cmath>

#include "platform/db/dialect/plsql/sql_names.h"
#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/db/sql_params.h"

namespace nexor::db::dialect::plsql {

namespace {

// Prefix of generated bind names. BindCollector and evalCall number them from 1, as in PLSQL$1 and
// PLSQL$2.
constexpr std::string_view kBindPrefix = "PLSQL$";

// Booleans travel as the numbers 1 and 0, which truthy reads back.
Value boolValue(bool b) { return Value(b ? 1 : 0); }

// Null is never true and any nonzero number is. This rule decides IF, WHILE, EXIT WHEN, NOT and
// the logical operators.
bool truthy(const Value& v) { return !v.isNull() && v.toFloat() != 0; }

// Joins name parts with dots: {"DBMS_STANDARD", "RAISE_APPLICATION_ERROR"} becomes
// DBMS_STANDARD.RAISE_APPLICATION_ERROR, and an empty path gives an empty string.
std::string joinPath(const std::vector<std::string>& path) {
  std::string out;
  for (const auto& part : path) out += (out.empty() ? "" : ".") + part;
  return out;
}

// evalName checks these only after variables, so a variable with one of these names hides the
// database value.
bool isSessionPseudoColumn(const std::string& name) {
  return name == "SYSDATE" || name == "USER" || name == "UID" || name == "SYSTIMESTAMP";
}

// These compile-style errors carry the position of the offending name, not only a line.
Error notDeclared(Position at, const std::string& name) {
  return compileError(at.line, at.column, "PLS-00201: identifier '" + name + "' must be declared");
}

Error notAssignable(Position at, const std::string& what) {
  return compileError(at.line, at.column,
                      "PLS-00363: expression '" + what + "' cannot be used as an assignment target");
}

Error wrongArguments(Position at, const std::string& name) {
  return compileError(at.line, at.column, "PLS-00306: wrong number or types of arguments in call to '" + name + "'");
}

// Routine parameters and host binds are typed by field type. Wrapping that type in a ColumnInfo
// reuses the column-to-variable type mapping.
VarType varTypeOfField(FieldType type) {
  ColumnInfo column;
  column.type = type;
  return varTypeOf(column);
}

// Collects the binds a statement sends: one per distinct PL/SQL name, numbered so that no
// host parameter can clash with them.
class BindCollector {
 public:
  explicit BindCollector(BindList& binds) : binds_(binds) {}
  // The same key always yields the same bind name, so a variable used twice in one statement is
  // sent once, with the value it had when first added. Numbering follows names_.size() + 1, so the
  // first key gets PLSQL$1 and the second PLSQL$2.
  std::string add(const std::string& key, const Value& value, FieldType type) {
    auto it = names_.find(key);
    if (it != names_.end()) return it->second;
    std::string name = std::string(kBindPrefix) + std::to_string(names_.size() + 1);
    names_.emplace(key, name);
    binds_.push_back(Bind{name, normalize(value), type});
    return name;
  }

 private:
  BindList& binds_;
  // Keys are PL/SQL names as written, or "record.field" for record fields.
  std::map<std::string, std::string> names_;
};

}  // namespace

// Pushes a fresh scope for the guard's lifetime and pops it on every exit, including a thrown
// fault, so lookups never see a scope whose block has ended. Because pop_back removes the last
// scope, guards have to end in the reverse order of their creation.
class Interpreter::ScopeGuard {
 public:
  explicit ScopeGuard(Interpreter& in) : in_(in) { in_.scopes_.push_back(std::make_unique<Scope>()); }
  ~ScopeGuard() { in_.scopes_.pop_back(); }
  Scope& scope() { return *in_.scopes_.back(); }

 private:
  Interpreter& in_;
};

Interpreter::Interpreter(Connection& connection, const Program& program, const BindList& hostBinds,
                         BlockTransaction& transaction)
    : connection_(connection), program_(program), host_(hostBinds), transaction_(transaction) {}

// A fault that no block handles leaves run() as a Fault. The returned Flow is dropped, so a
// top-level RETURN or EXIT simply ends the run.
void Interpreter::run() { runBlock(*program_.block); }

// Lists the host binds the block assigned, in order of first assignment, each once. A bind whose
// type the caller left Unknown gets a type inferred from the value it now holds.
BindList Interpreter::outputs() const {
  BindList out;
  for (const auto& name : assignedBinds_) {
    for (const auto& bind : host_) {
      if (sameName(bind.name, name)) {
        Bind copy = bind;
        if (copy.type == FieldType::Unknown) copy.type = fieldTypeOf(VarType{}, copy.value);
        out.push_back(std::move(copy));
        break;
      }
    }
  }
  return out;
}

// --- blocks and statements ------------------------------------------------------------------

Interpreter::Flow Interpreter::runBlock(const Block& block) {
  // The declarations and the handlers share this scope, and it is popped on every exit, including
  // a rethrown fault.
  ScopeGuard guard(*this);
  // An exception in the declarations goes to the enclosing block, not to this block's handlers.
  for (const auto& decl : block.declarations) declare(decl, guard.scope());
  // Only faults from the body reach the handlers below. A fault raised inside a handler leaves
  // this block, because the handler runs outside the try.
  try {
    return runStatements(block.body);
  } catch (const Fault& fault) {
    // Handlers are tried in order, and the first one that matches wins.
    for (const auto& handler : block.handlers) {
      if (!handles(handler, fault)) continue;
      // The fault stays on handling_ while the handler runs, so SQLCODE, SQLERRM and a bare RAISE
      // can see it. Pop removes it however the handler ends, including by raising.
      handling_.push_back(fault);
      struct Pop {
        std::vector<Fault>& list;
        ~Pop() { list.pop_back(); }
      } pop{handling_};
      return runStatements(handler.body);
    }
    // When no handler matches, the same fault goes on to the enclosing block.
    throw;
  }
}

// Declarations are processed in order, so an initializer or a one-part %TYPE anchor can use only
// names declared earlier in this block or in outer scopes.
void Interpreter::declare(const Declaration& decl, Scope& scope) {
  try {
    switch (decl.kind) {
      case Declaration::Kind::Variable: {
        Variable var;
        var.type = resolveType(decl.type, decl.at);
        var.constant = decl.constant;
        // The initial value is converted to the declared type. A failed conversion throws an
        // Error, which the catch below turns into a fault.
        if (decl.initial) var.value = convertForAssignment(var.type, eval(*decl.initial), nls());
        // A NOT NULL variable raises 6502 when it has no initial value or its initial value is
        // null.
        if (decl.notNull && var.value.isNull()) throw valueError();
        // A second declaration of the same name in one block replaces the earlier one.
        scope.variables[decl.name] = std::move(var);
        break;
      }
      case Declaration::Kind::Cursor:
        // Stores the declaration itself, so the query text is built each time a loop opens the
        // cursor, using the variable values current at that time.
        scope.cursors[decl.name] = &decl;
        break;
      case Declaration::Kind::Exception:
        // Each declared exception gets a fresh id, so same-named exceptions in different blocks
        // stay distinct. A nonzero code also lets it match faults carrying that code (see
        // handles).
        scope.exceptions[decl.name] = {nextExceptionId_++, decl.exceptionCode};
        break;
    }
  } catch (const Error& error) {
    // userException is 0 here, so a fault from a declaration is never treated as a user exception.
    throw Fault{error.code(), error.message(), decl.at.line, 0};
  }
}

// Stops at the first statement whose flow is not Normal. Normal means the whole list ran to its
// end.
Interpreter::Flow Interpreter::runStatements(const StmtList& list) {
  for (const auto& stmt : list) {
    Flow flow = runStatement(*stmt);
    if (flow != Flow::Normal) return flow;
  }
  return Flow::Normal;
}

// EXIT ends only the innermost loop: it sets exitLoop and is turned back into Normal. RETURN
// passes outward through every enclosing construct.
Interpreter::Flow Interpreter::runLoopBody(const StmtList& body, bool& exitLoop) {
  Flow flow = runStatements(body);
  if (flow == Flow::Exit) exitLoop = true;
  return flow == Flow::Return ? Flow::Return : Flow::Normal;
}

Interpreter::Flow Interpreter::runStatement(const Stmt& stmt) {
  // Fault is not an Error, so faults from nested statements and blocks pass the catch below
  // unchanged and keep their original line.
  try {
    switch (stmt.kind) {
      case StmtKind::Null:
        return Flow::Normal;
      case StmtKind::Assign:
        // The target is resolved before the value is evaluated, so an undeclared or constant
        // target fails before anything in the expression runs.
        assign(resolveTarget(*stmt.target), eval(*stmt.value));
        return Flow::Normal;
      case StmtKind::Call:
        runCall(stmt);
        return Flow::Normal;
      case StmtKind::If:
        // The first branch whose condition is true runs. A null condition counts as false.
        for (const auto& [condition, body] : stmt.branches)
          if (isTrue(*condition)) return runStatements(body);
        return runStatements(stmt.elseBody);
      case StmtKind::Loop: {
        bool exitLoop = false;
        // A plain LOOP repeats until EXIT or RETURN, and without either it never ends.
        while (!exitLoop)
          if (runLoopBody(stmt.body, exitLoop) == Flow::Return) return Flow::Return;
        return Flow::Normal;
      }
      case StmtKind::While: {
        bool exitLoop = false;
        // The condition is evaluated again before each pass, and a null condition ends the loop
        // just as false does.
        while (!exitLoop && isTrue(*stmt.value))
          if (runLoopBody(stmt.body, exitLoop) == Flow::Return) return Flow::Return;
        return Flow::Normal;
      }
      case StmtKind::ForRange: {
        Value low = eval(*stmt.low), high = eval(*stmt.high);
        // A null bound raises 6502 before the loop starts.
        if (normalize(low).isNull() || normalize(high).isNull()) throw valueError();
        // Both bounds are evaluated once and rounded: 1.5 to 3.4 runs with i = 2 and then 3. When
        // the low bound exceeds the high one, the body never runs.
        double from = std::round(toNumber(low, nls())), to = std::round(toNumber(high, nls()));
        // The index lives in its own scope and hides any outer variable of the same name. It is
        // constant, so resolveTarget rejects any assignment to it.
        ScopeGuard guard(*this);
        Variable& index = guard.scope().variables[stmt.name];
        index.type.base = VarType::Base::Integer;
        index.constant = true;
        bool exitLoop = false;
        // REVERSE walks from the high bound down to the low one, so 1..3 REVERSE gives 3, 2, 1.
        for (double i = stmt.reverse ? to : from; !exitLoop && (stmt.reverse ? i >= from : i <= to);
             i += stmt.reverse ? -1 : 1) {
          index.value = Value(static_cast<long long>(i));
          if (runLoopBody(stmt.body, exitLoop) == Flow::Return) return Flow::Return;
        }
        return Flow::Normal;
      }
      case StmtKind::ForCursor:
        return runCursorLoop(stmt);
      case StmtKind::Exit:
        // EXIT WHEN with a false or null condition does nothing.
        return !stmt.value || isTrue(*stmt.value) ? Flow::Exit : Flow::Normal;
      case StmtKind::Raise:
        if (stmt.name.empty()) {
          // A bare RAISE re-raises the fault being handled, with its line moved to the RAISE
          // statement. handling_ is nonempty only while a handler runs.
          Fault again = handling_.back();
          again.line = stmt.at.line;
          throw again;
        }
        // raiseNamed always throws, so control never continues into the next case.
        raiseNamed(stmt);
      case StmtKind::Sql:
        runSql(stmt);
        return Flow::Normal;
      case StmtKind::Commit:
        // COMMIT and ROLLBACK go through the block's transaction object, not straight to the
        // connection.
        transaction_.commit();
        return Flow::Normal;
      case StmtKind::Rollback:
        transaction_.rollback();
        return Flow::Normal;
      case StmtKind::Block:
        // A nested block's EXIT or RETURN flow passes on to the enclosing statements.
        return runBlock(*stmt.block);
      case StmtKind::Return:
        return Flow::Return;
    }
  } catch (const Error& error) {
    // Errors of the engine, of routines and of the runner's own checks become PL/SQL exceptions
    // raised at this statement's line.
    throw Fault{error.code(), error.message(), stmt.at.line, 0};
  }
  return Flow::Normal;
}

void Interpreter::raiseNamed(const Stmt& stmt) {
  // A declared exception in scope takes precedence over a predefined name with the same spelling.
  if (const DeclaredException* declared = findException(stmt.name)) {
    // An exception bound to a code raises that code with empty text. Otherwise it raises 6510, and
    // the declaration's id travels with the fault, so handlers naming predefined exceptions do not
    // catch it.
    if (declared->code != 0) {
      throw Fault{declared->code, Error::oracle(declared->code, "").message(), stmt.at.line, declared->id};
    }
    throw Fault{6510, Error::oracle(6510, "PL/SQL: unhandled user-defined exception").message(), stmt.at.line,
                declared->id};
  }
  if (predefinedExceptionCode(stmt.name)) {
    Error error = predefinedExceptionError(stmt.name);
    throw Fault{error.code(), error.message(), stmt.at.line, 0};
  }
  // A name that is neither declared nor predefined raises PLS-00201 at the RAISE position, and
  // runStatement turns that into a fault like any other Error.
  throw notDeclared(stmt.at, stmt.name);
}

// OTHERS catches everything, wherever it appears in the handler's name list.
bool Interpreter::handles(const Handler& handler, const Fault& fault) const {
  for (const auto& name : handler.names) {
    if (name == "OTHERS") return true;
    // A name that resolves to a declared exception is judged only as that declaration. It catches
    // its own raises by id, and any fault with its nonzero code: one declared with code 1403
    // catches a SELECT INTO that found no rows.
    if (const DeclaredException* declared = findException(name)) {
      if (fault.userException == declared->id || (declared->code != 0 && fault.code == declared->code)) return true;
      continue;
    }
    // A predefined name catches only faults that did not come from a declared exception. For
    // example, ZERO_DIVIDE catches code 1476 raised by the engine.
    if (fault.userException == 0 && predefinedExceptionMatches(name, fault.code)) return true;
  }
  return false;
}

void Interpreter::runRaiseApplicationError(const Stmt& stmt) {
  if (stmt.args.size() < 2 || stmt.args.size() > 3) {
    throw wrongArguments(stmt.at, "RAISE_APPLICATION_ERROR");
  }
  Value codeValue = eval(*stmt.args[0].value);
  // A null error number raises 21000, with no number in the message.
  if (normalize(codeValue).isNull())
    throw Error::oracle(21000, "error number argument to raise_application_error of  is out of range");
  double number = toNumber(codeValue, nls());
  // The number is rounded before the range check: -20000.4 and -19999.6 both become -20000 and
  // pass, while -20999.5 becomes -21000 and fails.
  long code = std::lround(number);
  if (code > -20000 || code < -20999) {
    throw Error::oracle(
        21000, "error number argument to raise_application_error of " + std::to_string(code) + " is out of range");
  }
  Value text = normalize(eval(*stmt.args[1].value));
  // Oracle keeps the first 2048 bytes of the message.
  std::string message = text.isNull() ? std::string() : toText(text, nls()).substr(0, 2048);
  // The code is raised as a positive number, so -20001 gives error 20001 with the message. This
  // function always throws and never returns to runCall.
  throw Error::oracle(static_cast<int>(-code), message);
}

// RAISE_APPLICATION_ERROR is handled first and always throws. Any other procedure is looked up by
// its dotted name in the global registry.
void Interpreter::runCall(const Stmt& stmt) {
  std::string name = joinPath(stmt.path);
  if (name == "RAISE_APPLICATION_ERROR" || name == "DBMS_STANDARD.RAISE_APPLICATION_ERROR") {
    runRaiseApplicationError(stmt);
  }
  const Routine* routine = RoutineRegistry::global().find(name);
  if (!routine) throw notDeclared(stmt.at, name);
  if (routine->kind != RoutineKind::Procedure) {
    throw compileError(stmt.at.line, stmt.at.column,
                       "PLS-00221: '" + stmt.path.back() + "' is not a procedure or is undefined");
  }
  // Arguments in declaration order: positional ones first, then `name => value` ones.
  std::vector<const Expr*> byPosition(routine->params.size(), nullptr);
  std::size_t given = 0;
  // Each argument claims one parameter slot: positional arguments by index, named ones by a
  // matching parameter name. A slot past the end or claimed twice raises PLS-00306. given is one
  // past the highest slot filled, so for parameters (a, b, c) and the call (1, c => 3), slots 0
  // and 2 are filled and given is 3.
  for (std::size_t i = 0; i < stmt.args.size(); ++i) {
    const Argument& arg = stmt.args[i];
    std::size_t position = i;
    if (!arg.name.empty()) {
      position = routine->params.size();
      for (std::size_t p = 0; p < routine->params.size(); ++p)
        if (sameName(routine->params[p].name, arg.name)) position = p;
    }
    if (position >= routine->params.size() || byPosition[position]) {
      throw wrongArguments(stmt.at, stmt.path.back());
    }
    byPosition[position] = arg.value.get();
    given = std::max(given, position + 1);
  }
  std::vector<Value> values;
  std::vector<std::optional<Target>> targets(given);
  // An empty slot below given takes the parameter's default (b in the example) or raises
  // PLS-00306. Only given values are passed, so parameters after the last filled slot are not sent
  // at all.
  for (std::size_t p = 0; p < given; ++p) {
    const RoutineParam& param = routine->params[p];
    const Expr* arg = byPosition[p];
    if (!arg) {
      if (!param.hasDefault) {
        throw wrongArguments(stmt.at, stmt.path.back());
      }
      values.push_back(param.defaultValue);
      continue;
    }
    // An OUT or IN OUT argument has to be a name or a host bind. Its target is resolved before the
    // call, so an invalid target fails before the procedure runs.
    if (param.mode != ParamMode::In) {
      if (arg->kind != ExprKind::Name && arg->kind != ExprKind::Bind) throw notAssignable(arg->at, param.name);
      targets[p] = resolveTarget(*arg);
    }
    // OUT parameters start as null. IN and IN OUT parameters receive the argument's value
    // converted to the parameter type.
    Value value = param.mode == ParamMode::Out ? Value() : eval(*arg);
    values.push_back(convertForAssignment(varTypeOfField(param.type), value, nls()));
  }
  // The transaction is notified before anything that may write; the same call comes before each
  // SQL statement and each function call.
  transaction_.beforeWrite();
  CallContext context{connection_, false};
  callProcedure(context, name, values);
  // Copies values[p] into each OUT or IN OUT target in parameter order. Slots for IN parameters
  // have no target and are skipped.
  for (std::size_t p = 0; p < given; ++p)
    if (targets[p]) assign(*targets[p], values[p]);
}

// Runs one embedded SQL statement. Without INTO, SQL%ROWCOUNT takes the number of rows affected;
// with INTO, exactly one row has to come back.
void Interpreter::runSql(const Stmt& stmt) {
  BindList binds;
  std::string text = buildSql(stmt.sql, binds);
  transaction_.beforeWrite();
  Result result = connection_.execute(text, binds);
  if (stmt.into.empty()) {
    sqlRowCount_ = result.rowsAffected;
    return;
  }
  // With zero rows, ROWCOUNT is set to 0 before 1403 is raised, so a handler that reads
  // SQL%NOTFOUND sees true.
  if (result.rows.empty()) {
    sqlRowCount_ = 0;
    throw Error::oracle(1403, "no data found");
  }
  // ROWCOUNT is set to 1 even when more than one row came back and 1422 is raised.
  sqlRowCount_ = 1;
  if (result.rows.size() > 1) throw Error::oracle(1422, "exact fetch returns more than requested number of rows");
  const auto& row = result.rows.front();
  // The row has to match the INTO list in width: fewer columns raise 947 and more raise 913.
  if (row.size() < stmt.into.size()) throw Error::oracle(947, "not enough values");
  if (row.size() > stmt.into.size()) throw Error::oracle(913, "too many values");
  // Targets are assigned left to right, each value converted to its own target's type.
  for (std::size_t i = 0; i < row.size(); ++i) assign(resolveTarget(*stmt.into[i]), row[i]);
}

// Cursor FOR loop: an inline query or a declared cursor is turned into SQL text and run once. Its
// rows are then bound one at a time to a record named after the loop.
Interpreter::Flow Interpreter::runCursorLoop(const Stmt& stmt) {
  BindList binds;
  std::string text;
  if (stmt.cursor.empty()) {
    text = buildSql(stmt.sql, binds);
  } else {
    const Declaration* cursor = findCursor(stmt.cursor);
    if (!cursor) throw notDeclared(stmt.at, stmt.cursor);
    // Missing trailing arguments fall back to parameter defaults below, and extra arguments raise
    // PLS-00306.
    if (stmt.args.size() > cursor->params.size()) {
      throw wrongArguments(stmt.at, stmt.cursor);
    }
    // The cursor's parameters are variables while its query is built.
    std::vector<std::pair<std::string, Variable>> params;
    for (std::size_t i = 0; i < cursor->params.size(); ++i) {
      const CursorParam& param = cursor->params[i];
      Variable var;
      // Type errors in a parameter are reported at the cursor declaration's position.
      var.type = resolveType(param.type, cursor->at);
      const Expr* source = i < stmt.args.size() ? stmt.args[i].value.get() : param.defaultValue.get();
      if (!source) {
        throw wrongArguments(stmt.at, stmt.cursor);
      }
      // Arguments and defaults are evaluated before the parameter scope below exists, so one
      // parameter's default cannot refer to another parameter.
      var.value = convertForAssignment(var.type, eval(*source), nls());
      params.emplace_back(param.name, std::move(var));
    }
    // This scope ends with the else branch, so the parameters exist only while the query text is
    // built; their values reach the query as binds.
    ScopeGuard guard(*this);
    for (auto& [name, var] : params) guard.scope().variables[name] = std::move(var);
    text = buildSql(cursor->query, binds);
  }
  // Rows are read completely when the loop opens its cursor, so updates made by the loop body do
  // not change what it iterates over.
  Result result = connection_.execute(text, binds);
  ScopeGuard guard(*this);
  // The record takes the loop's name in a new scope. Its field names are the column names
  // upper-cased by ASCII, and field lookups compare them exactly.
  Record& record = guard.scope().records[stmt.name];
  for (const auto& column : result.columns) {
    record.names.push_back(upperAscii(column.name));
    record.types.push_back(varTypeOf(column));
  }
  bool exitLoop = false;
  // Each row is copied into the record, so a body assignment to a field changes only that
  // iteration's copy.
  for (auto& row : result.rows) {
    record.values = row;
    if (runLoopBody(stmt.body, exitLoop) == Flow::Return) return Flow::Return;
    if (exitLoop) break;
  }
  return Flow::Normal;
}

// --- names and assignment ---------------------------------------------------------------------

Interpreter::Variable* Interpreter::findVariable(const std::string& name) {
  // Searches from the innermost scope outward, so inner declarations hide outer ones. Within one
  // scope, a variable is checked before a record of the same name.
  for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
    auto found = (*it)->variables.find(name);
    if (found != (*it)->variables.end()) return &found->second;
    // A loop record hides variables of outer scopes with its name.
    if ((*it)->records.count(name)) return nullptr;
  }
  return nullptr;
}

// Works like findVariable in reverse: a variable in an inner scope hides records of the same name
// further out.
Interpreter::Record* Interpreter::findRecord(const std::string& name) {
  for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
    auto found = (*it)->records.find(name);
    if (found != (*it)->records.end()) return &found->second;
    if ((*it)->variables.count(name)) return nullptr;
  }
  return nullptr;
}

// Cursors and exceptions are looked up in their own maps, so variables or records of the same name
// never hide them.
const Declaration* Interpreter::findCursor(const std::string& name) const {
  for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
    auto found = (*it)->cursors.find(name);
    if (found != (*it)->cursors.end()) return found->second;
  }
  return nullptr;
}

const Interpreter::DeclaredException* Interpreter::findException(const std::string& name) const {
  for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
    auto found = (*it)->exceptions.find(name);
    if (found != (*it)->exceptions.end()) return &found->second;
  }
  return nullptr;
}

// Host binds are matched with sameName, and the first match wins.
Bind* Interpreter::findHostBind(const std::string& name) {
  for (auto& bind : host_)
    if (sameName(bind.name, name)) return &bind;
  return nullptr;
}

// Turns an assignment target into a pointer to the storage it names: a host bind, a scalar
// variable or a field of a loop record. An unknown host bind raises 1008, and a constant raises
// PLS-00363.
Interpreter::Target Interpreter::resolveTarget(const Expr& target) {
  Target out;
  if (target.kind == ExprKind::Bind) {
    out.bind = findHostBind(target.path[0]);
    if (!out.bind) throw Error::oracle(1008, "not all variables bound");
    return out;
  }
  if (target.kind != ExprKind::Name) throw notAssignable(target.at, target.pathText());
  if (target.path.size() == 1) {
    out.variable = findVariable(target.path[0]);
    if (!out.variable) throw notDeclared(target.at, target.path[0]);
    if (out.variable->constant) throw notAssignable(target.at, target.path[0]);
    return out;
  }
  // A two-part name is read as record.field. A two-part name that is not a record falls through to
  // PLS-00201 with the full dotted text.
  if (target.path.size() == 2) {
    if (Record* record = findRecord(target.path[0])) {
      for (std::size_t i = 0; i < record->names.size(); ++i) {
        if (record->names[i] == target.path[1]) {
          out.record = record;
          out.field = i;
          return out;
        }
      }
      throw compileError(target.at.line, target.at.column,
                         "PLS-00302: component '" + target.path[1] + "' must be declared");
    }
  }
  throw notDeclared(target.at, target.pathText());
}

// Converts the value to the target's type before storing it. A failed conversion throws an Error,
// which the calling statement turns into a fault.
void Interpreter::assign(const Target& target, const Value& value) {
  if (target.variable) {
    target.variable->value = convertForAssignment(target.variable->type, value, nls());
  } else if (target.record) {
    target.record->values[target.field] = convertForAssignment(target.record->types[target.field], value, nls());
  } else if (target.bind) {
    // A host parameter keeps the type the caller declared it with.
    target.bind->value = convertForAssignment(varTypeOfField(target.bind->type), value, nls());
    // Each bind appears once in assignedBinds_, in the order first assigned; outputs() reads this
    // list.
    for (const auto& name : assignedBinds_)
      if (sameName(name, target.bind->name)) return;
    assignedBinds_.push_back(target.bind->name);
  }
}

// Maps a declared type to a runtime type. Scalar bases keep the declared size, precision and
// scale, while anchored (%TYPE) types return early with the anchor's whole type.
VarType Interpreter::resolveType(const TypeSpec& declared, Position at) {
  VarType type;
  switch (declared.base) {
    case TypeSpec::Base::Number:
      type.base = VarType::Base::Number;
      break;
    case TypeSpec::Base::Integer:
      type.base = VarType::Base::Integer;
      break;
    case TypeSpec::Base::Text:
      type.base = VarType::Base::Text;
      break;
    case TypeSpec::Base::Date:
      type.base = VarType::Base::Date;
      break;
    case TypeSpec::Base::Boolean:
      type.base = VarType::Base::Boolean;
      break;
    case TypeSpec::Base::Blob:
      type.base = VarType::Base::Blob;
      break;
    case TypeSpec::Base::Anchored: {
      std::string anchor = joinPath(declared.anchor);
      if (declared.anchor.size() == 1) {
        // A one-part anchor copies the type of a variable in scope.
        if (Variable* var = findVariable(declared.anchor[0])) return var->type;
        throw notDeclared(at, anchor);
      }
      // table.column or schema.table.column: the column's type as the database describes it.
      std::string column = declared.anchor.back();
      // Everything before the last dot is the table: HR.EMP.SALARY gives table HR.EMP and column
      // SALARY.
      std::string table = anchor.substr(0, anchor.size() - column.size() - 1);
      Result described;
      try {
        // A query that returns no rows is enough to describe the column, and any failure is
        // reported as an undeclared name.
        described = connection_.execute("SELECT " + column + " FROM " + table + " WHERE 1 = 0");
      } catch (const Error&) {
        throw notDeclared(at, anchor);
      }
      if (described.columns.size() != 1) throw notDeclared(at, anchor);
      return varTypeOf(described.columns[0]);
    }
  }
  type.size = declared.size;
  type.precision = declared.precision;
  type.scale = declared.scale;
  return type;
}

// --- SQL text -----------------------------------------------------------------------------------

const std::set<std::string>& Interpreter::tableColumns(const std::string& table) {
  // Returns a table's column names upper-cased, cached per table text for the interpreter's
  // lifetime. A table that cannot be described caches an empty set, so it is tried only once.
  auto it = columnsCache_.find(table);
  if (it != columnsCache_.end()) return it->second;
  std::set<std::string> columns;
  try {
    Result described = connection_.execute("SELECT * FROM " + table + " WHERE 1 = 0");
    for (const auto& column : described.columns) columns.insert(upperAscii(column.name));
  } catch (const Error&) {
    // Not a table (a table function or a misread alias): it hides no variable.
  }
  return columnsCache_.emplace(table, std::move(columns)).first->second;
}

// Copies the statement's source text, leaves out the INTO clause and replaces variables and record
// fields with binds. A name is replaced only when it is in scope and is neither a column of a
// statement table nor an alias. In SELECT x FROM t, a variable x stays a column if t has a column
// X. Each host bind that appears is appended to binds once.
std::string Interpreter::buildSql(const SqlText& sql, BindList& binds) {
  const auto& tokens = program_.tokens;
  const std::string& source = program_.source;
  BindCollector collector(binds);
  std::optional<StatementNames> names;
  // Statement names are worked out lazily, only when a candidate name is met. For a record prefix
  // (qualifier true), only aliases are checked, so r.x becomes the record field unless r is an
  // alias in the statement.
  auto isColumnOrAlias = [&](const std::string& name, bool qualifier) {
    if (!names) names = statementNames(program_, sql);
    if (names->aliases.count(name)) return true;
    if (qualifier) return false;
    for (const auto& table : names->tables)
      if (tableColumns(table).count(name)) return true;
    return false;
  };
  std::string out;
  // copied is the source offset up to which text has been written. copyUpTo appends the gap, which
  // keeps the original spacing and comments between replaced tokens.
  std::size_t copied = tokens[sql.first].offset;
  auto copyUpTo = [&](std::size_t offset) {
    out.append(source, copied, offset - copied);
    copied = offset;
  };
  for (std::size_t i = sql.first; i < sql.last; ++i) {
    const Token& t = tokens[i];
    // Skips the INTO tokens from intoFirst up to intoLast; the loop's ++i resumes after them.
    if (sql.intoLast > sql.intoFirst && i == sql.intoFirst) {
      copyUpTo(t.offset);
      copied = tokens[sql.intoLast - 1].end;
      i = sql.intoLast - 1;
      continue;
    }
    if (t.kind == Token::Kind::Bind) {
      // Host binds stay in the text as written and are passed through. A bind that is not found is
      // still left in the text.
      if (const Bind* host = findHostBind(t.text)) {
        bool known = false;
        for (const auto& b : binds) known = known || sameName(b.name, host->name);
        if (!known) binds.push_back(*host);
      }
      continue;
    }
    if (t.kind != Token::Kind::Identifier) continue;
    // Skipped: a name after a dot, a function name before "(", and a name after AS.
    bool qualified = i > sql.first && tokens[i - 1].isSymbol(".");
    bool called = i + 1 < sql.last && tokens[i + 1].isSymbol("(");
    bool aliased = i > sql.first && tokens[i - 1].isWord("AS");
    if (qualified || called || aliased) continue;
    bool dotted = i + 2 < sql.last && tokens[i + 1].isSymbol(".") && tokens[i + 2].kind == Token::Kind::Identifier;
    if (dotted) {
      Record* record = findRecord(t.text);
      // record.field becomes one bind and consumes three tokens: r.id holding 7 becomes :PLSQL$1
      // bound to 7.
      if (!record || isColumnOrAlias(t.text, true)) continue;
      const std::string& field = tokens[i + 2].text;
      std::size_t index = record->names.size();
      for (std::size_t f = 0; f < record->names.size(); ++f)
        if (record->names[f] == field) index = f;
      if (index == record->names.size()) {
        throw compileError(tokens[i + 2].line, tokens[i + 2].column,
                           "PLS-00302: component '" + field + "' must be declared");
      }
      copyUpTo(t.offset);
      std::string name = collector.add(t.text + "." + field, record->values[index],
                                       fieldTypeOf(record->types[index], record->values[index]));
      out += ":" + name;
      copied = tokens[i + 2].end;
      i += 2;
      continue;
    }
    // A plain name is replaced by a bind only when it is a variable in scope and not a column or
    // alias.
    Variable* var = findVariable(t.text);
    if (!var || isColumnOrAlias(t.text, false)) continue;
    copyUpTo(t.offset);
    std::string name = collector.add(t.text, var->value, fieldTypeOf(var->type, var->value));
    out += ":" + name;
    copied = t.end;
  }
  // Appends the remaining text up to the end of the last token; nothing after that token is
  // copied.
  copyUpTo(tokens[sql.last - 1].end);
  return out;
}

// --- expressions ---------------------------------------------------------------------------------

bool Interpreter::isTrue(const Expr& e) { return truthy(eval(e)); }

// Only the first operator is read, so every operator in the chain is taken to be the same. For
// AND, a false operand returns false at once, and NULL AND TRUE gives null. For OR, a true operand
// returns true, and NULL OR FALSE gives null.
Value Interpreter::logical(const Expr& e) {
  const bool isAnd = e.ops[0] == "AND";
  // Three-valued; the operands after the one that decides are skipped.
  bool unknown = false;
  for (const auto& operand : e.operands) {
    Value v = eval(*operand);
    if (v.isNull())
      unknown = true;
    else if (truthy(v) != isAnd)
      return boolValue(!isAnd);
  }
  return unknown ? Value() : boolValue(isAnd);
}

// When compare gives no order, as with a null side, the comparison result is null.
Value Interpreter::binary(const std::string& op, const Value& a, const Value& b) {
  if (op == "||") return concatenate(a, b, nls());
  if (op == "+" || op == "-" || op == "*" || op == "/" || op == "**") return arithmetic(op, a, b, nls());
  auto order = compare(a, b, nls());
  if (!order) return Value();
  int c = *order;
  if (op == "=") return boolValue(c == 0);
  if (op == "<>") return boolValue(c != 0);
  if (op == "<") return boolValue(c < 0);
  if (op == ">") return boolValue(c > 0);
  if (op == "<=") return boolValue(c <= 0);
  return boolValue(c >= 0);
}

// Evaluates an expression to a Value, where Value() is null. Failures are thrown as Errors and
// become faults in the enclosing statement.
Value Interpreter::eval(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Literal:
      return e.literal;
    case ExprKind::Bind: {
      const Bind* bind = findHostBind(e.path[0]);
      if (!bind) throw Error::oracle(1008, "not all variables bound");
      return normalize(bind->value);
    }
    case ExprKind::Name:
      return evalName(e);
    case ExprKind::Call:
      return evalCall(e);
    case ExprKind::Unary: {
      Value operand = eval(*e.operands[0]);
      if (e.op == "NOT") return operand.isNull() ? Value() : boolValue(!truthy(operand));
      // Unary minus computes 0 - x. Any other unary operator yields the operand as a number, or
      // null.
      if (e.op == "-") return arithmetic("-", Value(0.0), operand, nls());
      return normalize(operand).isNull() ? Value() : Value(toNumber(operand, nls()));
    }
    case ExprKind::Binary: {
      if (e.ops[0] == "AND" || e.ops[0] == "OR") return logical(e);
      // Chains fold from the left: a - b + c is (a - b) + c.
      Value result = eval(*e.operands[0]);
      for (std::size_t i = 0; i < e.ops.size(); ++i) result = binary(e.ops[i], result, eval(*e.operands[i + 1]));
      return result;
    }
    case ExprKind::IsNull:
      // IS NULL never yields null: NULL IS NULL is 1, and negated flips the result.
      return boolValue(normalize(eval(*e.operands[0])).isNull() != e.negated);
    case ExprKind::Like: {
      Value text = normalize(eval(*e.operands[0])), pattern = normalize(eval(*e.operands[1]));
      Value escape = e.operands.size() > 2 ? normalize(eval(*e.operands[2])) : Value();
      if (text.isNull() || pattern.isNull()) return Value();
      std::string escapeText = escape.isNull() ? std::string() : toText(escape, nls());
      return boolValue(like(toText(text, nls()), toText(pattern, nls()), escapeText) != e.negated);
    }
    case ExprKind::Between: {
      Value x = eval(*e.operands[0]);
      auto low = compare(x, eval(*e.operands[1]), nls());
      auto high = compare(x, eval(*e.operands[2]), nls());
      // A known out-of-range side decides the result even when the other bound is null, so 5
      // BETWEEN 6 AND NULL is false rather than null.
      if ((low && *low < 0) || (high && *high > 0)) return boolValue(e.negated);
      if (!low || !high) return Value();
      return boolValue(!e.negated);
    }
    case ExprKind::In: {
      Value x = eval(*e.operands[0]);
      bool unknown = false;
      for (std::size_t i = 1; i < e.operands.size(); ++i) {
        auto order = compare(x, eval(*e.operands[i]), nls());
        if (!order) {
          unknown = true;
        } else if (*order == 0) {
          return boolValue(!e.negated);
        }
      }
      // x IN (1, NULL) is true when x = 1 and null when x = 2.
      return unknown ? Value() : boolValue(e.negated);
    }
    case ExprKind::Case: {
      const Expr* selector = e.operands[0].get();
      Value selected = selector ? eval(*selector) : Value();
      // Operands are laid out as the selector (or null), then WHEN/THEN pairs, then ELSE (or
      // null). With two pairs there are 6 operands, and (6 - 2) / 2 = 2.
      std::size_t pairs = (e.operands.size() - 2) / 2;
      for (std::size_t i = 0; i < pairs; ++i) {
        const Expr& when = *e.operands[1 + 2 * i];
        bool matched = false;
        if (selector) {
          auto order = compare(selected, eval(when), nls());
          matched = order && *order == 0;
        } else {
          matched = isTrue(when);
        }
        if (matched) return eval(*e.operands[2 + 2 * i]);
      }
      const Expr* otherwise = e.operands.back().get();
      // With no match and no ELSE, the result is null.
      return otherwise ? eval(*otherwise) : Value();
    }
    case ExprKind::SqlAttribute: {
      const std::string& attribute = e.path[0];
      // Only the implicit SQL cursor is modelled. ISOPEN is always false, and before any SQL
      // statement has run, FOUND, NOTFOUND and ROWCOUNT are null.
      if (attribute == "ISOPEN") return boolValue(false);
      if (!sqlRowCount_) return Value();
      if (attribute == "ROWCOUNT") return Value(static_cast<double>(*sqlRowCount_));
      bool found = *sqlRowCount_ > 0;
      return boolValue(attribute == "FOUND" ? found : !found);
    }
  }
  return Value();
}

// Resolves a name in this order: variable, SQLCODE, SQLERRM, session pseudo-column, record.field,
// registered function with no arguments, sequence NEXTVAL or CURRVAL, and finally PLS-00201. A
// variable named SQLCODE hides the built-in value.
Value Interpreter::evalName(const Expr& e) {
  const auto& path = e.path;
  if (path.size() == 1) {
    if (Variable* var = findVariable(path[0])) return var->value;
    if (path[0] == "SQLCODE") {
      if (handling_.empty()) return Value(0.0);
      int code = handling_.back().code;
      // NO_DATA_FOUND is +100 to SQLCODE, every other Oracle error its negative number.
      return Value(code == 1403 ? 100.0 : -static_cast<double>(code));
    }
    if (path[0] == "SQLERRM") {
      if (handling_.empty()) return Value("ORA-0000: normal, successful completion");
      return Value(handling_.back().message);
    }
    if (isSessionPseudoColumn(path[0])) return evalSqlFunction(path[0], {});
  }
  if (path.size() == 2) {
    if (Record* record = findRecord(path[0])) {
      for (std::size_t i = 0; i < record->names.size(); ++i)
        if (record->names[i] == path[1]) return record->values[i];
      throw compileError(e.at.line, e.at.column, "PLS-00302: component '" + path[1] + "' must be declared");
    }
  }
  std::string name = e.pathText();
  if (const Routine* routine = RoutineRegistry::global().find(name);
      routine && routine->kind == RoutineKind::Function) {
    transaction_.beforeWrite();
    CallContext context{connection_, false};
    return callFunction(context, name, {});
  }
  if (path.size() >= 2 && (path.back() == "NEXTVAL" || path.back() == "CURRVAL")) return evalSqlFunction(name, {});
  throw notDeclared(e.at, name);
}

// Arguments are evaluated left to right before any lookup, and named arguments raise PLS-00306. A
// registered function is called directly. Otherwise a one-part name that is not a variable or
// record is tried as a built-in SQL function.
Value Interpreter::evalCall(const Expr& e) {
  std::string name = e.pathText();
  std::vector<Value> args;
  for (const auto& arg : e.args) {
    if (!arg.name.empty()) {
      throw wrongArguments(e.at, name);
    }
    args.push_back(normalize(eval(*arg.value)));
  }
  if (const Routine* routine = RoutineRegistry::global().find(name)) {
    if (routine->kind != RoutineKind::Function) {
      throw compileError(e.at.line, e.at.column,
                         "PLS-00222: no function with name '" + e.path.back() + "' exists in this scope");
    }
    // Arguments beyond the declared parameters are passed without conversion.
    for (std::size_t i = 0; i < args.size() && i < routine->params.size(); ++i)
      args[i] = convertForAssignment(varTypeOfField(routine->params[i].type), args[i], nls());
    transaction_.beforeWrite();
    CallContext context{connection_, false};
    return callFunction(context, name, args);
  }
  if (e.path.size() > 1) throw notDeclared(e.at, name);
  if (findVariable(name) || findRecord(name)) {
    throw compileError(e.at.line, e.at.column, "PLS-00222: no function with name '" + name + "' exists in this scope");
  }
  // A built-in function: the dialect gives it Oracle's semantics, with the evaluated arguments
  // bound by their types.
  BindList binds;
  // UPPER(x) with x = 'a' becomes UPPER(:PLSQL$1), bound to 'a'.
  std::string call = name + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string bindName = std::string(kBindPrefix) + std::to_string(i + 1);
    call += (i ? ", :" : ":") + bindName;
    binds.push_back(Bind{bindName, args[i], fieldTypeOf(VarType{}, args[i])});
  }
  call += ")";
  try {
    return evalSqlFunction(call, std::move(binds));
  } catch (const Error& error) {
    // A conversion in a PL/SQL expression is PL/SQL's own: ORA-06502, not SQL's ORA-01722.
    if (error.code() == 1722) throw valueError("character to number conversion error");
    throw;
  }
}

// Runs SELECT text FROM DUAL and returns the first column of the first row, or null when no row or
// column comes back. When a DateTime column's value arrives as a number, it is turned into a
// DateTime built from that number.
Value Interpreter::evalSqlFunction(const std::string& text, BindList binds) {
  Result result = connection_.execute("SELECT " + text + " FROM DUAL", binds);
  if (result.rows.empty() || result.rows[0].empty()) return Value();
  Value value = normalize(result.rows[0][0]);
  if (!result.columns.empty() && result.columns[0].type == FieldType::DateTime && value.isNumber()) {
    return Value(DateTime{value.toFloat()});
  }
  return value;
}

}  // namespace nexor::db::dialect::plsql
