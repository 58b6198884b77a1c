// nexor-sql --database PATH|ADDRESS [--user NAME] [--sysdate TIME] [--bind NAME:TYPE=VALUE] -c "STATEMENT" ...
// nexor-sql --database PATH|ADDRESS [--user NAME] [--sysdate TIME] [--bind NAME:TYPE=VALUE ...] FILE
//
// Runs the statements in order on one connection, with auto-commit, through the same engine,
// Oracle dialect and stored routines as the system. A database file that does not exist is
// created with the schema, and standard error says so (a mistyped name would otherwise go
// unnoticed). A postgresql:// address opens that server's database; there the system's users are
// roles, so --user logs in as that role (its password as libpq finds it: the address, PGPASSWORD or
// the password file, never the command line), and without it the address's login is the user.
// --sysdate holds SYSDATE at "dd/mm/yyyy hh:nn:ss" on either engine. The first failing statement
// ends the run, unless WHENEVER SQLERROR CONTINUE came before it (as in SQL*Plus; WHENEVER SQLERROR
// EXIT restores that): the error is printed where it happened and the run ends with code 1.
// Query rows are printed tab-separated under a header of column names, a block's OUT values the
// same way under their names. A statement is bound the values of the --bind options before it (all
// of them for a FILE) that it names. The text goes to the Oracle path as it stands: DDL and the
// engine's own statements are refused there, so only the schema builder changes the schema.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "database/routines/database_routines.h"
#include "database/schema_builder.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/open_database.h"
#include "platform/db/postgres/postgres_address.h"
#include "platform/db/routines.h"
#include "platform/db/server_clock.h"
#include "platform/db/sql_params.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "tools/nexor-sql/bind_option.h"
#include "tools/nexor-sql/sql_script.h"

namespace {

using nexor::db::FieldType;
using nexor::db::Value;
using nexor::db::ValueType;

int fail(const std::string& message) {
  std::cerr << "nexor-sql: " << message << '\n';
  return 1;
}

int usage() {
  std::cerr << "usage: nexor-sql --database PATH|ADDRESS [--user NAME] [--sysdate \"DD/MM/YYYY HH:MI:SS\"] "
               "[--bind NAME:TYPE=VALUE] -c \"STATEMENT\" [[--bind ...] -c \"STATEMENT\" ...]\n"
               "       nexor-sql --database PATH|ADDRESS [--user NAME] [--sysdate \"DD/MM/YYYY HH:MI:SS\"] "
               "[--bind NAME:TYPE=VALUE ...] FILE\n"
               "TYPE: TEXT NUMBER INTEGER DATE BLOB; NAME:TYPE alone binds NULL\n"
               "ADDRESS: postgresql://[user[:password]@][host][:port]/database[?host=socket-folder&...]\n";
  return 2;
}

std::string cellText(const Value& value, FieldType type) {
  if (value.isNull()) return {};
  if (value.type() == ValueType::DateTime || (type == FieldType::DateTime && value.isNumber()))
    return nexor::db::formatDateTime(value.toDateTime());
  std::string text = value.toText();
  // Tabs and line breaks inside a value would break the row layout.
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

void printOutputs(const nexor::db::BindList& outputs) {
  if (outputs.empty()) return;
  for (std::size_t i = 0; i < outputs.size(); ++i) std::cout << (i ? "\t" : "") << outputs[i].name;
  std::cout << '\n';
  for (std::size_t i = 0; i < outputs.size(); ++i)
    std::cout << (i ? "\t" : "") << cellText(outputs[i].value, outputs[i].type);
  std::cout << '\n';
}

void printResult(const nexor::db::Result& result) {
  printOutputs(result.outputs);
  if (result.columns.empty()) return;
  for (std::size_t i = 0; i < result.columns.size(); ++i) std::cout << (i ? "\t" : "") << result.columns[i].name;
  std::cout << '\n';
  for (const auto& row : result.rows) {
    for (std::size_t i = 0; i < row.size(); ++i)
      std::cout << (i ? "\t" : "") << cellText(row[i], result.columns[i].type);
    std::cout << '\n';
  }
}

// WHENEVER SQLERROR CONTINUE|EXIT: the tool's own command, as SQL*Plus reads it.
std::optional<bool> wheneverSqlError(const std::string& statement) {
  std::istringstream words(statement);
  std::string whenever, sqlerror, action, rest;
  words >> whenever >> sqlerror >> action >> rest;
  if (!nexor::db::sameName(whenever, "WHENEVER") || !nexor::db::sameName(sqlerror, "SQLERROR")) return std::nullopt;
  if (!action.empty() && action.back() == ';') action.pop_back();
  if (rest.empty() && nexor::db::sameName(action, "CONTINUE")) return true;
  if (rest.empty() && nexor::db::sameName(action, "EXIT")) return false;
  throw std::runtime_error("WHENEVER SQLERROR takes CONTINUE or EXIT: " + statement);
}

struct Statement {
  std::string sql;
  nexor::db::BindList binds;  // those given before it
};

// Of the binds given, those the statement names.
nexor::db::BindList bindsNamedIn(const Statement& statement) {
  nexor::db::BindList out;
  for (const std::string& name : nexor::db::scanParams(statement.sql).names)
    for (const nexor::db::Bind& bind : statement.binds)
      if (nexor::db::sameName(bind.name, name)) out.push_back(bind);
  return out;
}

void give(nexor::db::BindList& binds, nexor::db::Bind bind) {
  for (nexor::db::Bind& given : binds)
    if (given.name == bind.name) {
      given = std::move(bind);
      return;
    }
  binds.push_back(std::move(bind));
}

}  // namespace

int main(int argc, char** argv) {
  std::string database, user, sysdate, file;
  std::vector<Statement> statements;
  nexor::db::BindList binds;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--database" || arg == "-d") && i + 1 < argc)
      database = argv[++i];
    else if (arg == "--user" && i + 1 < argc)
      user = argv[++i];
    else if (arg == "--sysdate" && i + 1 < argc)
      sysdate = argv[++i];
    else if (arg == "--bind" && i + 1 < argc) {
      try {
        give(binds, parseBindOption(argv[++i]));
      } catch (const std::invalid_argument& e) {
        return fail(e.what());
      }
    } else if (arg == "-c" && i + 1 < argc)
      statements.push_back({argv[++i], binds});
    else if (!arg.empty() && arg[0] != '-' && file.empty())
      file = arg;
    else
      return usage();
  }
  if (database.empty() || (statements.empty() == file.empty())) return usage();

  namespace fs = std::filesystem;
  try {
    std::error_code ec;
    if (!file.empty()) {
      if (fs::is_directory(file, ec)) return fail(file + " is a folder, not a file of statements");
      std::ifstream in(file);
      if (!in) return fail("cannot read " + file);
      std::stringstream text;
      text << in.rdbuf();
      if (in.bad()) return fail("cannot read " + file);
      for (std::string& sql : splitScript(text.str())) statements.push_back({std::move(sql), binds});
    }
    if (!sysdate.empty()) {
      const std::optional<nexor::db::DateTime> fixed = nexor::db::parseDateTime(sysdate);
      if (!fixed) return fail("--sysdate takes dd/mm/yyyy hh:nn:ss, not " + sysdate);
      nexor::db::ServerClock::setFixed(fixed);
    }
    const bool server = nexor::db::postgres::isServerAddress(database);
    const bool memory = database == ":memory:";
    const bool fresh = !memory && !server && !fs::exists(database, ec);
    if (!memory && !server && fs::is_directory(database, ec))
      return fail(database + " is a folder, not a database file");
    if (fresh) {
      const fs::path folder = fs::absolute(database, ec).parent_path();
      if (!fs::is_directory(folder, ec))
        return fail("cannot create the database " + database + ": the folder " + folder.string() + " does not exist");
    }
    // Before connecting: a connection binds the table functions it finds registered.
    nexor::database::registerDatabaseRoutines(nexor::db::RoutineRegistry::global());
    auto connection = server && !user.empty() ? nexor::db::connectDatabase({database, user, ""})
                                              : nexor::db::openDatabaseTrusted(database, user.empty() ? "NEXOR" : user);
    if (fresh || memory) nexor::database::createSchema(*connection);
    if (fresh) std::cerr << "nexor-sql: " << database << " did not exist: created a new database with the schema\n";
    nexor::db::dialect::installOracleDialect();
    bool goOn = false, failed = false;
    for (const auto& statement : statements) {
      if (const std::optional<bool> mode = wheneverSqlError(statement.sql)) {
        goOn = *mode;
        continue;
      }
      try {
        printResult(connection->execute(statement.sql, bindsNamedIn(statement)));
      } catch (const nexor::db::Error& e) {
        if (!goOn) throw;
        failed = true;
        // In the order it happened, also when both streams go to one file.
        std::cout.flush();
        std::cerr << e.what() << std::endl;
      }
    }
    std::cout.flush();
    if (failed) return 1;
  } catch (const nexor::db::Error& e) {
    std::cout.flush();
    std::cerr << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "nexor-sql: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
