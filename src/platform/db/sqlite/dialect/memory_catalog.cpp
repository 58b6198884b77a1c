#include "platform/db/sqlite/dialect/memory_catalog.h"

#include <stdexcept>

#include "platform/db/sql_params.h"
#include "platform/db/sqlite/object_names.h"

namespace nexor::db::dialect {

MemoryCatalog::MemoryCatalog() { addTable("DUAL", {{"DUMMY", "VARCHAR2(1)"}}); }

void MemoryCatalog::addTable(std::string_view name, const std::vector<ColumnSpec>& columns, ObjectKind kind,
                             std::vector<std::string> constraints) {
  auto object = std::make_unique<CatalogObject>();
  object->name = upperAscii(name);
  object->mappedName = sqlite::mappedName(name);
  object->kind = kind;
  object->constraints = std::move(constraints);
  for (const auto& column : columns) {
    std::optional<OracleType> type = parseOracleType(column.type);
    if (!type) throw std::invalid_argument("unknown column type " + column.type + " for " + object->name);
    object->columns.push_back(CatalogColumn{column.name, *type, column.nullable});
  }
  for (const auto& other : objects_) {
    if (other->mappedName == object->mappedName && other->name != object->name)
      throw std::invalid_argument(object->name + " and " + other->name + " map to the same table");
  }
  std::erase_if(objects_, [&](const auto& other) { return other->name == object->name; });
  objects_.push_back(std::move(object));
}

void MemoryCatalog::addSequence(std::string_view name) { sequences_.push_back(upperAscii(name)); }

void MemoryCatalog::addRoutine(Routine routine) {
  routine.name = upperAscii(routine.name);
  std::erase_if(routines_, [&](const auto& r) { return r->name == routine.name; });
  routines_.push_back(std::make_unique<Routine>(std::move(routine)));
}

const CatalogObject* MemoryCatalog::findObject(std::string_view name) const {
  for (const auto& object : objects_)
    if (sameName(object->name, name)) return object.get();
  return nullptr;
}

bool MemoryCatalog::hasSequence(std::string_view name) const {
  for (const auto& s : sequences_)
    if (sameName(s, name)) return true;
  return false;
}

const Routine* MemoryCatalog::findRoutine(std::string_view fullName) const {
  for (const auto& r : routines_)
    if (sameName(r->name, fullName)) return r.get();
  return nullptr;
}

}  // namespace nexor::db::dialect
