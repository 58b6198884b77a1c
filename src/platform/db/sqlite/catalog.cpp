#include "platform/db/sqlite/catalog.h"

#include "platform/db/sql_params.h"
#include "platform/db/sqlite/object_names.h"
#include "platform/db/sqlite/sql_text.h"

namespace nexor::db::sqlite {

namespace {

using Tokens = std::vector<SqlToken>;

// Index just past the parenthesised group that opens at `i`.
std::size_t skipGroup(const Tokens& t, std::size_t i) {
  int depth = 0;
  for (; i < t.size(); ++i) {
    if (t[i].isSymbol('(')) ++depth;
    if (t[i].isSymbol(')') && --depth == 0) return i + 1;
  }
  return i;
}

// "(a, b COLLATE x DESC)" at `i` -> {"A", "B"}; `i` ends past the group.
std::vector<std::string> readNameList(const Tokens& t, std::size_t& i) {
  std::vector<std::string> names;
  if (i >= t.size() || !t[i].isSymbol('(')) return names;
  std::size_t end = skipGroup(t, i);
  bool expectName = true;
  int depth = 0;
  for (std::size_t j = i + 1; j + 1 < end; ++j) {
    if (t[j].isSymbol('(')) ++depth;
    if (t[j].isSymbol(')')) --depth;
    if (depth == 0 && t[j].isSymbol(',')) {
      expectName = true;
    } else if (expectName && t[j].isName()) {
      names.push_back(upperAscii(t[j].text));
      expectName = false;
    }
  }
  i = end;
  return names;
}

bool readTableConstraint(const Tokens& t, std::size_t i, const std::string& name, CatalogConstraint& out) {
  out.name = name;
  if (i < t.size() && t[i].isWord("PRIMARY")) {
    out.kind = ConstraintKind::PrimaryKey;
    i += 2;
  } else if (i < t.size() && t[i].isWord("UNIQUE")) {
    out.kind = ConstraintKind::Unique;
    i += 1;
  } else if (i < t.size() && t[i].isWord("FOREIGN")) {
    out.kind = ConstraintKind::ForeignKey;
    i += 2;
  } else if (i < t.size() && t[i].isWord("CHECK")) {
    out.kind = ConstraintKind::Check;
    return true;
  } else {
    return false;
  }
  out.columns = readNameList(t, i);
  if (out.kind == ConstraintKind::ForeignKey && i < t.size() && t[i].isWord("REFERENCES") && i + 1 < t.size()) {
    out.referencedTable = upperAscii(t[i + 1].text);
    i += 2;
    out.referencedColumns = readNameList(t, i);
  }
  return true;
}

void readColumnConstraints(const Tokens& t, std::vector<CatalogConstraint>& out) {
  const std::string column = upperAscii(t[0].text);
  std::string pendingName;
  std::size_t i = 1;
  while (i < t.size()) {
    const SqlToken& tok = t[i];
    if (tok.isSymbol('(')) {
      i = skipGroup(t, i);
      continue;
    }
    if (tok.isWord("CONSTRAINT") && i + 1 < t.size()) {
      pendingName = upperAscii(t[i + 1].text);
      i += 2;
      continue;
    }
    CatalogConstraint c;
    c.name = pendingName;
    if (tok.isWord("PRIMARY")) {
      c.kind = ConstraintKind::PrimaryKey;
    } else if (tok.isWord("UNIQUE")) {
      c.kind = ConstraintKind::Unique;
    } else if (tok.isWord("CHECK")) {
      c.kind = ConstraintKind::Check;
    } else if (tok.isWord("REFERENCES") && i + 1 < t.size()) {
      c.kind = ConstraintKind::ForeignKey;
      c.referencedTable = upperAscii(t[i + 1].text);
      i += 2;
      c.referencedColumns = readNameList(t, i);
      c.columns = {column};
      out.push_back(std::move(c));
      pendingName.clear();
      continue;
    } else {
      if (tok.isWord("NOT") || tok.isWord("NULL") || tok.isWord("DEFAULT") || tok.isWord("COLLATE") ||
          tok.isWord("GENERATED"))
        pendingName.clear();
      ++i;
      continue;
    }
    c.columns = {column};
    out.push_back(std::move(c));
    pendingName.clear();
    ++i;
  }
}

}  // namespace

std::vector<CatalogConstraint> parseTableConstraints(std::string_view createSql) {
  Tokens tokens = tokenizeSql(createSql);
  std::vector<CatalogConstraint> out;
  std::size_t open = 0;
  while (open < tokens.size() && !tokens[open].isSymbol('(')) ++open;
  if (open == tokens.size()) return out;
  std::size_t end = skipGroup(tokens, open) - 1;  // the closing parenthesis
  std::size_t start = open + 1;
  int depth = 0;
  for (std::size_t i = open + 1; i <= end; ++i) {
    if (tokens[i].isSymbol('(')) ++depth;
    if (tokens[i].isSymbol(')')) --depth;
    bool split = (depth == 0 && tokens[i].isSymbol(',')) || i == end;
    if (!split) continue;
    Tokens def(tokens.begin() + static_cast<std::ptrdiff_t>(start), tokens.begin() + static_cast<std::ptrdiff_t>(i));
    start = i + 1;
    if (def.empty()) continue;
    CatalogConstraint c;
    if (def[0].isWord("CONSTRAINT") && def.size() > 2) {
      if (readTableConstraint(def, 2, upperAscii(def[1].text), c)) out.push_back(std::move(c));
    } else if (def[0].isWord("PRIMARY") || def[0].isWord("UNIQUE") || def[0].isWord("FOREIGN") ||
               def[0].isWord("CHECK")) {
      if (readTableConstraint(def, 0, "", c)) out.push_back(std::move(c));
    } else if (def[0].isName()) {
      readColumnConstraints(def, out);
    }
  }
  return out;
}

const CatalogColumn* CatalogObject::column(std::string_view name) const {
  for (const auto& c : columns)
    if (sameName(c.name, name)) return &c;
  return nullptr;
}

Catalog::Catalog(sqlite3* db) : db_(db) {}

std::int64_t Catalog::schemaVersion() const {
  if (!versionStatement_) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(db_, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    versionStatement_.reset(stmt);
  }
  sqlite3_stmt* stmt = versionStatement_.get();
  std::int64_t version = -1;
  if (stmt && sqlite3_step(stmt) == SQLITE_ROW) version = sqlite3_column_int64(stmt, 0);
  if (stmt) sqlite3_reset(stmt);
  return version;
}

bool Catalog::refreshIfChanged() const {
  std::int64_t version = schemaVersion();
  if (version == version_) return false;
  objects_.clear();
  version_ = version;
  return true;
}

void Catalog::invalidate() const {
  objects_.clear();
  version_ = -1;
}

namespace {

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  return Statement(stmt);
}

}  // namespace

std::unique_ptr<CatalogObject> Catalog::load(const std::string& mapped) const {
  Statement master = prepare(db_,
                             "SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view') "
                             "AND name = ?1 COLLATE NOCASE");
  if (!master) return nullptr;
  sqlite3_bind_text(master.get(), 1, mapped.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(master.get()) != SQLITE_ROW) return nullptr;
  auto object = std::make_unique<CatalogObject>();
  object->kind = columnText(master.get(), 0) == "view" ? ObjectKind::View : ObjectKind::Table;
  const std::string actual = columnText(master.get(), 1);
  object->mappedName = upperAscii(actual);
  object->name = oracleName(object->mappedName);
  object->schema = schemaOfMapped(object->mappedName);
  object->object = objectOfMapped(object->mappedName);
  if (object->kind == ObjectKind::Table) object->constraints = parseTableConstraints(columnText(master.get(), 2));

  Statement info = prepare(db_, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)");
  sqlite3_bind_text(info.get(), 1, actual.c_str(), -1, SQLITE_TRANSIENT);
  while (info && sqlite3_step(info.get()) == SQLITE_ROW) {
    CatalogColumn column;
    column.name = upperAscii(columnText(info.get(), 0));
    column.declaredType = columnText(info.get(), 1);
    DeclaredType declared = parseDeclaredType(column.declaredType);
    column.type = declared.type;
    column.size = declared.size;
    column.precision = declared.precision;
    column.scale = declared.scale;
    column.notNull = sqlite3_column_int(info.get(), 2) != 0;
    if (sqlite3_column_type(info.get(), 3) != SQLITE_NULL) column.defaultSql = columnText(info.get(), 3);
    column.primaryKeyPosition = sqlite3_column_int(info.get(), 4);
    object->columns.push_back(std::move(column));
  }

  if (object->kind == ObjectKind::Table) {
    Statement indexes = prepare(db_,
                                "SELECT l.name, i.name FROM pragma_index_list(?1) AS l, pragma_index_info(l.name) AS i "
                                "WHERE l.\"unique\" AND l.origin = 'c' ORDER BY l.seq, i.seqno");
    sqlite3_bind_text(indexes.get(), 1, actual.c_str(), -1, SQLITE_TRANSIENT);
    while (indexes && sqlite3_step(indexes.get()) == SQLITE_ROW) {
      std::string index = upperAscii(columnText(indexes.get(), 0));
      if (object->uniqueIndexes.empty() || object->uniqueIndexes.back().name != index) {
        CatalogConstraint c;
        c.kind = ConstraintKind::Unique;
        c.name = index;
        object->uniqueIndexes.push_back(std::move(c));
      }
      object->uniqueIndexes.back().columns.push_back(upperAscii(columnText(indexes.get(), 1)));
    }
  }
  return object;
}

const CatalogObject* Catalog::find(std::string_view name) const {
  if (version_ < 0) refreshIfChanged();
  std::string mapped = name.find('.') == std::string_view::npos ? upperAscii(name) : mappedName(name);
  auto it = objects_.find(mapped);
  if (it == objects_.end()) it = objects_.emplace(mapped, load(mapped)).first;
  return it->second.get();
}

std::vector<std::string> Catalog::objectNames() const {
  std::vector<std::string> names;
  Statement stmt = prepare(db_,
                           "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                           "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name");
  while (stmt && sqlite3_step(stmt.get()) == SQLITE_ROW) names.push_back(oracleName(columnText(stmt.get(), 0)));
  return names;
}

bool Catalog::hasSequence(std::string_view name) const {
  Statement stmt = prepare(db_, "SELECT 1 FROM SYS__SEQUENCES WHERE NAME = ?1");
  if (!stmt) return false;
  std::string upper = upperAscii(name);
  sqlite3_bind_text(stmt.get(), 1, upper.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

}  // namespace nexor::db::sqlite
