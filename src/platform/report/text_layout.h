#pragma once
// The text-mode print layout for matrix printers: pages of fixed lines and columns, written to a
// text file or straight to a raw print queue (a device or spool path).

#include <string>
#include <string_view>
#include <vector>

#include "platform/report/page_model.h"

namespace nexor::report {

struct TextOutputOptions {
  // Accented letters become their plain forms, as matrix printers without a code page need.
  bool transliterate = true;
  std::string lineEnd = "\r\n";
  // Each page ends with a form feed after its last written line; otherwise pages are padded to
  // their full number of lines.
  bool formFeed = true;
};

class TextLayout {
 public:
  explicit TextLayout(int columns = 80, int linesPerPage = 66);

  int columns() const { return columns_; }
  int linesPerPage() const { return linesPerPage_; }
  void setLinesPerPage(int lines);

  // Lines and columns count from 1 on the current page; text past the last column is cut. A line
  // outside the page raises std::out_of_range.
  void write(int line, int column, std::string_view text);
  // Text whose last character stands in `lastColumn`.
  void writeRight(int line, int lastColumn, std::string_view text);
  // A horizontal rule from `first` to `last` (0: the last column).
  void rule(int line, int first = 1, int last = 0, char32_t mark = U'-');

  void newPage();
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // The text of one line of the current page, without trailing blanks (for checks and previews).
  std::string line(int line) const;

  std::string text(const TextOutputOptions& options = {}) const;
  // The pages as a printer would put them on paper: a fixed-pitch font at 10 characters and 6
  // lines per inch on A4, one text element per written line (named "line"), for the preview.
  Document document(const std::string& title, bool transliterated = true) const;
  // Raises db::Error when the file or device cannot be written.
  void writeTo(const std::string& path, const TextOutputOptions& options = {}) const;

 private:
  std::u32string& at(int line);

  int columns_, linesPerPage_;
  std::vector<std::vector<std::u32string>> pages_;
};

// "DESCRIÇÃO" -> "DESCRICAO"; characters with no plain form become "?".
std::string transliterate(std::string_view utf8);

}  // namespace nexor::report
