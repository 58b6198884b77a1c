#pragma once
// The server's printer of the Oracle dialect: the same statement as on SQLite, over the system's
// schemas as real schemas (NEXOR_VEN.PEDIDO is nexor_ven.pedido), $N markers, ctid, and the
// server's Oracle function library (oracle_library.h) where the engine's answers differ.

#include "platform/db/dialect/printer/engine_syntax.h"
#include "platform/db/dialect/rewriter.h"

namespace nexor::db::postgres {

class PostgresSyntax : public dialect::EngineSyntax {
 public:
  std::string object(const dialect::CatalogObject& object) const override;
  std::string tableFunction(std::string_view routineName) const override;
  // The server's own function: nexor_ven.pkg_pedido__comissao(args).
  std::string functionCall(std::string_view routineName, const std::vector<std::string>& args) const override;
  // Names Oracle folded to upper case are the server's lower-case ones; a quoted name with
  // lower-case letters stays as written.
  std::string identifier(std::string_view name) const override;
  std::string bindMarker(std::size_t position) const override { return "$" + std::to_string(position); }
  std::string_view rowAddress() const override { return "ctid"; }
  std::string sameValue(const std::string& a, const std::string& b) const override;
  std::string integerCast(const std::string& value) const override;
  std::string dayNumber(const std::string& date) const override { return "ora_days(" + date + ")"; }
  std::string_view plainNvl() const override { return "coalesce"; }
  std::string_view derivedAlias() const override { return " AS \"nexor$derived\""; }
  // A comma binds looser than JOIN on the server.
  std::string_view commaJoin() const override { return " CROSS JOIN "; }
  bool foldsDecodeComparisons() const override { return true; }
};

class PostgresPrinter : public dialect::EnginePrinter {
 public:
  dialect::Rewrite print(std::string_view oracleSql, const std::vector<dialect::Token>& tokens,
                         const dialect::Statement& statement, const dialect::Catalog& catalog,
                         const std::vector<dialect::BindSpec>& binds) const override;

 private:
  PostgresSyntax syntax_;
};

// The server's name of an Oracle name part: lower case when Oracle spells it in upper case.
std::string serverNamePart(std::string_view oracleName);

// The server's schema and function of a routine: SCHEMA.PACKAGE.NAME is package__name of the
// schema, SCHEMA.NAME is name; both in the server's case.
struct ServerRoutineName {
  std::string schema, function;
};
ServerRoutineName serverRoutineName(std::string_view routineName);

}  // namespace nexor::db::postgres
