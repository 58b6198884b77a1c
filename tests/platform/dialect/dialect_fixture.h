#pragma once
// A small catalog and the same schema in a plain SQLite database, so that printed SQL can be
// prepared and run. The ora_* functions are test stand-ins with just enough of Oracle's rules for
// the cases here; the real library is tested on its own.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/db/dialect/rewriter.h"
#include "platform/db/error.h"
#include "platform/db/sqlite/dialect/memory_catalog.h"

namespace nexor::db::dialect::testing {

// Values bound by name; "" binds NULL, as the engine does for empty text.
struct BoundValue {
  std::string name;
  FieldType type;
  std::string text;
};

class DialectTest : public ::testing::Test {
 protected:
  DialectTest();
  ~DialectTest() override;

  Rewrite rewrite(const std::string& sql, const std::vector<BindSpec>& binds = {});
  // SQLite's verdict on printed SQL: empty when it prepares.
  std::string prepareError(const std::string& sqliteSql);
  void exec(const std::string& sqliteSql);
  // Rewrites, runs and returns the rows, each value as text ("NULL" for NULL), cells joined by '|'.
  std::vector<std::string> run(const std::string& oracleSql, const std::vector<BoundValue>& values = {});
  // The Oracle error code of a rewrite, 0 when it succeeds.
  int refusal(const std::string& oracleSql, const std::vector<BindSpec>& binds = {});

  MemoryCatalog catalog;
  sqlite3* db = nullptr;
};

}  // namespace nexor::db::dialect::testing
