/*
 * Rewrites one Oracle statement into the engine's SQL. Statement kinds other than queries and DML
 * are settled from the text alone. Queries and DML are tokenized, parsed and printed by the engine
 * printer. Rewriter::rewrite memoizes whole results, keyed by text and bind types.
 */
#include "platform/db/dialect/rewriter.h"

#include <algorithm>

#include "platform/db/dialect/parser.h"
#include "platform/db/dialect/tokenizer.h"
#include "platform/db/error.h"
#include "platform/db/sql_params.h"

namespace nexor::db::dialect {

namespace {

// Rewrites of texts with spliced values (slot numbers, store codes) would grow without end.
constexpr std::size_t cacheLimit = 4096;

// Builds a key from each bind's upper-cased name and type number, sorted, so the same binds in any
// order or letter case give the same key.
std::string bindTypesKey(const std::vector<BindSpec>& binds) {
  std::vector<std::string> parts;
  for (const auto& b : binds) parts.push_back(upperAscii(b.name) + "=" + std::to_string(static_cast<int>(b.type)));
  std::sort(parts.begin(), parts.end());
  std::string key;
  for (const auto& p : parts) key += p + ";";
  return key;
}

}  // namespace

Rewrite rewriteStatement(std::string_view oracleSql, const std::vector<BindSpec>& binds, const Catalog& catalog,
                         const EnginePrinter& printer) {
  // The text check runs first for every kind, NoOp included.
  checkStatementText(oracleSql);
  Rewrite out;
  out.kind = statementKind(oracleSql);
  switch (out.kind) {
    case StatementKind::NoOp:
      // SET ROLE carries a password: nothing of the text is kept.
      return out;
    // Blocks are passed through unparsed.
    case StatementKind::Block:
      out.sql = std::string(oracleSql);
      return out;
    case StatementKind::Commit:
    // Commit and rollback texts are only validated; no SQL is produced for them.
    case StatementKind::Rollback:
      checkTransactionEnd(oracleSql);
      return out;
    case StatementKind::Savepoint:
      out.savepoint = parseSavepoint(oracleSql);
      return out;
    case StatementKind::Query:
    case StatementKind::Dml:
      break;
  }
  std::vector<Token> tokens = tokenize(oracleSql);
  Statement statement = parseStatement(oracleSql, tokens);
  return printer.print(oracleSql, tokens, statement, catalog, binds);
}

Rewrite Rewriter::rewrite(std::string_view oracleSql, const std::vector<BindSpec>& binds) {
  auto key = std::make_pair(std::string(oracleSql), bindTypesKey(binds));
  // A hit returns a copy of the cached rewrite.
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  Rewrite out = rewriteStatement(oracleSql, binds, catalog_, printer_);
  // At the limit the whole cache is emptied before the new entry goes in, so it then holds just
  // that entry.
  if (cache_.size() >= cacheLimit) cache_.clear();
  cache_.emplace(std::move(key), out);
  return out;
}

}  // namespace nexor::db::dialect
