#pragma once
// Keeps secrets out of texts that are logged or shown: the values of named JSON pairs, and any
// occurrence of known secret values.

#include <string>
#include <string_view>
#include <vector>

namespace nexor::net {

inline constexpr const char* kMask = "***";

// The JSON text with the value of every pair whose name is in `names` (ignoring case, at any
// depth) replaced by kMask; pair order is kept. A text that is not JSON comes back unchanged
// here; maskValues covers it.
std::string maskJsonPairs(std::string_view json, const std::vector<std::string>& names);

// Every occurrence of each non-empty value replaced by kMask.
std::string maskValues(std::string text, const std::vector<std::string>& values);

}  // namespace nexor::net
