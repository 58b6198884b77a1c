/*
 * Prints INSERT, UPDATE and DELETE, and MERGE as an INSERT ... SELECT of unmatched source rows, in
 * the engine's syntax. Each method first takes the comments written before its target, resolves
 * the target with object(), builds a Scope of the target and prints expressions through expr().
 * Every value written into a column passes through store(), which wraps it in a conversion chosen
 * by the column's Oracle type. UPDATE and DELETE ask mayReadTable whether their expressions read
 * the target and, if so, restructure the statement so rows are decided from the data as the
 * statement found it.
 */
#include "platform/db/dialect/printer/printer.h"
#include "platform/db/dialect/target_reads.h"
#include "platform/db/sql_params.h"

namespace nexor::db::dialect {

namespace {

// No names means every catalog column in catalog order; duplicates are found by pointer, so two
// spellings resolving to one column are refused as 957.
std::vector<const CatalogColumn*> targetColumns(const CatalogObject& obj, const std::vector<std::string>& names) {
  std::vector<const CatalogColumn*> out;
  if (names.empty()) {
    for (const auto& c : obj.columns) out.push_back(&c);
    return out;
  }
  for (const auto& n : names) {
    const CatalogColumn* c = obj.column(n);
    if (!c) invalidIdentifier({n});
    for (const CatalogColumn* seen : out)
      if (seen == c) refuse(957, "duplicate column name");
    out.push_back(c);
  }
  return out;
}

std::string columnList(const Printer& p, const std::vector<const CatalogColumn*>& columns) {
  std::string out = "(";
  for (std::size_t i = 0; i < columns.size(); ++i) out += (i ? ", " : "") + p.ident(columns[i]->name);
  return out + ")";
}

// Example: three values for two columns is 913, one value for two is 947.
void checkCount(std::size_t values, std::size_t columns) {
  if (values > columns) refuse(913, "too many values");
  if (values < columns) refuse(947, "not enough values");
}

// An absent precision or scale prints as SQL NULL: NUMBER(10) passes 10, NULL.
std::string optional(const std::optional<int>& n) { return n ? std::to_string(*n) : "NULL"; }

}  // namespace

// Null-typed values pass unwrapped; the text literal OBJECT.COLUMN goes to the ora_store calls;
// CLOB converts to text with no size argument; BLOB returns the value as printed.
std::string Printer::store(Typed value, const CatalogObject& obj, const CatalogColumn& column) {
  if (value.type == SqlType::Null) return value.sql;
  // The target's type decides: Oracle converts the value on the way in and checks its size.
  std::string target = textLiteral(obj.name + "." + column.name);
  const OracleType& type = column.type;
  switch (type.kind) {
    case OracleType::Kind::Number:
      return "ora_store_number(" + asNumber(std::move(value)).sql + ", " + optional(type.precision) + ", " +
             optional(type.scale) + ", " + target + ")";
    case OracleType::Kind::Varchar2:
      return "ora_store_text(" + asText(std::move(value)).sql + ", " + std::to_string(type.size) + ", " + target + ")";
    case OracleType::Kind::Char:
      return "ora_store_char(" + asText(std::move(value)).sql + ", " + std::to_string(type.size) + ", " + target + ")";
    case OracleType::Kind::Clob:
      return asText(std::move(value)).sql;
    case OracleType::Kind::Date:
      return "ora_store_date(" + asDate(std::move(value)).sql + ")";
    case OracleType::Kind::Blob:
      break;
  }
  return value.sql;
}

std::string Printer::insert(const InsertStmt& st) {
  // Taken before anything else prints, and placed right after INSERT INTO.
  std::string lead = comments(st.target.begin);
  const CatalogObject& obj = object(st.target.table);
  std::vector<const CatalogColumn*> columns = targetColumns(obj, st.columns);
  std::string out = "INSERT INTO " + lead + syntax.object(obj) + " " + columnList(*this, columns);
  if (!st.query) {
    checkCount(st.values.size(), columns.size());
    // The scope has no sources, so a VALUES expression resolves no column names.
    Scope scope;
    out += " VALUES (";
    for (std::size_t i = 0; i < columns.size(); ++i)
      out += (i ? ", " : "") + store(expr(*st.values[i], scope), obj, *columns[i]);
    return out + ")";
  }
  // The rows come out under the target's column names, so the conversions can name them.
  std::vector<std::string> names;
  for (const auto* c : columns) names.push_back(c->name);
  // Passing the target names makes the query's result columns carry them, so the outer SELECT can
  // name each one.
  QueryOut rows = query(*st.query, nullptr, &names);
  checkCount(rows.columns.size(), columns.size());
  out += " SELECT ";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    Typed value;
    value.sql = ident(rows.columns[i].name);
    // A Null-typed result column is still a column reference, so it becomes Unknown for store to
    // wrap rather than pass through.
    value.type = rows.columns[i].type == SqlType::Null ? SqlType::Unknown : rows.columns[i].type;
    value.size = rows.columns[i].size;
    out += (i ? ", " : "") + store(std::move(value), obj, *columns[i]);
  }
  return out + " FROM (" + rows.sql + ")" + std::string(syntax.derivedAlias());
}

std::string Printer::update(const UpdateStmt& st) {
  std::string lead = comments(st.target.begin);
  const CatalogObject& obj = object(st.target.table);
  Scope scope;
  scope.sources.push_back(source(obj, st.target.alias));
  const std::string& alias = scope.sources[0].alias;
  // SQLite refuses a qualified SET target; Oracle accepts the alias or the full name.
  std::string out = "UPDATE " + lead + syntax.object(obj) + " AS " + ident(alias) + " SET ";
  for (std::size_t i = 0; i < st.assignments.size(); ++i) {
    const auto& a = st.assignments[i];
    const NamePath& path = a.column;
    // Accepted targets are a bare column, alias.column, or the object's full name plus column;
    // anything else is refused as 904.
    bool qualifierOk = path.size() == 1 || (path.size() == 2 && sameName(path[0], alias)) ||
                       (path.size() == 3 && sameName(path[0] + "." + path[1], obj.name));
    const CatalogColumn* column = qualifierOk ? obj.column(path.back()) : nullptr;
    if (!column) invalidIdentifier(path);
    std::string target = ident(column->name);
    out += (i ? ", " : "") + target + " = " + store(expr(*a.value, scope), obj, *column);
  }
  // SQLite works out a SET subquery, and a WHERE that reads the table, row by row after the rows
  // before it changed; Oracle reads the table as the statement found it. With a FROM clause
  // SQLite decides every row and computes every new value first.
  bool statementStart = st.where && mayReadTable(*st.where, obj, catalog);
  for (const auto& a : st.assignments)
    statementStart = statementStart || readsQuery(*a.value) || mayReadTable(*a.value, obj, catalog);
  // The one-row derived table changes no row count but gives SQLite a FROM clause.
  if (statementStart) out += " FROM (SELECT NULL) AS \"STATEMENT$START\"";
  if (st.where) out += " WHERE " + expr(*st.where, scope).sql;
  return out;
}

std::string Printer::remove(const DeleteStmt& st) {
  std::string lead = comments(st.target.begin);
  const CatalogObject& obj = object(st.target.table);
  Scope scope;
  scope.sources.push_back(source(obj, st.target.alias));
  const std::string target = syntax.object(obj) + " AS " + ident(scope.sources[0].alias);
  std::string out = "DELETE FROM " + lead + target;
  // Without WHERE every row of the target is deleted.
  if (!st.where) return out;
  // The WHERE is printed once and reused inside the IN subquery, where the target reappears under
  // the same alias so its column references still resolve; only tables take this form.
  const std::string where = expr(*st.where, scope).sql;
  // A WHERE that reads the table would see the rows deleted before: the rows are chosen first,
  // as Oracle chooses them from the data the statement found.
  if (obj.kind == ObjectKind::Table && mayReadTable(*st.where, obj, catalog))
    return out + " WHERE " + std::string(syntax.rowAddress()) + " IN (SELECT " + ident(scope.sources[0].alias) + "." +
           std::string(syntax.rowAddress()) + " FROM " + target + " WHERE " + where + ")";
  return out + " WHERE " + where;
}

std::string Printer::merge(const MergeStmt& st) {
  // MERGE ... WHEN NOT MATCHED THEN INSERT is an INSERT ... SELECT of the source rows that have
  // no match in the target.
  std::string lead = comments(st.target.begin);
  const CatalogObject& obj = object(st.target.table);
  // The source scope is the target scope's parent, so ON resolves target names first and then
  // source names.
  Scope sourceScope;
  std::string from;
  if (st.source.kind == FromItem::Kind::Subquery) {
    QueryOut sub = query(*st.source.query, nullptr);
    Source src;
    src.alias = st.source.alias;
    src.columns = sub.columns;
    sourceScope.sources.push_back(std::move(src));
    from = "(" + sub.sql + ")" + (st.source.alias.empty() ? "" : " AS " + ident(st.source.alias));
  } else {
    const CatalogObject& sourceObj = object(st.source.table);
    sourceScope.sources.push_back(source(sourceObj, st.source.alias));
    from = syntax.object(sourceObj) + " AS " + ident(sourceScope.sources[0].alias);
  }
  Scope targetScope;
  targetScope.sources.push_back(source(obj, st.target.alias));
  targetScope.parent = &sourceScope;
  // ON is printed against the target and then reused in the NOT EXISTS subquery, which names the
  // target under the same alias.
  std::string on = expr(*st.on, targetScope).sql;

  std::vector<const CatalogColumn*> columns = targetColumns(obj, st.columns);
  checkCount(st.values.size(), columns.size());
  std::string values;
  for (std::size_t i = 0; i < columns.size(); ++i)
    values += (i ? ", " : "") + store(expr(*st.values[i], sourceScope), obj, *columns[i]);
  std::string out = "INSERT INTO " + lead + syntax.object(obj) + " " + columnList(*this, columns) + " SELECT " +
                    values + " FROM " + from + " WHERE NOT EXISTS (SELECT 1 FROM " + syntax.object(obj) + " AS " +
                    ident(targetScope.sources[0].alias) + " WHERE " + on + ")";
  // The MERGE WHERE is appended to the NOT EXISTS test and sees only source columns.
  if (st.where) out += " AND " + expr(*st.where, sourceScope).sql;
  return out;
}

}  // namespace nexor::db::dialect
