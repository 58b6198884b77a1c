#pragma once
// Splits Oracle SQL into tokens. Comments are tokens too, so the printer can put them back where
// they stood; `(+)` with any blanks inside is one token.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nexor::db::dialect {

enum class TokenKind {
  Word,        // unquoted name or keyword; `text` as written
  QuotedName,  // "..."; `text` without the quotes, doubled quotes undone
  String,      // '...'; `text` is the value
  Number,      // 12, 1.5, .5, 1e3
  Bind,        // :NAME or :1; `text` is the name in upper case
  Symbol,      // ( ) , . + - * / || = <> != ^= < > <= >= ; and a lone ':' from `::`
  OuterJoin,   // (+)
  Comment,     // /* ... */ or -- ...; `text` is the whole comment
  End,
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
  std::size_t begin = 0;  // offsets in the statement text
  std::size_t end = 0;
};

// Raises Error ORA-01756 for an unterminated string, ORA-01740 for an unterminated quoted name,
// ORA-01742 for an unterminated comment and ORA-00911 for a character that cannot start a token.
// The last token is End.
std::vector<Token> tokenize(std::string_view sql);

}  // namespace nexor::db::dialect
