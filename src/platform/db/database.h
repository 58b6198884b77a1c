#pragma once
// The session every query of the system runs on ("Data_Base"): one engine connection, attached
// from the host or opened with the session's own parameters, and the transaction calls.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/string_list.h"

namespace nexor::db {

class Query;

class Database {
 public:
  using ConnectionFactory = std::function<std::shared_ptr<Connection>(const ConnectParams&)>;

  explicit Database(std::string databaseName = "");
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& databaseName() const { return databaseName_; }
  void setDatabaseName(std::string name) { databaseName_ = std::move(name); }
  const std::string& sessionName() const { return sessionName_; }
  void setSessionName(std::string name) { sessionName_ = std::move(name); }

  // name=value lines; "SERVER NAME" (the database file), "USER NAME" and "PASSWORD" connect.
  StringList& params() { return params_; }
  const StringList& params() const { return params_; }

  // Takes a connection someone else opened (the host's). Runs no after-connect.
  void attach(std::shared_ptr<Connection> connection);
  // Lets go of the connection without closing anything on it; the queries close.
  void detach();

  // Connects with the session's parameters through the factory, then runs afterConnect; a
  // failing afterConnect leaves the session closed and raises.
  void open();
  // Closes the queries and drops the connection.
  void close();
  bool connected() const { return connection_ != nullptr; }
  void setConnected(bool connected) { connected ? open() : close(); }

  std::function<void(Database&)> afterConnect;
  // Replaces how open() connects; the default opens a file or a server address (open_database.h).
  void setConnectionFactory(ConnectionFactory factory) { factory_ = std::move(factory); }

  // Outside a transaction every statement commits on its own.
  void startTransaction();
  void commit();
  void rollback();
  // Read from the connection, so a COMMIT inside a statement block is seen.
  bool inTransaction() const;

  // Raises when not connected.
  Connection& connection() const;
  const std::shared_ptr<Connection>& handle() const { return connection_; }

 private:
  friend class Query;
  void registerQuery(Query* query);
  void unregisterQuery(Query* query);
  void closeQueries();

  std::string databaseName_, sessionName_;
  StringList params_;
  std::shared_ptr<Connection> connection_;
  ConnectionFactory factory_;
  std::vector<Query*> queries_;
};

}  // namespace nexor::db
