#include "platform/db/sqlite/object_names.h"

#include "platform/db/sql_params.h"

namespace nexor::db::sqlite {

namespace {
constexpr std::string_view separator = "__";
}

bool isPublicSynonym(std::string_view name) { return sameName(name, "DUAL") || sameName(name, "DBA_JOBS"); }

std::string mappedName(std::string_view oracleName) {
  std::string out;
  out.reserve(oracleName.size() + 4);
  for (char c : upperAscii(oracleName)) {
    if (c == '.')
      out += separator;
    else
      out += c;
  }
  return out;
}

std::string oracleName(std::string_view mapped) {
  std::string upper = upperAscii(mapped);
  std::string out;
  out.reserve(upper.size());
  for (std::size_t i = 0; i < upper.size(); ++i) {
    if (upper.compare(i, separator.size(), separator) == 0) {
      out += '.';
      ++i;
    } else {
      out += upper[i];
    }
  }
  return out;
}

std::string schemaOfMapped(std::string_view mapped) {
  std::size_t at = mapped.find(separator);
  if (at == std::string_view::npos) return "SYS";
  return upperAscii(mapped.substr(0, at));
}

std::string objectOfMapped(std::string_view mapped) {
  std::size_t at = mapped.find(separator);
  if (at == std::string_view::npos) return upperAscii(mapped);
  return upperAscii(mapped.substr(at + separator.size()));
}

}  // namespace nexor::db::sqlite
