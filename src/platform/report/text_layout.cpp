#include "platform/report/text_layout.h"

#include <QList>
#include <QString>
#include <fstream>
#include <stdexcept>

#include "platform/db/error.h"

namespace nexor::report {

namespace {

std::u32string toU32(std::string_view utf8) {
  QList<uint> ucs4 = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4();
  return std::u32string(ucs4.begin(), ucs4.end());
}

std::string toUtf8(const std::u32string& text) {
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

void rtrim(std::u32string& s) {
  while (!s.empty() && s.back() == U' ') s.pop_back();
}

}  // namespace

TextLayout::TextLayout(int columns, int linesPerPage) : columns_(columns), linesPerPage_(linesPerPage) {
  if (columns < 1 || linesPerPage < 1) throw std::invalid_argument("a text page needs lines and columns");
  newPage();
}

void TextLayout::setLinesPerPage(int lines) {
  if (lines < 1) throw std::invalid_argument("a text page needs lines");
  linesPerPage_ = lines;
  pages_.back().resize(static_cast<std::size_t>(lines), std::u32string(static_cast<std::size_t>(columns_), U' '));
}

std::u32string& TextLayout::at(int line) {
  if (line < 1 || line > linesPerPage_)
    throw std::out_of_range("line " + std::to_string(line) + " outside a page of " + std::to_string(linesPerPage_));
  return pages_.back()[static_cast<std::size_t>(line - 1)];
}

void TextLayout::write(int line, int column, std::string_view text) {
  std::u32string& row = at(line);
  std::u32string chars = toU32(text);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    long target = column - 1 + static_cast<long>(i);
    if (target < 0) continue;
    if (target >= columns_) break;
    row[static_cast<std::size_t>(target)] =
        chars[i] == U'\t' || chars[i] == U'\n' || chars[i] == U'\r' ? U' ' : chars[i];
  }
}

void TextLayout::writeRight(int line, int lastColumn, std::string_view text) {
  long length = static_cast<long>(toU32(text).size());
  write(line, static_cast<int>(lastColumn - length + 1), text);
}

void TextLayout::rule(int line, int first, int last, char32_t mark) {
  std::u32string& row = at(line);
  if (last <= 0 || last > columns_) last = columns_;
  for (int c = std::max(first, 1); c <= last; ++c) row[static_cast<std::size_t>(c - 1)] = mark;
}

void TextLayout::newPage() {
  pages_.emplace_back(static_cast<std::size_t>(linesPerPage_),
                      std::u32string(static_cast<std::size_t>(columns_), U' '));
}

std::string TextLayout::line(int line) const {
  if (line < 1 || line > linesPerPage_) return {};
  std::u32string row = pages_.back()[static_cast<std::size_t>(line - 1)];
  rtrim(row);
  return toUtf8(row);
}

std::string TextLayout::text(const TextOutputOptions& options) const {
  std::string out;
  for (const auto& page : pages_) {
    std::size_t used = page.size();
    if (options.formFeed) {
      while (used > 0 && page[used - 1].find_first_not_of(U' ') == std::u32string::npos) --used;
    }
    for (std::size_t i = 0; i < used; ++i) {
      std::u32string row = page[i];
      rtrim(row);
      std::string line = toUtf8(row);
      out += options.transliterate ? transliterate(line) : line;
      out += options.lineEnd;
    }
    if (options.formFeed) out += '\f';
  }
  return out;
}

Document TextLayout::document(const std::string& title, bool transliterated) const {
  constexpr double kColumnMm = 25.4 / 10;
  constexpr double kLineMm = 25.4 / 6;
  Document doc;
  doc.title = title;
  doc.setup.margins = {3, 6, 3, 6};
  for (const auto& rows : pages_) {
    Page& page = doc.pages.emplace_back();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::u32string row = rows[i];
      rtrim(row);
      if (row.empty()) continue;
      PageElement e;
      e.name = "line";
      e.rect = QRectF(doc.setup.margins.left, doc.setup.margins.top + kLineMm * static_cast<double>(i),
                      kColumnMm * columns_, kLineMm);
      e.text = transliterated ? transliterate(toUtf8(row)) : toUtf8(row);
      e.style.family = "Courier New";
      e.style.pointSize = 10;
      page.elements.push_back(std::move(e));
    }
  }
  return doc;
}

void TextLayout::writeTo(const std::string& path, const TextOutputOptions& options) const {
  std::string bytes = text(options);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out || !out.flush()) throw db::Error(0, "Não foi possível gravar em " + path);
}

std::string transliterate(std::string_view utf8) {
  // Canonical decomposition splits "ç" into "c" and a combining mark, which is dropped.
  QString decomposed =
      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).normalized(QString::NormalizationForm_D);
  std::string out;
  for (QChar c : decomposed) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    ushort u = c.unicode();
    if (u < 0x80)
      out += static_cast<char>(u);
    else if (u == 0x00BA)
      out += 'o';  // ordinal indicators
    else if (u == 0x00AA)
      out += 'a';
    else if (u == 0x00DF)
      out += "ss";
    else if (u == 0x00C6)
      out += "AE";
    else if (u == 0x00E6)
      out += "ae";
    else if (c.isSurrogate() && c.isLowSurrogate())
      continue;
    else
      out += '?';
  }
  return out;
}

}  // namespace nexor::report
