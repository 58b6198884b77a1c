// The open spreadsheet format through libxlsxwriter.

#include <xlsxwriter.h>

#include <map>
#include <memory>

#include "platform/db/error.h"
#include "platform/report/grid_export.h"
#include "platform/report/spreadsheet_cells.h"

namespace nexor::report {

namespace {

struct WorkbookCloser {
  void operator()(lxw_workbook* book) const { workbook_close(book); }
};

void check(lxw_error error, const std::string& path) {
  if (error != LXW_NO_ERROR)
    throw db::Error(0, "Não foi possível gravar o arquivo " + path + ": " + lxw_strerror(error));
}

}  // namespace

void writeXlsx(const std::string& path, const ExportTable& table) {
  lxw_workbook* book = workbook_new(path.c_str());
  if (!book) throw db::Error(0, "Não foi possível gravar o arquivo " + path);
  std::unique_ptr<lxw_workbook, WorkbookCloser> guard(book);

  lxw_worksheet* sheet = workbook_add_worksheet(book, table.sheetName.empty() ? nullptr : table.sheetName.c_str());
  if (!sheet) sheet = workbook_add_worksheet(book, nullptr);  // a name the format refuses
  lxw_format* caption = workbook_add_format(book);
  format_set_bold(caption);

  std::map<std::string, lxw_format*> formats;
  std::vector<lxw_format*> columnFormat;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    const ExportColumn& column = table.columns[c];
    std::string f = spreadsheetFormat(column);
    lxw_format*& format = formats[f];
    if (!format && !f.empty()) {
      format = workbook_add_format(book);
      format_set_num_format(format, f.c_str());
    }
    columnFormat.push_back(format);
    auto col = static_cast<lxw_col_t>(c);
    check(worksheet_set_column(sheet, col, col, columnWidth(column), nullptr), path);
    check(worksheet_write_string(sheet, 0, col, column.caption.c_str(), caption), path);
  }
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const auto& row = table.rows[r];
    auto rowIndex = static_cast<lxw_row_t>(r + 1);
    for (std::size_t c = 0; c < table.columns.size() && c < row.size(); ++c) {
      SheetCell cell = toSheetCell(table.columns[c], row[c]);
      auto col = static_cast<lxw_col_t>(c);
      if (cell.kind == SheetCell::Number)
        check(worksheet_write_number(sheet, rowIndex, col, cell.number, columnFormat[c]), path);
      else if (cell.kind == SheetCell::Text)
        check(worksheet_write_string(sheet, rowIndex, col, cell.text.c_str(), nullptr), path);
    }
  }
  lxw_error closed = workbook_close(guard.release());
  check(closed, path);
}

}  // namespace nexor::report
