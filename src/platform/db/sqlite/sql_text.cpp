#include "platform/db/sqlite/sql_text.h"

#include <cctype>

#include "platform/db/sql_params.h"

namespace nexor::db::sqlite {

namespace {

bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || (c & 0x80); }

// Reads a quoted run starting at `i` (on the opening quote); a doubled closing quote is one
// character of the text.
std::string readQuoted(std::string_view sql, std::size_t& i, char close) {
  std::string out;
  ++i;
  while (i < sql.size()) {
    if (sql[i] == close) {
      if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
        out += close;
        i += 2;
        continue;
      }
      ++i;
      return out;
    }
    out += sql[i++];
  }
  return out;
}

}  // namespace

bool SqlToken::isWord(std::string_view upper) const { return kind == Kind::Word && sameName(text, upper); }

std::vector<SqlToken> tokenizeSql(std::string_view sql, std::size_t limit) {
  std::vector<SqlToken> tokens;
  std::size_t i = 0;
  const std::size_t n = sql.size();
  while (i < n && tokens.size() < limit) {
    char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      std::size_t eol = sql.find('\n', i);
      i = eol == std::string_view::npos ? n : eol + 1;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      std::size_t close = sql.find("*/", i + 2);
      i = close == std::string_view::npos ? n : close + 2;
    } else if (c == '\'') {
      tokens.push_back({SqlToken::Kind::String, readQuoted(sql, i, '\'')});
    } else if (c == '"' || c == '`' || c == '[') {
      tokens.push_back({SqlToken::Kind::QuotedName, readQuoted(sql, i, c == '[' ? ']' : c)});
    } else if (isWordStart(c)) {
      std::size_t start = i;
      while (i < n && isWordChar(sql[i])) ++i;
      tokens.push_back({SqlToken::Kind::Word, std::string(sql.substr(start, i - start))});
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t start = i;
      while (i < n && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '.')) ++i;
      tokens.push_back({SqlToken::Kind::Number, std::string(sql.substr(start, i - start))});
    } else {
      tokens.push_back({SqlToken::Kind::Symbol, std::string(1, c)});
      ++i;
    }
  }
  return tokens;
}

std::string firstKeyword(std::string_view sql) {
  for (const auto& t : tokenizeSql(sql, leadingTokens)) {
    if (t.kind == SqlToken::Kind::Word) return upperAscii(t.text);
    if (!t.isSymbol('(')) return {};
  }
  return {};
}

std::string writtenTable(std::string_view sql) {
  auto tokens = tokenizeSql(sql);
  std::size_t i = 0;
  auto skipTo = [&](std::string_view word) {
    while (i < tokens.size() && !tokens[i].isWord(word)) ++i;
    ++i;
  };
  if (tokens.empty()) return {};
  const SqlToken& first = tokens[0];
  if (first.isWord("INSERT") || first.isWord("REPLACE")) {
    skipTo("INTO");
  } else if (first.isWord("UPDATE")) {
    i = 1;
    if (i < tokens.size() && tokens[i].isWord("OR")) i += 2;
  } else if (first.isWord("DELETE")) {
    skipTo("FROM");
  } else {
    return {};
  }
  if (i >= tokens.size() || !tokens[i].isName()) return {};
  // main."T" or "T"
  if (i + 2 < tokens.size() && tokens[i + 1].isSymbol('.') && tokens[i + 2].isName()) return tokens[i + 2].text;
  return tokens[i].text;
}

}  // namespace nexor::db::sqlite
