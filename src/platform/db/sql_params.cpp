#include "platform/db/sql_params.h"

#include <cctype>

#include "platform/text/text.h"

namespace nexor::db {

namespace {

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' || (c & 0x80);
}

// Calls `onMarker` for each marker and `onEscape` for each `::`, in order.
template <typename Marker, typename Escape>
void walk(std::string_view sql, Marker onMarker, Escape onEscape) {
  std::size_t i = 0;
  const std::size_t n = sql.size();
  while (i < n) {
    char c = sql[i];
    if (c == '\'' || c == '"') {
      std::size_t close = sql.find(c, i + 1);
      // A doubled quote inside the text is part of it; find() lands on its first half and the
      // loop continues from the second.
      i = close == std::string_view::npos ? n : close + 1;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      std::size_t eol = sql.find('\n', i);
      i = eol == std::string_view::npos ? n : eol + 1;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      std::size_t close = sql.find("*/", i + 2);
      i = close == std::string_view::npos ? n : close + 2;
    } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
      onEscape(i);
      i += 2;
    } else if (c == ':' && i + 1 < n &&
               (isNameStart(sql[i + 1]) || std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
      std::size_t j = i + 1;
      if (std::isdigit(static_cast<unsigned char>(sql[j]))) {
        while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
      } else {
        while (j < n && isNameChar(sql[j])) ++j;
      }
      onMarker(ParamMarker{i, j - i, upperAscii(sql.substr(i + 1, j - i - 1))});
      i = j;
    } else {
      ++i;
    }
  }
}

}  // namespace

std::string upperAscii(std::string_view text) { return nexor::text::upper(text); }

bool sameName(std::string_view a, std::string_view b) { return nexor::text::equalsIgnoreCase(a, b); }

ScannedSql scanParams(std::string_view sql) {
  ScannedSql out;
  walk(
      sql,
      [&](ParamMarker m) {
        bool known = false;
        for (const auto& n : out.names) known = known || n == m.name;
        if (!known) out.names.push_back(m.name);
        out.markers.push_back(std::move(m));
      },
      [](std::size_t) {});
  return out;
}

std::string substituteParams(std::string_view sql, const ScannedSql& scanned, char prefix) {
  std::string out;
  out.reserve(sql.size());
  std::size_t copied = 0;
  walk(
      sql,
      [&](const ParamMarker& m) {
        out.append(sql.substr(copied, m.offset - copied));
        std::size_t index = 0;
        while (index < scanned.names.size() && scanned.names[index] != m.name) ++index;
        out += prefix;
        out += std::to_string(index + 1);
        copied = m.offset + m.length;
      },
      [&](std::size_t at) {
        out.append(sql.substr(copied, at - copied));
        out += ':';
        copied = at + 2;
      });
  out.append(sql.substr(copied));
  return out;
}

}  // namespace nexor::db
