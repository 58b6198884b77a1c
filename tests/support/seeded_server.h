#pragma once
// The connection the code under test gets when a test runs on the server: the fixture writes its
// rows to an embedded database as on the other engine, and they reach the server just before the
// first statement anything sends through this connection, so a test's own rows written before it
// opens a screen are there too.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/db/packed_row.h"
#include "platform/db/postgres/postgres_connection.h"

namespace nexor::test {

class SeededServer : public db::Connection {
 public:
  SeededServer(std::shared_ptr<db::postgres::PostgresConnection> server, std::function<void()> seed)
      : server_(std::move(server)), seed_(std::move(seed)) {}

  db::Result execute(std::string_view sql, const db::BindList& binds = {}) override {
    seeded();
    return server_->execute(sql, binds);
  }
  db::PackedResult executePacked(std::string_view sql, const db::BindList& binds = {}) override {
    seeded();
    return server_->executePacked(sql, binds);
  }
  void startTransaction() override {
    seeded();
    server_->startTransaction();
  }
  void commit() override {
    seeded();
    server_->commit();
  }
  void rollback() override {
    seeded();
    server_->rollback();
  }
  bool inTransaction() const override { return server_->inTransaction(); }
  db::SessionState& session() override { return server_->session(); }
  std::string databaseName() const override { return server_->databaseName(); }
  bool checkpoint() override {
    seeded();
    return server_->checkpoint();
  }
  std::optional<db::ChangeMark> changeMark() override {
    seeded();
    return server_->changeMark();
  }

  // Copies the rows now, if not done yet; true once they are on the server.
  void seeded() {
    if (!seed_) return;
    auto seed = std::move(seed_);
    seed_ = nullptr;
    seed();
  }
  bool isSeeded() const { return !seed_; }
  db::postgres::PostgresConnection& server() { return *server_; }

 private:
  std::shared_ptr<db::postgres::PostgresConnection> server_;
  std::function<void()> seed_;
};

}  // namespace nexor::test
