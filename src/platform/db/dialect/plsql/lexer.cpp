/*
 * Turns block text into tokens in one forward pass: run skips blanks and comments, asks next for
 * one token at a time, and appends an End token placed at the text's end. The position state
 * (pos_, line_, lineStart_) moves only through advance, which counts newlines so each token's line
 * and column stay right even after multi-line comments or strings. Errors carry the position where
 * the failing token or comment started.
 */
#include "platform/db/dialect/plsql/lexer.h"

#include <cctype>

#include "platform/db/dialect/plsql/faults.h"

namespace nexor::db::dialect::plsql {

namespace {

// Bytes with the high bit set count as name characters, so multi-byte UTF-8 letters stay inside
// one identifier.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' || (c & 0x80);
}
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  std::vector<Token> run() {
    std::vector<Token> tokens;
    while (true) {
      skipBlanksAndComments();
      if (pos_ >= text_.size()) break;
      tokens.push_back(next());
    }
    Token end;
    end.offset = end.end = text_.size();
    end.line = line_;
    end.column = column();
    tokens.push_back(end);
    return tokens;
  }

 private:
  // One-based: the first character after a newline is column 1.
  int column() const { return static_cast<int>(pos_ - lineStart_) + 1; }

  // Every move of pos_ goes through here, so newlines inside comments, strings and names keep
  // line_ and lineStart_ current; it stops at the end of the text rather than passing it.
  void advance(std::size_t count) {
    for (std::size_t i = 0; i < count && pos_ < text_.size(); ++i) {
      if (text_[pos_] == '\n') {
        ++line_;
        lineStart_ = pos_ + 1;
      }
      ++pos_;
    }
  }

  // Returns '\0' past the end, so lookahead such as at(1) == '-' needs no bounds check.
  char at(std::size_t ahead) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }

  [[noreturn]] void fail(const Token& start, const std::string& what) const {
    throw compileError(start.line, start.column, "PLS-00103: " + what);
  }

  void skipBlanksAndComments() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (std::isspace(static_cast<unsigned char>(c))) {
        advance(1);
      } else if (c == '-' && at(1) == '-') {
        while (pos_ < text_.size() && text_[pos_] != '\n') advance(1);
      } else if (c == '/' && at(1) == '*') {
        Token start = here();
        std::size_t close = text_.find("*/", pos_ + 2);
        // An unterminated block comment is reported where it opened, not at the end of the text.
        if (close == std::string_view::npos) fail(start, "Encountered the symbol \"end-of-file\" inside a comment");
        advance(close + 2 - pos_);
      } else {
        return;
      }
    }
  }

  Token here() const {
    Token t;
    t.offset = pos_;
    t.line = line_;
    t.column = column();
    return t;
  }

  Token next() {
    Token t = here();
    char c = text_[pos_];
    if (isNameStart(c)) {
      std::size_t j = pos_;
      while (j < text_.size() && isNameChar(text_[j])) ++j;
      t.kind = Token::Kind::Identifier;
      // Unquoted names are upper-cased, so abc and ABC are the same identifier.
      t.text = upper(text_.substr(pos_, j - pos_));
      advance(j - pos_);
    } else if (c == '"') {
      // A quoted name runs to the next double quote and keeps its case and characters as written.
      std::size_t close = text_.find('"', pos_ + 1);
      if (close == std::string_view::npos) fail(t, "Encountered the symbol \"end-of-file\" inside a quoted name");
      t.kind = Token::Kind::QuotedIdentifier;
      t.text = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
      advance(close + 1 - pos_);
    } else if (c == '\'') {
      t.kind = Token::Kind::String;
      std::size_t j = pos_ + 1;
      // Two quotes in a row inside a string give one quote: 'it''s' yields it's. The token text
      // holds no surrounding quotes.
      while (true) {
        if (j >= text_.size()) fail(t, "Encountered the symbol \"end-of-file\" inside a string");
        if (text_[j] == '\'') {
          if (j + 1 < text_.size() && text_[j + 1] == '\'') {
            t.text += '\'';
            j += 2;
            continue;
          }
          break;
        }
        t.text += text_[j++];
      }
      advance(j + 1 - pos_);
    } else if (isDigit(c) || (c == '.' && isDigit(at(1)))) {
      std::size_t j = pos_;
      while (j < text_.size() && isDigit(text_[j])) ++j;
      // "1..10" is a range: the first dot belongs to "..".
      if (j < text_.size() && text_[j] == '.' && !(j + 1 < text_.size() && text_[j + 1] == '.')) {
        ++j;
        while (j < text_.size() && isDigit(text_[j])) ++j;
      }
      // An exponent is taken only when digits follow the E and its optional sign; in 1e the number
      // stops at 1 and E starts a new identifier.
      if (j < text_.size() && (text_[j] == 'e' || text_[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < text_.size() && (text_[k] == '+' || text_[k] == '-')) ++k;
        if (k < text_.size() && isDigit(text_[k])) {
          while (k < text_.size() && isDigit(text_[k])) ++k;
          j = k;
        }
      }
      t.kind = Token::Kind::Number;
      t.text = std::string(text_.substr(pos_, j - pos_));
      advance(j - pos_);
    } else if (c == ':' && at(1) == ':' && at(2) == '=') {
      // The three characters become one := token whose end covers all three, so text cut by
      // offsets keeps the original ::=.
      t.kind = Token::Kind::Symbol;
      t.text = ":=";
      advance(3);
    } else if (c == ':' && (isNameStart(at(1)) || isDigit(at(1)))) {
      std::size_t j = pos_ + 1;
      // A bind is either all digits (:1) or a name (:abc); the colon is dropped and the name
      // upper-cased, so :abc gives the text ABC.
      if (isDigit(text_[j])) {
        while (j < text_.size() && isDigit(text_[j])) ++j;
      } else {
        while (j < text_.size() && isNameChar(text_[j])) ++j;
      }
      t.kind = Token::Kind::Bind;
      t.text = upper(text_.substr(pos_ + 1, j - pos_ - 1));
      advance(j - pos_);
    } else {
      // Two-character symbols are tried first; any other character, even one no rule knows,
      // becomes a one-character symbol.
      static constexpr std::string_view twoChar[] = {
          ":=", "::", "..", "=>", "<>", "!=", "^=", "~=", "<=", ">=", "||", "**", "<<", ">>"};
      t.kind = Token::Kind::Symbol;
      t.text = std::string(1, c);
      for (std::string_view s : twoChar) {
        if (text_.substr(pos_, 2) == s) {
          t.text = std::string(s);
          break;
        }
      }
      advance(t.text.size());
    }
    // end is one past the token's last character, so offset..end slices the original spelling.
    t.end = pos_;
    return t;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t lineStart_ = 0;
  int line_ = 1;
};

}  // namespace

std::vector<Token> tokenize(std::string_view text) { return Lexer(text).run(); }

}  // namespace nexor::db::dialect::plsql
