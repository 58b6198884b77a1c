#include "platform/net/service_origin.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/text/text.h"

namespace nexor::net {

namespace {

std::mutex originMutex;
std::optional<std::string> currentOrigin;

}  // namespace

std::optional<UrlParts> splitUrl(std::string_view url) {
  auto sep = url.find("://");
  if (sep == std::string_view::npos || sep == 0) return std::nullopt;
  UrlParts parts;
  parts.scheme = nexor::text::lower(url.substr(0, sep));
  std::string_view after = url.substr(sep + 3);
  auto restAt = after.find_first_of("/?#");
  std::string_view authority = after.substr(0, restAt);
  if (restAt != std::string_view::npos) parts.rest = std::string(after.substr(restAt));
  // Credentials in the authority are not part of the origin.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty()) return std::nullopt;
  if (authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    parts.host = nexor::text::lower(authority.substr(1, close - 1));
    if (close + 1 < authority.size() && authority[close + 1] == ':') parts.port = authority.substr(close + 2);
  } else {
    auto colon = authority.rfind(':');
    parts.host = nexor::text::lower(authority.substr(0, colon));
    if (colon != std::string_view::npos) parts.port = authority.substr(colon + 1);
  }
  if (parts.host.empty()) return std::nullopt;
  return parts;
}

void setOriginOverride(std::optional<std::string> origin) {
  std::lock_guard lock(originMutex);
  if (origin) {
    while (!origin->empty() && origin->back() == '/') origin->pop_back();
  }
  currentOrigin = std::move(origin);
}

std::optional<std::string> originOverride() {
  std::lock_guard lock(originMutex);
  return currentOrigin;
}

std::string effectiveUrl(const std::string& url) {
  auto origin = originOverride();
  if (!origin) return url;
  auto parts = splitUrl(url);
  if (!parts) return url;
  return *origin + parts->rest;
}

}  // namespace nexor::net
