#pragma once
// Runs "SELECT <expression>" on a database carrying the Oracle functions and describes the single
// result as text: NULL, 12, r2.5 (a fraction), 'abc' (text) or the error text. SQLite always;
// the server when NEXOR_TEST_POSTGRES names one (server_probe.h).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <charconv>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/sqlite/dialect/functions/oracle_functions.h"

namespace nexor::db::dialect::testing {

class Probe {
 public:
  virtual ~Probe() = default;
  virtual bool onServer() const = 0;
  // The first column of the first row of any statement.
  virtual std::string query(const std::string& sql) = 0;
  virtual void exec(const std::string& sql) = 0;
  // One of the session's NLS settings (NLS_NUMERIC_CHARACTERS, NLS_DATE_FORMAT).
  virtual void setNls(const std::string& name, const std::string& value) = 0;
  std::string eval(const std::string& expression) { return query("SELECT " + expression); }
};

class SqliteProbe : public Probe {
 public:
  SqliteProbe() {
    sqlite3_open(":memory:", &db_);
    registerOracleFunctions(db_, &session);
  }
  ~SqliteProbe() override { sqlite3_close(db_); }
  SqliteProbe(const SqliteProbe&) = delete;
  SqliteProbe& operator=(const SqliteProbe&) = delete;

  sqlite3* db() const { return db_; }
  bool onServer() const override { return false; }

  std::string query(const std::string& sql) override {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return sqlite3_errmsg(db_);
    std::string out;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
      out = describe(sqlite3_column_value(stmt, 0));
    else if (rc == SQLITE_DONE)
      out = "no row";
    else
      out = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return out;
  }

  void exec(const std::string& sql) override {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : "?";
      sqlite3_free(error);
      throw std::runtime_error(message);
    }
  }

  void setNls(const std::string& name, const std::string& value) override { session.nls[name] = value; }

  static std::string describe(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
      case SQLITE_NULL:
        return "NULL";
      case SQLITE_INTEGER:
        return std::to_string(sqlite3_value_int64(v));
      case SQLITE_FLOAT: {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, sqlite3_value_double(v));
        return "r" + std::string(buf, res.ptr);
      }
      case SQLITE_TEXT:
        return "'" + std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)) + "'";
      default:
        return "blob";
    }
  }

  SessionState session;

 private:
  sqlite3* db_ = nullptr;
};

struct ProbeCase {
  const char* expression;
  const char* expected;
  // Set where the server cannot give this answer yet: the reason, and the case runs on SQLite only.
  const char* notOnServer = nullptr;
};

inline void expectAll(Probe& probe, std::initializer_list<ProbeCase> cases) {
  for (const auto& c : cases) {
    if (c.notOnServer && probe.onServer()) continue;
    EXPECT_EQ(probe.eval(c.expression), c.expected) << c.expression;
  }
}

}  // namespace nexor::db::dialect::testing
