#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "platform/net/service_origin.h"
#include "platform/text/text.h"

namespace nexor::net {

namespace {

// A reply larger than this is cut off as a failure rather than filling memory.
constexpr std::size_t kMaxBody = 32 * 1024 * 1024;

void initCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Received {
  std::string body;
  std::vector<HttpHeader> headers;
  bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Received*>(user);
  size_t n = size * count;
  if (r->body.size() + n > kMaxBody) {
    r->tooLarge = true;
    return 0;
  }
  r->body.append(data, n);
  return n;
}

std::string trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Received*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  // A redirect starts a new set of headers: only the final reply's are kept.
  if (line.starts_with("HTTP/")) {
    r->headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    r->headers.push_back({trim(line.substr(0, colon)), trim(line.substr(colon + 1))});
  }
  return n;
}

TransportFailure classify(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
      return TransportFailure::ConnectionRefused;
    case CURLE_OPERATION_TIMEDOUT:
      return TransportFailure::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return TransportFailure::HostNotFound;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return TransportFailure::Tls;
    default:
      return TransportFailure::Other;
  }
}

HttpResponse failed(TransportFailure failure, std::string text) {
  HttpResponse r;
  r.failure = failure;
  r.errorText = std::move(text);
  return r;
}

}  // namespace

std::string HttpResponse::header(const std::string& name) const {
  for (const auto& h : headers)
    if (nexor::text::equalsIgnoreCase(h.name, name)) return h.value;
  return {};
}

HttpResponse send(const HttpRequest& request, const HttpOptions& options) {
  const std::string url = effectiveUrl(request.url);
  auto parts = splitUrl(url);
  if (!parts) return failed(TransportFailure::Other, "invalid URL: " + url);
  if (request.carriesCredentials && parts->scheme == "http" &&
      std::none_of(options.plainHttpCredentialHosts.begin(), options.plainHttpCredentialHosts.end(),
                   [&](const std::string& host) { return nexor::text::equalsIgnoreCase(host, parts->host); }))
    return failed(TransportFailure::InsecureCredentials,
                  "credentials are not sent over unencrypted http (" + parts->host + ")");

  initCurl();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return failed(TransportFailure::Other, "libcurl could not start");
  CURL* c = curl.get();

  std::unique_ptr<curl_slist, SlistDeleter> headers;
  auto addHeader = [&headers](const std::string& line) {
    curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
    if (grown) {
      (void)headers.release();
      headers.reset(grown);
    }
  };
  for (const auto& h : request.headers) addHeader(h.name + ": " + h.value);
  // No 100-continue round trip: some servers never answer it.
  addHeader("Expect:");

  Received received;
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.body) {
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body->data());
  } else if (request.method == "HEAD") {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &received);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, options.maxRedirects);
  // Authorization never follows a redirect to another host.
  curl_easy_setopt(c, CURLOPT_UNRESTRICTED_AUTH, 0L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");

  CURLcode code = curl_easy_perform(c);
  if (received.tooLarge)
    return failed(TransportFailure::Other, "reply larger than " + std::to_string(kMaxBody) + " bytes");
  if (code != CURLE_OK) {
    std::string text = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return failed(classify(code), text);
  }
  HttpResponse response;
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  response.body = std::move(received.body);
  response.headers = std::move(received.headers);
  return response;
}

}  // namespace nexor::net
