#include "platform/db/mem_dataset.h"

namespace nexor::db {

MemDataset::MemDataset(const std::vector<FieldDef>& defs) {
  for (const FieldDef& def : defs) addFieldDef(def);
}

Field& MemDataset::addFieldDef(const FieldDef& def) {
  Field& field = addDataField(def.name, def.type, def.size);
  field.setRequired(def.required);
  defs_.push_back(def);
  return field;
}

void MemDataset::openCursor() { loadRows({}); }

void MemDataset::emptyDataset() { clearRows(); }

}  // namespace nexor::db
