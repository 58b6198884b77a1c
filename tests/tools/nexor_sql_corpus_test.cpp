// nexor-sql prints the same on a database file and on a server holding the same rows: every
// statement of the dialect corpus with its binds, case by case on a fresh copy of the corpus
// fixture, logged in as the corpus's user (on the server, as the role of that name) at the
// corpus's SYSDATE. Skipped without NEXOR_TEST_POSTGRES.
// Roles belong to the whole server, and the server demo has a role VENDEDOR with a password of its
// own: the test's user is VENDEDOR_<n>, written for VENDEDOR wherever the corpus names its user.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "corpus_file.h"
#include "database/postgres/server_accounts.h"
#include "platform/db/postgres/postgres_address.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/text/text.h"
#include "support/engine_database.h"
#include "support/server_test_support.h"

namespace {

namespace fs = std::filesystem;
using nexor::db::postgres::PostgresConnection;

constexpr const char* kCorpusUser = "VENDEDOR";
constexpr const char* kSysdate = "15/03/2024 10:30:00";

std::string randomSuffix() {
  std::random_device random;
  return std::to_string(random()) + std::to_string(random());
}

const std::string& testUser() {
  static const std::string user = "VENDEDOR_" + std::to_string(std::random_device()() % 1000000);
  return user;
}

// The corpus's text with the test's user for the corpus's, in the case it is written in.
std::string asTestUser(std::string text) {
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t at = 0; (at = nexor::text::upper(text).find(kCorpusUser, at)) != std::string::npos;) {
    const std::size_t end = at + std::string_view(kCorpusUser).size();
    if ((at > 0 && word(text[at - 1])) || (end < text.size() && word(text[end]))) {
      at = end;
      continue;
    }
    const bool lower = std::islower(static_cast<unsigned char>(text[at]));
    const std::string user = lower ? nexor::text::lower(testUser()) : testUser();
    text.replace(at, end - at, user);
    at += user.size();
  }
  return text;
}

// A statement with the --bind options before it, as the tool takes them.
struct ToolStatement {
  std::string sql;
  QStringList binds;
};

// --bind NAME:TYPE=VALUE, or NAME:TYPE for NULL.
QString bindOption(const nexor::db::Bind& bind) {
  using nexor::db::FieldType;
  const char* type = bind.type == FieldType::Float      ? "NUMBER"
                     : bind.type == FieldType::Integer  ? "INTEGER"
                     : bind.type == FieldType::DateTime ? "DATE"
                     : bind.type == FieldType::Blob     ? "BLOB"
                                                        : "TEXT";
  std::string option = bind.name + ":" + type;
  if (bind.value.isNull()) return QString::fromStdString(option);
  // Numbers in their shortest round-trip form, dates as dd/mm/yyyy hh:nn:ss.
  std::string value = asTestUser(bind.value.toText());
  if (bind.type == FieldType::Blob) value.assign(bind.value.toBlob().begin(), bind.value.toBlob().end());
  return QString::fromStdString(option + "=" + value);
}

// One run of the tool: its standard output and error in the order written, and its exit code.
std::string runTool(const std::string& database, const std::vector<ToolStatement>& statements,
                    const std::string& password = {}) {
  QStringList arguments = {"--database", QString::fromStdString(database),
                           "--user",     QString::fromStdString(testUser()),
                           "--sysdate",  kSysdate,
                           "-c",         "WHENEVER SQLERROR CONTINUE"};
  for (const ToolStatement& statement : statements) {
    for (const QString& bind : statement.binds) arguments << "--bind" << bind;
    arguments << "-c" << QString::fromStdString(statement.sql);
  }
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (!password.empty()) environment.insert("PGPASSWORD", QString::fromStdString(password));
  tool.setProcessEnvironment(environment);
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start(NEXOR_SQL_TOOL, arguments);
  if (!tool.waitForFinished(120000)) return "(nexor-sql did not end)";
  return tool.readAll().toStdString() + "exit " + std::to_string(tool.exitCode()) + "\n";
}

std::vector<ToolStatement> plain(const std::vector<std::string>& statements) {
  std::vector<ToolStatement> out;
  for (const std::string& sql : statements) out.push_back({asTestUser(sql), {}});
  return out;
}

// The statements of a case with their binds; the client's own transaction steps are no statements
// the tool can send, so it runs the rest with auto-commit on both engines alike.
std::vector<ToolStatement> caseStatements(const corpus::Case& c) {
  std::vector<ToolStatement> out;
  for (const corpus::Step& step : c.steps) {
    if (!step.clientAction.empty()) continue;
    ToolStatement statement{asTestUser(step.sql), {}};
    for (const nexor::db::Bind& bind : step.binds) statement.binds << bindOption(bind);
    out.push_back(std::move(statement));
  }
  return out;
}

// Oracle promises no order of rows without ORDER BY (the engines chose others for a few joins):
// a case with such a query compares its printed lines as a set.
bool hasUnorderedQuery(const std::vector<ToolStatement>& statements) {
  for (const ToolStatement& statement : statements) {
    const std::string text = nexor::text::upper(statement.sql);
    if (text.find("SELECT") != std::string::npos && text.find("ORDER BY") == std::string::npos) return true;
  }
  return false;
}

std::vector<std::string> sortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

class NexorSqlOnBothEngines : public ::testing::Test {
 protected:
  void SetUp() override {
    address_ = server_test::serverAddress();
    if (address_.empty()) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to compare with";
    folder_ = fs::temp_directory_path() / ("nexor_sql_corpus_" + randomSuffix());
    fs::create_directories(folder_);
    admin_ = PostgresConnection::open(address_);
    base_ = "nexor_sql_corpus_" + randomSuffix();
    admin_->executeNative("CREATE DATABASE " + base_ + " TEMPLATE " + nexor::test::serverSchemaTemplate(address_));
    {
      auto owner = PostgresConnection::open(server_test::addressOfDatabase(address_, base_));
      nexor::database::postgres::grantApplicationRights(*owner);
      nexor::database::postgres::createServerUser(*owner, testUser(), password_);
    }
  }
  void TearDown() override {
    if (!admin_) return;
    for (const std::string& database : databases_)
      admin_->executeNative("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    admin_->executeNative("DROP DATABASE IF EXISTS " + base_ + " WITH (FORCE)");
    admin_->executeNative("DROP ROLE IF EXISTS " + nexor::text::lower(testUser()));
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // The address a user gives: the server and database, no login of its own.
  std::string serverDatabase(const std::string& database) const {
    return nexor::db::postgres::withDatabase(nexor::db::postgres::withoutPassword(address_), database);
  }
  std::string onServer(const std::string& database, const std::vector<ToolStatement>& statements) {
    return runTool(serverDatabase(database), statements, password_);
  }
  std::string newServerCopy() {
    const std::string name = base_ + "_" + std::to_string(databases_.size());
    admin_->executeNative("CREATE DATABASE " + name + " TEMPLATE " + base_);
    databases_.push_back(name);
    return name;
  }

  std::string address_, base_;
  const std::string password_ = "Corpus-" + randomSuffix();
  fs::path folder_;
  std::shared_ptr<PostgresConnection> admin_;
  std::vector<std::string> databases_;
};

TEST_F(NexorSqlOnBothEngines, TheCorpusStatementsPrintTheSame) {
  const corpus::Corpus data = corpus::readCorpusFolder(std::string(NEXOR_SOURCE_DIR) + "/tests/platform/corpus");
  const std::string baseFile = (folder_ / "base.db").string();
  // The fixture through the tool itself on both: the same statements, the same user and clock.
  EXPECT_EQ(runTool(baseFile, plain(data.fixture)),
            "nexor-sql: " + baseFile + " did not exist: created a new database with the schema\nexit 0\n");
  ASSERT_EQ(onServer(base_, plain(data.fixture)), "exit 0\n");
  // The server's USER is the role logged in as, so the user's permissions are found there.
  const auto who = plain({"SELECT USER U, COUNT(*) N FROM NEXOR.EMPRESAS_PERMITIDAS"});
  const std::string onFile = runTool(baseFile, who);
  EXPECT_EQ(onServer(base_, who), onFile);
  EXPECT_NE(onFile.find("\n" + testUser() + "\t"), std::string::npos) << onFile;
  EXPECT_EQ(onFile.find("\t0\n"), std::string::npos) << onFile;

  // The rows of the tables each session keeps for itself go with the session: each case writes
  // them again, on both.
  std::vector<std::string> sessionTables;
  std::istringstream names(runTool(baseFile, plain({"SELECT NAME FROM SYS.SESSION_TABLES"})));
  for (std::string name; std::getline(names, name);)
    if (const std::size_t at = name.find("__"); at != std::string::npos)
      sessionTables.push_back(" " + nexor::text::upper(name.replace(at, 2, ".")) + " ");
  ASSERT_FALSE(sessionTables.empty());
  std::vector<ToolStatement> sessionFixture;
  for (const std::string& statement : data.fixture)
    for (const std::string& table : sessionTables)
      if (nexor::text::upper(statement).find(table) != std::string::npos) {
        sessionFixture.push_back({asTestUser(statement), {}});
        break;
      }

  int compared = 0;
  for (const corpus::Case& c : data.cases) {
    // The corpus runs these on the embedded engine only, for the reason it gives (SYS_CONTEXT names
    // the machine the engine runs on).
    if (!c.notOnServer.empty()) continue;
    std::vector<ToolStatement> statements = caseStatements(c);
    if (statements.empty()) continue;
    statements.insert(statements.begin(), sessionFixture.begin(), sessionFixture.end());
    const fs::path file = folder_ / "case.db";
    fs::copy_file(baseFile, file, fs::copy_options::overwrite_existing);
    const std::string caseOnFile = runTool(file.string(), statements);
    const std::string onTheServer = onServer(newServerCopy(), statements);
    if (hasUnorderedQuery(statements))
      EXPECT_EQ(sortedLines(onTheServer), sortedLines(caseOnFile)) << c.file << ":" << c.line << " " << c.name;
    else
      EXPECT_EQ(onTheServer, caseOnFile) << c.file << ":" << c.line << " " << c.name;
    admin_->executeNative("DROP DATABASE " + databases_.back() + " WITH (FORCE)");
    databases_.pop_back();
    ++compared;
  }
  // Nearly every case has statements: a reader that found few is broken.
  EXPECT_GT(compared, 200);
}

}  // namespace
