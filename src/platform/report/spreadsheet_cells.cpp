#include "platform/report/spreadsheet_cells.h"

#include <QString>
#include <algorithm>

#include "platform/db/datetime.h"
#include "platform/db/format.h"

namespace nexor::report {

namespace {

std::string quoted(const std::string& literal) {
  if (literal.empty()) return {};
  return "\"" + literal + "\"";
}

// One section of a number mask: literal text around digit placeholders.
std::string numberSection(const std::string& section) {
  std::string prefix, suffix;
  int minInt = 0, decZeros = 0, decHashes = 0;
  bool thousands = false, seenDigit = false, seenPoint = false, afterDigits = false;
  for (std::size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    std::string& literal = afterDigits ? suffix : prefix;
    if (c == '"' || c == '\'') {
      std::size_t end = section.find(c, i + 1);
      if (end == std::string::npos) end = section.size();
      literal += section.substr(i + 1, end - i - 1);
      if (seenDigit) afterDigits = true;
      i = end;
    } else if (c == '0' || c == '#') {
      if (afterDigits) {
        suffix += c;
        continue;
      }
      seenDigit = true;
      if (seenPoint) {
        if (c == '0')
          ++decZeros;
        else
          ++decHashes;
      } else if (c == '0') {
        ++minInt;
      }
    } else if (c == ',' && !seenPoint && !afterDigits) {
      thousands = true;
      seenDigit = true;
    } else if (c == '.' && !seenPoint && !afterDigits) {
      seenPoint = true;
      seenDigit = true;
    } else {
      if (seenDigit) afterDigits = true;
      (seenDigit ? suffix : prefix) += c;
    }
  }
  std::string digits;
  if (thousands) {
    std::string plain = std::string(static_cast<std::size_t>(std::max(0, 4 - minInt)), '#') +
                        std::string(static_cast<std::size_t>(minInt), '0');
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (i > 0 && (plain.size() - i) % 3 == 0) digits += ',';
      digits += plain[i];
    }
  } else {
    digits = minInt > 0 ? std::string(static_cast<std::size_t>(minInt), '0') : "#";
  }
  if (decZeros + decHashes > 0)
    digits += "." + std::string(static_cast<std::size_t>(decZeros), '0') +
              std::string(static_cast<std::size_t>(decHashes), '#');
  return quoted(prefix) + digits + quoted(suffix);
}

}  // namespace

SheetCell toSheetCell(const ExportColumn& column, const db::Value& value) {
  SheetCell cell;
  if (value.isNull()) return cell;
  std::string text = value.type() == db::ValueType::Blob ? std::string() : value.toText();
  switch (column.kind) {
    case ColumnKind::Number:
      if (value.isNumber()) {
        cell.kind = SheetCell::Number;
        cell.number = value.toFloat();
        return cell;
      }
      if (auto number = value.type() == db::ValueType::Text ? db::strToFloat(text) : std::nullopt) {
        cell.kind = SheetCell::Number;
        cell.number = *number;
        return cell;
      }
      break;
    case ColumnKind::Date:
      if (value.type() == db::ValueType::DateTime || value.isNumber()) {
        cell.kind = SheetCell::Number;
        cell.number = value.type() == db::ValueType::DateTime ? value.toDateTime().days : value.toFloat();
        return cell;
      }
      if (auto date = db::parseDateTime(text)) {
        cell.kind = SheetCell::Number;
        cell.number = date->days;
        return cell;
      }
      break;
    case ColumnKind::Text:
      break;
  }
  if (text.empty()) return cell;
  cell.kind = SheetCell::Text;
  cell.text = std::move(text);
  return cell;
}

std::string spreadsheetFormat(const ExportColumn& column) {
  if (column.kind == ColumnKind::Date) {
    std::string mask = column.format.empty() ? "dd/mm/yyyy" : column.format;
    for (char& c : mask)
      if (c == 'n' || c == 'N') c = 'm';
    return mask;
  }
  if (column.kind != ColumnKind::Number || column.format.empty()) return {};
  std::string out;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = column.format.find(';', start);
    out += numberSection(column.format.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    out += ';';
    start = end + 1;
  }
  return out;
}

double columnWidth(const ExportColumn& column) {
  if (column.width > 0) return column.width;
  return std::max<double>(10, QString::fromStdString(column.caption).size() + 2);
}

}  // namespace nexor::report
