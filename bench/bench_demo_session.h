#pragma once
// The plug-in's session on the large demo company (times NEXOR_BENCH_SCALE), in a folder of the
// benchmark's own that goes when the program ends: where the screens' benchmarks start, as the
// host would open them.

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_support.h"
#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "database/demo/demo_company.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"

namespace nexor::bench {

// The large demo company `multiple` times, times NEXOR_BENCH_SCALE.
inline database::DemoScale demoScale(int multiple = 1) {
  const double factor = scale() * multiple;
  database::DemoScale s = database::DemoScale::large();
  for (int* n : {&s.products, &s.customers, &s.agents, &s.orders, &s.warehouses})
    *n = std::max(2, static_cast<int>(std::lround(*n * factor)));
  return s;
}

inline std::shared_ptr<db::sqlite::SqliteConnection> openDemoSession(const std::string& folderName) {
  const std::string file = (runFolder(folderName) / "demo.db").string();
  db::dialect::installOracleDialect();
  {
    auto owner = db::sqlite::openTrusted(file, "NEXOR");
    database::generateDemoCompany(*owner, demoScale());
  }
  auto session = std::dynamic_pointer_cast<db::sqlite::SqliteConnection>(db::sqlite::openTrusted(file, "DEMO"));
  if (!session) throw std::runtime_error("the benchmark needs the SQLite engine");
  IniciaBiblioteca();
  DataModule_Library->Database1.attach(session);
  session->execute("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(1); END;");
  return session;
}

// Runs a screen benchmark's cases offscreen, then its goals, then `release` (the screens it keeps
// open) and the library's exit while Qt is still up; the exit status.
inline int runScreenBenchmarks(int argc, char** argv, const std::function<void(const GoalReporter&)>& goals,
                               const std::function<void()>& release = {}) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return runAll(argc, argv, goals, [&] {
    if (release) release();
    LibExit();
  });
}

}  // namespace nexor::bench
