/*
 * Answers the rewriter's questions about a server database by querying the server's catalog
 * through query_ and caching each answer. findObject reads a table or view once per upper-cased
 * Oracle name, turns its columns into Oracle types with oracleTypeOf, and points session tables at
 * their temporary twins. holdsRoutine loads, in one query, the functions of every schema the
 * registry's routines use, and findRoutine and mayChangeSession build on that map. hasSequence
 * caches a yes or no per name, and forget() empties all three caches.
 */
#include "platform/db/postgres/postgres_catalog.h"

#include "platform/db/dialect/printer/printer.h"
#include "platform/db/postgres/postgres_printer.h"
#include "platform/db/sql_params.h"

namespace nexor::db::postgres {

namespace {

// The public synonyms the system reads: DUAL is orafce's, DBA_JOBS the schema's table of no schema,
// which the server keeps in its default one.
bool isPublicSynonym(const std::string& oracleName) { return oracleName == "DUAL" || oracleName == "DBA_JOBS"; }

// "NEXOR_VEN.PEDIDO" as the server's schema and object; a public synonym as above.
std::pair<std::string, std::string> serverParts(const std::string& oracleName) {
  const std::size_t dot = oracleName.find('.');
  // An unqualified name reaches here only as a public synonym: DUAL is looked up in schema
  // "oracle", DBA_JOBS in "public".
  if (dot == std::string::npos) return {oracleName == "DUAL" ? "oracle" : "public", serverNamePart(oracleName)};
  return {serverNamePart(oracleName.substr(0, dot)), serverNamePart(oracleName.substr(dot + 1))};
}

// A server name with any upper-case letter is returned unchanged; an all-lower-case one is
// upper-cased, so "codigo" becomes "CODIGO" while "Codigo" stays as it is.
std::string oracleNamePart(const std::string& serverName) {
  std::string out = serverName;
  for (char c : out)
    if (c >= 'A' && c <= 'Z') return out;
  return upperAscii(out);
}

}  // namespace

// Takes the query's columns as they come: for smallint, integer and bigint the precision is the
// bit count the query reports (16, 32, 64), with scale 0. numeric without a precision is an
// unconstrained NUMBER; with a precision but no scale, scale is 0.
dialect::OracleType oracleTypeOf(const std::string& dataType, const Value& length, const Value& precision,
                                 const Value& scale) {
  using Kind = dialect::OracleType::Kind;
  dialect::OracleType type;
  if (dataType == "numeric") {
    type.kind = Kind::Number;
    if (!precision.isNull()) {
      type.precision = static_cast<int>(precision.toInteger());
      type.scale = scale.isNull() ? 0 : static_cast<int>(scale.toInteger());
    }
  } else if (dataType == "smallint" || dataType == "integer" || dataType == "bigint") {
    type.kind = Kind::Number;
    type.precision = static_cast<int>(precision.toInteger());
    type.scale = 0;
  } else if (dataType == "real" || dataType == "double precision" || dataType == "boolean") {
    type.kind = Kind::Number;
  } else if (dataType == "character varying" || dataType == "character") {
    type.kind = dataType == "character" ? Kind::Char : Kind::Varchar2;
    // A character type with no declared length, and any type not listed below, becomes
    // VARCHAR2(4000).
    type.size = length.isNull() ? 4000 : static_cast<int>(length.toInteger());
  } else if (dataType == "text") {
    type.kind = Kind::Clob;
  } else if (dataType.starts_with("timestamp") || dataType == "date") {
    type.kind = Kind::Date;
  } else if (dataType == "bytea") {
    type.kind = Kind::Blob;
  } else {
    type.kind = Kind::Varchar2;
    type.size = 4000;
  }
  return type;
}

// A missing object is cached too, as a null entry, so later lookups of that name send no query
// until forget(); "nexor.pedido" and "NEXOR.PEDIDO" share one entry.
const dialect::CatalogObject* PostgresCatalog::findObject(std::string_view name) const {
  const std::string key = upperAscii(name);
  auto it = objects_.find(key);
  if (it == objects_.end()) it = objects_.emplace(key, read(key)).first;
  return it->second.get();
}

std::unique_ptr<dialect::CatalogObject> PostgresCatalog::read(const std::string& oracleName) const {
  // Only the public synonyms are reached without a schema.
  if (oracleName.find('.') == std::string::npos && !isPublicSynonym(oracleName)) return nullptr;
  // Column 1 reports a domain by its base type, and any domain from kCharDomainPrefix in
  // nexor_oracle as 'character'. Column 2 is a varchar or char length (its typmod minus 4). Column
  // 3 is the precision and column 4 the scale: numeric(10,2) has typmod (10<<16 | 2) + 4 = 655366,
  // so (655366 - 4) >> 16 is 10 and (655366 - 4) & 65535 is 2.
  const auto [schema, object] = serverParts(oracleName);
  // information_schema.columns and .tables as they describe the object (the same types, sizes and
  // privilege rule), read straight from the server's catalog: those views cost milliseconds a table.
  const Result columns = query_(
      "SELECT a.attname, CASE WHEN t.typtype = 'd' THEN CASE WHEN tn.nspname = 'nexor_oracle' AND "
      "starts_with(t.typname, :PREFIX) THEN 'character' WHEN bt.typelem <> 0 AND bt.typlen = -1 THEN 'ARRAY' "
      "WHEN bn.nspname = 'pg_catalog' THEN format_type(t.typbasetype, NULL) ELSE 'USER-DEFINED' END "
      "ELSE CASE WHEN t.typelem <> 0 AND t.typlen = -1 THEN 'ARRAY' WHEN tn.nspname = 'pg_catalog' "
      "THEN format_type(a.atttypid, NULL) ELSE 'USER-DEFINED' END END, "
      "CASE WHEN x.id IN (1042, 1043) AND x.mod >= 0 THEN x.mod - 4 WHEN x.id IN (1560, 1562) AND x.mod >= 0 "
      "THEN x.mod END, "
      "CASE x.id WHEN 21 THEN 16 WHEN 23 THEN 32 WHEN 20 THEN 64 WHEN 700 THEN 24 WHEN 701 THEN 53 "
      "WHEN 1700 THEN CASE WHEN x.mod <> -1 THEN ((x.mod - 4) >> 16) & 65535 END END, "
      "CASE WHEN x.id IN (21, 23, 20) THEN 0 WHEN x.id = 1700 AND x.mod <> -1 THEN (x.mod - 4) & 65535 END, "
      "CASE WHEN a.attnotnull OR (t.typtype = 'd' AND t.typnotnull) THEN 'NO' ELSE 'YES' END, "
      "CASE WHEN r.relkind = 'v' THEN 'VIEW' ELSE 'BASE TABLE' END "
      "FROM pg_class r JOIN pg_namespace n ON n.oid = r.relnamespace JOIN pg_attribute a ON a.attrelid = r.oid "
      "JOIN pg_type t ON t.oid = a.atttypid JOIN pg_namespace tn ON tn.oid = t.typnamespace "
      "LEFT JOIN pg_type bt ON t.typtype = 'd' AND bt.oid = t.typbasetype "
      "LEFT JOIN pg_namespace bn ON bn.oid = bt.typnamespace "
      "CROSS JOIN LATERAL (SELECT CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END AS id, "
      "CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END AS mod) x "
      "WHERE n.nspname = :S AND r.relname = :O AND r.relkind IN ('r', 'v', 'f', 'p') AND a.attnum > 0 "
      "AND NOT a.attisdropped AND (pg_has_role(r.relowner, 'USAGE') "
      "OR has_column_privilege(r.oid, a.attnum, 'SELECT, INSERT, UPDATE, REFERENCES')) ORDER BY a.attnum",
      {{"S", Value(schema)}, {"O", Value(object)}, {"PREFIX", Value(std::string(kCharDomainPrefix))}});
  // No rows means no such relation, or no column the login owns or holds a privilege on.
  if (columns.rows.empty()) return nullptr;
  auto out = std::make_unique<dialect::CatalogObject>();
  out->name = oracleName;
  // What the statements name: the session's twin, else the table or view itself.
  const auto twin = sessionTables_.find(oracleName);
  out->mappedName = twin != sessionTables_.end() ? twin->second : dialect::quote(schema) + "." + dialect::quote(object);
  // Every row comes from the same relation, so the first row's kind stands for all of them.
  out->kind = columns.rows[0][6].toText() == "VIEW" ? dialect::ObjectKind::View : dialect::ObjectKind::Table;
  for (const auto& row : columns.rows) {
    dialect::CatalogColumn column;
    column.name = oracleNamePart(row[0].toText());
    column.type = oracleTypeOf(row[1].toText(), row[2], row[3], row[4]);
    column.nullable = row[5].toText() == "YES";
    out->columns.push_back(std::move(column));
  }
  return out;
}

bool PostgresCatalog::holdsRoutine(std::string_view fullName) const {
  const ServerRoutineName name = serverRoutineName(fullName);
  // A routine registered since the last read may live in a schema not read then.
  if (serverFunctions_ && !serverSchemas_.count(name.schema)) serverFunctions_.reset();
  if (!serverFunctions_) {
    // Only the schemas the registry's routines live in.
    serverSchemas_ = {name.schema};
    for (const std::string& routine : RoutineRegistry::global().names())
      serverSchemas_.insert(serverRoutineName(routine).schema);
    std::string list;
    for (const std::string& schema : serverSchemas_) list += (list.empty() ? "" : ",") + schema;
    const Result functions = query_(
        "SELECT n.nspname || '.' || p.proname, max(CASE WHEN p.provolatile = 'v' THEN 1 ELSE 0 END) FROM pg_proc p "
        "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = ANY (string_to_array(:S, ',')) GROUP BY 1",
        {{"S", Value(list)}});
    serverFunctions_.emplace();
    // The grouped max makes the flag true when any overload of that name is VOLATILE.
    for (const auto& row : functions.rows) serverFunctions_->emplace(row[0].toText(), row[1].toInteger() != 0);
  }
  return serverFunctions_->count(name.schema + "." + name.function) > 0;
}

bool PostgresCatalog::mayChangeSession(std::string_view fullName) const {
  if (!holdsRoutine(fullName)) return true;
  const ServerRoutineName name = serverRoutineName(fullName);
  // holdsRoutine has just answered true, so the key is in the map.
  return serverFunctions_->at(name.schema + "." + name.function);
}

const Routine* PostgresCatalog::findRoutine(std::string_view fullName) const {
  const Routine* routine = RoutineRegistry::global().find(fullName);
  // The registry's own name for the routine is checked, not the spelling the caller passed.
  return routine && holdsRoutine(routine->name) ? routine : nullptr;
}

bool PostgresCatalog::hasSequence(std::string_view name) const {
  const std::string key = upperAscii(name);
  auto it = sequences_.find(key);
  if (it != sequences_.end()) return it->second;
  // The same mapping as for objects: an unqualified sequence name is looked up in "public", or in
  // "oracle" when it is DUAL.
  const auto [schema, object] = serverParts(key);
  const Result found =
      query_("SELECT count(*) FROM information_schema.sequences WHERE sequence_schema = :S AND sequence_name = :O",
             {{"S", Value(schema)}, {"O", Value(object)}});
  // count(*) always returns one row, so at(0) finds it.
  const bool exists = found.rows.at(0).at(0).toInteger() > 0;
  sequences_.emplace(key, exists);
  return exists;
}

}  // namespace nexor::db::postgres
