#include "platform/db/sqlite/statement_translator.h"

#include "platform/db/sql_params.h"
#include "platform/db/sqlite/sql_text.h"

namespace nexor::db::sqlite {

namespace {

TranslatorFactory& factorySlot() {
  static TranslatorFactory factory;
  return factory;
}

BlockRunner& runnerSlot() {
  static BlockRunner runner;
  return runner;
}

ConnectionSetup& setupSlot() {
  static ConnectionSetup setup;
  return setup;
}

int setupGeneration = 0;
int factoryGeneration = 0;

// BEGIN alone or with a transaction word is SQLite's transaction control, not a block.
bool beginsTransaction(const std::vector<SqlToken>& tokens) {
  if (tokens.size() == 1) return true;
  const SqlToken& next = tokens[1];
  return next.isSymbol(';') || next.isWord("TRANSACTION") || next.isWord("DEFERRED") || next.isWord("IMMEDIATE") ||
         next.isWord("EXCLUSIVE");
}

}  // namespace

StatementKind classifyStatement(std::string_view text) {
  std::vector<SqlToken> tokens = tokenizeSql(text, leadingTokens);
  std::size_t i = 0;
  while (i < tokens.size() && tokens[i].isSymbol('(')) ++i;
  if (i == tokens.size()) return StatementKind::NoOp;
  const SqlToken& first = tokens[i];
  if (first.kind != SqlToken::Kind::Word) return StatementKind::Other;
  std::string word = upperAscii(first.text);
  if (word == "BEGIN") return i == 0 && beginsTransaction(tokens) ? StatementKind::Other : StatementKind::Block;
  if (word == "DECLARE") return StatementKind::Block;
  if (word == "SELECT" || word == "WITH" || word == "VALUES") return StatementKind::Query;
  if (word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "MERGE" || word == "REPLACE")
    return StatementKind::Dml;
  if (word == "SET" && i + 1 < tokens.size() && tokens[i + 1].isWord("ROLE")) return StatementKind::NoOp;
  return StatementKind::Other;
}

TranslatedStatement PassThroughTranslator::translate(std::string_view text, const std::vector<BindType>&) {
  TranslatedStatement out;
  out.kind = classifyStatement(text);
  if (out.kind == StatementKind::Block || out.kind == StatementKind::NoOp) {
    out.sql = std::string(text);
    return out;
  }
  ScannedSql scanned = scanParams(text);
  out.sql = substituteParams(text, scanned);
  out.bindNames = std::move(scanned.names);
  return out;
}

void setTranslatorFactory(TranslatorFactory factory) {
  factorySlot() = std::move(factory);
  ++factoryGeneration;
}
int translatorFactoryGeneration() { return factoryGeneration; }
TranslatorFactory translatorFactory() { return factorySlot(); }

void setBlockRunner(BlockRunner runner) { runnerSlot() = std::move(runner); }
const BlockRunner& blockRunner() { return runnerSlot(); }

void setConnectionSetup(ConnectionSetup setup) {
  setupSlot() = std::move(setup);
  ++setupGeneration;
}
const ConnectionSetup& connectionSetup() { return setupSlot(); }
int connectionSetupGeneration() { return setupGeneration; }

}  // namespace nexor::db::sqlite
