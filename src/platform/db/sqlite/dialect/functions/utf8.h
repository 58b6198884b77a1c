#pragma once
// Character-wise views of UTF-8 text: Oracle counts characters where SQLite's text functions count
// bytes or code units. Bytes that are not valid UTF-8 count as one character each and pass through.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nexor::db::dialect {

// Decodes the character starting at `pos` and advances `pos` past it.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);
void appendCodePoint(std::string& out, char32_t cp);

std::size_t characterCount(std::string_view text);
// Byte offsets of each character start, plus a final entry with text.size().
std::vector<std::size_t> characterOffsets(std::string_view text);

}  // namespace nexor::db::dialect
