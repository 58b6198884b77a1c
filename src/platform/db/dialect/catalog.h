#pragma once
// What the rewriter needs to know about the database: its tables and views with their Oracle
// column types, its sequences and its stored routines. The engine answers from sqlite_master and
// the routine registry; tests answer from a list (memory_catalog.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/routines.h"

namespace nexor::db::dialect {

// A column's declared Oracle type.
struct OracleType {
  enum class Kind { Number, Varchar2, Char, Date, Blob, Clob };
  Kind kind = Kind::Number;
  int size = 0;                  // characters, for VARCHAR2 and CHAR
  std::optional<int> precision;  // NUMBER(p[,s]); none for a plain NUMBER
  std::optional<int> scale;

  FieldType fieldType() const;
  friend bool operator==(const OracleType&, const OracleType&) = default;
};

// Reads a declared type ("NUMBER(15,2)", "VARCHAR2(100 CHAR)", "DATE", "CLOB"), any case; nullopt
// for a type Oracle would not have given the column.
std::optional<OracleType> parseOracleType(std::string_view declared);

struct CatalogColumn {
  std::string name;  // upper case unless created quoted
  OracleType type;
  bool nullable = true;
};

enum class ObjectKind { Table, View };

struct CatalogObject {
  std::string name;        // "SCHEMA.OBJECT", or a public synonym's bare name ("DUAL")
  std::string mappedName;  // the main-database table ("SCHEMA__OBJECT")
  ObjectKind kind = ObjectKind::Table;
  std::vector<CatalogColumn> columns;  // in table order
  std::vector<std::string> constraints;

  const CatalogColumn* column(std::string_view name) const;
};

class Catalog {
 public:
  virtual ~Catalog() = default;
  // `name` is "SCHEMA.OBJECT" or a bare public synonym, any case; nullptr when there is none.
  virtual const CatalogObject* findObject(std::string_view name) const = 0;
  // "SCHEMA.SEQUENCE", any case.
  virtual bool hasSequence(std::string_view name) const = 0;
  // "SCHEMA.PACKAGE.NAME" or "SCHEMA.NAME", any case; nullptr when not registered.
  virtual const Routine* findRoutine(std::string_view fullName) const = 0;
};

}  // namespace nexor::db::dialect
