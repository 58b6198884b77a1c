/*
 * Walks the tokens of one SQL statement inside a block and collects the tables it reads or writes
 * and the names those tables answer to. A stack of flags, one per parenthesis depth, records
 * whether the position is in a table list, so subqueries keep their own FROM state. Two flags say
 * whether the next name is a table or an alias.
 */
#include "platform/db/dialect/plsql/sql_names.h"

namespace nexor::db::dialect::plsql {

namespace {

bool isClauseWord(const Token& t) {
  static const std::set<std::string, std::less<>> words = {
      "WHERE",  "SET",    "ON",    "GROUP",   "ORDER",     "HAVING", "UNION",     "MINUS", "INTERSECT",
      "VALUES", "SELECT", "START", "CONNECT", "WHEN",      "USING",  "JOIN",      "LEFT",  "RIGHT",
      "INNER",  "OUTER",  "FULL",  "CROSS",   "NATURAL",   "FOR",    "RETURNING", "LOG",   "INTO",
      "FROM",   "AS",     "WITH",  "MODEL",   "PARTITION", "EXCEPT"};
  // Only plain identifiers count, so a quoted "WHERE" is a name and not a keyword.
  return t.kind == Token::Kind::Identifier && words.count(t.text) > 0;
}

bool opensTableList(const Token& t) {
  return t.isWord("FROM") || t.isWord("JOIN") || t.isWord("UPDATE") || t.isWord("INTO") || t.isWord("USING") ||
         t.isWord("DELETE");
}

}  // namespace

StatementNames statementNames(const Program& program, const SqlText& sql) {
  StatementNames names;
  const auto& tokens = program.tokens;
  // Per parenthesis depth: whether the position is in a list of tables (after FROM and commas).
  std::vector<bool> inTables{false};
  bool expectTable = false;
  bool expectAlias = false;
  for (std::size_t i = sql.first; i < sql.last; ++i) {
    // Tokens in the statement's INTO range are skipped, so they are never taken as tables or
    // aliases.
    if (i >= sql.intoFirst && i < sql.intoLast) continue;
    const Token& t = tokens[i];
    if (t.isSymbol("(")) {
      inTables.push_back(false);
      expectTable = expectAlias = false;
      continue;
    }
    if (t.isSymbol(")")) {
      if (inTables.size() > 1) inTables.pop_back();
      expectTable = false;
      // An inline view in FROM takes the alias that follows it.
      expectAlias = inTables.back();
      continue;
    }
    if (opensTableList(t)) {
      expectTable = true;
      expectAlias = false;
      inTables.back() = true;
      continue;
    }
    if (t.isSymbol(",") && inTables.back()) {
      expectTable = true;
      expectAlias = false;
      continue;
    }
    if (isClauseWord(t)) {
      // AS keeps the table list and a pending alias, so in `FROM t AS x` the x is still recorded.
      if (!t.isWord("AS")) {
        inTables.back() = false;
        expectAlias = false;
      }
      expectTable = false;
      continue;
    }
    if (t.kind == Token::Kind::Identifier || t.kind == Token::Kind::QuotedIdentifier) {
      // A name followed by "(" is a call and is not recorded as a table. Dotted names are joined:
      // `NEXOR_VEN.PEDIDO P` records table "NEXOR_VEN.PEDIDO" and aliases "PEDIDO" and "P".
      if (expectTable && !(i + 1 < sql.last && tokens[i + 1].isSymbol("("))) {
        std::string table = t.text;
        std::string bare = t.text;
        while (i + 2 < sql.last && tokens[i + 1].isSymbol(".") &&
               (tokens[i + 2].kind == Token::Kind::Identifier || tokens[i + 2].kind == Token::Kind::QuotedIdentifier)) {
          table += "." + tokens[i + 2].text;
          bare = tokens[i + 2].text;
          i += 2;
        }
        names.tables.push_back(table);
        names.aliases.insert(bare);
        expectTable = false;
        expectAlias = true;
        continue;
      }
      if (expectAlias) names.aliases.insert(t.text);
    }
    expectTable = expectAlias = false;
  }
  return names;
}

}  // namespace nexor::db::dialect::plsql
