// Every statement and block of the corpus file runs through the dialect on the real schema with
// the corpus fixture and gives Oracle's result, on each engine. On SQLite, afterwards the database
// holds no value Oracle could not hold, and what reached SQLite kept the statement's comments and
// no password (SQLite's trace and storage classes: the server has neither).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <tuple>

#include "corpus_database.h"
#include "corpus_file.h"
#include "platform/db/dialect/rewriter.h"
#include "platform/db/error.h"
#include "support/server_test_support.h"

namespace corpus {
namespace {

using nexor::db::Error;
using nexor::db::Result;

std::vector<const Case*> allCases() {
  std::vector<const Case*> out;
  for (const Case& c : corpusData().cases) out.push_back(&c);
  return out;
}

std::string caseName(const Case& c) {
  std::string name = c.screen + "_" + c.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

using EngineCase = std::tuple<std::string, const Case*>;

// The comments of a text, as written: /*PRG...*/ tags, marker lines and placeholders.
std::vector<std::string> comments(const std::string& sql) {
  static const std::regex tag(R"(/\*[^*]*\*/)");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(sql.begin(), sql.end(), tag); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

bool ordered(const std::string& sql) {
  static const std::regex orderBy(R"(\bORDER\s+BY\b)", std::regex::icase);
  return std::regex_search(sql, orderBy);
}

bool traceHolds(const std::vector<std::string>& trace, const std::string& text) {
  return std::any_of(trace.begin(), trace.end(),
                     [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

// `traced`: also check what reached SQLite (its trace).
void checkStep(CorpusDatabase& db, const Step& step, bool traced) {
  SCOPED_TRACE(step.file + " line " + std::to_string(step.line) + (step.sql.empty() ? "" : ": " + step.sql));
  if (!step.clientAction.empty()) {
    if (step.clientAction == "start") db.connection().startTransaction();
    if (step.clientAction == "commit") db.connection().commit();
    if (step.clientAction == "rollback") db.connection().rollback();
    return;
  }
  db.clearTrace();
  Result result;
  try {
    result = db.connection().execute(step.sql, step.binds);
  } catch (const Error& e) {
    for (const std::string& secret : step.notInTrace) EXPECT_EQ(e.message().find(secret), std::string::npos);
    ASSERT_TRUE(step.errorCode) << "unexpected error " << e.message();
    EXPECT_EQ(e.code(), *step.errorCode) << e.message();
    EXPECT_EQ(e.message().substr(0, step.errorText.size()), step.errorText);
    return;
  }
  if (traced) {
    for (const std::string& secret : step.notInTrace) EXPECT_FALSE(traceHolds(db.trace(), secret)) << secret;
  }
  ASSERT_FALSE(step.errorCode) << "expected ORA-" << *step.errorCode << ", the statement succeeded";

  if (step.columns) {
    std::vector<std::string> expected, actual;
    for (const auto& c : *step.columns)
      expected.push_back(c.name + ":" + c.type + (c.size >= 0 ? "(" + std::to_string(c.size) + ")" : ""));
    for (std::size_t i = 0; i < result.columns.size(); ++i) {
      const auto& c = result.columns[i];
      const bool sized = i < step.columns->size() && (*step.columns)[i].size >= 0;
      actual.push_back(c.name + ":" + typeName(c.type) + (sized ? "(" + std::to_string(c.size) + ")" : ""));
    }
    EXPECT_EQ(actual, expected);
  }
  if (step.rows) {
    std::vector<std::string> actual;
    for (const auto& row : result.rows) actual.push_back(renderRow(row));
    std::vector<std::string> expected = *step.rows;
    // Without an ORDER BY Oracle promises no order, and the engines choose theirs.
    if (!ordered(step.sql)) {
      std::sort(actual.begin(), actual.end());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(actual, expected);
  }
  if (step.affected) {
    EXPECT_EQ(result.rowsAffected, *step.affected);
  }
  for (const auto& [name, value] : step.outputs) {
    auto it = std::find_if(result.outputs.begin(), result.outputs.end(), [&](const nexor::db::Bind& b) {
      return std::equal(b.name.begin(), b.name.end(), name.begin(), name.end(),
                        [](char a, char b) { return std::toupper(a) == std::toupper(b); });
    });
    ASSERT_NE(it, result.outputs.end()) << "no output " << name;
    EXPECT_EQ(renderValue(it->value), value) << name;
  }
  // A statement's comments travel to the engine, so its traces still name the calling program and
  // the query layer's markers stay where it edits them.
  // A block's SQL is static SQL, which Oracle itself stores without comments.
  if (!traced) return;
  const auto kind = nexor::db::dialect::statementKind(step.sql);
  if (kind == nexor::db::dialect::StatementKind::Query || kind == nexor::db::dialect::StatementKind::Dml) {
    for (const std::string& tag : comments(step.sql)) EXPECT_TRUE(traceHolds(db.trace(), tag)) << tag << " lost";
  }
}

class CorpusCase : public ::testing::TestWithParam<EngineCase> {};

TEST_P(CorpusCase, GivesOraclesResult) {
  const auto& [engine, c] = GetParam();
  if (engine == "postgres" && server_test::serverAddress().empty())
    GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
  if (engine == "postgres" && !c->notOnServer.empty()) GTEST_SKIP() << "SQLite only: " << c->notOnServer;
  SCOPED_TRACE("case at " + c->file + " line " + std::to_string(c->line));
  CorpusDatabase db(engine);
  for (const Step& step : c->steps) {
    checkStep(db, step, false);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusCase,
                         ::testing::Combine(::testing::ValuesIn(kEngines), ::testing::ValuesIn(allCases())),
                         [](const ::testing::TestParamInfo<EngineCase>& info) {
                           return caseName(*std::get<1>(info.param)) + "_" + std::get<0>(info.param);
                         });

// What reached SQLite, read from its own trace, and the storage classes SQLite kept.
class CorpusCaseOnSqlite : public ::testing::TestWithParam<const Case*> {};

TEST_P(CorpusCaseOnSqlite, KeepsCommentsHidesSecretsAndStoresOnlyOracleValues) {
  const Case& c = *GetParam();
  SCOPED_TRACE("case at " + c.file + " line " + std::to_string(c.line));
  CorpusDatabase db;
  for (const Step& step : c.steps) {
    checkStep(db, step, true);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_EQ(db.storageViolations(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusCaseOnSqlite, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<const Case*>& info) { return caseName(*info.param); });

TEST(CorpusFile, NamesEachCaseOnceAndLoadsItsFixtureCleanly) {
  std::set<std::string> names;
  for (const Case& c : corpusData().cases) {
    EXPECT_TRUE(names.insert(c.screen + "_" + c.name).second) << "twice: " << c.screen << " " << c.name;
    EXPECT_FALSE(c.steps.empty()) << c.name;
  }
  CorpusDatabase db;
  EXPECT_EQ(db.storageViolations(), std::vector<std::string>{});
}

}  // namespace
}  // namespace corpus
