#pragma once
// Lines of text, as SQL statements and parameter lists are edited: by index, whole text, and
// name=value lines read by name.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nexor::db {

class StringList {
 public:
  int count() const { return static_cast<int>(lines_.size()); }
  const std::string& operator[](int index) const { return line(index); }
  // Raises for an index outside 0..count-1.
  const std::string& line(int index) const;
  void setLine(int index, std::string text);
  void add(std::string text);
  // At `index` (0..count).
  void insert(int index, std::string text);
  void remove(int index);
  void clear();
  const std::vector<std::string>& lines() const { return lines_; }
  // -1 when no line is exactly `text`.
  int indexOf(std::string_view text) const;

  // Each line followed by "\n".
  std::string text() const;
  // Splits at "\n" (and "\r\n"); a final line break makes no empty line.
  void setText(std::string_view text);

  // name=value lines: the value after the first '=' of the first line whose name matches
  // case-insensitively; "" when there is none.
  std::string value(std::string_view name) const;
  bool hasName(std::string_view name) const { return indexOfName(name) >= 0; }
  int indexOfName(std::string_view name) const;
  // Replaces the value of that line, or adds one; an empty value removes the line.
  void setValue(std::string_view name, std::string_view value);

  // Runs after every change.
  std::function<void()> onChange;

 private:
  void changed();
  std::vector<std::string> lines_;
};

}  // namespace nexor::db
