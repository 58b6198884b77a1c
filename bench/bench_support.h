#pragma once
// What the benchmarks share: the size knob, the figures by which two sides of a comparison must
// agree, and the goals printed after the run with their ratios.
//
// NEXOR_BENCH_SCALE (a positive number, default 1) multiplies each benchmark's size: the demo
// company of the demo-based benchmarks, the row count of the others. A benchmark whose two sides
// give different rows, or that stops with an error, fails the run (exit status 1); a goal missed
// is reported, not failed, since timings depend on the machine. NEXOR_BENCH_SMOKE=1 makes each
// fixed iteration count one: the test run's short pass over every benchmark, which proves them,
// not the times.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/sql_params.h"

namespace nexor::bench {

inline double scale() {
  const char* text = std::getenv("NEXOR_BENCH_SCALE");
  if (!text || !*text) return 1;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (*end != '\0' || !(value > 0)) throw std::runtime_error("NEXOR_BENCH_SCALE must be a positive number");
  return value;
}
inline int scaled(int base) { return std::max(1, static_cast<int>(std::lround(base * scale()))); }

inline bool smoke() {
  const char* text = std::getenv("NEXOR_BENCH_SMOKE");
  return text && std::string_view(text) == "1";
}
// A benchmark's fixed iteration count, one in the smoke pass.
inline int iterations(int count) { return smoke() ? 1 : count; }

// A folder of this process's own in the temporary folder, empty, removed at exit: benchmarks run
// at once (the test runs of several checkouts) must not remove each other's databases.
inline std::filesystem::path runFolder(const std::string& name) {
  static std::vector<std::filesystem::path> folders;
  std::filesystem::path folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (folders.empty())
    std::atexit([] {
      for (const auto& f : folders) std::filesystem::remove_all(f);
    });
  folders.push_back(folder);
  return folder;
}

// Opens `file` with plain SQLite, none of our functions, with the cache size and journal mode the
// engine gives its own connections, so that both sides of a comparison read the same way.
inline sqlite3* openPlain(const std::string& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open " + file);
  sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
  return db;
}

// What two results are compared by: the row count and, per column, the sum of its numbers and an
// order-free hash of its texts.
struct Figures {
  std::size_t rows = 0;
  std::map<std::string, double> sums;
  std::map<std::string, std::uint64_t> texts;

  void number(const std::string& column, double value) { sums[column] += value; }
  void text(const std::string& column, std::string_view value) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : value) h = (h ^ c) * 1099511628211ull;
    texts[column] += h;
  }
};

// Steps `stmt` to its end.
inline Figures figuresOf(sqlite3_stmt* stmt) {
  Figures f;
  const int columns = sqlite3_column_count(stmt);
  std::vector<std::string> names;
  for (int c = 0; c < columns; ++c) names.push_back(db::upperAscii(sqlite3_column_name(stmt, c)));
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    ++f.rows;
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
          f.number(names[c], sqlite3_column_double(stmt, c));
          break;
        case SQLITE_TEXT:
          f.text(names[c], reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
          break;
        default:
          break;
      }
    }
  }
  return f;
}

// Every row of an open dataset.
inline Figures figuresOf(const db::Dataset& d) {
  Figures f;
  f.rows = static_cast<std::size_t>(d.rowCount());
  for (int c = 0; c < d.fieldCount(); ++c) {
    const db::Field& field = d.field(c);
    const std::string name = db::upperAscii(field.fieldName());
    for (int r = 0; r < d.rowCount(); ++r) {
      const db::Value v = d.valueAt(r, field);
      if (v.isNumber())
        f.number(name, v.toFloat());
      else if (v.type() == db::ValueType::DateTime)
        f.number(name, v.toDateTime().days);
      else if (const std::string* t = v.textIf())
        f.text(name, *t);
    }
  }
  return f;
}

// Every row of an engine result.
inline Figures figuresOf(const db::Result& result) {
  Figures f;
  f.rows = result.rows.size();
  for (const auto& row : result.rows)
    for (std::size_t c = 0; c < row.size() && c < result.columns.size(); ++c) {
      const db::Value& v = row[c];
      const std::string name = db::upperAscii(result.columns[c].name);
      if (v.isNumber())
        f.number(name, v.toFloat());
      else if (v.type() == db::ValueType::DateTime)
        f.number(name, v.toDateTime().days);
      else if (const std::string* t = v.textIf())
        f.text(name, *t);
    }
  return f;
}

inline bool& anyDifference() {
  static bool failed = false;
  return failed;
}

// Prints what differs and marks the run failed; true when both agree.
inline bool sameFigures(const std::string& what, const Figures& a, const Figures& b) {
  std::vector<std::string> differences;
  if (a.rows != b.rows) differences.push_back("rows " + std::to_string(a.rows) + " / " + std::to_string(b.rows));
  if (a.rows == 0) differences.push_back("no rows to compare");
  auto columns = [](const auto& m) {
    std::vector<std::string> out;
    for (const auto& [k, v] : m) out.push_back(k);
    return out;
  };
  if (columns(a.sums) != columns(b.sums)) differences.push_back("different numeric columns");
  if (columns(a.texts) != columns(b.texts)) differences.push_back("different text columns");
  for (const auto& [column, sum] : a.sums) {
    auto other = b.sums.find(column);
    if (other == b.sums.end()) continue;
    const double tolerance = 1e-9 * std::max({1.0, std::fabs(sum), std::fabs(other->second)});
    if (std::fabs(sum - other->second) > tolerance) {
      char line[160];
      std::snprintf(line, sizeof line, "sum of %s %.6f / %.6f", column.c_str(), sum, other->second);
      differences.push_back(line);
    }
  }
  for (const auto& [column, hash] : a.texts) {
    auto other = b.texts.find(column);
    if (other != b.texts.end() && other->second != hash) differences.push_back("texts of " + column);
  }
  if (differences.empty()) {
    std::printf("check %s: same %zu rows, %zu numeric and %zu text columns\n", what.c_str(), a.rows, a.sums.size(),
                a.texts.size());
    return true;
  }
  std::printf("CHECK FAILED %s:\n", what.c_str());
  for (const auto& d : differences) std::printf("  %s\n", d.c_str());
  anyDifference() = true;
  return false;
}

// The console report, keeping each benchmark's median time per iteration in milliseconds.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) failed_ = true;
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
        const double n = static_cast<double>(run.iterations);
        // By the whole run name ("Name/iterations:10/real_time") and by the benchmark with its
        // arguments alone, which a fixed iteration count or real-time mode leave out.
        const std::string propria =
            run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        std::vector<std::string> nomes = {run.run_name.str()};
        if (propria != nomes.front()) nomes.push_back(propria);
        for (const std::string& name : nomes) {
          real_[name].push_back(run.real_accumulated_time * 1e3 / n);
          cpu_[name].push_back(run.cpu_accumulated_time * 1e3 / n);
        }
      }
    ConsoleReporter::ReportRuns(runs);
  }
  // By real time, or by CPU time after useCpuTime(): on a machine other programs keep busy the
  // process's own time tells more. NaN when the benchmark did not run.
  void useCpuTime(bool cpu) { cpu_time_ = cpu; }
  // Some benchmark stopped with an error: its figure is missing, which no goal may pass over.
  bool failed() const { return failed_; }
  double milliseconds(const std::string& name) const {
    const auto& samples = cpu_time_ ? cpu_ : real_;
    auto it = samples.find(name);
    if (it == samples.end()) return NAN;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }

 private:
  std::map<std::string, std::vector<double>> real_, cpu_;
  bool cpu_time_ = false;
  bool failed_ = false;
};

// One line of the goals: the figure, its limit and the ratio of the two.
inline void goal(const std::string& text, double value, double limit, const char* unit) {
  if (std::isnan(value)) {
    std::printf("goal %-58s not measured\n", text.c_str());
    return;
  }
  std::printf("goal %-58s %9.2f%s  limit %7.2f%s  ratio %.2f  %s\n", text.c_str(), value, unit, limit, unit,
              value / limit, value <= limit ? "met" : "MISSED");
}

// A figure reported beside the goals, with no limit of its own.
inline void figure(const std::string& text, double value, const char* unit) {
  if (std::isnan(value))
    std::printf("     %-58s not measured\n", text.c_str());
  else
    std::printf("     %-58s %9.2f%s\n", text.c_str(), value, unit);
}

// Runs the benchmarks chosen on the command line, then `goals` with their times, then `beforeExit`
// (what must go while the libraries it uses are still there); the exit status, 1 when two sides
// differed or a benchmark stopped with an error.
inline int runAll(int argc, char** argv, const std::function<void(const GoalReporter&)>& goals,
                  const std::function<void()>& beforeExit = {}) {
  benchmark::Initialize(&argc, argv);
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nNEXOR_BENCH_SCALE %g; goals by real time:\n", scale());
  goals(reporter);
  std::printf("the same by the process's CPU time:\n");
  reporter.useCpuTime(true);
  goals(reporter);
  if (beforeExit) beforeExit();
  benchmark::Shutdown();
  return anyDifference() || reporter.failed() ? 1 : 0;
}

}  // namespace nexor::bench
