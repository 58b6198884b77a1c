#include <gtest/gtest.h>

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
