#include <gtest/gtest.h>

#include <cstdlib>

#include "services/U_ConfiguracaoHttp.h"

using namespace std::chrono_literals;

namespace {

class ConfiguracaoHttp : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* nome : {"NEXOR_HTTP_TIMEOUT", "NEXOR_HTTP_CONNECT_TIMEOUT", "NEXOR_HTTP_BASIC_PLAIN_HOSTS"})
      ::unsetenv(nome);
  }
};

TEST_F(ConfiguracaoHttp, TimeOutsTakeSecondsAndFallBackOnBadValues) {
  struct Caso {
    const char* texto;
    std::chrono::milliseconds esperado;
  } casos[] = {
      {"2.5", 2500ms}, {"0.3", 300ms}, {"abc", 30s}, {"0", 30s}, {"-4", 30s}, {"5s", 30s}, {"1e30", 86400s},
  };
  for (const auto& c : casos) {
    ::setenv("NEXOR_HTTP_TIMEOUT", c.texto, 1);
    EXPECT_EQ(OpcoesHttp().timeout, c.esperado) << c.texto;
  }
  ::unsetenv("NEXOR_HTTP_TIMEOUT");
  EXPECT_EQ(OpcoesHttp().timeout, 30s);
  EXPECT_EQ(OpcoesHttp().connectTimeout, 10s);
}

TEST_F(ConfiguracaoHttp, PlainHttpHostsAreAListSeparatedByCommas) {
  EXPECT_TRUE(OpcoesHttp().plainHttpCredentialHosts.empty());
  ::setenv("NEXOR_HTTP_BASIC_PLAIN_HOSTS", " 127.0.0.1 ,, localhost,", 1);
  EXPECT_EQ(OpcoesHttp().plainHttpCredentialHosts, (std::vector<std::string>{"127.0.0.1", "localhost"}));
}

}  // namespace
