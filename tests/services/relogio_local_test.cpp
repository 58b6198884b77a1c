#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/db/datetime.h"
#include "services/U_RelogioLocal.h"

using nexor::db::encodeDateTime;

namespace {

// Three hours behind UTC, without daylight saving, whatever zone files the machine has.
class RelogioLocal : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    previous_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
    ::setenv("TZ", "<-03>3", 1);
    ::tzset();
  }
  void TearDown() override {
    if (hadTz_)
      ::setenv("TZ", previous_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  std::string previous_;
  bool hadTz_ = false;
};

}  // namespace

TEST_F(RelogioLocal, ReadsIsoDatesAsTheSameInstantInLocalTime) {
  struct Caso {
    const char* texto;
    nexor::db::CivilDateTime local;
  } casos[] = {
      {"2024-05-20T15:30:00Z", {2024, 5, 20, 12, 30, 0, 0}},
      {"2024-05-20T15:30:00.250Z", {2024, 5, 20, 12, 30, 0, 250}},
      {"2024-05-20T15:30:00-03:00", {2024, 5, 20, 15, 30, 0, 0}},
      {"2024-05-20T01:00:00+0100", {2024, 5, 19, 21, 0, 0, 0}},
      {"2024-05-20T15:30", {2024, 5, 20, 12, 30, 0, 0}},  // no zone: taken as UTC
  };
  for (const auto& c : casos) {
    auto lida = LeDataIso(c.texto);
    ASSERT_TRUE(lida) << c.texto;
    EXPECT_NEAR(lida->days, encodeDateTime(c.local).days, 1e-9) << c.texto;
  }
  for (const char* ruim : {"", "20/05/2024", "2024-02-30T00:00:00Z", "2024-05-20T25:00:00Z", "2024-05-20T15:30:00Zx",
                           "2024-05-20 15:30:00", "2024-05-20T15:30:00+3"})
    EXPECT_FALSE(LeDataIso(ruim)) << ruim;
}

TEST_F(RelogioLocal, WritesLocalTimesAsUtcAndReadsThemBack) {
  const auto local = encodeDateTime({2024, 12, 31, 22, 15, 7, 0});
  EXPECT_EQ(DataIsoUtc(local), "2025-01-01T01:15:07Z");
  EXPECT_NEAR(LeDataIso(DataIsoUtc(local))->days, local.days, 1e-9);
}

TEST_F(RelogioLocal, TheClockCanBeFixed) {
  const auto fixa = encodeDateTime({2024, 1, 2, 3, 4, 5, 0});
  FixaRelogioLocal(fixa);
  EXPECT_EQ(AgoraLocal(), fixa);
  FixaRelogioLocal(std::nullopt);
  EXPECT_NEAR(AgoraLocal().days, nexor::db::localNow().days, 1.0 / 86400);
}
