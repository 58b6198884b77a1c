/*
 * The Server constructor binds a listening socket to a kernel-chosen loopback port and starts one
 * background thread running run(). That thread polls the listener every 20 ms and serves one
 * connection at a time. serve() gathers bytes through readMore() until the headers end, parses
 * them into a Request, records a copy under mutex_ and hands it to the handler. reply() then
 * writes the handler's Response back. Tests read or reset the record through requests(),
 * lastRequest() and clear(), which take the same mutex. The destructor sets stop_, which every
 * wait loop checks, then joins the thread.
 */
#pragma once
// A loopback HTTP/1.1 server for tests: listens on 127.0.0.1 with an ephemeral port, answers each
// request through a handler, records what came in and closes every connection after its reply.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace mock_http {

struct Request {
  std::string method;
  std::string path;                            // without the query
  std::string query;                           // after "?", empty when none
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  // Returns an empty string for a missing header, so a missing header and one sent with an empty
  // value look alike here; hasHeader tells them apart.
  std::string header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
  }
  bool hasHeader(const std::string& lowerName) const { return headers.count(lowerName) != 0; }
};

struct Response {
  Response() = default;
  Response(int s, std::string b) : status(s), body(std::move(b)) {}
  int status = 200;
  std::string body;
  // reply() writes no Content-Type line when this is set to empty.
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds delay{0};  // before answering, to provoke time-outs
};

// Codes not listed get a generic phrase: 503 goes out as "HTTP/1.1 503 Status".
inline std::string reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

class Server {
 public:
  using Handler = std::function<Response(const Request&)>;

  explicit Server(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back, so parallel
    // tests do not compete for a fixed port.
    addr.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 16) != 0) {
      ::close(listener_);
      throw std::runtime_error("bind/listen");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // The thread starts only after the listener is bound and port_ is known, so run() never sees a
    // half-built server.
    thread_ = std::thread([this] { run(); });
  }
  ~Server() {
    // Every poll loop and the delay loop in reply() check this flag within about 20 ms, so join()
    // waits little more than that plus any handler still running.
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  int port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Returns a copy, so a test can look through it while the server thread keeps appending.
  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  Request lastRequest() const {
    std::lock_guard lock(mutex_);
    if (requests_.empty()) throw std::runtime_error("no request came");
    return requests_.back();
  }
  void clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
  }

  // A port on which nothing listens: connecting to it is refused.
  static int closedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return ntohs(addr.sin_port);
  }

 private:
  void run() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The 20 ms timeout makes the loop recheck stop_ regularly; a timeout or a poll error just
      // loops again.
      if (::poll(&p, 1, 20) <= 0) continue;
      int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      // A malformed request or a throwing handler must not take the whole test program down.
      try {
        serve(client);
      } catch (const std::exception& e) {
        // The exception text becomes the body: a request line without two spaces is answered with
        // 500 and the body "bad request line".
        reply(client, Response(500, e.what()));
      }
      ::close(client);
    }
  }

  // Reads until `done` says the buffer is complete, the peer closes or the server stops.
  bool readMore(int client, std::string& buffer) {
    while (!stop_) {
      pollfd p{client, POLLIN, 0};
      int ready = ::poll(&p, 1, 20);
      if (ready < 0) return false;
      if (ready == 0) continue;
      char chunk[4096];
      ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      buffer.append(chunk, static_cast<size_t>(n));
      // Returns after a single chunk so the caller can check whether its buffer is now complete.
      // False means an error, the peer closing or a stop, and serve() then drops the request
      // without a reply.
      return true;
    }
    return false;
  }

  void serve(int client) {
    std::string buffer;
    std::size_t headerEnd;
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos)
      if (!readMore(client, buffer)) return;
    Request request;
    std::string head = buffer.substr(0, headerEnd);
    std::size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    auto sp1 = requestLine.find(' ');
    auto sp2 = sp1 == std::string::npos ? std::string::npos : requestLine.find(' ', sp1 + 1);
    // For "GET /a?b=1 HTTP/1.1" this yields method "GET", path "/a" and query "b=1".
    if (sp2 == std::string::npos) throw std::runtime_error("bad request line");
    request.method = requestLine.substr(0, sp1);
    std::string target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    auto q = target.find('?');
    request.path = target.substr(0, q);
    if (q != std::string::npos) request.query = target.substr(q + 1);
    // A head holding only the request line has no headers to parse.
    std::size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
      std::size_t next = head.find("\r\n", at);
      if (next == std::string::npos) next = head.size();
      std::string line = head.substr(at, next - at);
      auto colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        // Names are stored in lower case, so header() lookups ignore case; a repeated header keeps
        // its last value.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        // Only leading spaces are trimmed. A value made only of spaces becomes empty, because npos
        // erases to the end.
        value.erase(0, value.find_first_not_of(' '));
        request.headers[name] = value;
      }
      at = next + 2;
    }
    // A non-numeric length makes stoul throw, which run() answers with a 500.
    std::size_t length = request.hasHeader("content-length") ? std::stoul(request.header("content-length")) : 0;
    // Bytes already read past the blank line are the start of the body.
    std::string body = buffer.substr(headerEnd + 4);
    while (body.size() < length)
      if (!readMore(client, body)) return;
    // Bytes beyond Content-Length are dropped.
    request.body = body.substr(0, length);
    {
      std::lock_guard lock(mutex_);
      // The request is recorded before the handler runs, so a test still sees it when the handler
      // throws.
      requests_.push_back(request);
    }
    reply(client, handler_(request));
  }

  void reply(int client, const Response& response) {
    // Sleeps in 10 ms steps so a stop cuts a long delay short; a 25 ms delay sleeps three times,
    // 30 ms in all.
    for (auto waited = std::chrono::milliseconds(0); waited < response.delay && !stop_;
         waited += std::chrono::milliseconds(10))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.empty()) out += "Content-Type: " + response.contentType + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n" + response.body;
    for (std::size_t sent = 0; sent < out.size();) {
      // MSG_NOSIGNAL turns a client that hung up into an error return instead of a SIGPIPE that
      // would end the test program.
      ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  // This is written by the destroying thread and read by the server thread, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  // This is mutable so the const readers can lock it.
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
};

}  // namespace mock_http
