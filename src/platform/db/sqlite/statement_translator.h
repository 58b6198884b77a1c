#pragma once
// The seam between the statement text a caller sends and what SQLite runs. The default passes
// SQLite text through, replacing `:NAME` markers; the Oracle rewriter plugs in behind the same
// interface, and a block runner takes the BEGIN/DECLARE texts.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace nexor::db::sqlite {

class Catalog;
class SqliteConnection;

enum class StatementKind {
  Query,  // SELECT, WITH, VALUES
  Dml,    // INSERT, UPDATE, DELETE, MERGE, REPLACE
  Block,  // BEGIN ... END, DECLARE ...
  NoOp,   // SET ROLE, empty or comment-only text
  // The session's commit and rollback, with what they keep (sequence numbers drawn in them).
  Commit,
  Rollback,
  Savepoint,  // SAVEPOINT, ROLLBACK TO or RELEASE, as `sql` gives it; none outside a transaction
  Other,      // SQLite text run as it is, past the Oracle path only: DDL, PRAGMA, transaction control
};

// A parameter's name (upper case, no colon) and declared type, as the caller bound it.
struct BindType {
  std::string name;
  FieldType type = FieldType::Unknown;
};

struct TranslatedStatement {
  StatementKind kind = StatementKind::NoOp;
  std::string sql;                     // SQLite text with ?N markers
  std::vector<std::string> bindNames;  // ?N is bindNames[N - 1], upper case
  // The result description when the translator knows it better than SQLite's declared types.
  std::optional<std::vector<ColumnInfo>> columns;
  // Savepoint: its name as Oracle's errors give it, and whether `sql` sets it (not a rollback to
  // it or its release).
  std::string savepoint;
  bool setsSavepoint = false;
};

class StatementTranslator {
 public:
  virtual ~StatementTranslator() = default;
  virtual TranslatedStatement translate(std::string_view text, const std::vector<BindType>& binds) = 0;
  // The database's schema changed since the last statement: translations kept may be stale.
  virtual void schemaChanged() {}
};

// Classifies by the first keyword and replaces the markers through sql_params.
class PassThroughTranslator : public StatementTranslator {
 public:
  TranslatedStatement translate(std::string_view text, const std::vector<BindType>& binds) override;
};

StatementKind classifyStatement(std::string_view text);

// Makes the translator of a connection. A connection makes its translator at its first statement
// after each setTranslatorFactory (the pass-through when none is installed), so a factory
// installed or removed after a connection opened still reaches it; one given by
// SqliteConnection::setTranslator stays.
using TranslatorFactory = std::function<std::unique_ptr<StatementTranslator>(const Catalog& catalog)>;
void setTranslatorFactory(TranslatorFactory factory);
TranslatorFactory translatorFactory();
int translatorFactoryGeneration();

// Runs a BEGIN/DECLARE text on the connection. Until one is installed such texts raise ORA-00900.
using BlockRunner = std::function<Result(Connection& connection, std::string_view text, const BindList& binds)>;
void setBlockRunner(BlockRunner runner);
const BlockRunner& blockRunner();

// Runs on every connection once: at open, or at the next statement of a connection opened before
// it was installed. For what the dialect adds to a handle (its SQL functions).
using ConnectionSetup = std::function<void(SqliteConnection& connection)>;
void setConnectionSetup(ConnectionSetup setup);
const ConnectionSetup& connectionSetup();
// Changes with every setConnectionSetup, so that connections see a new one.
int connectionSetupGeneration();

}  // namespace nexor::db::sqlite
