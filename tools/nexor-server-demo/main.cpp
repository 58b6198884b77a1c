// nexor-server-demo --admin-file FILE --database NAME [--large] [--rebuild] --work DIR
//
// Puts the demo company on a server: a database NAME with the system's schema and routines, the
// same demo company the embedded demo builds (default or large scale), copied in from a file built
// in DIR, and the demo users as roles with the demo password (NEXOR_DEMO_PASSWORD, else "demo").
// FILE holds the postgresql:// address of an administrator's login (its password stays in that
// file, out of the command line). A database that already holds the demo is kept, and its
// accounts brought up to date; --rebuild builds it again. The database takes its name only when
// whole, so a run stopped midway leaves none.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "database/demo/demo_company.h"
#include "database/demo/demo_settings.h"
#include "database/postgres/copy_to_server.h"
#include "database/postgres/server_accounts.h"
#include "database/postgres/server_schema.h"
#include "platform/db/error.h"
#include "platform/db/postgres/postgres_address.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace {

namespace fs = std::filesystem;
using nexor::db::postgres::PostgresConnection;

int usage() {
  std::cerr << "usage: nexor-server-demo --admin-file FILE --database NAME [--large] [--rebuild] --work DIR\n";
  return 2;
}

bool exists(PostgresConnection& admin, const std::string& database) {
  return !admin.executeNative("SELECT 1 FROM pg_database WHERE datname = :NAME", {{"NAME", database}}).rows.empty();
}

bool isPlainName(const std::string& name) {
  if (name.empty() || name.size() > 50) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return name[0] >= 'a' && name[0] <= 'z';
}

void giveAccounts(PostgresConnection& database) {
  nexor::database::postgres::grantApplicationRights(database);
  const std::string password = nexor::database::demoPassword();
  for (const char* user : nexor::database::kDemoUsers)
    nexor::database::postgres::createServerUser(database, user, password);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void build(PostgresConnection& admin, const std::string& adminAddress, const std::string& name, bool large,
           const fs::path& work) {
  const std::string building = name + "_building";
  admin.executeNative("DROP DATABASE IF EXISTS " + building + " WITH (FORCE)");
  admin.executeNative("CREATE DATABASE " + building);
  {
    auto server = PostgresConnection::open(nexor::db::postgres::withDatabase(adminAddress, building));
    server->executeNative("CREATE EXTENSION IF NOT EXISTS orafce");
    auto start = std::chrono::steady_clock::now();
    std::cout << "Creating the schema and the routines..." << std::endl;
    nexor::database::postgres::createServerSchema(*server);

    const fs::path file = work / ("demo-build-" + std::to_string(::getpid()) + ".db");
    struct Remove {
      fs::path file;
      ~Remove() {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix, ignored);
      }
    } remove{file};
    std::cout << "Building the demo company (" << (large ? "large" : "default") << " scale)..." << std::endl;
    start = std::chrono::steady_clock::now();
    auto demo = nexor::db::sqlite::SqliteConnection::open(file.string());
    nexor::database::generateDemoCompany(*demo,
                                         large ? nexor::database::DemoScale::large() : nexor::database::DemoScale{});
    std::printf("  built in %.1f s\n", secondsSince(start));
    std::cout << "Copying it to the server..." << std::endl;
    start = std::chrono::steady_clock::now();
    const nexor::database::postgres::CopySummary copied = nexor::database::postgres::copyToServer(*demo, *server);
    std::printf("  %lld rows of %lld tables in %.1f s\n", static_cast<long long>(copied.rows),
                static_cast<long long>(copied.tables), secondsSince(start));
    giveAccounts(*server);
  }
  // Named only when whole: a database of this name is always a complete demo.
  admin.executeNative("ALTER DATABASE " + building + " RENAME TO " + name);
}

}  // namespace

int main(int argc, char** argv) {
  std::string adminFile, name, work;
  bool large = false, rebuild = false;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--large") {
      large = true;
    } else if (a == "--rebuild") {
      rebuild = true;
    } else if ((a == "--admin-file" || a == "--database" || a == "--work") && i + 1 < args.size()) {
      (a == "--admin-file" ? adminFile : a == "--database" ? name : work) = args[++i];
    } else {
      return usage();
    }
  }
  if (adminFile.empty() || work.empty() || !isPlainName(name)) return usage();

  std::string adminAddress;
  {
    std::ifstream in(adminFile);
    std::getline(in, adminAddress);
  }
  if (!nexor::db::postgres::isServerAddress(adminAddress)) {
    std::cerr << "nexor-server-demo: " << adminFile << " holds no postgresql:// address\n";
    return 1;
  }
  try {
    auto admin = PostgresConnection::open(adminAddress);
    if (rebuild && exists(*admin, name)) {
      std::cout << "Removing the database " << name << "..." << std::endl;
      admin->executeNative("DROP DATABASE " + name + " WITH (FORCE)");
    }
    if (!exists(*admin, name)) {
      build(*admin, adminAddress, name, large, work);
      return 0;
    }
    auto server = PostgresConnection::open(nexor::db::postgres::withDatabase(adminAddress, name));
    if (server->executeNative("SELECT 1 FROM pg_tables WHERE schemaname = 'nexor_fis' AND tablename = 'empresa'")
            .rows.empty() ||
        server->executeNative("SELECT 1 FROM nexor_fis.empresa LIMIT 1").rows.empty()) {
      std::cerr << "nexor-server-demo: the database " << name
                << " exists but holds no demo company: it was left as it is (--rebuild replaces it)\n";
      return 1;
    }
    std::cout << "The database " << name << " already holds the demo company: kept (--rebuild builds it again)."
              << std::endl;
    giveAccounts(*server);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "nexor-server-demo: " << e.what() << '\n';
    return 1;
  }
}
