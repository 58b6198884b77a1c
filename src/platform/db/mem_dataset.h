#pragma once
// A dataset held only in memory, with declared field definitions: client datasets, keepers of
// criteria. Opening starts it empty; closing forgets its rows.

#include <string>
#include <vector>

#include "platform/db/dataset.h"

namespace nexor::db {

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Text;
  int size = 0;
  bool required = false;
};

class MemDataset : public Dataset {
 public:
  MemDataset() = default;
  explicit MemDataset(const std::vector<FieldDef>& defs);

  // Declares a data field; the field exists at once, so handlers can be set before opening.
  // Raises while open.
  Field& addFieldDef(const FieldDef& def);
  const std::vector<FieldDef>& fieldDefs() const { return defs_; }

  // Removes every row, keeping the dataset open.
  void emptyDataset();

 protected:
  void openCursor() override;

 private:
  std::vector<FieldDef> defs_;
};

}  // namespace nexor::db
