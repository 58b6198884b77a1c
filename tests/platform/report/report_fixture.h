#pragma once
// Small in-memory datasets for report tests.

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/db/mem_dataset.h"

namespace nexor::report::testing {

inline std::unique_ptr<db::MemDataset> makeDataset(const std::vector<db::FieldDef>& defs,
                                                   const std::vector<std::vector<db::Value>>& rows) {
  auto ds = std::make_unique<db::MemDataset>(defs);
  ds->open();
  for (const auto& row : rows) {
    ds->append();
    for (std::size_t i = 0; i < row.size(); ++i) ds->field(static_cast<int>(i)).setValue(row[i]);
    ds->post();
  }
  ds->first();
  return ds;
}

}  // namespace nexor::report::testing
