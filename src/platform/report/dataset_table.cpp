#include "platform/report/dataset_table.h"

#include <cmath>

namespace nexor::report {

ExportTable exportTableOf(const db::Dataset& dataset, bool visibleFieldsOnly) {
  ExportTable table;
  std::vector<const db::Field*> fields;
  for (int i = 0; i < dataset.fieldCount(); ++i) {
    const db::Field& f = dataset.field(i);
    if (visibleFieldsOnly && !f.visible()) continue;
    fields.push_back(&f);
  }
  int rows = dataset.active() ? dataset.recordCount() : 0;
  table.rows.assign(static_cast<std::size_t>(rows), {});
  for (const db::Field* f : fields) {
    ExportColumn column;
    column.caption = f->displayLabel();
    column.width = f->displayWidth();
    column.format = f->displayFormat();
    switch (f->dataType()) {
      case db::FieldType::Integer:
      case db::FieldType::Float:
        column.kind = ColumnKind::Number;
        break;
      case db::FieldType::DateTime:
        column.kind = ColumnKind::Date;
        break;
      default:
        column.kind = ColumnKind::Text;
        break;
    }
    bool withTime = false;
    for (int r = 0; r < rows; ++r) {
      db::Value v = dataset.valueAt(r, *f);
      if (column.kind == ColumnKind::Date && !v.isNull())
        withTime |= v.toDateTime().days != std::floor(v.toDateTime().days);
      if (column.kind == ColumnKind::Text && !v.isNull()) v = db::Value(dataset.displayTextAt(r, *f));
      table.rows[static_cast<std::size_t>(r)].push_back(std::move(v));
    }
    if (column.kind == ColumnKind::Date && column.format.empty())
      column.format = withTime ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy";
    table.columns.push_back(std::move(column));
  }
  return table;
}

}  // namespace nexor::report
