/*
 * Turns Oracle SQL text into a flat list of tokens with byte offsets, always ending in an End
 * token. Scanner keeps a single position: run skips blanks and calls scanOne, which picks a
 * sub-scanner by the first character and leaves pos_ just after the token, so add records [begin,
 * pos_) as its span. Any bad construct raises an Oracle-coded Error at once, with no partial
 * result returned.
 */
#include "platform/db/dialect/tokenizer.h"

#include <cctype>

#include "platform/db/error.h"
#include "platform/db/sql_params.h"

namespace nexor::db::dialect {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
// Any byte with the high bit set starts a name, so UTF-8 letters become part of words.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
// `$` and `#` may follow but not start a name.
bool isNameChar(char c) { return isNameStart(c) || isDigit(c) || c == '$' || c == '#'; }

class Scanner {
 public:
  explicit Scanner(std::string_view sql) : sql_(sql) {}

  std::vector<Token> run() {
    while (true) {
      while (pos_ < sql_.size() && isSpace(sql_[pos_])) ++pos_;
      if (pos_ >= sql_.size()) break;
      scanOne();
    }
    tokens_.push_back(Token{TokenKind::End, "", sql_.size(), sql_.size()});
    return std::move(tokens_);
  }

 private:
  // Lookahead past the end yields '\0', which matches none of the characters the scanners test
  // for, so callers need no bounds checks.
  char at(std::size_t i) const { return i < sql_.size() ? sql_[i] : '\0'; }

  void add(TokenKind kind, std::string text, std::size_t begin) {
    tokens_.push_back(Token{kind, std::move(text), begin, pos_});
  }

  void scanOne() {
    const std::size_t begin = pos_;
    const char c = sql_[pos_];
    if (c == '-' && at(pos_ + 1) == '-') {
      std::size_t eol = sql_.find('\n', pos_);
      // The comment stops before the newline, which run's blank skip then consumes.
      pos_ = eol == std::string_view::npos ? sql_.size() : eol;
      add(TokenKind::Comment, std::string(sql_.substr(begin, pos_ - begin)), begin);
    } else if (c == '/' && at(pos_ + 1) == '*') {
      std::size_t close = sql_.find("*/", pos_ + 2);
      if (close == std::string_view::npos) throw Error::oracle(1742, "comment not terminated properly");
      pos_ = close + 2;
      add(TokenKind::Comment, std::string(sql_.substr(begin, pos_ - begin)), begin);
    } else if (c == '\'' || c == '"') {
      scanQuoted(c);
    } else if (isNameStart(c)) {
      while (pos_ < sql_.size() && isNameChar(sql_[pos_])) ++pos_;
      add(TokenKind::Word, std::string(sql_.substr(begin, pos_ - begin)), begin);
    } else if (isDigit(c) || (c == '.' && isDigit(at(pos_ + 1)))) {
      scanNumber();
    } else if (c == ':') {
      scanColon();
    } else if (c == '(' && outerJoinAhead()) {
      add(TokenKind::OuterJoin, "(+)", begin);
    } else {
      scanSymbol();
    }
  }

  void scanQuoted(char quote) {
    const std::size_t begin = pos_;
    std::string value;
    ++pos_;
    while (true) {
      if (pos_ >= sql_.size()) {
        if (quote == '\'') throw Error::oracle(1756, "quoted string not properly terminated");
        throw Error::oracle(1740, "missing double quote in identifier");
      }
      if (sql_[pos_] == quote) {
        // A doubled quote stands for one quote: 'it''s' gives the value it's.
        if (at(pos_ + 1) == quote) {
          value += quote;
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      value += sql_[pos_++];
    }
    // An empty string '' is allowed; only an empty quoted name is refused.
    if (quote == '"' && value.empty()) throw Error::oracle(1741, "illegal zero-length identifier");
    add(quote == '\'' ? TokenKind::String : TokenKind::QuotedName, std::move(value), begin);
  }

  void scanNumber() {
    const std::size_t begin = pos_;
    while (isDigit(at(pos_))) ++pos_;
    // "1..5" would be a PL/SQL range, never a number with two points.
    if (at(pos_) == '.' && at(pos_ + 1) != '.') {
      ++pos_;
      while (isDigit(at(pos_))) ++pos_;
    }
    // An exponent is taken only with a digit after the e or after its sign; "1e" stays Number "1"
    // followed by Word "e".
    if ((at(pos_) == 'e' || at(pos_) == 'E') &&
        (isDigit(at(pos_ + 1)) || ((at(pos_ + 1) == '+' || at(pos_ + 1) == '-') && isDigit(at(pos_ + 2))))) {
      // Skips the e and either the sign or the first exponent digit.
      pos_ += 2;
      while (isDigit(at(pos_))) ++pos_;
    }
    add(TokenKind::Number, std::string(sql_.substr(begin, pos_ - begin)), begin);
  }

  // `:NAME`, `:1`, and the `::` escape that stands for one literal colon.
  void scanColon() {
    const std::size_t begin = pos_;
    // `::` yields a single ':' symbol, never a bind.
    if (at(pos_ + 1) == ':') {
      pos_ += 2;
      add(TokenKind::Symbol, ":", begin);
    } else if (isNameStart(at(pos_ + 1))) {
      ++pos_;
      while (pos_ < sql_.size() && isNameChar(sql_[pos_])) ++pos_;
      // Named binds are upper-cased without the colon, e.g. ":id" gives "ID"; numeric binds keep
      // their digits.
      add(TokenKind::Bind, upperAscii(sql_.substr(begin + 1, pos_ - begin - 1)), begin);
    } else if (isDigit(at(pos_ + 1))) {
      ++pos_;
      while (isDigit(at(pos_))) ++pos_;
      add(TokenKind::Bind, std::string(sql_.substr(begin + 1, pos_ - begin - 1)), begin);
    } else {
      // A colon followed by anything else is a plain symbol.
      ++pos_;
      add(TokenKind::Symbol, ":", begin);
    }
  }

  bool outerJoinAhead() {
    std::size_t i = pos_ + 1;
    while (i < sql_.size() && isSpace(sql_[i])) ++i;
    // Blanks may stand on either side of the plus, so "( + )" is one OuterJoin token; on any
    // mismatch pos_ is left untouched.
    if (at(i) != '+') return false;
    ++i;
    while (i < sql_.size() && isSpace(sql_[i])) ++i;
    if (at(i) != ')') return false;
    pos_ = i + 1;
    return true;
  }

  void scanSymbol() {
    const std::size_t begin = pos_;
    // Two-character operators are tried first, so "<=" is not split into "<" and "=".
    static constexpr std::string_view twoChar[] = {"||", "<>", "!=", "^=", "<=", ">=", "=>"};
    for (std::string_view op : twoChar) {
      if (sql_.substr(pos_, 2) == op) {
        pos_ += 2;
        add(TokenKind::Symbol, std::string(op), begin);
        return;
      }
    }
    const char c = sql_[pos_];
    // Characters outside this set, such as '%' or '@', raise ORA-00911.
    if (std::string_view("(),.+-*/=<>;").find(c) == std::string_view::npos)
      throw Error::oracle(911, "invalid character");
    ++pos_;
    add(TokenKind::Symbol, std::string(1, c), begin);
  }

  std::string_view sql_;
  std::size_t pos_ = 0;
  std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> tokenize(std::string_view sql) { return Scanner(sql).run(); }

}  // namespace nexor::db::dialect
