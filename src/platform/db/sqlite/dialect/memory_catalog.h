#pragma once
// A catalog held in memory: for tests, and for tools that describe a schema without a database.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/dialect/catalog.h"

namespace nexor::db::dialect {

class MemoryCatalog : public Catalog {
 public:
  struct ColumnSpec {
    std::string name;
    std::string type;  // Oracle declared type, "NUMBER(10)"
    bool nullable = true;
  };

  // Starts with the public synonym DUAL (one column DUMMY).
  MemoryCatalog();

  // `name` is "SCHEMA.OBJECT" or a public synonym. Raises std::invalid_argument for a bad type or
  // for a name whose mapped table another object already has.
  void addTable(std::string_view name, const std::vector<ColumnSpec>& columns, ObjectKind kind = ObjectKind::Table,
                std::vector<std::string> constraints = {});
  void addSequence(std::string_view name);
  void addRoutine(Routine routine);

  const CatalogObject* findObject(std::string_view name) const override;
  bool hasSequence(std::string_view name) const override;
  const Routine* findRoutine(std::string_view fullName) const override;

 private:
  std::vector<std::unique_ptr<CatalogObject>> objects_;
  std::vector<std::string> sequences_;
  std::vector<std::unique_ptr<Routine>> routines_;
};

}  // namespace nexor::db::dialect
