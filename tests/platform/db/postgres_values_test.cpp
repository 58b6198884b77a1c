// What values become on their way to and from the server, and the addresses a user gives.

#include "platform/db/postgres/postgres_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/postgres/postgres_address.h"

namespace {

using namespace nexor::db;
using namespace nexor::db::postgres;

TEST(PostgresValues, ParametersGoAsTheServerReadsThemAndEmptyTextAsNull) {
  struct Case {
    Value value;
    FieldType declared;
    std::optional<std::string> text;
    unsigned type;
  };
  const Case cases[] = {
      {Value(""), FieldType::Text, std::nullopt, 0},
      {Value("abc"), FieldType::Unknown, std::string("abc"), 0},
      {Value(0.1), FieldType::Unknown, std::string("0.1"), 1700},
      {Value(2.675), FieldType::Float, std::string("2.675"), 1700},
      {Value(42), FieldType::Unknown, std::string("42"), 20},
      {Value(), FieldType::DateTime, std::nullopt, 1114},
      {Value(encodeDateTime({2024, 2, 29, 13, 5, 9, 250})), FieldType::Unknown, std::string("2024-02-29 13:05:09.250"),
       1114},
      // A text bound as a number goes untyped, for the server to convert as Oracle would.
      {Value("12,5"), FieldType::Float, std::string("12,5"), 0},
  };
  for (const Case& c : cases) {
    ParamValue p = paramValue(c.value, c.declared);
    EXPECT_EQ(p.text, c.text) << c.value.toText();
    EXPECT_EQ(p.type, c.type) << c.value.toText();
  }
  ParamValue blob = paramValue(Value(Blob{0, 255, 7}), FieldType::Unknown);
  EXPECT_TRUE(blob.binary);
  EXPECT_EQ(blob.text, std::string("\0\xff\x07", 3));
}

TEST(PostgresValues, ColumnsArriveWithTheTypesTheDatasetsExpect) {
  EXPECT_EQ(columnInfo("N", 1700, -1).type, FieldType::Float);
  EXPECT_EQ(columnInfo("I", 23, -1).type, FieldType::Integer);
  EXPECT_EQ(columnInfo("D", 1114, -1).type, FieldType::DateTime);
  ColumnInfo text = columnInfo("T", 1043, 40 + 4);
  EXPECT_EQ(text.type, FieldType::Text);
  EXPECT_EQ(text.size, 40);

  EXPECT_EQ(columnValue("t", 16), Value(1));
  EXPECT_EQ(columnValue("-9007199254740993", 20), Value(-9007199254740993LL));
  EXPECT_EQ(columnValue("1234.5678", 1700), Value(1234.5678));
  EXPECT_TRUE(std::isnan(columnValue("NaN", 1700).toFloat()));
  EXPECT_EQ(columnValue("2024-02-29", 1082), Value(encodeDate(2024, 2, 29)));
  EXPECT_EQ(columnValue("\\x00ff07", 17), Value(Blob{0, 255, 7}));
  EXPECT_TRUE(columnValue("", 25).isNull());
  EXPECT_EQ(columnValue("x", 25), Value("x"));
  EXPECT_THROW(columnValue("12x", 1700), Error);
}

TEST(PostgresValues, ServerTimestampsReadAsDayNumbers) {
  const DateTime noon = encodeDateTime({2025, 12, 31, 12, 0, 0, 0});
  struct Case {
    const char* text;
    std::optional<DateTime> expected;
  };
  const Case cases[] = {
      {"2025-12-31 12:00:00", noon},
      {"2025-12-31 12:00:00+00", noon},
      {"2025-12-31 12:00:00.5", DateTime{noon.days + 0.5 / 86400}},
      {"2025-12-31 12:00:00.000250", DateTime{noon.days + 0.00025 / 86400}},
      {"2025-12-31", DateTime{noon.days - 0.5}},
      {"2025-02-30", std::nullopt},
      {"2025-12-31 12:00", std::nullopt},
      {"31/12/2025", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<DateTime> got = parseIsoDateTime(c.text);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
    if (got) {
      EXPECT_NEAR(got->days, c.expected->days, 1e-9) << c.text;
    }
  }
  EXPECT_EQ(isoDateTime(noon), "2025-12-31 12:00:00.000");
}

TEST(PostgresAddress, ShownAndReusedWithoutItsPassword) {
  struct Case {
    const char* address;
    const char* shown;
  };
  const Case cases[] = {
      {"postgresql://clerk:s3cret@db.local:5432/nexor", "postgresql://clerk@db.local:5432/nexor"},
      {"postgresql://clerk:p%40ss@/nexor?host=/tmp/pg&port=5439", "postgresql://clerk@/nexor?host=/tmp/pg&port=5439"},
      {"postgres:///nexor?password=s3cret&host=/tmp", "postgres:///nexor?host=/tmp"},
      {"postgresql://db/nexor?host=/tmp&PASSWORD=s3cret", "postgresql://db/nexor?host=/tmp"},
      {"postgresql://clerk@db/nexor", "postgresql://clerk@db/nexor"},
  };
  for (const Case& c : cases) EXPECT_EQ(withoutPassword(c.address), c.shown) << c.address;
  // What error texts are scrubbed of: as written and as libpq decodes it.
  EXPECT_EQ(passwordsOf("postgresql://clerk:p%40ss@/nexor?password=two&host=/tmp"),
            (std::vector<std::string>{"p%40ss", "two", "p@ss"}));
  EXPECT_TRUE(passwordsOf("postgresql://clerk@db/nexor").empty());
  EXPECT_TRUE(isServerAddress("postgresql://db/nexor"));
  EXPECT_TRUE(isServerAddress("POSTGRES://db/nexor"));
  EXPECT_FALSE(isServerAddress("/data/postgresql/nexor.db"));
  EXPECT_FALSE(isServerAddress(":memory:"));
  const Case otherDatabase[] = {
      {"postgresql://clerk:pw@/nexor?host=/tmp/pg&port=5439", "postgresql://clerk:pw@/other?host=/tmp/pg&port=5439"},
      {"postgresql://db:5432", "postgresql://db:5432/other"},
      {"postgresql://db?host=/tmp", "postgresql://db/other?host=/tmp"},
      {"postgres:///nexor", "postgres:///other"},
  };
  for (const Case& c : otherDatabase) EXPECT_EQ(withDatabase(c.address, "other"), c.shown) << c.address;
}

}  // namespace
