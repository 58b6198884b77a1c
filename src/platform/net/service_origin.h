#pragma once
// The one seam through which every outside service can be pointed somewhere else: while an
// origin override is set, each request goes to that scheme, host and port, keeping its own path
// and query. Tests point the services at a loopback mock with it.

#include <optional>
#include <string>
#include <string_view>

namespace nexor::net {

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // lower case, without brackets
  std::string port;    // empty when the URL names none
  std::string rest;    // path, query and fragment, starting with "/" when present
};

// nullopt when the text has no "scheme://host".
std::optional<UrlParts> splitUrl(std::string_view url);

// `origin` is "scheme://host[:port]"; nullopt removes the override.
void setOriginOverride(std::optional<std::string> origin);
std::optional<std::string> originOverride();

// The URL a request for `url` really goes to.
std::string effectiveUrl(const std::string& url);

class ScopedOriginOverride {
 public:
  explicit ScopedOriginOverride(std::string origin) : previous_(originOverride()) {
    setOriginOverride(std::move(origin));
  }
  ~ScopedOriginOverride() { setOriginOverride(previous_); }
  ScopedOriginOverride(const ScopedOriginOverride&) = delete;
  ScopedOriginOverride& operator=(const ScopedOriginOverride&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace nexor::net
