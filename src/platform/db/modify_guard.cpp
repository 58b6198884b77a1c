#include "platform/db/modify_guard.h"

#include "platform/db/dialect/tokenizer.h"
#include "platform/db/sql_params.h"

namespace nexor::db {

namespace {

using dialect::Token;
using dialect::TokenKind;

bool isWord(const Token& t, std::string_view word) { return t.kind == TokenKind::Word && sameName(t.text, word); }
bool isSymbol(const Token& t, std::string_view symbol) { return t.kind == TokenKind::Symbol && t.text == symbol; }

std::string slice(std::string_view sql, std::size_t begin, std::size_t end) {
  return std::string(sql.substr(begin, end - begin));
}

}  // namespace

std::optional<ModifyShape> parseModify(std::string_view sql) {
  std::vector<Token> all;
  try {
    all = dialect::tokenize(sql);
  } catch (const Error&) {
    return std::nullopt;  // the engine reports a broken statement when it runs
  }
  std::vector<Token> tokens;
  for (Token& t : all)
    if (t.kind != TokenKind::Comment && t.kind != TokenKind::End) tokens.push_back(std::move(t));
  if (tokens.size() < 6 || !isWord(tokens[0], "UPDATE")) return std::nullopt;

  ModifyShape shape;
  std::size_t i = 1;
  while (i < tokens.size() && !isWord(tokens[i], "SET")) ++i;
  if (i == 1 || i >= tokens.size()) return std::nullopt;
  shape.target = slice(sql, tokens[1].begin, tokens[i - 1].end);

  // Assignments up to WHERE at the outer level; commas inside calls and subqueries belong to them.
  ++i;
  int depth = 0;
  std::size_t itemBegin = i, equals = 0;
  auto endItem = [&](std::size_t itemEnd) {
    if (equals <= itemBegin || equals + 1 >= itemEnd) return false;
    shape.columns.push_back(slice(sql, tokens[itemBegin].begin, tokens[equals - 1].end));
    shape.values.push_back(slice(sql, tokens[equals + 1].begin, tokens[itemEnd - 1].end));
    return true;
  };
  for (; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (isSymbol(t, "(")) {
      if (i == itemBegin) return std::nullopt;  // (A, B) = (SELECT ...)
      ++depth;
    } else if (isSymbol(t, ")")) {
      --depth;
    } else if (depth == 0 && isSymbol(t, "=") && equals <= itemBegin) {
      equals = i;
    } else if (depth == 0 && isSymbol(t, ",")) {
      if (!endItem(i)) return std::nullopt;
      itemBegin = i + 1;
    } else if (depth == 0 && isWord(t, "WHERE")) {
      break;
    }
  }
  if (i + 1 >= tokens.size() || !endItem(i)) return std::nullopt;
  std::size_t last = tokens.size() - 1;
  if (isSymbol(tokens[last], ";")) --last;
  if (last <= i) return std::nullopt;
  for (std::size_t k = i + 1; k <= last; ++k)
    if (isWord(tokens[k], "RETURNING")) return std::nullopt;
  shape.head = slice(sql, 0, tokens[i + 1].begin);
  shape.condition = slice(sql, tokens[i + 1].begin, tokens[last].end);
  return shape;
}

std::string baselineSql(const ModifyShape& shape) {
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < shape.columns.size(); ++i) sql += (i ? ", " : "") + shape.columns[i];
  return sql + " FROM " + shape.target + " WHERE " + shape.condition;
}

std::string guardedSql(const ModifyShape& shape, const std::vector<Value>& baseline) {
  std::string sql = shape.head + "(" + shape.condition + "\n)";
  for (std::size_t i = 0; i < shape.columns.size(); ++i) {
    const std::string& c = shape.columns[i];
    const std::string& v = shape.values[i];
    // A NULL baseline is written as such, so that no engine has to guess the type of a NULL bind.
    const bool none = baseline[i].isNull() || (baseline[i].textIf() && baseline[i].textIf()->empty());
    const std::string held = none ? c + " IS NULL" : c + " = :" + std::string(kBaselineParam) + std::to_string(i + 1);
    sql += "\n AND (" + held + " OR " + c + " = (" + v + ") OR (" + c + " IS NULL AND (" + v + ") IS NULL))";
  }
  return sql;
}

Error rowChangedError() {
  return Error(0,
               "Este registro foi alterado ou excluído em outra estação depois de lido, e nada foi gravado. "
               "Suas alterações continuam na tela: anote-as, saia sem gravar e abra o registro de novo "
               "para ver o que foi gravado.");
}

}  // namespace nexor::db
