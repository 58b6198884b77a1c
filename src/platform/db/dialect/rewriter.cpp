#include "platform/db/dialect/rewriter.h"

#include <algorithm>
#include <cctype>

#include "platform/db/dialect/parser.h"
#include "platform/db/dialect/tokenizer.h"
#include "platform/db/error.h"
#include "platform/db/sql_params.h"

namespace nexor::db::dialect {

namespace {

// Rewrites of texts with spliced values (slot numbers, store codes) would grow without end.
constexpr std::size_t cacheLimit = 4096;

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The first words of the text, comments and blanks skipped. Blocks may hold characters plain SQL
// may not (`SQL%NOTFOUND`), so this does not tokenize.
std::vector<std::string> leadingWords(std::string_view sql, std::size_t count) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < sql.size() && words.size() < count) {
    char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      std::size_t eol = sql.find('\n', i);
      i = eol == std::string_view::npos ? sql.size() : eol + 1;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      std::size_t close = sql.find("*/", i + 2);
      i = close == std::string_view::npos ? sql.size() : close + 2;
    } else if (isWordChar(c)) {
      std::size_t start = i;
      while (i < sql.size() && isWordChar(sql[i])) ++i;
      words.push_back(upperAscii(sql.substr(start, i - start)));
    } else {
      words.push_back(std::string(1, c));
      ++i;
    }
  }
  return words;
}

std::string bindTypesKey(const std::vector<BindSpec>& binds) {
  std::vector<std::string> parts;
  for (const auto& b : binds) parts.push_back(upperAscii(b.name) + "=" + std::to_string(static_cast<int>(b.type)));
  std::sort(parts.begin(), parts.end());
  std::string key;
  for (const auto& p : parts) key += p + ";";
  return key;
}

}  // namespace

StatementKind statementKind(std::string_view oracleSql) {
  std::vector<std::string> words = leadingWords(oracleSql, 2);
  if (words.empty()) return StatementKind::NoOp;
  const std::string& first = words[0];
  if (first == "SELECT" || first == "WITH" || first == "(") return StatementKind::Query;
  if (first == "INSERT" || first == "UPDATE" || first == "DELETE" || first == "MERGE") return StatementKind::Dml;
  if (first == "BEGIN" || first == "DECLARE") return StatementKind::Block;
  if (first == "SET" && words.size() > 1 && words[1] == "ROLE") return StatementKind::NoOp;
  if (first == "COMMIT" || first == "ROLLBACK" || first == "SAVEPOINT" || first == "RELEASE" || first == "CREATE" ||
      first == "DROP" || first == "ALTER" || first == "PRAGMA")
    return StatementKind::Passthrough;
  throw Error::oracle(900, "invalid SQL statement");
}

Rewrite rewriteStatement(std::string_view oracleSql, const std::vector<BindSpec>& binds, const Catalog& catalog,
                         const EnginePrinter& printer) {
  Rewrite out;
  out.kind = statementKind(oracleSql);
  switch (out.kind) {
    case StatementKind::NoOp:
      // SET ROLE carries a password: nothing of the text is kept.
      return out;
    case StatementKind::Block:
    case StatementKind::Passthrough:
      out.sql = std::string(oracleSql);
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
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  Rewrite out = rewriteStatement(oracleSql, binds, catalog_, printer_);
  if (cache_.size() >= cacheLimit) cache_.clear();
  cache_.emplace(std::move(key), out);
  return out;
}

}  // namespace nexor::db::dialect
