/*
 * Rewrites the embedded engine's SQL for the server in three passes over the whole text:
 * double-underscore names through serverObjectName, then quoted upper-case names to lower case,
 * then a leading INSERT OR IGNORE. replaceEach rebuilds a string from the parts between regex
 * matches and each match's replacement.
 */
#include "support/server_sql.h"

#include <cctype>
#include <functional>
#include <regex>

#include "database/postgres/server_schema.h"

namespace nexor::test {

namespace {

std::string replaceEach(const std::string& text, const std::regex& pattern,
                        const std::function<std::string(const std::smatch&)>& replacement) {
  std::string out;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.cbegin(), text.cend(), pattern), end; it != end; ++it) {
    // Copies the unmatched text since the previous match, so text outside any match comes through
    // unchanged.
    out.append(last, (*it)[0].first);
    out += replacement(*it);
    last = (*it)[0].second;
  }
  // The tail after the last match; with no match at all, this is the whole text.
  out.append(last, text.cend());
  return out;
}

}  // namespace

std::string serverSql(const std::string& embeddedSql) {
  // Only a whole word that starts with a letter and holds "__" is mapped, so a name without a
  // double underscore is left as it is.
  static const std::regex mapped("\\b[A-Za-z][A-Za-z0-9_]*?__[A-Za-z0-9_]+\\b");
  std::string out = replaceEach(embeddedSql, mapped,
                                [](const std::smatch& m) { return database::postgres::serverObjectName(m.str()); });
  // A quoted name ("DEFAULT") is the server's lower-case column.
  static const std::regex quoted("\"([A-Z][A-Z0-9_]*)\"");
  out = replaceEach(out, quoted, [](const std::smatch& m) {
    std::string name = m[1].str();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "\"" + name + "\"";
  });
  // SQLite's INSERT OR IGNORE is the server's ON CONFLICT DO NOTHING.
  static const std::regex orIgnore("^\\s*INSERT\\s+OR\\s+IGNORE\\s+INTO\\b", std::regex::icase);
  // The "^" anchor makes only a statement that begins with INSERT OR IGNORE change, in any letter
  // case; the clause goes at the very end of the text.
  if (std::regex_search(out, orIgnore))
    out = std::regex_replace(out, orIgnore, "INSERT INTO") + " ON CONFLICT DO NOTHING";
  return out;
}

}  // namespace nexor::test
