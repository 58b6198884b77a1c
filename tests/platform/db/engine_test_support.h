#pragma once
// Small helpers shared by the engine tests: temporary database files and one-value queries.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/db/error.h"
#include "platform/db/sqlite/sqlite_engine.h"

namespace engine_test {

// A database file in a fresh temporary folder, removed with its WAL files afterwards.
class TempDatabase {
 public:
  TempDatabase() {
    std::random_device random;
    dir_ = std::filesystem::temp_directory_path() / ("nexor-engine-" + std::to_string(random()));
    std::filesystem::create_directories(dir_);
  }
  ~TempDatabase() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path() const { return (dir_ / "nexor.db").string(); }

 private:
  std::filesystem::path dir_;
};

inline std::shared_ptr<nexor::db::sqlite::SqliteConnection> sqliteOf(const std::shared_ptr<nexor::db::Connection>& c) {
  return std::dynamic_pointer_cast<nexor::db::sqlite::SqliteConnection>(c);
}

inline nexor::db::Value scalar(nexor::db::Connection& c, const std::string& sql,
                               const nexor::db::BindList& binds = {}) {
  nexor::db::Result r = c.execute(sql, binds);
  EXPECT_EQ(r.rows.size(), 1u) << sql;
  return r.rows.empty() ? nexor::db::Value() : r.rows[0][0];
}

// The Oracle-form error a call raises; fails the test when it raises none.
template <typename F>
nexor::db::Error errorOf(F&& f) {
  try {
    f();
  } catch (const nexor::db::Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return nexor::db::Error(-1, "no error");
}

}  // namespace engine_test
