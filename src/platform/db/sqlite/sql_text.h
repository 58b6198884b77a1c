#pragma once
// A small tokenizer for SQLite statement and DDL text: enough to classify a statement, find the
// table it writes, and read the constraints of a CREATE TABLE.

#include <string>
#include <string_view>
#include <vector>

namespace nexor::db::sqlite {

struct SqlToken {
  enum class Kind { Word, QuotedName, String, Number, Symbol };
  Kind kind = Kind::Symbol;
  std::string text;  // names without their quotes; words as written

  bool isWord(std::string_view upper) const;  // a bare word equal to `upper`, any case
  bool isSymbol(char c) const { return kind == Kind::Symbol && text.size() == 1 && text[0] == c; }
  bool isName() const { return kind == Kind::Word || kind == Kind::QuotedName; }
};

// Comments and blanks are dropped. Parameter markers (`?1`, `:a`) come out as symbols followed
// by their name or number. Stops after `limit` tokens.
std::vector<SqlToken> tokenizeSql(std::string_view sql, std::size_t limit = std::string_view::npos);

// Enough tokens to see past the opening parentheses of a statement to its first two words.
constexpr std::size_t leadingTokens = 24;

// The first keyword, upper case ("" for empty or comment-only text).
std::string firstKeyword(std::string_view sql);

// The table an INSERT, REPLACE, UPDATE or DELETE writes, as written (unquoted); "" for others.
std::string writtenTable(std::string_view sql);

}  // namespace nexor::db::sqlite
