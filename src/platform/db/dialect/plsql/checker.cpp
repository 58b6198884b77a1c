/*
 * Checks a parsed block before it runs, using a stack of scopes that map declared names to how
 * they may be used. Each block and each FOR loop pushes a scope and pops it at its end, and lookup
 * searches from the innermost scope outward. Names, assignment targets, procedure calls, and
 * raised or handled exceptions are checked against these scopes, a fixed set of built-ins and the
 * routine registry. The first problem throws a compile error.
 */
#include "platform/db/dialect/plsql/checker.h"

#include <map>
#include <vector>

#include "platform/db/dialect/plsql/faults.h"
#include "platform/db/routines.h"

namespace nexor::db::dialect::plsql {

namespace {

// Variable may be assigned as a whole. Constant is read-only. Record allows name.field. Exception
// serves only RAISE and handlers.
enum class NameKind { Variable, Constant, Record, Exception };

class Checker {
 public:
  void block(const Block& b) {
    scopes_.emplace_back();
    for (const auto& decl : b.declarations) declaration(decl);
    statements(b.body);
    for (const auto& handler : b.handlers) {
      for (const auto& name : handler.names) {
        // Handlers are checked while the block's scope is still pushed, so they may name
        // exceptions declared in this block. Handlers carry no position, so the error points at
        // the block.
        if (name == "OTHERS" || predefinedExceptionCode(name) || lookup(name) == NameKind::Exception) continue;
        throw compileError(b.at.line, b.at.column, "PLS-00201: identifier '" + name + "' must be declared");
      }
      statements(handler.body);
    }
    scopes_.pop_back();
  }

 private:
  using Scope = std::map<std::string, NameKind>;

  std::optional<NameKind> lookup(const std::string& name) const {
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
      auto found = it->find(name);
      if (found != it->end()) return found->second;
    }
    return std::nullopt;
  }

  static bool isFunction(const std::string& name) {
    const Routine* routine = RoutineRegistry::global().find(name);
    return routine && routine->kind == RoutineKind::Function;
  }

  [[noreturn]] static void notDeclared(Position at, const std::string& name) {
    throw compileError(at.line, at.column, "PLS-00201: identifier '" + name + "' must be declared");
  }

  void declaration(const Declaration& decl) {
    if (decl.kind == Declaration::Kind::Variable) {
      // Only a one-part anchor such as V%TYPE is checked, and T.COL%TYPE is not. An undeclared
      // name gives nullopt, which compares unequal to both kinds and so fails too.
      if (decl.type.base == TypeSpec::Base::Anchored && decl.type.anchor.size() == 1) {
        auto kind = lookup(decl.type.anchor[0]);
        if (kind != NameKind::Variable && kind != NameKind::Constant) notDeclared(decl.at, decl.type.anchor[0]);
      }
      // The initializer is checked before the name is entered, so `x NUMBER := x` fails unless an
      // outer x exists.
      if (decl.initial) expression(*decl.initial);
      scopes_.back()[decl.name] = decl.constant ? NameKind::Constant : NameKind::Variable;
    } else if (decl.kind == Declaration::Kind::Cursor) {
      for (const auto& param : decl.params)
        if (param.defaultValue) expression(*param.defaultValue);
    } else {
      scopes_.back()[decl.name] = NameKind::Exception;
    }
  }

  void statements(const StmtList& list) {
    for (const auto& stmt : list) statement(*stmt);
  }

  void target(const Expr& e) {
    if (e.kind == ExprKind::Bind) return;
    auto kind = lookup(e.path[0]);
    if (e.path.size() == 1 && kind == NameKind::Variable) return;
    if (e.path.size() == 2 && kind == NameKind::Record) return;
    // A constant, or a one-part record or exception, is declared but not assignable; a numeric FOR
    // index is one example. Anything else, such as v.f on a plain variable, is reported as
    // undeclared.
    if (kind == NameKind::Constant || (e.path.size() == 1 && kind)) {
      throw compileError(e.at.line, e.at.column,
                         "PLS-00363: expression '" + e.pathText() + "' cannot be used as an assignment target");
    }
    notDeclared(e.at, e.pathText());
  }

  void statement(const Stmt& s) {
    switch (s.kind) {
      case StmtKind::Assign:
        target(*s.target);
        expression(*s.value);
        break;
      case StmtKind::Call: {
        std::string name;
        // Parts are joined with dots, so ["PKG", "PROC"] is looked up as "PKG.PROC".
        for (const auto& part : s.path) name += (name.empty() ? "" : ".") + part;
        if (name != "RAISE_APPLICATION_ERROR" && name != "DBMS_STANDARD.RAISE_APPLICATION_ERROR" &&
            !RoutineRegistry::global().find(name)) {
          notDeclared(s.at, name);
        }
        for (const auto& arg : s.args) expression(*arg.value);
        break;
      }
      case StmtKind::If:
        for (const auto& [condition, body] : s.branches) {
          expression(*condition);
          statements(body);
        }
        statements(s.elseBody);
        break;
      case StmtKind::Loop:
        statements(s.body);
        break;
      case StmtKind::While:
        expression(*s.value);
        statements(s.body);
        break;
      case StmtKind::ForRange:
        // The bounds are checked before the loop scope is pushed, so they see only outer names.
        // The index is a Constant, which the body cannot assign.
        expression(*s.low);
        expression(*s.high);
        scoped(s.name, NameKind::Constant, s.body);
        break;
      case StmtKind::ForCursor:
        for (const auto& arg : s.args) expression(*arg.value);
        scoped(s.name, NameKind::Record, s.body);
        break;
      case StmtKind::Exit:
        if (s.value) expression(*s.value);
        break;
      case StmtKind::Raise:
        // A bare RAISE has an empty name and passes.
        if (!s.name.empty() && !predefinedExceptionCode(s.name) && lookup(s.name) != NameKind::Exception) {
          notDeclared(s.at, s.name);
        }
        break;
      case StmtKind::Sql:
        // The SQL text itself is not examined here; only SELECT INTO targets must be assignable.
        for (const auto& into : s.into) target(*into);
        break;
      case StmtKind::Block:
        block(*s.block);
        break;
      case StmtKind::Null:
      case StmtKind::Commit:
      case StmtKind::Rollback:
      case StmtKind::Return:
        break;
    }
  }

  void scoped(const std::string& name, NameKind kind, const StmtList& body) {
    scopes_.emplace_back();
    scopes_.back()[name] = kind;
    statements(body);
    scopes_.pop_back();
  }

  void expression(const Expr& e) {
    // Case keeps null placeholders for a missing selector or ELSE.
    for (const auto& operand : e.operands)
      if (operand) expression(*operand);
    for (const auto& arg : e.args) expression(*arg.value);
    if (e.kind == ExprKind::Name) name(e);
    // Only qualified calls are looked up; a one-part call is not checked here.
    if (e.kind == ExprKind::Call && e.path.size() > 1 && !RoutineRegistry::global().find(e.pathText())) {
      notDeclared(e.at, e.pathText());
    }
  }

  void name(const Expr& e) {
    const auto& path = e.path;
    auto kind = lookup(path[0]);
    if (path.size() == 1) {
      if (kind == NameKind::Variable || kind == NameKind::Constant) return;
      if (path[0] == "SQLCODE" || path[0] == "SQLERRM" || path[0] == "SYSDATE" || path[0] == "USER" ||
          path[0] == "UID" || path[0] == "SYSTIMESTAMP") {
        return;
      }
    } else if (path.size() == 2 && kind == NameKind::Record) {
      return;
    } else if (path.back() == "NEXTVAL" || path.back() == "CURRVAL") {
      return;
    }
    // What is left may still be a registered function. A record named alone, or an exception used
    // as a value, fails here unless such a function exists.
    if (isFunction(e.pathText())) return;
    notDeclared(e.at, e.pathText());
  }

  std::vector<Scope> scopes_;
};

}  // namespace

void checkProgram(const Program& program) { Checker().block(*program.block); }

}  // namespace nexor::db::dialect::plsql
