#include "platform/db/database.h"

#include <algorithm>

#include "platform/db/error.h"
#include "platform/db/open_database.h"
#include "platform/db/query.h"

namespace nexor::db {

Database::Database(std::string databaseName) : databaseName_(std::move(databaseName)) {}

Database::~Database() {
  auto queries = queries_;
  for (Query* q : queries) {
    q->close();
    q->database_ = nullptr;
  }
}

void Database::registerQuery(Query* query) {
  if (std::find(queries_.begin(), queries_.end(), query) == queries_.end()) queries_.push_back(query);
}

void Database::unregisterQuery(Query* query) {
  queries_.erase(std::remove(queries_.begin(), queries_.end(), query), queries_.end());
}

void Database::closeQueries() {
  auto queries = queries_;
  for (Query* q : queries) q->close();
}

void Database::attach(std::shared_ptr<Connection> connection) {
  if (!connection) throw Error(0, "Database " + databaseName_ + ": no connection to attach");
  closeQueries();
  connection_ = std::move(connection);
}

void Database::detach() {
  closeQueries();
  connection_.reset();
}

void Database::open() {
  if (connected()) return;
  ConnectParams params{params_.value("SERVER NAME"), params_.value("USER NAME"), params_.value("PASSWORD")};
  connection_ = factory_ ? factory_(params) : connectDatabase(params);
  if (!connection_) throw Error(0, "Database " + databaseName_ + ": the connection could not be opened");
  if (!afterConnect) return;
  try {
    afterConnect(*this);
  } catch (...) {
    connection_.reset();
    throw;
  }
}

void Database::close() {
  if (!connected()) return;
  closeQueries();
  connection_.reset();
}

Connection& Database::connection() const {
  if (!connection_) throw Error(0, "Database " + databaseName_ + " is not connected");
  return *connection_;
}

void Database::startTransaction() { connection().startTransaction(); }
void Database::commit() { connection().commit(); }
void Database::rollback() { connection().rollback(); }
bool Database::inTransaction() const { return connection_ && connection_->inTransaction(); }

}  // namespace nexor::db
