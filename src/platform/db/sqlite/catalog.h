#pragma once
// What the database holds, read from sqlite_master and the table pragmas: tables and views with
// their columns and constraint names, and the sequences. Objects are read on first use and kept
// until the schema version changes.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/sqlite/statement.h"

namespace nexor::db::sqlite {

struct CatalogColumn {
  std::string name;          // upper case
  std::string declaredType;  // as written in the DDL: "NUMBER(15,2)", "VARCHAR2(100)", "DATE"
  FieldType type = FieldType::Unknown;
  int size = 0;       // characters of a text column
  int precision = 0;  // NUMBER(p,s); 0 when not given
  int scale = 0;
  bool notNull = false;
  std::optional<std::string> defaultSql;  // the DEFAULT expression's text
  int primaryKeyPosition = 0;             // 1-based position in the primary key, 0 if not part
};

enum class ConstraintKind { PrimaryKey, Unique, ForeignKey, Check };

struct CatalogConstraint {
  ConstraintKind kind = ConstraintKind::PrimaryKey;
  std::string name;                  // upper case; "" when the DDL names none
  std::vector<std::string> columns;  // upper case, in key order
  std::string referencedTable;       // foreign keys: the parent's mapped name, upper case
  std::vector<std::string> referencedColumns;
};

enum class ObjectKind { Table, View };

struct CatalogObject {
  std::string name;        // Oracle name: "NEXOR_VEN.PEDIDO", or "DUAL"
  std::string mappedName;  // "NEXOR_VEN__PEDIDO"
  std::string schema;      // "NEXOR_VEN"; "SYS" for public synonyms
  std::string object;      // "PEDIDO"
  ObjectKind kind = ObjectKind::Table;
  std::vector<CatalogColumn> columns;            // in table order
  std::vector<CatalogConstraint> constraints;    // tables only, in DDL order
  std::vector<CatalogConstraint> uniqueIndexes;  // CREATE UNIQUE INDEX, named by the index

  const CatalogColumn* column(std::string_view name) const;
};

class Catalog {
 public:
  explicit Catalog(sqlite3* db);
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  // By Oracle name ("nexor_ven.pedido") or mapped name ("NEXOR_VEN__PEDIDO"), any case; nullptr
  // when no such table or view exists.
  const CatalogObject* find(std::string_view name) const;
  // Oracle names of every table and view.
  std::vector<std::string> objectNames() const;
  // "SCHEMA.SEQ", any case.
  bool hasSequence(std::string_view name) const;

  // Drops what was read when the schema changed since (and says so); cheap when it did not.
  bool refreshIfChanged() const;
  void invalidate() const;

 private:
  std::unique_ptr<CatalogObject> load(const std::string& mapped) const;
  std::int64_t schemaVersion() const;

  sqlite3* db_;
  mutable std::int64_t version_ = -1;
  mutable std::map<std::string, std::unique_ptr<CatalogObject>> objects_;  // by mapped name; null = absent
  mutable Statement versionStatement_;
};

// Constraints as the CREATE TABLE text declares them (table and column constraints).
std::vector<CatalogConstraint> parseTableConstraints(std::string_view createSql);

}  // namespace nexor::db::sqlite
