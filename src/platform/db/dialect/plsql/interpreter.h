#pragma once
// Runs a parsed block on a connection: variables and scopes, control flow, exceptions, and the
// SQL statements inside, which go to the connection one by one with the variables bound.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dialect/plsql/ast.h"
#include "platform/db/dialect/plsql/block_transaction.h"
#include "platform/db/dialect/plsql/faults.h"
#include "platform/db/dialect/plsql/values.h"

namespace nexor::db::dialect::plsql {

class Interpreter {
 public:
  Interpreter(Connection& connection, const Program& program, const BindList& hostBinds, BlockTransaction& transaction);

  // Runs the outermost block; an unhandled exception leaves as a Fault.
  void run();
  // The host parameters the block assigned, with their final values.
  BindList outputs() const;

 private:
  struct Variable {
    VarType type;
    Value value;
    bool constant = false;
  };
  struct Record {
    std::vector<std::string> names;
    std::vector<VarType> types;
    std::vector<Value> values;
  };
  struct DeclaredException {
    int id = 0;
    int code = 0;
  };
  struct Scope {
    std::map<std::string, Variable> variables;
    std::map<std::string, Record> records;
    std::map<std::string, const Declaration*> cursors;
    std::map<std::string, DeclaredException> exceptions;
  };
  class ScopeGuard;
  enum class Flow { Normal, Exit, Return };

  // Where an assignment lands: a variable, a record field or a host parameter.
  struct Target {
    Variable* variable = nullptr;
    Record* record = nullptr;
    std::size_t field = 0;
    Bind* bind = nullptr;
  };

  Flow runBlock(const Block& block);
  void declare(const Declaration& decl, Scope& scope);
  Flow runStatements(const StmtList& list);
  Flow runStatement(const Stmt& stmt);
  Flow runLoopBody(const StmtList& body, bool& exitLoop);
  void runCall(const Stmt& stmt);
  void runRaiseApplicationError(const Stmt& stmt);
  void runSql(const Stmt& stmt);
  Flow runCursorLoop(const Stmt& stmt);
  [[noreturn]] void raiseNamed(const Stmt& stmt);
  bool handles(const Handler& handler, const Fault& fault) const;

  Value eval(const Expr& e);
  bool isTrue(const Expr& e);
  Value evalName(const Expr& e);
  Value evalCall(const Expr& e);
  Value evalSqlFunction(const std::string& text, BindList binds);
  Value logical(const Expr& e);
  Value binary(const std::string& op, const Value& a, const Value& b);

  Variable* findVariable(const std::string& name);
  Record* findRecord(const std::string& name);
  const Declaration* findCursor(const std::string& name) const;
  const DeclaredException* findException(const std::string& name) const;
  Bind* findHostBind(const std::string& name);
  Target resolveTarget(const Expr& target);
  void assign(const Target& target, const Value& value);
  VarType resolveType(const TypeSpec& declared, Position at);

  // The statement text for the engine, PL/SQL names replaced by binds of their current values.
  std::string buildSql(const SqlText& sql, BindList& binds);
  const std::set<std::string>& tableColumns(const std::string& table);

  Nls nls() const { return nlsOf(connection_.session()); }

  Connection& connection_;
  const Program& program_;
  BindList host_;
  std::vector<std::string> assignedBinds_;
  BlockTransaction& transaction_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<Fault> handling_;  // exceptions whose handlers are running, innermost last
  std::optional<std::int64_t> sqlRowCount_;
  std::map<std::string, std::set<std::string>> columnsCache_;
  int nextExceptionId_ = 1;
};

}  // namespace nexor::db::dialect::plsql
