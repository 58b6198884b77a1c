#pragma once
// The SQLite engine's printer of the Oracle dialect: SQLite SQL over the mapped table names, with
// the ora_* functions of the engine's library where SQLite's own answers differ from Oracle's.

#include "platform/db/dialect/printer/engine_syntax.h"
#include "platform/db/dialect/rewriter.h"

namespace nexor::db::dialect {

// Objects as their main-database table ("NEXOR_VEN__PEDIDO"), names quoted in upper case, ?N
// markers, rowid; DATE values are already day numbers.
class SqliteSyntax : public EngineSyntax {
 public:
  std::string object(const CatalogObject& object) const override;
  std::string tableFunction(std::string_view routineName) const override;
  // ora_call('NAME', args...): the engine's function that runs the registered body.
  std::string functionCall(std::string_view routineName, const std::vector<std::string>& args) const override;
  std::string identifier(std::string_view name) const override;
  std::string bindMarker(std::size_t position) const override;
  std::string_view rowAddress() const override { return "rowid"; }
  std::string sameValue(const std::string& a, const std::string& b) const override;
  std::string integerCast(const std::string& value) const override;
  std::string dayNumber(const std::string& date) const override { return date; }
  std::string_view plainNvl() const override { return "ifnull"; }
  std::string_view derivedAlias() const override { return {}; }
  std::string_view commaJoin() const override { return ", "; }
};

class SqlitePrinter : public EnginePrinter {
 public:
  Rewrite print(std::string_view oracleSql, const std::vector<Token>& tokens, const Statement& statement,
                const Catalog& catalog, const std::vector<BindSpec>& binds) const override;

 private:
  SqliteSyntax syntax_;
};

}  // namespace nexor::db::dialect
