#include <gtest/gtest.h>

#include <cmath>

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/rounding.h"
#include "platform/db/value.h"

using namespace nexor::db;

struct RoundCase {
  double value;
  int decimals;
  double halfEven, halfAway, truncated;
};

TEST(Rounding, WorksOnTheDecimalValueNotTheBinaryOne) {
  const RoundCase cases[] = {
      {2.675, 2, 2.68, 2.68, 2.67},
      {2.665, 2, 2.66, 2.67, 2.66},
      {1.115, 2, 1.12, 1.12, 1.11},
      {0.125, 2, 0.12, 0.13, 0.12},
      {0.135, 2, 0.14, 0.14, 0.13},
      {-2.5, 0, -2, -3, -2},
      {0.29, 2, 0.29, 0.29, 0.29},
      {1.005, 2, 1.0, 1.01, 1.0},
      {9.995, 2, 10.0, 10.0, 9.99},
      {1234.5, -1, 1230, 1230, 1230},
      {12.3456789, 4, 12.3457, 12.3457, 12.3456},
      {0, 2, 0, 0, 0},
      {3.0, 2, 3.0, 3.0, 3.0},
      {0.0001, 2, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(roundHalfEven(c.value, c.decimals), c.halfEven);
    EXPECT_EQ(roundHalfAwayFromZero(c.value, c.decimals), c.halfAway);
    EXPECT_EQ(truncateDecimal(c.value, c.decimals), c.truncated);
  }
}

// Decimals k / 10^(d+1) against the digit rule worked out on k: the ties (where the text decides)
// and their neighbours (where the scaled double does), either sign, small and large, each mode.
TEST(Rounding, EveryLastDigitRoundsAsTheDecimalDigitsSay) {
  const double powers[] = {1, 10, 100, 1000, 10000, 100000};
  for (int d = 0; d <= 4; ++d) {
    for (long long base : {0LL, 7000000LL, 1234567890LL, 123456789012300LL}) {
      for (long long k = base - 60; k <= base + 60; ++k) {
        for (int sign : {1, -1}) {
          const long long n = k < 0 ? -k : k;
          const double value = sign * static_cast<double>(n) / powers[d + 1];
          const long long kept = n / 10, next = n % 10;
          const bool away = next >= 5, even = next > 5 || (next == 5 && kept % 2 == 1);
          SCOPED_TRACE(testing::Message() << value << " at " << d);
          if (value == 0) continue;
          EXPECT_EQ(roundHalfAwayFromZero(value, d), sign * static_cast<double>(kept + away) / powers[d]);
          EXPECT_EQ(roundHalfEven(value, d), sign * static_cast<double>(kept + even) / powers[d]);
          const double cut = truncateDecimal(value, d);
          EXPECT_EQ(cut, sign * static_cast<double>(kept) / powers[d]);
          EXPECT_EQ(std::signbit(cut), sign < 0) << "the sign stays on a result of zero";
        }
      }
    }
  }
}

TEST(Dates, DayNumbersCountFrom30December1899) {
  EXPECT_EQ(encodeDate(1899, 12, 30).days, 0);
  EXPECT_EQ(encodeDate(1900, 1, 1).days, 2);
  EXPECT_EQ(encodeDate(2024, 3, 15).days, 45366);
  CivilDateTime c{2024, 2, 29, 23, 59, 59, 0};
  EXPECT_EQ(formatDateTime(encodeDateTime(c)), "29/02/2024 23:59:59");
  EXPECT_EQ(formatDate(DateTime{45366.75}), "15/03/2024");
  EXPECT_EQ(formatDateTimeShort(DateTime{45366}), "15/03/2024");
  EXPECT_EQ(formatDateTimeShort(DateTime{45366.5}), "15/03/2024 12:00:00");
}

TEST(Dates, ParsesTheShortFormatsAndRefusesOthers) {
  struct Case {
    const char* text;
    std::optional<double> days;
  };
  const Case cases[] = {
      {"15/03/2024", 45366},
      {"15/03/2024 12:00", 45366.5},
      {"15/03/2024 18:00:00", 45366.75},
      {"1/3/2024", 45352},
      {"31/02/2024", std::nullopt},
      {"2024-03-15", std::nullopt},
      {"15/03/2024 25:00", std::nullopt},
      {"15/03/2024x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parseDateTime(c.text);
    ASSERT_EQ(parsed.has_value(), c.days.has_value());
    if (parsed) {
      EXPECT_DOUBLE_EQ(parsed->days, *c.days);
    }
  }
}

TEST(Values, ConvertInTheCLocale) {
  EXPECT_EQ(Value(2.5).toText(), "2.5");
  EXPECT_EQ(Value(3.0).toText(), "3");
  EXPECT_EQ(Value(-0.125).toText(), "-0.125");
  EXPECT_EQ(Value(42).toText(), "42");
  EXPECT_EQ(Value("12.5").toFloat(), 12.5);
  EXPECT_EQ(Value(DateTime{45366.75}).toText(), "15/03/2024 18:00:00");
  EXPECT_TRUE(Value().isNull());
  EXPECT_EQ(Value("15/03/2024").toDateTime().days, 45366);
  try {
    Value("abc").toFloat();
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), 1722);
    EXPECT_STREQ(e.what(), "ORA-01722: invalid number");
  }
}
