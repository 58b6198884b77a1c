#include "database/demo/demo_settings.h"

#include <cstdlib>
#include <string>

namespace nexor::database {

std::string demoPassword() {
  const char* value = std::getenv(std::string(kDemoPasswordVariable).c_str());
  if (value == nullptr || *value == '\0') return std::string(kDefaultDemoPassword);
  return value;
}

}  // namespace nexor::database
