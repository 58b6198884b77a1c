/*
 * Copies an embedded SQLite database's own tables into PostgreSQL in one transaction.
 * copyRowsToServer() first flushes pending sequence values and reads the server's column
 * catalogue. For each table holding rows in seed or pristine, it empties the matching server table
 * and reinserts seed's rows in batches, then sets each server sequence to seed's next number.
 * Embedded names map to server names by lowering case and turning the first double underscore into
 * a schema dot. serverSql() applies that mapping to names inside SQL text. Any failure rolls
 * everything back.
 */
#include "support/server_seed.h"

#include <cctype>
#include <map>
#include <regex>
#include <stdexcept>
#include <vector>

#include "platform/db/sqlite/sequences.h"

namespace nexor::test {

namespace {

using db::postgres::PostgresConnection;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// NEXOR_VEN__PEDIDO is nexor_ven.pedido; a name of no schema is in the default one.
std::string serverTable(const std::string& embedded) {
  // Only the first double underscore splits: A__B__C becomes a.b__c.
  const std::size_t at = embedded.find("__");
  if (at == std::string::npos) return lower(embedded);
  return lower(embedded.substr(0, at)) + "." + lower(embedded.substr(at + 2));
}

struct ServerColumn {
  std::string name;
  db::FieldType type;
};

// Every table of the database's own schemas, qualified, with its columns in the types binds take.
std::map<std::string, std::vector<ServerColumn>> serverColumns(PostgresConnection& server) {
  const db::Result r = server.executeNative(
      "SELECT n.nspname, c.relname, a.attname, t.typname FROM pg_class c JOIN pg_namespace n ON n.oid = "
      "c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid JOIN pg_type t ON t.oid = a.atttypid "
      "WHERE c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped AND n.nspname NOT IN ('pg_catalog', "
      "'information_schema', 'nexor_oracle', 'oracle', 'dbms_pipe', 'dbms_alert', 'plvdate', 'plvstr', 'plvchr', "
      "'dbms_output', 'plvsubst', 'dbms_utility', 'plvlex', 'utl_file', 'dbms_assert', 'dbms_random', 'plunit', "
      "'plvmath') ORDER BY n.nspname, c.relname, a.attnum");
  std::map<std::string, std::vector<ServerColumn>> tables;
  for (const auto& row : r.rows) {
    const std::string type = row[3].toText();
    // numeric and every int type bind as Float, timestamp types as DateTime, bytea as Blob and all
    // the rest as Text; int4 and int8 both become Float.
    const db::FieldType field = type == "numeric" || type.rfind("int", 0) == 0 ? db::FieldType::Float
                                : type.rfind("timestamp", 0) == 0              ? db::FieldType::DateTime
                                : type == "bytea"                              ? db::FieldType::Blob
                                                                               : db::FieldType::Text;
    // Tables in public stay unqualified, so they match what serverTable gives for names without a
    // double underscore.
    std::string table = row[0].toText() == "public" ? row[1].toText() : row[0].toText() + "." + row[1].toText();
    tables[table].push_back({row[2].toText(), field});
  }
  return tables;
}

bool hasRows(db::sqlite::SqliteConnection& c, const std::string& table) {
  // The name is quoted because embedded table names keep their case.
  return !c.executeNative("SELECT 1 FROM \"" + table + "\" LIMIT 1").rows.empty();
}

// The value as the server's column takes it: DATE columns written natively on the embedded engine
// may hold the day number itself.
db::Value serverValue(const db::Value& value, db::FieldType type) {
  if (type == db::FieldType::DateTime && value.isNumber()) return db::Value(db::DateTime{value.toFloat()});
  return value;
}

void copyTable(db::sqlite::SqliteConnection& seed, const std::string& table, const std::string& target,
               const std::vector<ServerColumn>& columns, PostgresConnection& server) {
  // The table is emptied first, so rows left on the server by an earlier seeding do not survive.
  server.executeNative("DELETE FROM " + target);
  const db::Result rows = seed.executeNative("SELECT * FROM \"" + table + "\"");
  if (rows.rows.empty()) return;
  std::vector<const ServerColumn*> targets;
  std::string names;
  for (const db::ColumnInfo& column : rows.columns) {
    const ServerColumn* found = nullptr;
    for (const ServerColumn& c : columns)
      if (c.name == lower(column.name)) found = &c;
    if (!found) throw std::runtime_error("The server's " + target + " has no column " + column.name);
    targets.push_back(found);
    names += (names.empty() ? "" : ", ") + found->name;
  }
  // In statements of at most about a thousand values, the server's limit being far above it.
  const std::size_t perStatement = std::max<std::size_t>(1, 1000 / targets.size());
  for (std::size_t first = 0; first < rows.rows.size(); first += perStatement) {
    std::string sql = "INSERT INTO " + target + " (" + names + ") VALUES ";
    db::BindList binds;
    for (std::size_t r = first; r < std::min(rows.rows.size(), first + perStatement); ++r) {
      sql += r == first ? "(" : ", (";
      for (std::size_t c = 0; c < targets.size(); ++c) {
        // Markers count up across one statement (V0, V1, ...) and restart with each new BindList.
        const std::string marker = "V" + std::to_string(binds.size());
        sql += (c == 0 ? ":" : ", :") + marker;
        binds.push_back({marker, serverValue(rows.rows[r][c], targets[c]->type), targets[c]->type});
      }
      sql += ")";
    }
    server.executeNative(sql, binds);
  }
}

}  // namespace

std::string serverSql(const std::string& embeddedSql) {
  // Matches whole words that contain a double underscore. "FROM A__B WHERE" becomes "FROM a.b
  // WHERE", and the text between matches is copied unchanged.
  static const std::regex mapped("\\b[A-Za-z][A-Za-z0-9_]*?__[A-Za-z0-9_]+\\b");
  std::string out;
  auto last = embeddedSql.cbegin();
  for (std::sregex_iterator it(embeddedSql.begin(), embeddedSql.end(), mapped), end; it != end; ++it) {
    out.append(last, (*it)[0].first);
    out += serverTable(it->str());
    last = (*it)[0].second;
  }
  out.append(last, embeddedSql.cend());
  return out;
}

void copyRowsToServer(db::sqlite::SqliteConnection& seed, db::sqlite::SqliteConnection& pristine,
                      PostgresConnection& server) {
  // Flushing puts sequence counters held in memory into SYS__SEQUENCES before that table is read
  // below.
  db::sqlite::flushSequences(seed);
  const auto columns = serverColumns(server);
  // The engine's own tables (sequences, accounts, DUAL) are not rows of the system.
  const db::Result tables = seed.executeNative(
      "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%' AND name NOT LIKE 'SYS\\_\\_%' "
      "ESCAPE '\\' AND name <> 'DUAL' ORDER BY name");
  server.startTransaction();
  try {
    // The replica role skips triggers, and with them foreign-key checks, for this transaction
    // only, so tables can be filled in name order whatever references them.
    server.executeNative("SET LOCAL session_replication_role = replica");
    for (const auto& row : tables.rows) {
      const std::string table = row[0].toText();
      const bool seeded = hasRows(seed, table);
      // A table empty in seed but holding rows in pristine is still processed, so the DELETE in
      // copyTable empties the server's copy.
      if (!seeded && !hasRows(pristine, table)) continue;
      const auto target = columns.find(serverTable(table));
      if (target == columns.end()) {
        // A table missing on the server is an error only when seed has rows for it.
        if (seeded) throw std::runtime_error("The server has no table " + serverTable(table) + " for " + table);
        continue;
      }
      copyTable(seed, table, target->first, target->second, server);
    }
    for (const auto& s : seed.executeNative("SELECT NAME, LAST_NUMBER FROM SYS__SEQUENCES").rows)
      server.executeNative("SELECT setval(:NAME, :NEXT, false)",
                           {{"NAME", db::Value(lower(s[0].toText()))}, {"NEXT", s[1], db::FieldType::Integer}});
    server.commit();
  } catch (...) {
    server.rollback();
    throw;
  }
}

}  // namespace nexor::test
