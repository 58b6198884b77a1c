/*
 * Classifies Oracle statement text by its first keywords and checks the exact shape of
 * transaction-control statements before they go further. statementKind reads at most three leading
 * words with a light scan that skips blanks and comments, then raises Oracle-coded errors for
 * kinds it does not take. parseSavepoint and checkTransactionEnd tokenize the whole text and walk
 * it with Words, a cursor over the comment-free tokens that advances only on what it accepts.
 * checkStatementText stands apart and looks only at the raw bytes.
 */
#include "platform/db/dialect/statement_kind.h"

#include <array>
#include <cctype>
#include <vector>

#include "platform/db/dialect/tokenizer.h"
#include "platform/db/error.h"
#include "platform/db/sql_params.h"
#include "platform/text/text.h"

namespace nexor::db::dialect {

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The first words of the text, comments and blanks skipped. Blocks may hold characters plain SQL
// may not (`SQL%NOTFOUND`), so this does not tokenize.
std::vector<std::string> leadingWords(std::string_view sql, std::size_t count) {
  // Scanning stops once `count` words are collected, so text past them is never looked at; an
  // unterminated block comment before that point still raises ORA-01742.
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < sql.size() && words.size() < count) {
    char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      // A line comment runs to its newline; without one it takes the rest of the text.
      std::size_t eol = sql.find('\n', i);
      i = eol == std::string_view::npos ? sql.size() : eol + 1;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      std::size_t close = sql.find("*/", i + 2);
      if (close == std::string_view::npos) throw Error::oracle(1742, "comment not terminated properly");
      i = close + 2;
    } else if (isWordChar(c)) {
      std::size_t start = i;
      while (i < sql.size() && isWordChar(sql[i])) ++i;
      // Words come back upper-cased, so `select` compares equal to "SELECT" in statementKind.
      words.push_back(upperAscii(sql.substr(start, i - start)));
    } else {
      // Any other character becomes a one-character word, which lets "(" mark a parenthesized
      // query and keeps characters such as `%` from failing here.
      words.push_back(std::string(1, c));
      ++i;
    }
  }
  return words;
}

// Oracle's own DDL and privilege statements: valid there, never run through this path.
constexpr std::array oracleDdl = {"ALTER", "ANALYZE", "AUDIT", "COMMENT", "CREATE", "DROP",    "FLASHBACK",
                                  "GRANT", "NOAUDIT", "PURGE", "RENAME",  "REVOKE", "TRUNCATE"};

// Only the first word decides the error: a word listed in oracleDdl gives ORA-01031, any other
// word ORA-00900.
[[noreturn]] void refuseKind(const std::string& first) {
  for (const char* word : oracleDdl)
    if (first == word) throw Error::oracle(1031, "insufficient privileges");
  throw Error::oracle(900, "invalid SQL statement");
}

// The tokens of a short transaction-control text, comments left out.
class Words {
 public:
  // Tokenizing the whole text can raise the tokenizer's own errors. Comments are dropped so
  // accept, name and end only ever see meaningful tokens.
  explicit Words(std::string_view sql) : tokens_(tokenize(sql)) {
    std::erase_if(tokens_, [](const Token& t) { return t.kind == TokenKind::Comment; });
  }
  // On a mismatch the cursor stays put, so optional words such as WORK can be tried and skipped.
  // The token list always ends with End and no method moves past it, so at_ always indexes a real
  // token.
  bool accept(std::string_view word) {
    if (tokens_[at_].kind != TokenKind::Word || !sameName(tokens_[at_].text, word)) return false;
    ++at_;
    return true;
  }
  // Quoted names keep their case, bare words are folded to upper case; a string, number, symbol or
  // End here raises ORA-00931.
  std::string name() {
    const Token& t = tokens_[at_];
    if (t.kind == TokenKind::QuotedName) {
      ++at_;
      return t.text;
    }
    if (t.kind != TokenKind::Word) throw Error::oracle(931, "missing identifier");
    ++at_;
    return upperAscii(t.text);
  }
  void end() const {
    const Token& t = tokens_[at_];
    if (t.kind == TokenKind::End) return;
    // A trailing semicolon gets ORA-00911 rather than ORA-00933.
    if (t.kind == TokenKind::Symbol && t.text == ";") throw Error::oracle(911, "invalid character");
    throw Error::oracle(933, "SQL command not properly ended");
  }

 private:
  std::vector<Token> tokens_;
  std::size_t at_ = 0;
};

}  // namespace

StatementKind statementKind(std::string_view oracleSql) {
  // Three words cover the longest prefix checked, ROLLBACK WORK TO.
  std::vector<std::string> words = leadingWords(oracleSql, 3);
  // Empty or comment-only text is a no-op.
  if (words.empty()) return StatementKind::NoOp;
  const std::string& first = words[0];
  if (first == "SELECT" || first == "WITH" || first == "(") return StatementKind::Query;
  if (first == "INSERT" || first == "UPDATE" || first == "DELETE" || first == "MERGE") return StatementKind::Dml;
  if (first == "BEGIN" || first == "DECLARE") return StatementKind::Block;
  // SET followed by anything other than ROLE falls through to refuseKind and gets ORA-00900.
  if (first == "SET" && words.size() > 1 && words[1] == "ROLE") return StatementKind::NoOp;
  if (first == "COMMIT") return StatementKind::Commit;
  if (first == "ROLLBACK") {
    // ROLLBACK TO x and ROLLBACK WORK TO x name a savepoint; plain ROLLBACK or ROLLBACK WORK ends
    // the transaction.
    const bool to =
        (words.size() > 1 && words[1] == "TO") || (words.size() > 2 && words[1] == "WORK" && words[2] == "TO");
    return to ? StatementKind::Savepoint : StatementKind::Rollback;
  }
  if (first == "SAVEPOINT" || first == "RELEASE") return StatementKind::Savepoint;
  // refuseKind never returns, so no return statement follows.
  refuseKind(first);
}

// SAVEPOINT is optional after RELEASE and after ROLLBACK [WORK] TO, while TO itself is required.
// Example: "rollback work to savepoint sp1" yields RollbackTo with the name SP1.
SavepointStatement parseSavepoint(std::string_view oracleSql) {
  Words words(oracleSql);
  SavepointStatement out;
  if (words.accept("SAVEPOINT")) {
    out.action = SavepointAction::Set;
  } else if (words.accept("RELEASE")) {
    out.action = SavepointAction::Release;
    words.accept("SAVEPOINT");
  } else if (words.accept("ROLLBACK")) {
    words.accept("WORK");
    if (!words.accept("TO")) throw Error::oracle(933, "SQL command not properly ended");
    out.action = SavepointAction::RollbackTo;
    words.accept("SAVEPOINT");
  } else {
    throw Error::oracle(900, "invalid SQL statement");
  }
  out.name = words.name();
  words.end();
  return out;
}

// Stricter than statementKind: anything after the optional WORK is refused, so "COMMIT WRITE"
// raises ORA-00933 and "COMMIT;" raises ORA-00911.
void checkTransactionEnd(std::string_view oracleSql) {
  Words words(oracleSql);
  if (!words.accept("COMMIT") && !words.accept("ROLLBACK")) throw Error::oracle(900, "invalid SQL statement");
  words.accept("WORK");
  words.end();
}

void checkStatementText(std::string_view oracleSql) {
  // The NUL check runs first, so text with both faults reports ORA-00911.
  if (oracleSql.find('\0') != std::string_view::npos) throw Error::oracle(911, "invalid character");
  if (!text::isValidUtf8(oracleSql)) throw Error::oracle(29275, "partial multibyte character");
}

}  // namespace nexor::db::dialect
