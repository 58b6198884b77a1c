#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include "mock_http_server.h"
#include "platform/net/service_origin.h"

using namespace nexor::net;
using namespace std::chrono_literals;

namespace {

mock_http::Response echo(const mock_http::Request& r) {
  if (r.path == "/moved") {
    mock_http::Response moved(302, "");
    moved.headers = {{"Location", "/final?x=1"}};
    return moved;
  }
  if (r.path == "/final") return {200, "final " + r.query};
  if (r.path == "/slow") {
    mock_http::Response late(200, "late");
    late.delay = 1500ms;
    return late;
  }
  if (r.path == "/status/503") return {503, "down"};
  return {200, "{\"ok\":true}"};
}

}  // namespace

TEST(HttpClient, SendsMethodHeadersAndBodyOnEveryVerb) {
  mock_http::Server server(echo);
  for (const char* method : {"GET", "POST", "PUT", "DELETE", "PATCH"}) {
    HttpRequest request;
    request.method = method;
    request.url = server.origin() + "/api/x?amount=5";
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer t"}};
    request.body = "{}";
    HttpResponse response = send(request);
    ASSERT_TRUE(response.replied()) << method << ": " << response.errorText;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "{\"ok\":true}");
    EXPECT_EQ(response.header("content-type"), "application/json");
    auto seen = server.lastRequest();
    EXPECT_EQ(seen.method, method);
    EXPECT_EQ(seen.path, "/api/x");
    EXPECT_EQ(seen.query, "amount=5");
    EXPECT_EQ(seen.body, "{}") << method;
    EXPECT_EQ(seen.header("content-type"), "application/json");
    EXPECT_EQ(seen.header("authorization"), "Bearer t");
    EXPECT_FALSE(seen.hasHeader("expect"));
  }
}

TEST(HttpClient, FollowsRedirectsAndReportsTheFinalStatus) {
  mock_http::Server server(echo);
  HttpResponse response = send({"GET", server.origin() + "/moved", {}, std::nullopt});
  ASSERT_TRUE(response.replied());
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "final x=1");
  HttpOptions noFollow;
  noFollow.followRedirects = false;
  EXPECT_EQ(send({"GET", server.origin() + "/moved", {}, std::nullopt}, noFollow).status, 302);
}

TEST(HttpClient, ErrorStatusIsAReplyNotATransportFailure) {
  mock_http::Server server(echo);
  HttpResponse response = send({"GET", server.origin() + "/status/503", {}, std::nullopt});
  EXPECT_TRUE(response.replied());
  EXPECT_EQ(response.status, 503);
  EXPECT_EQ(response.body, "down");
}

TEST(HttpClient, TransportFailuresComeBackAsTextWithoutStatus) {
  mock_http::Server server(echo);
  HttpOptions quick;
  quick.timeout = 300ms;
  HttpResponse late = send({"GET", server.origin() + "/slow", {}, std::nullopt}, quick);
  EXPECT_EQ(late.failure, TransportFailure::Timeout);
  EXPECT_EQ(late.status, 0);
  EXPECT_FALSE(late.errorText.empty());

  HttpResponse refused =
      send({"GET", "http://127.0.0.1:" + std::to_string(mock_http::Server::closedPort()) + "/", {}, std::nullopt});
  EXPECT_EQ(refused.failure, TransportFailure::ConnectionRefused);
  EXPECT_NE(refused.errorText.find("127.0.0.1"), std::string::npos) << refused.errorText;

  HttpResponse invalid = send({"GET", "no url at all", {}, std::nullopt});
  EXPECT_EQ(invalid.failure, TransportFailure::Other);
}

TEST(HttpClient, CredentialsGoOverPlainHttpOnlyToAllowedHosts) {
  mock_http::Server server(echo);
  HttpRequest request{"POST", server.origin() + "/token", {{"Authorization", "Basic dTpw"}}, "{}", true};
  HttpResponse refused = send(request);
  EXPECT_EQ(refused.failure, TransportFailure::InsecureCredentials);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(refused.errorText.find("dTpw"), std::string::npos);

  HttpOptions allowed;
  allowed.plainHttpCredentialHosts = {"127.0.0.1"};
  EXPECT_EQ(send(request, allowed).status, 200);
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpClient, OriginOverridePointsEveryRequestAtTheLoopbackServer) {
  mock_http::Server server(echo);
  {
    ScopedOriginOverride toMock(server.origin() + "/");
    HttpResponse response = send({"DELETE", "https://api.example.com/1/links/ab?c=d", {}, std::nullopt});
    ASSERT_TRUE(response.replied()) << response.errorText;
    EXPECT_EQ(server.lastRequest().path, "/1/links/ab");
    EXPECT_EQ(server.lastRequest().query, "c=d");
    // The credential rule looks at where the request really goes.
    HttpRequest basic{"GET", "https://api.example.com/x", {}, std::nullopt, true};
    EXPECT_EQ(send(basic).failure, TransportFailure::InsecureCredentials);
  }
  EXPECT_FALSE(originOverride().has_value());
}

TEST(ServiceOrigin, SplitsUrls) {
  struct Case {
    const char* url;
    const char* scheme;
    const char* host;
    const char* port;
    const char* rest;
  } cases[] = {
      {"https://Api.Example.com/1/x?y=2", "https", "api.example.com", "", "/1/x?y=2"},
      {"http://127.0.0.1:8080", "http", "127.0.0.1", "8080", ""},
      {"http://user:pw@host:81/p", "http", "host", "81", "/p"},
      {"http://[::1]:9/a", "http", "::1", "9", "/a"},
      {"HTTP://h?q", "http", "h", "", "?q"},
  };
  for (const auto& c : cases) {
    auto parts = splitUrl(c.url);
    ASSERT_TRUE(parts) << c.url;
    EXPECT_EQ(parts->scheme, c.scheme) << c.url;
    EXPECT_EQ(parts->host, c.host) << c.url;
    EXPECT_EQ(parts->port, c.port) << c.url;
    EXPECT_EQ(parts->rest, c.rest) << c.url;
  }
  for (const char* bad : {"", "host/path", "://x", "http://"}) EXPECT_FALSE(splitUrl(bad)) << bad;
}

TEST(MockHttpServer, AThrowingHandlerOrAMalformedRequestAnswers500AndKeepsServing) {
  mock_http::Server server([](const mock_http::Request& r) -> mock_http::Response {
    if (r.path == "/throw") throw std::runtime_error("handler broke");
    return {200, "fine"};
  });
  HttpResponse broken = send({"GET", server.origin() + "/throw", {}, std::nullopt});
  ASSERT_TRUE(broken.replied()) << broken.errorText;
  EXPECT_EQ(broken.status, 500);
  EXPECT_EQ(broken.body, "handler broke");
  HttpResponse badLength = send({"GET", server.origin() + "/x", {{"Content-Length", "many"}}, std::nullopt});
  EXPECT_EQ(badLength.status, 500);
  EXPECT_EQ(send({"GET", server.origin() + "/x", {}, std::nullopt}).body, "fine");
}
