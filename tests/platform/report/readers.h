#pragma once
// Independent readers of the files the report layer writes: the system's python3 with openpyxl
// and xlrd, and poppler's pdftotext. Each returns what the reader saw.

#include <QProcess>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <string>

namespace nexor::report::testing {

struct ProcessResult {
  int exitCode = -1;
  std::string out, err;
};

inline ProcessResult runProgram(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(120000);
  return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// Cells as [["n", 1.5], ["d", "2024-03-05 00:00:00"], ["s", "text"], ["", null]] per row, plus the
// sheet's name and each cell's number format.
inline const char* kSheetDumpScript = R"PY(
import json, sys
path = sys.argv[1]
out = {"rows": [], "formats": []}
if path.lower().endswith(".xlsx"):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    out["sheet"] = sheet.title
    for row in sheet.iter_rows():
        cells, formats = [], []
        for c in row:
            v = c.value
            if v is None: cells.append(["", None])
            elif c.is_date: cells.append(["d", v.strftime("%Y-%m-%d %H:%M:%S")])
            elif isinstance(v, (int, float)): cells.append(["n", v])
            else: cells.append(["s", v])
            formats.append(c.number_format)
        out["rows"].append(cells); out["formats"].append(formats)
else:
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    out["sheet"] = sheet.name
    for r in range(sheet.nrows):
        cells, formats = [], []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            if cell.ctype == xlrd.XL_CELL_DATE:
                t = xlrd.xldate_as_tuple(cell.value, book.datemode)
                cells.append(["d", "%04d-%02d-%02d %02d:%02d:%02d" % t])
            elif cell.ctype == xlrd.XL_CELL_NUMBER: cells.append(["n", cell.value])
            elif cell.ctype == xlrd.XL_CELL_TEXT: cells.append(["s", cell.value])
            else: cells.append(["", None])
            formats.append(fmt)
        out["rows"].append(cells); out["formats"].append(formats)
print(json.dumps(out))
)PY";

inline nlohmann::json readSheet(const std::string& path) {
  ProcessResult r = runProgram("/usr/bin/python3", {"-c", kSheetDumpScript, QString::fromStdString(path)});
  if (r.exitCode != 0) throw std::runtime_error("reader failed: " + r.err);
  return nlohmann::json::parse(r.out);
}

inline std::string pdfText(const std::string& path, bool layout = false) {
  QStringList args;
  if (layout) args << "-layout";
  args << QString::fromStdString(path) << "-";
  ProcessResult r = runProgram("pdftotext", args);
  if (r.exitCode != 0) throw std::runtime_error("pdftotext failed: " + r.err);
  return r.out;
}

}  // namespace nexor::report::testing
