/*
 * Builds and reads error texts of the form "ORA-nnnnn: text".
 */
#include "platform/db/error.h"

#include <cctype>
#include <cstdio>

namespace nexor::db {

Error Error::oracle(int code, const std::string& text) {
  char prefix[16];
  // Codes are zero-padded to five digits, e.g. 900 gives "ORA-00900: ".
  std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
  return Error(code, prefix + text);
}

int oracleCodeOf(std::string_view message) {
  // Exactly five digits must sit between "ORA-" and ": ", so "ORA-1: x" or "ORA-123456: x" gives
  // 0.
  if (message.size() < 11 || message.substr(0, 4) != "ORA-" || message.substr(9, 2) != ": ") return 0;
  int code = 0;
  for (std::size_t i = 4; i < 9; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(message[i]))) return 0;
    code = code * 10 + (message[i] - '0');
  }
  return code;
}

Error unknownSavepoint(const std::string& name) {
  return Error::oracle(1086, "savepoint '" + name + "' never established in this session or is invalid");
}

}  // namespace nexor::db
