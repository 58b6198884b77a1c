#pragma once
// Settings of the demo company that do not belong in the code.

#include <string>
#include <string_view>

namespace nexor::database {

// The environment variable that holds the password of the demo database users.
inline constexpr std::string_view kDemoPasswordVariable = "NEXOR_DEMO_PASSWORD";
// The password when the variable is unset or empty (the README names it).
inline constexpr std::string_view kDefaultDemoPassword = "demo";

std::string demoPassword();

}  // namespace nexor::database
