#include "platform/db/sqlite/dialect/sqlite_printer.h"

#include <atomic>
#include <set>

#include "platform/db/sqlite/dialect/printer.h"

namespace nexor::db::dialect {

Rewrite SqlitePrinter::print(std::string_view oracleSql, const std::vector<Token>& tokens, const Statement& statement,
                             const Catalog& catalog, const std::vector<BindSpec>& binds) const {
  Printer printer(oracleSql, tokens, catalog, binds);
  Rewrite printed = printer.statement(statement);
  std::set<std::string> repeated;
  for (const auto& [sequence, references] : printer.everyRowReferences)
    if (references > 1) repeated.insert(sequence);
  if (repeated.empty()) return printed;
  // Oracle draws one number per row however often the row names the sequence: printed again with
  // the references told apart.
  static std::atomic<std::int64_t> lastToken{0};
  Printer again(oracleSql, tokens, catalog, binds);
  again.repeatedSequences = std::move(repeated);
  again.statementToken = ++lastToken;
  return again.statement(statement);
}

}  // namespace nexor::db::dialect
