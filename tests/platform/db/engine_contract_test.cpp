// What the session, datasets and routines rely on of any engine, run on each engine the machine
// has: SQLite always, PostgreSQL when NEXOR_TEST_POSTGRES names a server. The statements are
// plain SQL both engines read as written.

#include <gtest/gtest.h>

#include <memory>

#include "engine_test_support.h"
#include "platform/db/datetime.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "support/server_test_support.h"

namespace {

using namespace nexor::db;
using engine_test::errorOf;

class EngineContract : public engine_test::EngineTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgres") {
      if (server_test::serverAddress().empty()) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
      server_ = std::make_unique<server_test::ServerSchema>(server_test::serverAddress());
    }
    db = open();
    native(*db,
           "CREATE TABLE cliente (id NUMERIC(10) CONSTRAINT pk_cliente PRIMARY KEY, nome VARCHAR(40) NOT NULL, "
           "limite NUMERIC(15,2) CONSTRAINT ck_limite CHECK (limite >= 0))");
    native(*db,
           "CREATE TABLE pedido (id NUMERIC(10) CONSTRAINT pk_pedido PRIMARY KEY, "
           "cliente NUMERIC(10) CONSTRAINT fk_pedido_cliente REFERENCES cliente (id))");
    db->execute("INSERT INTO cliente (id, nome, limite) VALUES (1, 'A', 100)");
  }
  void TearDown() override {
    db.reset();
    server_.reset();
  }

  // Another session on the same database.
  std::shared_ptr<Connection> open() {
    if (server_) return server_->connect();
    return sqlite::openTrusted(file_.path(), "TESTE");
  }
  // DDL each engine reads as its own: `serverSql` on the server when given.
  static void native(Connection& c, const std::string& sql, const std::string& serverSql = {}) {
    if (auto* pg = dynamic_cast<postgres::PostgresConnection*>(&c))
      pg->executeNative(serverSql.empty() ? sql : serverSql);
    else
      c.execute(sql);
  }
  std::int64_t count(Connection& c, const std::string& table) {
    return c.execute("SELECT count(*) FROM " + table).rows.at(0).at(0).toInteger();
  }

  engine_test::TempDatabase file_;
  std::unique_ptr<server_test::ServerSchema> server_;
  std::shared_ptr<Connection> db;
};

TEST_P(EngineContract, FailedStatementsLeaveTheTransactionAndEarlierWork) {
  db->startTransaction();
  db->execute("INSERT INTO cliente (id, nome) VALUES (2, 'B')");
  const std::pair<const char*, int> failures[] = {
      {"INSERT INTO cliente (id, nome) VALUES (1, 'X')", 1},
      {"INSERT INTO cliente (id) VALUES (3)", 1400},
      {"INSERT INTO pedido (id, cliente) VALUES (1, 9)", 2291},
      {"UPDATE cliente SET limite = -1 WHERE id = 1", 2290},
      {"SELECT * FROM nenhuma", 942},
  };
  for (const auto& [sql, code] : failures) {
    EXPECT_EQ(errorOf([&] { db->execute(sql); }).code(), code) << sql;
    EXPECT_TRUE(db->inTransaction()) << sql;
  }
  db->execute("INSERT INTO pedido (id, cliente) VALUES (1, 2)");
  db->commit();
  EXPECT_EQ(count(*db, "cliente"), 2);
  EXPECT_EQ(errorOf([&] { db->execute("DELETE FROM cliente WHERE id = 2"); }).code(), 2292);
  EXPECT_EQ(count(*db, "cliente"), 2);
}

TEST_P(EngineContract, TransactionsAndSavepoints) {
  db->commit();  // nothing open: a no-op
  db->rollback();
  db->startTransaction();
  EXPECT_THROW(db->startTransaction(), Error);
  db->execute("INSERT INTO cliente (id, nome) VALUES (2, 'B')");
  db->execute("SAVEPOINT antes");
  db->execute("INSERT INTO cliente (id, nome) VALUES (3, 'C')");
  db->execute("ROLLBACK TO antes");
  EXPECT_TRUE(db->inTransaction());
  db->commit();
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(count(*db, "cliente"), 2);

  db->startTransaction();
  db->execute("DELETE FROM cliente WHERE id = 2");
  db->rollback();
  EXPECT_EQ(count(*db, "cliente"), 2);
}

TEST_P(EngineContract, SessionsSeeWhatOthersCommitAndNeverWaitLong) {
  auto other = open();
  // The one that waits gives up after a short time-out on the server (at once on SQLite).
  if (auto* pg = dynamic_cast<postgres::PostgresConnection*>(db.get())) pg->executeNative("SET lock_timeout = 200");
  std::optional<ChangeMark> mark = db->changeMark();
  ASSERT_TRUE(mark);
  EXPECT_EQ(db->changeMark(), mark);

  other->startTransaction();
  other->execute("UPDATE cliente SET nome = 'B' WHERE id = 1");
  db->startTransaction();
  EXPECT_EQ(errorOf([&] { db->execute("UPDATE cliente SET nome = 'C' WHERE id = 1"); }).code(), 54);
  db->rollback();
  other->commit();

  EXPECT_NE(db->changeMark(), mark);
  EXPECT_EQ(db->execute("SELECT nome FROM cliente").rows.at(0).at(0), Value("B"));
}

TEST_P(EngineContract, ValuesComeBackAsBoundWithTheirColumnTypes) {
  native(*db, "CREATE TABLE valor (n NUMERIC(15,2), t VARCHAR(20), d DATE)",
         "CREATE TABLE valor (n numeric(15,2), t varchar(20), d timestamp(0))");
  const DateTime when = encodeDateTime({2026, 12, 17, 18, 30, 5, 0});
  db->execute("INSERT INTO valor (n, t, d) VALUES (:N, :T, :D)",
              {{"N", Value(2.5)}, {"T", Value("Frigorífico 'Sul'")}, {"D", Value(when)}});
  db->execute("INSERT INTO valor (n, t, d) VALUES (:N, :T, :D)",
              {{"N", Value(), FieldType::Float}, {"T", Value(), FieldType::Text}, {"D", Value(), FieldType::DateTime}});
  Result r =
      db->execute("SELECT n, t, d FROM valor WHERE n = :N OR n IS NULL ORDER BY CASE WHEN n IS NULL THEN 1 ELSE 0 END",
                  {{"N", Value(2.5)}});
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.columns[0].type, FieldType::Float);
  EXPECT_EQ(r.columns[1].type, FieldType::Text);
  EXPECT_EQ(r.columns[2].type, FieldType::DateTime);
  EXPECT_EQ(r.rows[0][0], Value(2.5));
  EXPECT_EQ(r.rows[0][1], Value("Frigorífico 'Sul'"));
  EXPECT_EQ(r.rows[0][2], Value(when));
  for (const Value& v : r.rows[1]) EXPECT_TRUE(v.isNull());
}

NEXOR_ON_EACH_ENGINE(EngineContract);

}  // namespace
