#pragma once
// Small helpers shared by the engine tests: temporary database files and one-value queries.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/db/error.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/db/sqlite/statement_translator.h"

namespace engine_test {

// Engine tests speak SQLite's own SQL: hooks another suite of the same program may have installed
// (the Oracle dialect) are set aside for the test's lifetime, from before its members open
// connections until after they close.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest()
      : translators_(nexor::db::sqlite::translatorFactory()),
        runner_(nexor::db::sqlite::blockRunner()),
        setup_(nexor::db::sqlite::connectionSetup()) {
    nexor::db::sqlite::setTranslatorFactory(nullptr);
    nexor::db::sqlite::setBlockRunner(nullptr);
    nexor::db::sqlite::setConnectionSetup(nullptr);
  }
  ~EngineTest() override {
    nexor::db::sqlite::setTranslatorFactory(translators_);
    nexor::db::sqlite::setBlockRunner(runner_);
    nexor::db::sqlite::setConnectionSetup(setup_);
  }

 private:
  nexor::db::sqlite::TranslatorFactory translators_;
  nexor::db::sqlite::BlockRunner runner_;
  nexor::db::sqlite::ConnectionSetup setup_;
};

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
