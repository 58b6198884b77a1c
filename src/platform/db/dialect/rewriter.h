#pragma once
// Turns the Oracle SQL the system sends into an engine's SQL with Oracle's results: the text is
// classified, tokenized and parsed here, and the engine's printer writes the statement (names
// mapped and quoted, implicit conversions made explicit, NULL and ordering rules, outer joins,
// ROWNUM) with a description of the result columns. Blocks are left to the block runner.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dialect/ast.h"
#include "platform/db/dialect/catalog.h"
#include "platform/db/dialect/statement_kind.h"
#include "platform/db/dialect/tokenizer.h"

namespace nexor::db::dialect {

// A bind's name (without the colon, any case) and declared type. A PL/SQL variable passed this way
// also resolves a bare name in the statement (`V_ORDEM`, `R.PESO_CORTE`) that is no column.
struct BindSpec {
  std::string name;
  FieldType type = FieldType::Unknown;
};

struct Rewrite {
  StatementKind kind = StatementKind::NoOp;
  std::string sql;                     // the engine's text, binds as ?1..?N
  std::vector<std::string> bindNames;  // ?i is bindNames[i-1], upper case
  std::vector<ColumnInfo> columns;     // queries: the result description
  SavepointStatement savepoint;        // Savepoint: what to do, on which one
  std::vector<std::string> routines;   // the routine library's routines it calls, by full name
};

// Writes a parsed query or DML statement in one engine's SQL. Raises Error in Oracle form for what
// the engine cannot give Oracle's results for.
class EnginePrinter {
 public:
  virtual ~EnginePrinter() = default;
  virtual Rewrite print(std::string_view oracleSql, const std::vector<Token>& tokens, const Statement& statement,
                        const Catalog& catalog, const std::vector<BindSpec>& binds) const = 0;
};

// Rewrites one statement without any cache. Raises Error in Oracle form for what it refuses, bad
// bytes in the text included.
Rewrite rewriteStatement(std::string_view oracleSql, const std::vector<BindSpec>& binds, const Catalog& catalog,
                         const EnginePrinter& printer);

// Caches rewrites by text and bind types. Not thread-safe: every connection lives on one thread.
class Rewriter {
 public:
  Rewriter(const Catalog& catalog, const EnginePrinter& printer) : catalog_(catalog), printer_(printer) {}

  Rewrite rewrite(std::string_view oracleSql, const std::vector<BindSpec>& binds);
  // Forgets every rewrite, for when the schema changed.
  void clear() { cache_.clear(); }
  std::size_t cachedCount() const { return cache_.size(); }

 private:
  const Catalog& catalog_;
  const EnginePrinter& printer_;
  std::map<std::pair<std::string, std::string>, Rewrite> cache_;
};

}  // namespace nexor::db::dialect
