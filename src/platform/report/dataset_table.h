#pragma once
// A dataset's rows as an export table: one column per field in field order, titled with the
// field's display label; numbers stay numbers, dates stay dates, every other field is its
// display text. The cursor does not move.

#include "platform/db/dataset.h"
#include "platform/report/grid_export.h"

namespace nexor::report {

ExportTable exportTableOf(const db::Dataset& dataset, bool visibleFieldsOnly = false);

}  // namespace nexor::report
