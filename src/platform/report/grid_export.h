#pragma once
// Writing a grid's rows to a spreadsheet file. The grid layer describes its visible columns and
// hands over its rows (groups expanded); the extension of the path picks the format.

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace nexor::report {

enum class ColumnKind { Number, Date, Text };

// How a spreadsheet cell holds a field of this type: numbers and dates as such, the rest as text.
inline ColumnKind columnKindOf(db::FieldType type) {
  switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::Float:
      return ColumnKind::Number;
    case db::FieldType::DateTime:
      return ColumnKind::Date;
    default:
      return ColumnKind::Text;
  }
}

struct ExportColumn {
  std::string caption;
  ColumnKind kind = ColumnKind::Text;
  // A display mask as the grid uses it (",0.00", "#,##0.000", "dd/mm/yyyy"); empty for the
  // spreadsheet's general form (numbers) or "dd/mm/yyyy" (dates).
  std::string format;
  // In characters; 0 fits the caption.
  double width = 0;
};

struct ExportTable {
  std::string sheetName = "Relatório";
  std::vector<ExportColumn> columns;
  std::vector<std::vector<db::Value>> rows;
};

inline constexpr const char* kUnsupportedExtension = "Extensão de arquivo não suportada!";

// ".xlsx" or ".xls" in any case; any other extension raises db::Error with kUnsupportedExtension
// and writes nothing.
void exportTable(const std::string& path, const ExportTable& table);

void writeXlsx(const std::string& path, const ExportTable& table);
void writeXls(const std::string& path, const ExportTable& table);

}  // namespace nexor::report
