#include "platform/db/host_identity.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace nexor::db {

std::string localHostName() {
  char buf[HOST_NAME_MAX + 1] = {};
  if (gethostname(buf, sizeof buf - 1) != 0) return "localhost";
  return buf;
}

std::string osUserName() {
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
  if (const char* user = std::getenv("USER")) return user;
  return {};
}

}  // namespace nexor::db
