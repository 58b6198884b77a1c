/*
 * Copies every table of a SQLite file into a PostgreSQL database that holds the same schema
 * version and no data, in one transaction on each side. copyToServer checks the versions, then
 * tablesToCopy pairs each file table and column with the server's and gives each column a Kind.
 * Each table is streamed through COPY in text format by copyTable and appendValue, and the
 * sequences are set from the file. Triggers stay off throughout, either through the replication
 * role or table by table in foreign-key order. The server commits and then runs ANALYZE, while the
 * file's read transaction is rolled back.
 */
#include "database/postgres/copy_to_server.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/postgres/server_schema.h"
#include "database/schema_builder.h"
#include "platform/db/dialect/printer/printer.h"
#include "platform/db/error.h"
#include "platform/db/postgres/postgres_values.h"
#include "platform/db/sql_params.h"
#include "platform/db/sqlite/statement.h"
#include "platform/text/text.h"

namespace nexor::database::postgres {

namespace {

// How a server column takes the file's values.
enum class Kind { Text, Number, Date, Bytes };

// Any type that format_type prints with a "timestamp" prefix is a Date, whatever its time-zone
// suffix; every type not named here, varchar included, is Text.
Kind kindOf(const std::string& dataType) {
  if (dataType == "numeric" || dataType == "integer" || dataType == "bigint" || dataType == "smallint" ||
      dataType == "double precision" || dataType == "real")
    return Kind::Number;
  if (dataType.rfind("timestamp", 0) == 0 || dataType == "date") return Kind::Date;
  if (dataType == "bytea") return Kind::Bytes;
  return Kind::Text;
}

// "nexor_ven.pedido" of the file's NEXOR_VEN__PEDIDO; tables of no schema are in public.
std::string serverTable(std::string_view fileTable) {
  std::string name = serverObjectName(fileTable);
  return name.find('.') == std::string::npos ? "public." + name : name;
}

// Schema and table are quoted apart so the dot is not taken into one identifier; the name needs a
// dot, which serverTable always supplies.
std::string sqlName(const std::string& schemaDotTable) {
  const std::size_t dot = schemaDotTable.find('.');
  return db::dialect::quote(schemaDotTable.substr(0, dot)) + "." + db::dialect::quote(schemaDotTable.substr(dot + 1));
}

struct ServerColumn {
  std::string name;
  Kind kind;
};

// fileColumns and columns are parallel: index i of each names the same column on the two sides.
struct TableCopy {
  std::string file;    // the file's table
  std::string server;  // schema.table
  std::vector<std::string> fileColumns;
  std::vector<ServerColumn> columns;  // the server's, one per file column
};

// The COPY text format: a backslash starts an escape, tabs and line breaks end fields and rows.
void appendEscaped(std::string& out, std::string_view text) {
  // A tab inside a value, as in "a<tab>b", is written as a backslash and t, so it no longer ends
  // the field; other characters pass unchanged.
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

// Writes bytea's hex input, "\x" then two lowercase digits per byte, with the backslash doubled
// because COPY unescapes its text first; an empty blob gives the prefix alone, an empty bytea.
void appendHex(std::string& out, const unsigned char* bytes, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  out += "\\\\x";
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 0xf];
  }
}

// The message shows at most the first 40 characters of the value, with the file's table and
// column.
[[noreturn]] void refuseValue(const TableCopy& table, std::size_t column, const db::Value& value, const char* what) {
  throw db::Error(0, "The value " + value.toText().substr(0, 40) + " of " + table.file + "." +
                         table.fileColumns[column] + " is no " + what + " the server can hold");
}

// index is both the result column of stmt and the position in table.columns, as copyTable builds
// them in the same order; NULL becomes \N whatever the kind.
void appendValue(std::string& out, sqlite3_stmt* stmt, int index, const TableCopy& table) {
  const std::size_t column = static_cast<std::size_t>(index);
  const int stored = sqlite3_column_type(stmt, index);
  if (stored == SQLITE_NULL) {
    out += "\\N";
    return;
  }
  if (table.columns[column].kind == Kind::Bytes) {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, index));
    appendHex(out, bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt, index)));
    return;
  }
  // A blob headed for a non-bytea column is refused, and its content is left out of the message.
  const db::Value value = db::sqlite::storedValue(sqlite3_column_value(stmt, index));
  if (value.type() == db::ValueType::Blob) refuseValue(table, column, db::Value(), "text, number or date");
  switch (table.columns[column].kind) {
    // Text that does not read as a date is refused with the column named, instead of the
    // conversion's own error.
    case Kind::Date: {
      db::DateTime date;
      try {
        date = value.toDateTime();
      } catch (const db::Error&) {
        refuseValue(table, column, value, "date");
      }
      out += db::postgres::isoDateTime(date);
      return;
    }
    case Kind::Number:
    case Kind::Text: {
      // Oracle stores no empty text: '' is NULL on the server as it reads on the file.
      const std::string text = value.toText();
      if (text.empty())
        out += "\\N";
      else
        appendEscaped(out, text);
      return;
    }
    // Bytes returned above; this case only covers the enum.
    case Kind::Bytes:
      break;
  }
}

// Prepares on the raw handle and gives the statement to held; if preparing fails it throws with
// SQLite's message.
struct FileQuery {
  FileQuery(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
      throw db::Error(0, std::string("The file's table could not be read: ") + sqlite3_errmsg(db));
    held.reset(stmt);
  }
  db::sqlite::Statement held;
};

// The copied tables in an order in which each comes after those its foreign keys name, for a
// copy that keeps checking the keys; tables of a cycle follow in name order.
std::vector<TableCopy> inKeyOrder(std::vector<TableCopy> tables, db::postgres::PostgresConnection& server) {
  // needs maps each schema.table to the tables its foreign keys name; self-references are left out
  // by the query so a table never waits on itself.
  std::map<std::string, std::set<std::string>> needs;
  for (const auto& row :
       server
           .executeNative("SELECT cn.nspname || '.' || c.relname, fn.nspname || '.' || f.relname FROM pg_constraint k "
                          "JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace cn ON cn.oid = c.relnamespace "
                          "JOIN pg_class f ON f.oid = k.confrelid JOIN pg_namespace fn ON fn.oid = f.relnamespace "
                          "WHERE k.contype = 'f' AND k.conrelid <> k.confrelid")
           .rows)
    needs[row[0].toText()].insert(row[1].toText());
  // Sorting by server name makes each pass, and the choice that breaks a cycle, go in name order.
  std::sort(tables.begin(), tables.end(), [](const TableCopy& a, const TableCopy& b) { return a.server < b.server; });
  std::set<std::string> pending;
  for (const TableCopy& t : tables) pending.insert(t.server);
  std::vector<TableCopy> ordered;
  std::vector<bool> placed(tables.size(), false);
  // Each pass places every table whose needs are no longer pending. With A needing B and C needing
  // A, the first pass places B only, since A still waits when C is checked; the second places A
  // then C, giving B, A, C.
  while (ordered.size() < tables.size()) {
    bool progress = false;
    for (std::size_t i = 0; i < tables.size(); ++i) {
      if (placed[i]) continue;
      const auto& wanted = needs[tables[i].server];
      if (std::any_of(wanted.begin(), wanted.end(), [&](const std::string& n) { return pending.count(n) > 0; }))
        continue;
      placed[i] = progress = true;
      pending.erase(tables[i].server);
      ordered.push_back(tables[i]);
    }
    // A pass that placed nothing means a cycle: the first unplaced table by name goes in alone, so
    // each round places at least one and the loop ends.
    if (progress) continue;
    for (std::size_t i = 0; i < tables.size(); ++i)
      if (!placed[i]) {
        placed[i] = true;
        pending.erase(tables[i].server);
        ordered.push_back(tables[i]);
        break;
      }
  }
  return ordered;
}

std::vector<TableCopy> tablesToCopy(db::sqlite::SqliteConnection& file, db::postgres::PostgresConnection& server) {
  // Columns of ordinary and partitioned tables only, without system and dropped columns, keyed by
  // schema.table and then by the server's column name.
  std::map<std::string, std::map<std::string, Kind>> serverColumns;
  for (const auto& row : server
                             .executeNative("SELECT n.nspname || '.' || c.relname, a.attname, "
                                            "format_type(a.atttypid, NULL) FROM pg_attribute a "
                                            "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON "
                                            "n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 "
                                            "AND NOT a.attisdropped")
                             .rows)
    serverColumns[row[0].toText()][row[1].toText()] = kindOf(row[2].toText());

  // Left behind: the engine's own tables (the server has its sequences, roles, DUAL and record of
  // the schema's changes), and the rows each session keeps for itself.
  std::set<std::string> leftBehind = {"DUAL", "SYS__SEQUENCES", "SYS__CREDENTIALS", "SYS__SCHEMA_VERSION"};
  // The list of session tables is read only when the file has that table; names are uppercased so
  // the check at 361 ignores case.
  if (!file.executeNative("SELECT 1 FROM sqlite_master WHERE name = 'SYS__SESSION_TABLES'").rows.empty())
    for (const auto& row : file.executeNative("SELECT NAME FROM SYS__SESSION_TABLES").rows)
      leftBehind.insert(db::upperAscii(row[0].toText()));

  std::vector<TableCopy> tables;
  // SQLite's own sqlite_ tables are skipped; ordering by name fixes the order of the list.
  for (const auto& row : file.executeNative("SELECT name FROM sqlite_master WHERE type = 'table' "
                                            "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name")
                             .rows) {
    TableCopy table;
    table.file = row[0].toText();
    if (leftBehind.count(db::upperAscii(table.file))) continue;
    table.server = serverTable(table.file);
    const auto found = serverColumns.find(table.server);
    // Every file table that is copied must exist on the server, or the whole copy stops before any
    // row is written.
    if (found == serverColumns.end())
      throw db::Error(0, "The server has no table " + table.server + " for the file's " + table.file +
                             ": the server's schema is not the file's");
    for (const auto& column :
         file.executeNative("SELECT name FROM pragma_table_info(:TABLE)", {{"TABLE", db::Value(table.file)}}).rows) {
      const std::string name = column[0].toText();
      // The server column is found by the lowercased file name, and the server's spelling is what
      // COPY's target list uses.
      const auto kind = found->second.find(text::lower(name));
      if (kind == found->second.end())
        throw db::Error(0, "The server's table " + table.server + " has no column " + text::lower(name) +
                               " for the file's " + table.file + "." + name);
      table.fileColumns.push_back(name);
      table.columns.push_back({kind->first, kind->second});
    }
    tables.push_back(std::move(table));
  }
  return tables;
}

std::int64_t copyTable(sqlite3* file, db::postgres::PostgresConnection& server, const TableCopy& table) {
  std::string select = "SELECT ", target;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    select += (i ? ", " : "") + db::dialect::quote(table.fileColumns[i]);
    target += (i ? ", " : "") + db::dialect::quote(table.columns[i].name);
  }
  select += " FROM main." + db::dialect::quote(table.file);
  FileQuery read(file, select);
  sqlite3_stmt* stmt = read.held.get();
  const int columns = static_cast<int>(table.columns.size());
  // Each call fills rows until it reaches 1,048,576 bytes and returns true; rows are never split,
  // so a chunk can pass the limit by one row. It returns false once the table is exhausted.
  constexpr std::size_t kChunk = 1 << 20;
  return server.copyIn("COPY " + sqlName(table.server) + " (" + target + ") FROM STDIN", [&](std::string& rows) {
    while (rows.size() < kChunk) {
      const int step = sqlite3_step(stmt);
      if (step == SQLITE_DONE) return false;
      // A failing step throws, which ends copyIn and reaches copyToServer's rollback.
      if (step != SQLITE_ROW)
        throw db::Error(0, "The file's table " + table.file + " could not be read: " + sqlite3_errmsg(file));
      for (int c = 0; c < columns; ++c) {
        if (c) rows += '\t';
        appendValue(rows, stmt, c, table);
      }
      rows += '\n';
    }
    return true;
  });
}

// The triggers stay quiet for this transaction: as the replication role when the login may take
// it (the keys go unchecked too, as the file's rows already kept them), else each table's own.
bool silenceTriggers(db::postgres::PostgresConnection& server) {
  // SET LOCAL lasts only to the end of the server transaction, so this must run after
  // startTransaction.
  const bool replica = server.executeNative("SELECT has_parameter_privilege('session_replication_role', 'SET')")
                           .rows[0][0]
                           .toInteger() != 0;
  if (replica) server.executeNative("SET LOCAL session_replication_role = replica");
  return replica;
}

}  // namespace

CopySummary copyToServer(db::sqlite::SqliteConnection& file, db::postgres::PostgresConnection& server) {
  // Everything up to the transactions only checks: a missing version table, no version row, or a
  // different version stops the copy before anything is written.
  const int version = schemaVersion(file);
  if (server.executeNative("SELECT 1 FROM pg_tables WHERE schemaname = 'sys' AND tablename = 'schema_version'")
          .rows.empty())
    throw db::Error(0, "The server's database has no schema of the system: create it first");
  const db::Value serverVersion = server.executeNative("SELECT max(version) FROM sys.schema_version").rows[0][0];
  if (serverVersion.isNull() || serverVersion.toInteger() != version)
    throw db::Error(0, "The file's schema is version " + std::to_string(version) + ", the server's " +
                           (serverVersion.isNull() ? std::string("none") : serverVersion.toText()) +
                           ": both must be the same to copy");

  CopySummary summary;
  file.startTransaction();  // one snapshot of the file for the whole copy
  server.startTransaction();
  try {
    std::vector<TableCopy> tables = tablesToCopy(file, server);
    for (const TableCopy& table : tables) {
      // All tables are checked before any is written. A non-empty table is allowed only if it
      // holds the schema's own rows, which are deleted and copied again below.
      if (server.executeNative("SELECT 1 FROM " + sqlName(table.server) + " LIMIT 1").rows.empty()) continue;
      if (!holdsOnlySchemaRows(table.file))
        throw db::Error(0, "The server's table " + table.server +
                               " already holds rows: the copy goes into a database that holds the schema alone");
    }
    const bool replica = silenceTriggers(server);
    // DISABLE TRIGGER USER leaves the foreign-key constraint triggers on, so without the replica
    // role the tables must arrive after those they reference.
    if (!replica) tables = inKeyOrder(std::move(tables), server);
    for (const TableCopy& table : tables) {
      // ALTER TABLE is transactional, so a rollback also restores the triggers.
      if (!replica) server.executeNative("ALTER TABLE " + sqlName(table.server) + " DISABLE TRIGGER USER");
      // The schema's own rows (its messages, its list of session tables) come again from the file.
      if (holdsOnlySchemaRows(table.file)) server.executeNative("DELETE FROM " + sqlName(table.server));
      summary.rows += copyTable(file.handle(), server, table);
      ++summary.tables;
    }
    // setval with false makes the next nextval return LAST_NUMBER itself: 500 gives 500 next.
    // Names are lowercased to match the server's identifiers.
    for (const auto& row : file.executeNative("SELECT NAME, LAST_NUMBER FROM SYS__SEQUENCES").rows)
      server.executeNative("SELECT setval(CAST(:NAME AS regclass), CAST(:NEXT AS bigint), false)",
                           {{"NAME", db::Value(text::lower(row[0].toText()))}, {"NEXT", row[1]}});
    if (!replica)
      for (const TableCopy& table : tables)
        server.executeNative("ALTER TABLE " + sqlName(table.server) + " ENABLE TRIGGER USER");
    server.commit();
  } catch (...) {
    server.rollback();
    file.rollback();
    throw;
  }
  // The file was only read; rolling back just ends the snapshot.
  file.rollback();
  // The planner's statistics of what just arrived.
  server.executeNative("ANALYZE");
  return summary;
}

}  // namespace nexor::database::postgres
