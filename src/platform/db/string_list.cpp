#include "platform/db/string_list.h"

#include "platform/db/error.h"
#include "platform/db/sql_params.h"

namespace nexor::db {

namespace {
void checkIndex(int index, int count) {
  if (index < 0 || index >= count) throw Error(0, "List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

const std::string& StringList::line(int index) const {
  checkIndex(index, count());
  return lines_[index];
}

void StringList::setLine(int index, std::string text) {
  checkIndex(index, count());
  lines_[index] = std::move(text);
  changed();
}

void StringList::add(std::string text) {
  lines_.push_back(std::move(text));
  changed();
}

void StringList::insert(int index, std::string text) {
  checkIndex(index, count() + 1);
  lines_.insert(lines_.begin() + index, std::move(text));
  changed();
}

void StringList::remove(int index) {
  checkIndex(index, count());
  lines_.erase(lines_.begin() + index);
  changed();
}

void StringList::clear() {
  lines_.clear();
  changed();
}

int StringList::indexOf(std::string_view text) const {
  for (int i = 0; i < count(); ++i)
    if (lines_[i] == text) return i;
  return -1;
}

std::string StringList::text() const {
  std::string out;
  for (const auto& l : lines_) {
    out += l;
    out += '\n';
  }
  return out;
}

void StringList::setText(std::string_view text) {
  lines_.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t eol = text.find('\n', start);
    std::size_t end = eol == std::string_view::npos ? text.size() : eol;
    std::size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
    lines_.emplace_back(text.substr(start, stop - start));
    if (eol == std::string_view::npos) break;
    start = eol + 1;
  }
  changed();
}

int StringList::indexOfName(std::string_view name) const {
  for (int i = 0; i < count(); ++i) {
    std::string_view l = lines_[i];
    std::size_t eq = l.find('=');
    if (eq != std::string_view::npos && sameName(l.substr(0, eq), name)) return i;
  }
  return -1;
}

std::string StringList::value(std::string_view name) const {
  int i = indexOfName(name);
  if (i < 0) return {};
  const std::string& l = lines_[i];
  return l.substr(l.find('=') + 1);
}

void StringList::setValue(std::string_view name, std::string_view value) {
  int i = indexOfName(name);
  if (value.empty()) {
    if (i >= 0) remove(i);
    return;
  }
  std::string line = std::string(name) + "=" + std::string(value);
  if (i >= 0)
    setLine(i, std::move(line));
  else
    add(std::move(line));
}

void StringList::changed() {
  if (onChange) onChange();
}

}  // namespace nexor::db
