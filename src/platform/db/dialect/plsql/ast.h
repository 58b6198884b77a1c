#pragma once
// The parsed form of a block. SQL statements stay as token ranges of the original text, so they
// reach the engine as written, with their comments.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/dialect/plsql/lexer.h"
#include "platform/db/value.h"

namespace nexor::db::dialect::plsql {

struct Expr;
struct Stmt;
struct Block;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

struct Position {
  int line = 1;
  int column = 1;
};

// An argument of a call; `name` is set for the `name => value` notation.
struct Argument {
  std::string name;
  ExprPtr value;
};

enum class ExprKind {
  Literal,       // numbers, texts, NULL, TRUE/FALSE (as 1/0 with `boolean` set)
  Name,          // variable, record field, parameterless function, SYSDATE, seq.NEXTVAL
  Bind,          // a host parameter
  Call,          // name(args)
  Unary,         // -, +, NOT
  Binary,        // a chain of one precedence, `ops[i]` joining operands i and i + 1: + - ||, * /, AND, OR; or
                 // one comparison (= <> < > <= >=) or **
  IsNull,        // x IS [NOT] NULL
  Like,          // x [NOT] LIKE p [ESCAPE e]
  Between,       // x [NOT] BETWEEN a AND b
  In,            // x [NOT] IN (a, b, ...)
  Case,          // CASE [selector] WHEN ... THEN ... [ELSE ...] END
  SqlAttribute,  // SQL%FOUND, SQL%NOTFOUND, SQL%ROWCOUNT, SQL%ISOPEN
};

struct Expr {
  ExprKind kind = ExprKind::Literal;
  Position at;
  Value literal;
  bool boolean = false;
  std::vector<std::string> path;  // Name and Call; Bind: the name; SqlAttribute: the attribute
  std::string op;                 // Unary
  std::vector<std::string> ops;   // Binary
  bool negated = false;
  std::vector<ExprPtr> operands;  // Case: selector (or null), then WHEN/THEN pairs, then ELSE (or null)
  std::vector<Argument> args;
  std::string pathText() const;
};

// A declared type: `NUMBER(10,2)`, `VARCHAR2(250)`, `T.COL%TYPE`.
struct TypeSpec {
  enum class Base { Number, Integer, Text, Date, Boolean, Blob, Anchored };
  Base base = Base::Number;
  int size = 0;                     // Text: maximum characters, 0 = unlimited
  int precision = 0;                // Number: 0 = none
  int scale = -1;                   // Number: -1 = none
  std::vector<std::string> anchor;  // Anchored: the name before %TYPE
};

// Token range [first, last) of the source, the INTO clause of a SELECT INTO left out.
struct SqlText {
  std::size_t first = 0;
  std::size_t last = 0;
  std::size_t intoFirst = 0;  // [intoFirst, intoLast) skipped; empty when no INTO
  std::size_t intoLast = 0;
};

struct CursorParam {
  std::string name;
  TypeSpec type;
  ExprPtr defaultValue;
};

struct Declaration {
  enum class Kind { Variable, Cursor, Exception };
  Kind kind = Kind::Variable;
  Position at;
  std::string name;
  TypeSpec type;
  bool constant = false;
  bool notNull = false;
  ExprPtr initial;
  std::vector<CursorParam> params;  // cursors
  SqlText query;                    // cursors
  int exceptionCode = 0;            // PRAGMA EXCEPTION_INIT, as a positive code
};

struct Handler {
  std::vector<std::string> names;  // OTHERS, predefined names or declared exceptions
  StmtList body;
};

struct Block {
  Position at;
  std::vector<Declaration> declarations;
  StmtList body;
  std::vector<Handler> handlers;
};

enum class StmtKind {
  Null,
  Assign,  // target := value
  Call,    // procedure call, RAISE_APPLICATION_ERROR included
  If,
  Loop,       // LOOP ... END LOOP
  While,      // WHILE cond LOOP
  ForRange,   // FOR i IN [REVERSE] a..b LOOP
  ForCursor,  // FOR r IN cursor[(args)] | (select) LOOP
  Exit,       // EXIT [WHEN cond]
  Raise,      // RAISE [name]
  Sql,        // SELECT INTO, INSERT, UPDATE, DELETE, MERGE
  Commit,
  Rollback,
  Block,
  Return,
};

struct Stmt {
  StmtKind kind = StmtKind::Null;
  Position at;
  ExprPtr target;                                      // Assign: a Name or Bind
  ExprPtr value;                                       // Assign; Exit/While: condition
  std::vector<std::string> path;                       // Call
  std::vector<Argument> args;                          // Call; ForCursor: cursor arguments
  std::vector<std::pair<ExprPtr, StmtList>> branches;  // If
  StmtList elseBody;                                   // If
  StmtList body;                                       // loops
  std::string name;                                    // loop variable, cursor name of ForCursor, exception of Raise
  ExprPtr low, high;
  bool reverse = false;
  std::string cursor;         // ForCursor over a declared cursor
  SqlText sql;                // Sql; ForCursor over a query
  std::vector<ExprPtr> into;  // Sql: SELECT INTO targets
  std::unique_ptr<plsql::Block> block;
};

// A parsed block with the text and tokens its SQL ranges refer to.
struct Program {
  std::string source;
  std::vector<Token> tokens;
  std::unique_ptr<Block> block;
};

}  // namespace nexor::db::dialect::plsql
