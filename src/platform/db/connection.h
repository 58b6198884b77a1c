#pragma once
// An engine connection: what the session, datasets and stored routines need of the database.
// Nothing above src/platform/db knows which engine is behind it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace nexor::db {

// The type a column or parameter is declared with. NUMBER columns arrive as Float.
enum class FieldType { Unknown, Integer, Float, Text, DateTime, Blob };

// The type a value carries by itself: Unknown for NULL.
FieldType fieldTypeOf(const Value& value);

struct ColumnInfo {
  std::string name;
  FieldType type = FieldType::Unknown;
  int size = 0;  // characters, for text
  friend bool operator==(const ColumnInfo&, const ColumnInfo&) = default;
};

// A named parameter value. The name is written without the colon and matched case-insensitively.
struct Bind {
  std::string name;
  Value value;
  FieldType type = FieldType::Unknown;
};
using BindList = std::vector<Bind>;

// Everything a statement gives back; rows are fetched completely, so a later commit or rollback
// never invalidates a result that a dataset holds.
struct Result {
  std::vector<ColumnInfo> columns;
  std::vector<std::vector<Value>> rows;
  std::int64_t rowsAffected = 0;
  BindList outputs;  // parameters a block or procedure assigned (OUT and IN OUT)
};

// Per-connection state that stored routines read and write. It survives rollbacks, as package
// state does.
struct SessionState {
  std::string user;  // the login, upper case
  std::int64_t uid = 0;
  Value company;  // the current company, NULL until set
  bool replicationMode = false;
  std::map<std::string, std::string> nls = {
      {"NLS_NUMERIC_CHARACTERS", ",."}, {"NLS_DATE_FORMAT", "DD/MM/YYYY HH24:MI:SS"},
      {"NLS_CURRENCY", "R$"},           {"NLS_SORT", "BINARY"},
      {"NLS_COMP", "BINARY"},
  };
  std::map<std::string, Value> packageVariables;  // other package globals, by full name
  // What SYS_CONTEXT('USERENV', ...) answers.
  std::string serverHost, clientHost, databaseName, osUser;
};

// Where the data stood when a connection looked: equal marks mean nothing it could read changed.
struct ChangeMark {
  std::int64_t ownChanges = 0;   // rows this connection wrote
  std::int64_t dataVersion = 0;  // moves with what other connections commit
  friend bool operator==(const ChangeMark&, const ChangeMark&) = default;
};

struct PackedResult;  // packed_row.h
struct Routine;       // routines.h
class TableRows;

// An engine that keeps the routines' bodies itself (a server holds them as its own functions):
// calls run there instead of the registered C++ bodies. Arguments arrive completed with their
// defaults, in declaration order; `fromQuery` as in CallContext (a body must not write then).
class StoredRoutines {
 public:
  virtual ~StoredRoutines() = default;
  virtual Value callFunction(const Routine& routine, const std::vector<Value>& args, bool fromQuery) = 0;
  // Out and InOut arguments are assigned in place.
  virtual void callProcedure(const Routine& routine, std::vector<Value>& args, bool fromQuery) = 0;
  virtual TableRows callTableFunction(const Routine& routine, const std::vector<Value>& args, bool fromQuery) = 0;
};

class Connection {
 public:
  virtual ~Connection() = default;

  virtual Result execute(std::string_view sql, const BindList& binds = {}) = 0;
  // The same, with a query's rows packed as they are read, for a dataset that keeps them all. The
  // default packs what execute() gives.
  virtual PackedResult executePacked(std::string_view sql, const BindList& binds = {});

  virtual void startTransaction() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  // Read from the engine, so that a COMMIT inside a statement block is seen.
  virtual bool inTransaction() const = 0;

  virtual SessionState& session() = 0;
  // The database this connection opened, so that a second connection can open the same one.
  virtual std::string databaseName() const = 0;
  // Moves what the engine keeps in a log into the database itself and empties the log, so that
  // content deleted before is in neither; false when other sessions keep the log in use.
  virtual bool checkpoint() { return true; }

  // The data as this connection sees it now. nullopt when the engine cannot tell, and inside a
  // write transaction, whose writes may yet be undone without a trace in the mark.
  virtual std::optional<ChangeMark> changeMark() { return std::nullopt; }

  // Where the routines run when the engine holds their bodies; nullptr: the registered C++ bodies
  // run on this connection.
  virtual StoredRoutines* storedRoutines() { return nullptr; }
};

struct ConnectParams {
  std::string database;  // a file path, or ":memory:"
  std::string user;
  std::string password;
};

}  // namespace nexor::db
