#include "platform/net/secret_mask.h"

#include <gtest/gtest.h>

using namespace nexor::net;

TEST(SecretMask, MasksNamedPairsAtAnyDepthKeepingOrder) {
  const std::vector<std::string> names = {"access_token", "client_secret", "senha"};
  EXPECT_EQ(maskJsonPairs(R"({"z":1,"Access_Token":"abc","a":{"SENHA":"x","n":[{"client_secret":"s"}]}})", names),
            R"({"z":1,"Access_Token":"***","a":{"SENHA":"***","n":[{"client_secret":"***"}]}})");
}

TEST(SecretMask, LeavesTextsWithoutSecretsAsTheyCame) {
  const std::vector<std::string> names = {"token"};
  // Untouched byte for byte: the log keeps what really went out.
  EXPECT_EQ(maskJsonPairs("{ \"a\" : 1.50 }", names), "{ \"a\" : 1.50 }");
  EXPECT_EQ(maskJsonPairs("not json token", names), "not json token");
  EXPECT_EQ(maskJsonPairs(R"({"token":null})", names), R"({"token":null})");
}

TEST(SecretMask, MasksEveryOccurrenceOfKnownValues) {
  EXPECT_EQ(maskValues("Erro: pw123 e pw123, tok", {"pw123", "", "tok"}), "Erro: *** e ***, ***");
  EXPECT_EQ(maskValues("aaaa", {"aa"}), "******");
}
