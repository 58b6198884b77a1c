/*
 * Renders Oracle names and a few expressions in the server's spelling for the shared dialect
 * printer. serverNamePart lowers names written all in upper case and keeps any name holding a
 * lower-case letter. identifier quotes that result, and object applies it to each dotted part
 * unless the catalog object carries a mapped name. Routine names fold package levels into one
 * function name joined by __. PostgresPrinter holds one PostgresSyntax and passes it to
 * dialect::printStatement.
 */
#include "platform/db/postgres/postgres_printer.h"

#include "platform/db/dialect/printer/printer.h"

namespace nexor::db::postgres {

std::string serverNamePart(std::string_view oracleName) {
  std::string out(oracleName);
  // One lower-case letter means the name was written as quoted, so it returns as is: Pedido stays
  // Pedido, while PEDIDO becomes pedido.
  for (char c : out)
    if (c >= 'a' && c <= 'z') return out;
  // Only ASCII A to Z are lowered; digits, underscores and dollar signs pass through unchanged.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string PostgresSyntax::identifier(std::string_view name) const { return dialect::quote(serverNamePart(name)); }

std::string PostgresSyntax::object(const dialect::CatalogObject& object) const {
  // The server catalog's objects carry their own text (a session's twin is another table).
  if (!object.mappedName.empty()) return object.mappedName;
  std::string out;
  std::string_view rest = object.name;
  // Each dot-separated part goes through identifier on its own and the parts are joined again with
  // dots.
  while (true) {
    const std::size_t dot = rest.find('.');
    out += identifier(rest.substr(0, dot));
    if (dot == std::string_view::npos) return out;
    out += '.';
    rest.remove_prefix(dot + 1);
  }
}

ServerRoutineName serverRoutineName(std::string_view routineName) {
  const std::size_t dot = routineName.find('.');
  // With no dot, dot is npos and npos + 1 wraps to 0, so both the schema part and rest hold the
  // whole name.
  std::string rest(routineName.substr(dot + 1));
  // Every later dot becomes __, so NEXOR_VEN.PKG_PEDIDO.COMISSAO yields schema nexor_ven and
  // function pkg_pedido__comissao.
  for (std::size_t at = rest.find('.'); at != std::string::npos; at = rest.find('.', at)) rest.replace(at, 1, "__");
  return {serverNamePart(routineName.substr(0, dot)), serverNamePart(rest)};
}

std::string PostgresSyntax::tableFunction(std::string_view routineName) const {
  const ServerRoutineName name = serverRoutineName(routineName);
  return dialect::quote(name.schema) + "." + dialect::quote(name.function);
}

std::string PostgresSyntax::functionCall(std::string_view routineName, const std::vector<std::string>& args) const {
  std::string out = tableFunction(routineName) + "(";
  for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
  return out + ")";
}

std::string PostgresSyntax::sameValue(const std::string& a, const std::string& b) const {
  // Unlike =, this treats two NULLs as the same value and a NULL against a non-NULL as different.
  return a + " IS NOT DISTINCT FROM " + b;
}

std::string PostgresSyntax::integerCast(const std::string& value) const {
  // CAST rounds on the server; Oracle's row counts cut, as SQLite's CAST does.
  return "CAST(trunc(" + value + ") AS bigint)";
}

dialect::Rewrite PostgresPrinter::print(std::string_view oracleSql, const std::vector<dialect::Token>& tokens,
                                        const dialect::Statement& statement, const dialect::Catalog& catalog,
                                        const std::vector<dialect::BindSpec>& binds) const {
  return dialect::printStatement(oracleSql, tokens, statement, catalog, binds, syntax_);
}

}  // namespace nexor::db::postgres
