#pragma once
// The parsed form of the Oracle statements the rewriter handles. Names are folded: unquoted ones
// upper case, quoted ones as written. Offsets point into the statement text, for comments and for
// naming unaliased select items. Operator chains are flat (a + b - c is one node), so a long sum
// is no deep tree.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace nexor::db::dialect {

struct Expr;
struct Query;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;
using NamePath = std::vector<std::string>;

enum class ExprKind {
  Number,  // text
  String,  // text is the value
  Null,
  Bind,      // text is the name
  Name,      // path; `outer` for a (+) marker
  Call,      // path(args), `star` for COUNT(*), `distinct`, optional window
  Unary,     // text "-" or "+", args[0]
  Binary,    // a chain of one precedence: args[0] ops[0] args[1] ops[1] ... ("+", "-", "||" or "*", "/")
  Compare,   // text "=", "<>", "<", ">", "<=", ">="
  And,       // args
  Or,        // args
  Not,       // args[0]
  IsNull,    // args[0], `negated` for IS NOT NULL
  Like,      // args: value, pattern[, escape]; `negated`
  Between,   // args: value, low, high; `negated`
  InList,    // args: value, items...; `negated`
  InQuery,   // args[0] IN (query); `negated`
  Exists,    // query
  Subquery,  // scalar (query)
  Case,      // `hasOperand`: args[0] is it; then WHEN/THEN pairs; `hasElse`: the last arg
};

struct OrderItem {
  ExprPtr expr;
  bool descending = false;
  enum class Nulls { Default, First, Last } nulls = Nulls::Default;
};

struct Window {
  std::vector<ExprPtr> partitionBy;
  std::vector<OrderItem> orderBy;
};

struct Expr {
  ExprKind kind;
  std::size_t begin = 0, end = 0;
  std::string text;
  NamePath path;
  std::vector<ExprPtr> args;
  std::vector<std::string> ops;  // Binary: ops[i] joins args[i] and args[i + 1]
  QueryPtr query;
  std::unique_ptr<Window> over;
  bool outer = false;
  bool negated = false;
  bool distinct = false;
  bool star = false;
  bool parenthesised = false;  // Call written with parentheses (routines may be called without)
  bool hasOperand = false;
  bool hasElse = false;

  explicit Expr(ExprKind k) : kind(k) {}
};

struct SelectItem {
  ExprPtr expr;        // null for `*` and `alias.*`
  std::string starOf;  // "T" for `T.*`; empty for `*` or an expression
  bool star = false;
  std::string alias;  // folded; empty when none
  std::size_t begin = 0, end = 0;
};

enum class JoinKind { Comma, Inner, Left, Right, Full, Cross };

struct FromItem {
  enum class Kind { Table, Subquery, TableFunction } kind = Kind::Table;
  NamePath table;  // Table
  QueryPtr query;  // Subquery
  ExprPtr call;    // TableFunction: the call inside TABLE(...)
  std::string alias;
  JoinKind join = JoinKind::Comma;  // how it joins the items before it
  ExprPtr on;
  std::size_t begin = 0, end = 0;
};

struct Select {
  bool distinct = false;
  std::vector<SelectItem> items;
  std::vector<FromItem> from;
  ExprPtr where;
  std::vector<ExprPtr> groupBy;
  ExprPtr having;
  std::size_t begin = 0;
};

// One member of a compound query: a SELECT or a parenthesised query.
struct QueryTerm {
  std::unique_ptr<Select> select;
  QueryPtr nested;
};

enum class SetOp { Union, UnionAll, Minus, Intersect };

struct CommonTable {
  std::string name;
  std::vector<std::string> columns;
  QueryPtr query;
};

struct Query {
  std::vector<CommonTable> with;
  std::vector<QueryTerm> terms;
  std::vector<SetOp> ops;  // ops[i] joins terms[i] and terms[i + 1]
  std::vector<OrderItem> orderBy;
  std::size_t begin = 0, end = 0;
};

struct TableTarget {
  NamePath table;
  std::string alias;
  std::size_t begin = 0;
};

struct InsertStmt {
  TableTarget target;
  std::vector<std::string> columns;
  std::vector<ExprPtr> values;
  QueryPtr query;
};

struct UpdateStmt {
  struct Assignment {
    NamePath column;
    ExprPtr value;
  };
  TableTarget target;
  std::vector<Assignment> assignments;
  ExprPtr where;
};

struct DeleteStmt {
  TableTarget target;
  ExprPtr where;
};

// MERGE with WHEN NOT MATCHED THEN INSERT only.
struct MergeStmt {
  TableTarget target;
  FromItem source;
  ExprPtr on;
  std::vector<std::string> columns;
  std::vector<ExprPtr> values;
  ExprPtr where;
};

struct Statement {
  QueryPtr query;
  std::unique_ptr<InsertStmt> insert;
  std::unique_ptr<UpdateStmt> update;
  std::unique_ptr<DeleteStmt> remove;
  std::unique_ptr<MergeStmt> merge;
};

}  // namespace nexor::db::dialect
