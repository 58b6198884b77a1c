#pragma once
// A fresh database on the real schema with the Oracle dialect installed and the corpus fixture
// loaded, on either engine: "sqlite" (in memory, every text SQLite runs traced, so tests can check
// what reached the engine) or "postgres" (a database of its own on the NEXOR_TEST_POSTGRES server,
// copied from a template holding the schema and the fixture, dropped with the case).

#include <memory>
#include <string>
#include <vector>

#include "corpus_file.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace corpus {

// The login every corpus database opens with; USER reads it back.
inline constexpr const char* kCorpusUser = "VENDEDOR";

// Installs the dialect, registers the database's routines and the corpus stand-ins, and fixes
// SYSDATE at 15/03/2024 10:30:00. Idempotent.
void prepareCorpusProcess();

// The corpus files.
const Corpus& corpusData();

class CorpusDatabase {
 public:
  // A copy of the schema and, unless told otherwise, of the fixture statements run through the
  // dialect (both built once per program).
  explicit CorpusDatabase(const std::string& engine = "sqlite", bool withFixture = true);
  ~CorpusDatabase();
  CorpusDatabase(const CorpusDatabase&) = delete;
  CorpusDatabase& operator=(const CorpusDatabase&) = delete;

  bool onServer() const { return native_ == nullptr; }
  nexor::db::Connection& connection() { return *connection_; }
  std::shared_ptr<nexor::db::Connection> shared() { return connection_; }
  // SQLite only (the trace and the storage classes are SQLite's own).
  nexor::db::sqlite::SqliteConnection& native();
  // Every statement SQLite ran since the last clearTrace(), with bound values expanded.
  const std::vector<std::string>& trace() const { return trace_; }
  void clearTrace() { trace_.clear(); }

  // Stored values whose storage class breaks Oracle's rules: '' in a text column, a DATE that is
  // no day number, text or bytes in a NUMBER column. One line per offending column ("TABLE.COLUMN: n rows").
  std::vector<std::string> storageViolations();

 private:
  std::shared_ptr<nexor::db::Connection> connection_;
  nexor::db::sqlite::SqliteConnection* native_ = nullptr;
  std::vector<std::string> trace_;
  std::string serverDatabase_;  // dropped at the end
};

// The engines a corpus test runs on: "sqlite", and "postgres" when NEXOR_TEST_POSTGRES names a server.
inline const std::vector<std::string> kEngines = {"sqlite", "postgres"};

}  // namespace corpus
