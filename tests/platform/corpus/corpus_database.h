#pragma once
// A fresh in-memory database on the real schema with the Oracle dialect installed, the corpus
// fixture loaded and every SQLite text it runs traced, so tests can check what reached the engine.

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
  explicit CorpusDatabase(bool withFixture = true);
  ~CorpusDatabase();
  CorpusDatabase(const CorpusDatabase&) = delete;
  CorpusDatabase& operator=(const CorpusDatabase&) = delete;

  nexor::db::Connection& connection() { return *connection_; }
  std::shared_ptr<nexor::db::Connection> shared() { return connection_; }
  nexor::db::sqlite::SqliteConnection& native() { return *native_; }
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
};

}  // namespace corpus
