// A sales floor at once: N clerks, each a process of its own with a session of its own, entering,
// changing and closing orders on the large demo company for a bounded time, for N = 1, 2, 4, 8,
// 16, 32. Each save is one transaction: a new order with its items, a changed quantity with the
// header's change mark, or the close block the detail sends. A clerk whose save meets another
// session's lock (ORA-00054) or a deadlock (ORA-00060) counts it, gives the save up and goes on.
// Afterwards every order the clerks saved is checked against what each clerk knows it committed:
// its items and their quantities, its close, and the reservations the open items must hold; an
// order lost, changed or half-written fails the run (exit 1). Reported: saves and new orders per
// second and the 95th-percentile save, per N. Goals: throughput grows with N up to the machine's
// cores; the 95th-percentile save under 300 ms at N = 16.
//
// On the server when NEXOR_BENCH_POSTGRES (or NEXOR_TEST_POSTGRES) holds a postgresql:// address
// (the demo copied into a database of its own there, dropped at the end), else on the embedded
// file, which one writer at a time holds: the others meet its lock (ORA-00054). NEXOR_LOAD_CLERKS
// (default "1,2,4,8,16,32") and NEXOR_LOAD_SECONDS (default 10) bound the run; the smoke pass runs
// 1 and 2 clerks for a second.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_demo_session.h"
#include "bench/bench_server.h"
#include "bench/bench_support.h"
#include "database/routines/database_routines.h"
#include "platform/db/error.h"
#include "platform/db/open_database.h"
#include "platform/db/routines.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoSQL.h"

using namespace nexor;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<int> clerkCounts() {
  const char* text = std::getenv("NEXOR_LOAD_CLERKS");
  std::string list = text && *text ? text : (bench::smoke() ? "1,2" : "1,2,4,8,16,32");
  std::vector<int> counts;
  std::stringstream in(list);
  for (std::string n; std::getline(in, n, ',');) counts.push_back(std::max(1, std::stoi(n)));
  return counts;
}

double seconds() {
  const char* text = std::getenv("NEXOR_LOAD_SECONDS");
  if (text && *text) return std::max(0.2, std::stod(text));
  return bench::smoke() ? 1 : 10;
}

// The order every clerk copies: an open order of the demo with its header and items as stored.
struct Model {
  std::vector<std::string> headerColumns;
  std::vector<db::Value> header;
  std::vector<std::string> itemColumns;
  std::vector<std::vector<db::Value>> items;
};

Model readModel(db::Connection& c) {
  const db::Result order = c.execute(
      "SELECT P.SEQUENCIAL_PEDIDO FROM NEXOR_VEN.PEDIDO P WHERE P.SITUACAO = 'A' AND "
      "P.SEQUENCIAL_PEDIDO_ORIGEM IS NULL AND NVL(P.DISTRIBUICAO_REDE, 0) = 0 AND (SELECT COUNT(*) FROM "
      "NEXOR_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO "
      "= P.SEQUENCIAL_PEDIDO AND I.ROTULO IS NULL AND NVL(I.EXPEDIDO, 0) = 0) >= 3 ORDER BY P.SEQUENCIAL_PEDIDO");
  if (order.rows.empty()) throw std::runtime_error("the demo holds no open order with three items");
  for (const auto& candidate : order.rows) {
    const db::BindList p = {{"P", candidate[0]}};
    // The model must pass the close's validation as it stands.
    const db::Result valid = c.execute("SELECT NEXOR_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(:P) FROM DUAL", p);
    if (!valid.rows[0][0].isNull()) continue;
    Model m;
    const db::Result h = c.execute("SELECT * FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", p);
    for (const auto& col : h.columns) m.headerColumns.push_back(col.name);
    m.header = h.rows.at(0);
    const db::Result i = c.execute(
        "SELECT * FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND ROTULO IS NULL AND NVL(EXPEDIDO, 0) = 0 "
        "ORDER BY SEQUENCIAL_ITEM_PEDIDO",
        p);
    for (const auto& col : i.columns) m.itemColumns.push_back(col.name);
    m.items = i.rows;
    return m;
  }
  throw std::runtime_error("no open order of the demo passes the close's validation");
}

std::string insertOf(const std::string& table, const std::vector<std::string>& columns) {
  std::string names, markers;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    names += (i ? ", " : "") + columns[i];
    markers += (i ? ", :V" : ":V") + std::to_string(i);
  }
  return "INSERT INTO " + table + " (" + names + ") VALUES (" + markers + ")";
}

db::BindList bindsOf(const std::vector<db::Value>& values) {
  db::BindList binds;
  for (std::size_t i = 0; i < values.size(); ++i) binds.push_back({"V" + std::to_string(i), values[i]});
  return binds;
}

std::size_t columnOf(const std::vector<std::string>& columns, const std::string& name) {
  const auto at = std::find(columns.begin(), columns.end(), name);
  if (at == columns.end()) throw std::runtime_error("the model lacks " + name);
  return static_cast<std::size_t>(at - columns.begin());
}

// What one clerk knows it committed, order by order.
struct OrderLedger {
  std::map<long long, double> items;  // item → quantity
  bool closed = false;
};

struct ClerkReport {
  std::vector<double> saveMs;
  long long newOrders = 0, conflicts = 0;
  std::map<long long, OrderLedger> orders;
};

bool isConflict(const db::Error& e) { return e.code() == 54 || e.code() == 60; }

class Clerk {
 public:
  Clerk(std::shared_ptr<db::Connection> c, const Model& model, unsigned seed)
      : c_(std::move(c)), model_(model), random_(seed) {}

  ClerkReport work(Clock::time_point until) {
    while (Clock::now() < until) {
      const int choice = std::uniform_int_distribution<int>(0, 9)(random_);
      const auto started = Clock::now();
      bool saved = false;
      try {
        if (open_.empty() || choice < 4)
          saved = enter();
        else if (choice < 8)
          saved = change();
        else
          saved = close();
      } catch (const db::Error& e) {
        c_->rollback();
        if (!isConflict(e)) throw;
        ++report_.conflicts;
      }
      if (saved) report_.saveMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    }
    return std::move(report_);
  }

 private:
  long long draw(const char* sequence) {
    return c_->execute(std::string("SELECT ") + sequence + ".NEXTVAL FROM DUAL").rows.at(0).at(0).toInteger();
  }
  double quantity() { return std::uniform_int_distribution<int>(1, 40)(random_); }

  bool enter() {
    c_->startTransaction();
    const long long order = draw("NEXOR_VEN.SQ_PEDIDO");
    std::vector<db::Value> header = model_.header;
    header[columnOf(model_.headerColumns, "SEQUENCIAL_PEDIDO")] = db::Value(order);
    header[columnOf(model_.headerColumns, "NUMERO_PEDIDO")] = db::Value("C" + std::to_string(order));
    header[columnOf(model_.headerColumns, "FECHADO")] = db::Value(0LL);
    c_->execute(insertOf("NEXOR_VEN.PEDIDO", model_.headerColumns), bindsOf(header));
    OrderLedger ledger;
    const std::size_t key = columnOf(model_.itemColumns, "SEQUENCIAL_ITEM_PEDIDO");
    const std::size_t parent = columnOf(model_.itemColumns, "SEQUENCIAL_PEDIDO");
    const std::size_t amount = columnOf(model_.itemColumns, "QUANTIDADE");
    for (std::vector<db::Value> item : model_.items) {
      const long long id = draw("NEXOR_VEN.SQ_ITEM_PEDIDO");
      item[key] = db::Value(id);
      item[parent] = db::Value(order);
      item[amount] = db::Value(quantity());
      c_->execute(insertOf("NEXOR_VEN.ITEM_PEDIDO", model_.itemColumns), bindsOf(item));
      ledger.items[id] = item[amount].toFloat();
    }
    c_->commit();
    report_.orders[order] = ledger;
    open_.push_back(order);
    ++report_.newOrders;
    return true;
  }

  long long pickOpen() { return open_[std::uniform_int_distribution<std::size_t>(0, open_.size() - 1)(random_)]; }

  bool change() {
    const long long order = pickOpen();
    OrderLedger& ledger = report_.orders[order];
    auto item = ledger.items.begin();
    std::advance(item, std::uniform_int_distribution<std::size_t>(0, ledger.items.size() - 1)(random_));
    const double q = quantity();
    c_->startTransaction();
    c_->execute("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = :Q WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
                {{"Q", db::Value(q)}, {"I", db::Value(item->first)}});
    c_->execute("UPDATE NEXOR_VEN.PEDIDO SET DATA_ALTERACAO = SYSDATE WHERE SEQUENCIAL_PEDIDO = :P",
                {{"P", db::Value(order)}});
    c_->commit();
    item->second = q;
    return true;
  }

  bool close() {
    const long long order = pickOpen();
    // The block commits itself, as the detail sends it.
    c_->execute(SQL_FechaPedido, {{"SEQUENCIAL_PEDIDO", db::Value(order)}});
    report_.orders[order].closed = true;
    open_.erase(std::find(open_.begin(), open_.end(), order));
    return true;
  }

  std::shared_ptr<db::Connection> c_;
  const Model& model_;
  std::mt19937 random_;
  std::vector<long long> open_;
  ClerkReport report_;
};

void writeReport(const std::string& file, const ClerkReport& r) {
  std::ofstream out(file);
  out.precision(17);
  out << r.newOrders << ' ' << r.conflicts << ' ' << r.saveMs.size() << '\n';
  for (double ms : r.saveMs) out << ms << '\n';
  out << r.orders.size() << '\n';
  for (const auto& [order, ledger] : r.orders) {
    out << order << ' ' << ledger.closed << ' ' << ledger.items.size();
    for (const auto& [item, q] : ledger.items) out << ' ' << item << ' ' << q;
    out << '\n';
  }
}

ClerkReport readReport(const std::string& file) {
  std::ifstream in(file);
  ClerkReport r;
  std::size_t saves = 0, orders = 0;
  if (!(in >> r.newOrders >> r.conflicts >> saves)) throw std::runtime_error("a clerk left no report");
  r.saveMs.resize(saves);
  for (double& ms : r.saveMs) in >> ms;
  in >> orders;
  for (std::size_t o = 0; o < orders; ++o) {
    long long order = 0;
    std::size_t items = 0;
    OrderLedger ledger;
    in >> order >> ledger.closed >> items;
    for (std::size_t i = 0; i < items; ++i) {
      long long item = 0;
      double q = 0;
      in >> item >> q;
      ledger.items[item] = q;
    }
    r.orders[order] = ledger;
  }
  if (!in) throw std::runtime_error("a clerk's report is cut short");
  return r;
}

// Every order the clerks committed, as they committed it; the problems found, one line each.
std::vector<std::string> checkOrders(db::Connection& c, const std::map<long long, OrderLedger>& orders) {
  std::vector<std::string> problems;
  for (const auto& [order, ledger] : orders) {
    const db::BindList p = {{"P", db::Value(order)}};
    const std::string name = "order " + std::to_string(order);
    const db::Result header = c.execute("SELECT NVL(FECHADO, 0) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", p);
    if (header.rows.empty()) {
      problems.push_back(name + " is lost");
      continue;
    }
    if ((header.rows[0][0].toFloat() == 1) != ledger.closed)
      problems.push_back(name + (ledger.closed ? " was closed but is open" : " is closed but was never closed"));
    std::map<long long, double> stored;
    for (const auto& row :
         c.execute("SELECT SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                   p)
             .rows)
      stored[row[0].toInteger()] = row[1].toFloat();
    if (stored != ledger.items) problems.push_back(name + "'s items differ from what its clerk committed");
    // The reservations the open items must hold, item by item, and no other.
    const std::string held =
        "SELECT SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO FROM "
        "NEXOR_VEN.ESTOQUE_RESERVADO "
        "WHERE SEQUENCIAL_PEDIDO = :P";
    const std::string owed =
        "SELECT SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO FROM "
        "NEXOR_VEN.V_RESERVA_ITEM_ABERTO WHERE SEQUENCIAL_PEDIDO = :P";
    auto byItem = [&c, &p](const std::string& sql) {
      std::map<long long, std::pair<double, double>> rows;
      for (const auto& r : c.execute(sql, p).rows) rows[r[0].toInteger()] = {r[1].toFloat(), r[2].toFloat()};
      return rows;
    };
    const bool reservationsAgree = byItem(held) == byItem(owed);
    if (!reservationsAgree) problems.push_back(name + "'s reservations differ from what its open items hold");
  }
  return problems;
}

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t at =
      std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())));
  return values[at];
}

// Opens a session of the clerk's own on the database, as a workstation logs in.
std::shared_ptr<db::Connection> clerkSession(const std::string& database) {
  auto c = db::openDatabaseTrusted(database, "DEMO");
  // On a server the address's own login opens it: the clerk works as the user DEMO all the same.
  c->session().user = "DEMO";
  c->execute("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(1); END;");
  return c;
}

struct RunFigures {
  int clerks = 0;
  double savesPerSecond = 0, ordersPerSecond = 0, p95 = 0, median = 0;
  long long conflicts = 0;
};

RunFigures runClerks(const std::string& database, const Model& model, int clerks, double span,
                     std::map<long long, OrderLedger>& all, const std::filesystem::path& folder) {
  std::vector<pid_t> children;
  const auto start = Clock::now() + std::chrono::milliseconds(300);
  const auto until = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(span));
  std::fflush(nullptr);  // a child must not print what the parent had not written yet
  for (int k = 0; k < clerks; ++k) {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      int status = 0;
      try {
        auto session = clerkSession(database);
        std::this_thread::sleep_until(start);
        Clerk clerk(session, model, static_cast<unsigned>(clerks * 100 + k));
        writeReport((folder / ("clerk-" + std::to_string(k))).string(), clerk.work(until));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "clerk %d of %d stopped: %s\n", k + 1, clerks, e.what());
        status = 1;
      }
      std::fflush(nullptr);
      ::_exit(status);
    }
    children.push_back(pid);
  }
  bool failed = false;
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  if (failed) throw std::runtime_error("a clerk stopped with an error");
  RunFigures f;
  f.clerks = clerks;
  std::vector<double> saves;
  long long orders = 0;
  for (int k = 0; k < clerks; ++k) {
    ClerkReport r = readReport((folder / ("clerk-" + std::to_string(k))).string());
    saves.insert(saves.end(), r.saveMs.begin(), r.saveMs.end());
    orders += r.newOrders;
    f.conflicts += r.conflicts;
    all.insert(r.orders.begin(), r.orders.end());
  }
  f.savesPerSecond = static_cast<double>(saves.size()) / span;
  f.ordersPerSecond = static_cast<double>(orders) / span;
  f.p95 = percentile(saves, 0.95);
  f.median = percentile(saves, 0.5);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--benchmark_", 0) != 0) {
      std::fprintf(stderr, "usage: %s (NEXOR_LOAD_CLERKS, NEXOR_LOAD_SECONDS, NEXOR_BENCH_POSTGRES)\n", argv[0]);
      return 2;
    }
  try {
    db::dialect::installOracleDialect();
    database::registerDatabaseRoutines(db::RoutineRegistry::global());
    const std::filesystem::path folder = bench::runFolder("nexor-load-bench");
    const std::string file = (folder / "demo.db").string();
    {
      auto owner = db::sqlite::openTrusted(file, "NEXOR");
      database::generateDemoCompany(*owner, bench::demoScale());
    }
    const std::string server = bench::serverAddress();
    std::unique_ptr<bench::ServerCopy> copy;
    if (!server.empty()) copy = std::make_unique<bench::ServerCopy>(server, file, "nexor_load_bench");
    const std::string database = copy ? copy->address() : file;
    const Model model = [&] {
      auto session = clerkSession(database);
      return readModel(*session);
    }();

    std::printf("%s, the large demo at scale %g, %g s per run, %ld cores\n", copy ? "server" : "embedded file",
                bench::scale(), seconds(), ::sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%8s %12s %12s %10s %10s %10s\n", "clerks", "saves/s", "orders/s", "median ms", "p95 ms", "conflicts");
    std::map<long long, OrderLedger> all;
    std::vector<RunFigures> runs;
    for (int clerks : clerkCounts()) {
      runs.push_back(runClerks(database, model, clerks, seconds(), all, folder));
      const RunFigures& f = runs.back();
      std::printf("%8d %12.1f %12.1f %10.1f %10.1f %10lld\n", f.clerks, f.savesPerSecond, f.ordersPerSecond, f.median,
                  f.p95, f.conflicts);
      std::fflush(stdout);
    }
    auto checker = clerkSession(database);
    const std::vector<std::string> problems = checkOrders(*checker, all);
    std::printf("%zu orders checked: %s\n", all.size(), problems.empty() ? "every one whole" : "PROBLEMS");
    for (const std::string& p : problems) std::printf("  %s\n", p.c_str());
    for (const RunFigures& f : runs)
      if (f.clerks == 16)
        std::printf("goal: 95th-percentile save at 16 clerks under 300 ms: %.1f ms (%s)\n", f.p95,
                    f.p95 < 300 ? "met" : "missed");
    for (std::size_t i = 1; i < runs.size(); ++i)
      if (runs[i].clerks <= ::sysconf(_SC_NPROCESSORS_ONLN))
        std::printf("goal: throughput grows from %d to %d clerks: %.1f → %.1f saves/s (%s)\n", runs[i - 1].clerks,
                    runs[i].clerks, runs[i - 1].savesPerSecond, runs[i].savesPerSecond,
                    runs[i].savesPerSecond > runs[i - 1].savesPerSecond ? "met" : "missed");
    return problems.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "load_bench: %s\n", e.what());
    return 1;
  }
}
