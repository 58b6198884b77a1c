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

#include "bench/bench_server.h"
#include "bench/bench_support.h"
#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "database/demo/demo_company.h"
#include "platform/db/open_database.h"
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

// The demo file as it stands, copied into a database of its own on the benchmarks' server, and the
// session of its user DEMO on company 1 there: the same screens on a sales floor's database.
struct ServerDemo {
  std::unique_ptr<ServerCopy> copy;
  std::shared_ptr<db::Connection> session;
};

inline ServerDemo openServerDemo(const db::Connection& file, const std::string& prefix) {
  ServerDemo d;
  d.copy = std::make_unique<ServerCopy>(serverAddress(), file.databaseName(), prefix);
  d.session = db::openDatabaseTrusted(d.copy->address(), "DEMO");
  // The address's own login opens it: the screens read as the user DEMO all the same.
  d.session->session().user = "DEMO";
  d.session->execute("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(1); END;");
  return d;
}

// While alive, the screens run on `session`; the library's database before it comes back after.
class ScreensOn {
 public:
  explicit ScreensOn(std::shared_ptr<db::Connection> session) : before_(DataModule_Library->Database1.handle()) {
    DataModule_Library->Database1.attach(std::move(session));
  }
  ~ScreensOn() { DataModule_Library->Database1.attach(before_); }
  ScreensOn(const ScreensOn&) = delete;
  ScreensOn& operator=(const ScreensOn&) = delete;

 private:
  std::shared_ptr<db::Connection> before_;
};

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
