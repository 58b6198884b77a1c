#include "platform/db/error.h"

#include <cstdio>

namespace nexor::db {

Error Error::oracle(int code, const std::string& text) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
  return Error(code, prefix + text);
}

}  // namespace nexor::db
