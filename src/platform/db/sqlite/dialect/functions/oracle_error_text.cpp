#include "platform/db/sqlite/dialect/functions/oracle_error_text.h"

namespace nexor::db::dialect {

int parseOracleErrorText(std::string_view text) {
  constexpr std::string_view prefix = "ORA-";
  if (text.size() < prefix.size() + 7 || text.substr(0, prefix.size()) != prefix) return 0;
  int code = 0;
  for (std::size_t i = prefix.size(); i < prefix.size() + 5; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    code = code * 10 + (text[i] - '0');
  }
  if (text.substr(prefix.size() + 5, 2) != ": ") return 0;
  return code;
}

}  // namespace nexor::db::dialect
