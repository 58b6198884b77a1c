#include "platform/db/sqlite/dialect/sqlite_printer.h"

#include "platform/db/dialect/printer/printer.h"
#include "platform/db/sqlite/object_names.h"

namespace nexor::db::dialect {

std::string SqliteSyntax::object(const CatalogObject& object) const { return quote(object.mappedName); }

std::string SqliteSyntax::tableFunction(std::string_view routineName) const {
  return quote(sqlite::mappedName(routineName));
}

std::string SqliteSyntax::functionCall(std::string_view routineName, const std::vector<std::string>& args) const {
  std::string out = "ora_call(" + textLiteral(routineName);
  for (const std::string& arg : args) out += ", " + arg;
  return out + ")";
}

std::string SqliteSyntax::identifier(std::string_view name) const { return quote(name); }

std::string SqliteSyntax::bindMarker(std::size_t position) const { return "?" + std::to_string(position); }

std::string SqliteSyntax::sameValue(const std::string& a, const std::string& b) const { return a + " IS " + b; }

std::string SqliteSyntax::integerCast(const std::string& value) const { return "CAST(" + value + " AS INTEGER)"; }

Rewrite SqlitePrinter::print(std::string_view oracleSql, const std::vector<Token>& tokens, const Statement& statement,
                             const Catalog& catalog, const std::vector<BindSpec>& binds) const {
  return printStatement(oracleSql, tokens, statement, catalog, binds, syntax_);
}

}  // namespace nexor::db::dialect
