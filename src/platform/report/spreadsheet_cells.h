#pragma once
// What the two spreadsheet writers share: how a grid value becomes a cell, and how a grid's
// display mask becomes a spreadsheet number format.

#include <string>

#include "platform/report/grid_export.h"

namespace nexor::report {

struct SheetCell {
  enum Kind { Blank, Number, Text } kind = Blank;
  double number = 0;
  std::string text;
};

// Numbers stay numbers and dates become day numbers of the 1900 date system (the same count from
// 1899-12-30 that values hold); a number or date column value that does not read as one is kept
// as its text. Text columns keep their text as it stands, so codes keep their leading zeros.
SheetCell toSheetCell(const ExportColumn& column, const db::Value& value);

// The spreadsheet number format of a column: ",0.00" becomes "#,##0.00", "R$ #,##0.00" quotes its
// literal text; dates map the minutes letter "n" to "m". Empty for the general form.
std::string spreadsheetFormat(const ExportColumn& column);

// The column width in characters: the given one, or the caption's length plus a margin.
double columnWidth(const ExportColumn& column);

}  // namespace nexor::report
