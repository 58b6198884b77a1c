#pragma once
// The probe on the server: the same expressions against the server's Oracle function library, in
// a schema of its own dropped after the test. A whole number is described as SQLite's integer,
// any other number as its fraction.

#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "platform/db/postgres/oracle_library.h"
#include "sqlite_probe.h"
#include "support/server_test_support.h"

namespace nexor::db::dialect::testing {

class ServerProbe : public Probe {
 public:
  explicit ServerProbe(const std::string& address) : schema_(address) {
    db_ = schema_.connect();
    postgres::installOracleLibrary(*db_);
    db_->executeNative("SET search_path TO " + schema_.schema() + ", public, nexor_oracle, oracle");
  }

  bool onServer() const override { return true; }

  std::string query(const std::string& sql) override {
    try {
      auto result = db_->executeNative(sql);
      if (result.rows.empty()) return "no row";
      return describe(result.rows.front().front());
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  void exec(const std::string& sql) override { db_->executeNative(sql); }
  void setNls(const std::string& name, const std::string& value) override {
    std::string setting = "nexor.nls." + name;
    for (char& c : setting) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    db_->executeNative("SELECT set_config(:NAME, :VALUE, false)", {{"NAME", Value(setting)}, {"VALUE", Value(value)}});
  }

  static std::string describe(const Value& v) {
    switch (v.type()) {
      case ValueType::Null:
        return "NULL";
      case ValueType::Integer:
        return std::to_string(v.toInteger());
      case ValueType::Float: {
        const double number = v.toFloat();
        if (number == std::trunc(number) && std::abs(number) < 1e15)
          return std::to_string(static_cast<std::int64_t>(number));
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, number);
        return "r" + std::string(buf, res.ptr);
      }
      case ValueType::Text:
        return "'" + v.toText() + "'";
      case ValueType::DateTime:
        return "date " + v.toText();
      default:
        return "blob";
    }
  }

 private:
  server_test::ServerSchema schema_;
  std::shared_ptr<postgres::PostgresConnection> db_;
};

// Why a case runs on SQLite only (the third field of its row).
inline constexpr const char* kEmptyTextIsPrintedAsNull = "the printer writes '' as NULL for the server";
inline constexpr const char* kNumbersArePrintedAsText = "the printer hands numbers to text functions through ora_text";
inline constexpr const char* kTextIsPrintedAsNumber = "the printer hands text to number functions through ora_num";
inline constexpr const char* kExactOnServer =
    "the server's numbers are exact beyond 64 bits and 15 digits (and reach this probe as doubles)";
inline constexpr const char* kDayNumbers = "SQLite's dates are day numbers, the server's timestamps";
inline constexpr const char* kSqlitesOwnMessage = "SQLite's own message; the server answers in Oracle's form";

// A suite run once per engine: parameter "sqlite" or "postgres" (skipped without a server).
class OnEachEngine : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "sqlite") {
      probe_ = std::make_unique<SqliteProbe>();
      return;
    }
    if (server_test::serverAddress().empty()) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
    probe_ = std::make_unique<ServerProbe>(server_test::serverAddress());
  }
  Probe& probe() { return *probe_; }

 private:
  std::unique_ptr<Probe> probe_;
};

}  // namespace nexor::db::dialect::testing
