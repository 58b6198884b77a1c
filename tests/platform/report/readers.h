#pragma once
// Independent readers of the files the report layer writes: the system's python3 with openpyxl
// and xlrd, and poppler's pdftotext. Each returns what the reader saw.

#include <QProcess>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace nexor::report::testing {

// Where the Debian packages put them (python3-openpyxl, python3-xlrd, poppler-utils, installed by
// scripts/setup.sh). Absolute, so a reader missing on a machine fails the test instead of whatever
// else on PATH answering.
inline const QString kPython = QStringLiteral("/usr/bin/python3");
inline const QString kPdfToText = QStringLiteral("/usr/bin/pdftotext");
inline const QString kPdfInfo = QStringLiteral("/usr/bin/pdfinfo");
inline constexpr const char* kReaderPackages =
    " (scripts/setup.sh installs python3, python3-openpyxl, python3-xlrd and poppler-utils)";

struct ProcessResult {
  int exitCode = -1;
  std::string out, err;
};

// Raises std::runtime_error when the program cannot start, hangs or crashes: the test then fails
// with the reason rather than comparing against empty output.
inline ProcessResult runProgram(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(30000))
    throw std::runtime_error("cannot start " + program.toStdString() + ": " + p.errorString().toStdString() +
                             kReaderPackages);
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    throw std::runtime_error(program.toStdString() + " did not finish");
  }
  if (p.exitStatus() != QProcess::NormalExit) throw std::runtime_error(program.toStdString() + " crashed");
  return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// Runs the program and raises std::runtime_error unless it exits with 0.
inline std::string outputOf(const QString& program, const QStringList& args) {
  ProcessResult r = runProgram(program, args);
  if (r.exitCode != 0)
    throw std::runtime_error(program.toStdString() + " failed with " + std::to_string(r.exitCode) + ": " + r.err +
                             kReaderPackages);
  return r.out;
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
  return nlohmann::json::parse(outputOf(kPython, {"-c", kSheetDumpScript, QString::fromStdString(path)}));
}

inline std::string pdfText(const std::string& path, bool layout = false) {
  QStringList args;
  if (layout) args << "-layout";
  args << QString::fromStdString(path) << "-";
  return outputOf(kPdfToText, args);
}

inline std::string pdfInfo(const std::string& path) { return outputOf(kPdfInfo, {QString::fromStdString(path)}); }

}  // namespace nexor::report::testing
