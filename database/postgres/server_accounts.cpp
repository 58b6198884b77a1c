/*
 * Sets up the system's logins on a PostgreSQL server. grantApplicationRights creates the shared
 * application role if it is missing and grants it rights on the system's schemas in the connected
 * database. createServerUser creates a login role, or updates an existing one, and makes it a
 * member of that application role. The two calls do not depend on each other, and the user role
 * holds no rights of its own beyond that membership.
 */
#include "database/postgres/server_accounts.h"

#include <cctype>

#include "platform/db/dialect/printer/printer.h"
#include "platform/db/error.h"
#include "platform/text/text.h"

namespace nexor::database::postgres {

namespace {

// Oracle's plain user names: a letter, then letters, digits, _, $ and #, as the server keeps them.
bool isPlainName(std::string_view name) {
  // 63 is the longest identifier PostgreSQL keeps without cutting it short. The first character
  // must be a letter, so a name starting with a digit, '_' or '$' is refused.
  if (name.empty() || name.size() > 63 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '#') return false;
  return true;
}

}  // namespace

void grantApplicationRights(db::postgres::PostgresConnection& admin) {
  const std::string role = db::dialect::quote(kApplicationRole);
  // Two databases of one server may make it at once: the second finds it made.
  admin.executeScript("DO $$ BEGIN CREATE ROLE " + role +
                      " NOLOGIN; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
  // DUAL is orafce's: read only.
  admin.executeNative("GRANT USAGE ON SCHEMA oracle TO " + role);
  admin.executeNative("GRANT SELECT ON ALL TABLES IN SCHEMA oracle TO " + role);
  // Only the system's schemas get rights: sys, public, nexor, nexor_oracle and any schema named
  // nexor_ followed by more. The doubled backslash reaches LIKE as \_, so the underscore matches
  // itself rather than any single character.
  for (const auto& row : admin
                             .executeNative("SELECT nspname FROM pg_namespace WHERE nspname IN ('sys', 'public', "
                                            "'nexor', 'nexor_oracle') OR nspname LIKE 'nexor\\_%' ORDER BY 1")
                             .rows) {
    const std::string schema = db::dialect::quote(row[0].toText());
    for (const std::string& rights :
         {"USAGE ON SCHEMA " + schema, "SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + schema,
          "USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA " + schema, "EXECUTE ON ALL ROUTINES IN SCHEMA " + schema})
      admin.executeNative("GRANT " + rights + " TO " + role);
    // What a later change of the schema creates.
    for (const std::string& rights :
         {std::string("SELECT, INSERT, UPDATE, DELETE ON TABLES"), std::string("USAGE, SELECT, UPDATE ON SEQUENCES"),
          std::string("EXECUTE ON ROUTINES")})
      admin.executeNative("ALTER DEFAULT PRIVILEGES IN SCHEMA " + schema + " GRANT " + rights + " TO " + role);
  }
}

void createServerUser(db::postgres::PostgresConnection& admin, std::string_view user, const std::string& password) {
  if (!isPlainName(user)) throw db::Error::oracle(1935, "missing user or role name");
  if (password.empty()) throw db::Error::oracle(988, "missing or invalid password(s)");
  // The role is the lowercased name, so DEMO and demo are the same login.
  const std::string role = text::lower(user);
  const std::string verifier = admin.passwordVerifier(role, password);
  // A verifier is base64 with '$', ':' and '-': nothing that could end the literal.
  for (char c : verifier)
    if (c == '\'' || c == '\\') throw db::Error::oracle(988, "missing or invalid password(s)");
  // CREATE ROLE fails on a role that already exists, so an existing role only gets its password
  // replaced. Its other grants stay as they were.
  const bool exists =
      !admin.executeNative("SELECT 1 FROM pg_roles WHERE rolname = :ROLE", {{"ROLE", db::Value(role)}}).rows.empty();
  admin.executeNative(std::string(exists ? "ALTER" : "CREATE") + " ROLE " + db::dialect::quote(role) +
                      " LOGIN PASSWORD '" + verifier + "'");
  admin.executeNative("GRANT " + db::dialect::quote(kApplicationRole) + " TO " + db::dialect::quote(role));
}

}  // namespace nexor::database::postgres
