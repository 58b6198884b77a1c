#pragma once
// A statement and the rows it returns: SQL as editable lines, named parameters, fields built from
// the result's columns, and a connection through a Database or directly.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/packed_row.h"
#include "platform/db/string_list.h"

namespace nexor::db {

class Database;

class Param {
 public:
  explicit Param(std::string name) : name_(std::move(name)) {}

  // Upper case, without the colon; "1" for the positional `:1`.
  const std::string& name() const { return name_; }
  // Unknown until a typed setter or setDataType; the engine reads the value's own type then.
  FieldType dataType() const { return type_; }
  void setDataType(FieldType type) { type_ = type; }

  const Value& value() const { return value_; }
  void setValue(Value value);
  bool isNull() const { return value_.isNull(); }
  // Keeps the type, binds NULL.
  void clear() { value_ = Value(); }

  // An empty text binds NULL.
  std::string asString() const;
  void setAsString(std::string_view text);
  std::int64_t asInteger() const;
  void setAsInteger(std::int64_t value);
  double asFloat() const;
  void setAsFloat(double value);
  DateTime asDateTime() const;
  void setAsDateTime(DateTime value);
  Blob asBlob() const;
  void setAsBlob(Blob value);

 private:
  std::string name_;
  FieldType type_ = FieldType::Unknown;
  Value value_;
};

class Query : public Dataset {
 public:
  Query();
  explicit Query(Database* database);
  explicit Query(std::shared_ptr<Connection> connection);
  ~Query() override;

  // A query on a Database follows it (its connection, closing with it); a direct connection
  // replaces the database.
  Database* database() const { return database_; }
  void setDatabase(Database* database);
  void setConnection(std::shared_ptr<Connection> connection);
  // Raises when the query has neither, or its database is not connected.
  Connection& connection() const;
  Connection* updateConnection() const override;

  // The statement. Every change closes the query and reads the parameters again, keeping the
  // values of those whose names remain.
  StringList& sql() { return sql_; }
  const StringList& sql() const { return sql_; }

  int paramCount() const { return static_cast<int>(params_.size()); }
  Param& param(int index);
  // Case-insensitive, with or without the colon; raises "Parameter 'X' not found".
  Param& paramByName(std::string_view name);
  Param* findParam(std::string_view name);

  // The statement is checked for parameters; the engine compiles it when it runs.
  void prepare();
  bool prepared() const { return prepared_; }
  void unprepare() { prepared_ = false; }
  // Runs a statement that returns no rows; block outputs come back into the parameters.
  void execSql();
  // Rows the last execSql changed; -1 before one ran.
  std::int64_t rowsAffected() const { return rowsAffected_; }

  // The field type of a column whose type the engine cannot tell (an expression that is a date).
  void setFieldType(const std::string& name, FieldType type);
  // A data field declared before opening: its formats and handlers are set once and the open
  // raises when the statement has no such column.
  Field& addField(const std::string& name, FieldType type, int size = 0);

  // Opening again with the same statement, parameter values, user, company and server day, while
  // the connection's changeMark() has not moved, loads the rows read last time instead of running
  // the statement: for a screen that reads one large query again and again (its automatic
  // refresh). Only for statements that read the clock no finer than the day (TRUNC(SYSDATE)).
  void setReuseWhileUnchanged(bool reuse);

  // The master of a detail query: parameters named like the master's fields take the values of
  // the master's current row, and an open detail reopens when the master moves to another row.
  DataSource* masterSource() const { return masterLink_.dataSource(); }
  void setMasterSource(DataSource* source) { masterLink_.setDataSource(source); }

 protected:
  void openCursor() override;
  void closeCursor() override;

 private:
  friend class Database;

  class MasterLink : public DataLink {
   public:
    explicit MasterLink(Query& query) : query_(query) {}

   protected:
    void activeChanged() override;
    void dataChanged(const Field* field) override;

   private:
    Query& query_;
  };

  void sqlChanged();
  BindList binds();
  // True when a master field changed a parameter's value.
  bool takeMasterValues();
  void refreshFromMaster();
  void detachDatabase();

  // What the statement gave when it last ran, with what it ran on.
  struct LastRun {
    std::string key;  // statement, parameters and session
    const Connection* connection = nullptr;
    ChangeMark mark;
    PackedResult result;       // the rows are shared with the datasets that load them
    std::uint64_t origin = 0;  // names these rows to the dataset
  };
  // The statement's rows, run or reused; `origin` is set to the kept run's, 0 when none is kept.
  PackedResult fetch(std::uint64_t& origin);
  std::string runKey(const BindList& binds);

  StringList sql_;
  std::vector<Param> params_;
  bool reuse_ = false;
  std::unique_ptr<LastRun> lastRun_;
  Database* database_ = nullptr;
  std::shared_ptr<Connection> connection_;
  std::map<std::string, FieldType> typeHints_;  // upper-case names
  std::vector<std::string> declared_;           // upper-case names of declared data fields
  bool prepared_ = false;
  std::int64_t rowsAffected_ = -1;
  MasterLink masterLink_{*this};
};

}  // namespace nexor::db
