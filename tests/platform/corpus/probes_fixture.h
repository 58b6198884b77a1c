#pragma once
// Probes of Oracle's rules through the whole stack (rewriter, function library, block runner and
// engine on the real schema): each probe is a small statement and the answer Oracle gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corpus_database.h"
#include "corpus_file.h"
#include "platform/db/error.h"
#include "support/server_test_support.h"

namespace corpus {

struct Probe {
  std::string sql;
  // The rows joined with "; " (cells with " | "), or the first line of the Oracle error.
  std::string expected;
};

class ProbeAnswers {
 protected:
  explicit ProbeAnswers(const std::string& engine) : db(engine) {}

  std::string answer(const std::string& sql, const nexor::db::BindList& binds = {}) {
    try {
      nexor::db::Result r = db.connection().execute(sql, binds);
      std::string out;
      for (std::size_t i = 0; i < r.rows.size(); ++i) out += (i ? "; " : "") + renderRow(r.rows[i]);
      return out;
    } catch (const nexor::db::Error& e) {
      return e.message().substr(0, e.message().find('\n'));
    }
  }
  void expectAll(const std::vector<Probe>& probes) {
    for (const Probe& p : probes) EXPECT_EQ(answer(p.sql), p.expected) << p.sql;
  }

  CorpusDatabase db;
};

// On each engine (NEXOR_ON_EACH_ENGINE): "sqlite", and "postgres", skipped without a server.
class OracleProbes : public ::testing::TestWithParam<std::string>, public ProbeAnswers {
 protected:
  OracleProbes() : ProbeAnswers(skipped() ? "sqlite" : GetParam()) {}
  void SetUp() override {
    if (skipped()) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
  }

 private:
  static bool skipped() { return GetParam() == "postgres" && server_test::serverAddress().empty(); }
};

// SQLite only: the probes that read SQLite's own trace or call routines written in C++ for the
// test, which the server cannot run.
class OracleProbesOnSqlite : public ::testing::Test, public ProbeAnswers {
 protected:
  OracleProbesOnSqlite() : ProbeAnswers("sqlite") {}
};

}  // namespace corpus
