#include "platform/net/secret_mask.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/text/text.h"

namespace nexor::net {

namespace {

bool listed(const std::string& key, const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& name) { return nexor::text::equalsIgnoreCase(name, key); });
}

bool mask(nlohmann::ordered_json& node, const std::vector<std::string>& names) {
  bool changed = false;
  if (node.is_object()) {
    for (auto& [key, value] : node.items()) {
      if (listed(key, names) && !value.is_null()) {
        value = kMask;
        changed = true;
      } else {
        changed |= mask(value, names);
      }
    }
  } else if (node.is_array()) {
    for (auto& item : node) changed |= mask(item, names);
  }
  return changed;
}

}  // namespace

std::string maskJsonPairs(std::string_view json, const std::vector<std::string>& names) {
  auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !mask(parsed, names)) return std::string(json);
  return parsed.dump();
}

std::string maskValues(std::string text, const std::vector<std::string>& values) {
  for (const auto& value : values) {
    if (value.empty()) continue;
    for (auto at = text.find(value); at != std::string::npos;
         at = text.find(value, at + std::string_view(kMask).size()))
      text.replace(at, value.size(), kMask);
  }
  return text;
}

}  // namespace nexor::net
