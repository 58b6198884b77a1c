#pragma once
// Tokens of a PL/SQL block. Comments are dropped from the token list; the offsets let the SQL
// statements inside a block be cut from the original text with their comments intact.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nexor::db::dialect::plsql {

struct Token {
  enum class Kind { Identifier, QuotedIdentifier, String, Number, Bind, Symbol, End };
  Kind kind = Kind::End;
  std::string text;  // identifiers and bind names upper case; strings unquoted; symbols as written
  std::size_t offset = 0;
  std::size_t end = 0;
  int line = 1;
  int column = 1;

  // An unquoted keyword or identifier, compared in upper case.
  bool isWord(std::string_view word) const { return kind == Kind::Identifier && text == word; }
  bool isSymbol(std::string_view symbol) const { return kind == Kind::Symbol && text == symbol; }
};

// Splits the text; the list always ends with an End token. `::=` reads as `:=` (the query layer's
// escape of a colon). Unterminated strings, names or comments raise ORA-06550.
std::vector<Token> tokenize(std::string_view text);

}  // namespace nexor::db::dialect::plsql
