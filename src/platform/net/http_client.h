#pragma once
// One synchronous HTTP exchange over libcurl: time-outs, TLS verification on, redirects followed,
// and a failure that produced no reply described in words instead of thrown.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace nexor::net {

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<HttpHeader> headers;
  // Sent with any method when present (some APIs want a JSON body on GET and DELETE too).
  std::optional<std::string> body;
  // The request carries a password (Basic authentication): refused over plain http unless the
  // host is one the options allow.
  bool carriesCredentials = false;
};

enum class TransportFailure {
  None,  // a reply came, whatever its status
  ConnectionRefused,
  Timeout,
  HostNotFound,
  Tls,
  InsecureCredentials,  // refused before sending: credentials over plain http
  Other,
};

struct HttpResponse {
  int status = 0;  // 0 when no reply came
  std::string body;
  std::vector<HttpHeader> headers;
  TransportFailure failure = TransportFailure::None;
  std::string errorText;  // why no reply came; empty when one did
  bool replied() const { return failure == TransportFailure::None; }
  // Case-insensitive; empty when absent.
  std::string header(const std::string& name) const;
};

struct HttpOptions {
  std::chrono::milliseconds connectTimeout{std::chrono::seconds(10)};
  std::chrono::milliseconds timeout{std::chrono::seconds(30)};  // the whole exchange
  bool followRedirects = true;
  long maxRedirects = 10;
  // Hosts (as in the URL, without port) to which credentials may go over plain http: test hosts.
  std::vector<std::string> plainHttpCredentialHosts;
};

// Applies the origin override (service_origin.h) before sending. Never throws for network trouble.
HttpResponse send(const HttpRequest& request, const HttpOptions& options = {});

}  // namespace nexor::net
