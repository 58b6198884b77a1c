// Two workstations on one database: the later save must not overwrite what the earlier one
// committed since its edit began, and a refreshing screen sees what the other committed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine_test_support.h"
#include "platform/db/modify_guard.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "support/server_test_support.h"

using namespace nexor::db;
using namespace engine_test;

namespace {

// One database, opened once per workstation: a file of its own, or a schema of its own on the
// NEXOR_TEST_POSTGRES server (skipped without one).
class TwoWorkstations : public EngineTest, public ::testing::WithParamInterface<std::string> {
 protected:
  TempDatabase file;
  std::unique_ptr<server_test::ServerSchema> server;
  std::shared_ptr<Connection> a, b;

  void SetUp() override {
    if (GetParam() == "postgres") {
      if (server_test::serverAddress().empty()) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
      server = std::make_unique<server_test::ServerSchema>(server_test::serverAddress());
    }
    a = open();
    b = open();
    if (auto* pg = dynamic_cast<postgres::PostgresConnection*>(a.get()))
      pg->executeNative(
          "CREATE TABLE pedido (id integer PRIMARY KEY, cliente varchar(20), obs varchar(40), valor numeric(15,2), "
          "nota varchar(20))");
    else
      a->execute(
          "CREATE TABLE PEDIDO (ID INTEGER PRIMARY KEY, CLIENTE VARCHAR2(20), OBS VARCHAR2(40), VALOR NUMBER(15,2), "
          "NOTA VARCHAR2(20))");
    a->execute("INSERT INTO PEDIDO VALUES (1, 'ana', NULL, 10, 'n')");
  }
  void TearDown() override {
    a.reset();
    b.reset();
    server.reset();
  }
  std::shared_ptr<Connection> open() {
    if (server) return server->connect();
    return sqlite::openTrusted(file.path(), "TESTER");
  }

  // A workstation's cached editor of order 1; its modify writes CLIENTE, OBS and VALOR.
  struct Editor {
    Query q;
    UpdateSql upd;
    explicit Editor(std::shared_ptr<Connection> c) : q(std::move(c)) {
      q.setName("MainTable");
      q.sql().add("SELECT ID, CLIENTE, OBS, VALOR FROM PEDIDO WHERE ID = 1");
      upd.setModifySql(
          "UPDATE /*PRG# 1*/ PEDIDO SET CLIENTE = :CLIENTE, OBS = COALESCE(:OBS, 'sem obs'),\n"
          " VALOR = :VALOR -- written as edited\n"
          "WHERE ID = :OLD_ID");
      q.setUpdateObject(&upd);
      q.setCachedUpdates(true);
      q.open();
    }
    void change(const char* field, Value value) {
      q.edit();
      q.fieldByName(field).setValue(std::move(value));
      q.post();
    }
    void save() {
      Connection& c = q.connection();
      c.startTransaction();
      try {
        q.applyUpdates();
        c.commit();
      } catch (...) {
        c.rollback();
        throw;
      }
      q.commitUpdates();
    }
  };

  Value stored(const char* column) { return scalar(*a, std::string("SELECT ") + column + " FROM PEDIDO WHERE ID = 1"); }
};

TEST_P(TwoWorkstations, TheLaterSaveIsRefusedAndKeepsItsEdits) {
  Editor first(a), second(b);
  first.change("OBS", Value("entregar cedo"));
  second.change("VALOR", Value(25.0));
  first.save();

  const Error refused = errorOf([&] { second.save(); });
  EXPECT_EQ(refused.message(), rowChangedError().message());
  EXPECT_NE(refused.message().find("outra estação"), std::string::npos);
  EXPECT_EQ(stored("OBS").toText(), "entregar cedo");
  EXPECT_DOUBLE_EQ(stored("VALOR").toFloat(), 10);
  EXPECT_FALSE(b->inTransaction());
  EXPECT_TRUE(second.q.updatesPending());
  EXPECT_DOUBLE_EQ(second.q.fieldByName("VALOR").asFloat(), 25);
  // Saving again does not get round the check.
  EXPECT_THROW(second.save(), Error);
  EXPECT_EQ(stored("OBS").toText(), "entregar cedo");
}

TEST_P(TwoWorkstations, ARetryAfterTheOtherHeldTheLockIsRefusedToo) {
  Editor first(a), second(b);
  first.change("CLIENTE", Value("bia"));
  second.change("CLIENTE", Value("caio"));
  a->startTransaction();
  first.q.applyUpdates();
  EXPECT_EQ(errorOf([&] { second.save(); }).code(), 54);
  a->commit();
  first.q.commitUpdates();
  EXPECT_EQ(errorOf([&] { second.save(); }).message(), rowChangedError().message());
  EXPECT_EQ(stored("CLIENTE").toText(), "bia");
}

TEST_P(TwoWorkstations, SavesThatLoseNothingGoThrough) {
  struct Case {
    const char* name;
    std::function<void(Connection&)> other;  // what the other workstation commits meanwhile
  };
  const Case cases[] = {
      {"nothing", [](Connection&) {}},
      {"a column this save does not write", [](Connection& c) { c.execute("UPDATE PEDIDO SET NOTA = 'x'"); }},
      {"the value this save writes", [](Connection& c) { c.execute("UPDATE PEDIDO SET CLIENTE = 'davi'"); }},
      {"a NULL column left NULL", [](Connection& c) { c.execute("UPDATE PEDIDO SET OBS = NULL"); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    a->execute("UPDATE PEDIDO SET CLIENTE = 'ana', OBS = NULL, VALOR = 10");
    Editor editor(b);
    editor.q.edit();
    k.other(*a);
    editor.q.fieldByName("CLIENTE").setAsString("davi");
    editor.q.post();
    EXPECT_NO_THROW(editor.save());
    EXPECT_EQ(stored("CLIENTE").toText(), "davi");
    EXPECT_EQ(stored("OBS").toText(), "sem obs");
  }
}

TEST_P(TwoWorkstations, EachSaveOfOneEditorChecksAgainstWhatItWroteLast) {
  Editor editor(a);
  editor.change("CLIENTE", Value("bia"));
  editor.save();
  editor.change("CLIENTE", Value("caio"));
  editor.save();
  EXPECT_EQ(stored("CLIENTE").toText(), "caio");

  // Written at once, without a cache: the same check at each post.
  Editor direct(b);
  direct.q.setCachedUpdates(false);
  direct.q.edit();
  a->execute("UPDATE PEDIDO SET VALOR = 99");
  direct.q.fieldByName("CLIENTE").setAsString("davi");
  EXPECT_THROW(direct.q.post(), Error);
  EXPECT_EQ(direct.q.state(), DatasetState::Edit);
  EXPECT_EQ(stored("CLIENTE").toText(), "caio");
}

TEST_P(TwoWorkstations, ARowTheOtherDeletedIsNotSavedAsIfWritten) {
  Editor editor(b);
  editor.change("CLIENTE", Value("bia"));
  a->execute("DELETE FROM PEDIDO");
  EXPECT_EQ(errorOf([&] { editor.save(); }).message(), rowChangedError().message());
}

// The server lost in the middle of a save (here its own session ends under the update): the save
// fails as lost, the server keeps nothing of it, and the editor keeps the edits.
TEST_P(TwoWorkstations, AServerLostMidSaveKeepsNothingOfItAndTheEditsStayPending) {
  if (!server) GTEST_SKIP() << "a file has no server to lose";
  auto& pg = dynamic_cast<postgres::PostgresConnection&>(*a);
  pg.executeNative(
      "CREATE FUNCTION perde_servidor() RETURNS trigger LANGUAGE plpgsql AS "
      "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$");
  pg.executeNative(
      "CREATE TRIGGER perde_servidor AFTER UPDATE OF valor ON pedido FOR EACH ROW EXECUTE FUNCTION perde_servidor()");
  Editor editor(a);
  editor.q.edit();
  editor.q.fieldByName("OBS").setAsString("entregar cedo");
  editor.q.fieldByName("VALOR").setAsFloat(25);
  editor.q.post();
  EXPECT_EQ(errorOf([&] { editor.save(); }).code(), 3113);
  EXPECT_FALSE(a->inTransaction());
  EXPECT_TRUE(editor.q.updatesPending());
  EXPECT_EQ(scalar(*b, "SELECT OBS FROM PEDIDO WHERE ID = 1"), Value());
  EXPECT_DOUBLE_EQ(scalar(*b, "SELECT VALOR FROM PEDIDO WHERE ID = 1").toFloat(), 10);
}

// The stock screen's automatic refresh: the rows read last are loaded again while nothing was
// committed anywhere, and read anew once the other workstation commits. random() tells a run
// from a reuse.
TEST_P(TwoWorkstations, ARefreshReusesItsRowsUntilTheOtherWorkstationCommits) {
  Query refresh(a);
  refresh.sql().add("SELECT VALOR, random() AS SORTEIO FROM PEDIDO WHERE ID = 1");
  refresh.setReuseWhileUnchanged(true);
  auto reopen = [&] {
    refresh.close();
    refresh.open();
    return std::pair{refresh.fieldByName("VALOR").asFloat(), refresh.fieldByName("SORTEIO").value()};
  };
  // A test schema on a shared server has no counter of its own, so its mark is the whole server's,
  // which the parallel tests move: the reuse shows at some quiet moment.
  auto settled = [&] {
    auto last = reopen();
    for (int attempt = 0; attempt < 50; ++attempt) {
      const auto next = reopen();
      if (next == last) return std::pair{true, next};
      last = next;
    }
    return std::pair{false, last};
  };
  const auto [quiet, first] = settled();
  EXPECT_TRUE(quiet) << "nothing changed: nothing ran";

  // Uncommitted work of the other is not seen.
  b->startTransaction();
  b->execute("UPDATE PEDIDO SET VALOR = 30 WHERE ID = 1");
  EXPECT_DOUBLE_EQ(reopen().first, 10);
  b->commit();
  const auto after = reopen();
  EXPECT_DOUBLE_EQ(after.first, 30);
  EXPECT_NE(after.second, first.second);
  EXPECT_TRUE(settled().first);
}

NEXOR_ON_EACH_ENGINE(TwoWorkstations);

TEST(ModifyShape, ReadsTheAssignmentsAndTheConditionOrGivesUp) {
  struct Case {
    const char* sql;
    bool guarded;
    std::vector<std::string> columns;
    const char* condition;
  };
  const Case cases[] = {
      {"UPDATE T SET A = :A, B = NVL(:B, 'x, y') WHERE K = :OLD_K", true, {"A", "B"}, "K = :OLD_K"},
      {"update nexor_ven.pedido p set p.a = decode(:a, 1, 2, 3), b = (select max(x) from u where u.k = :k)\n"
       " where p.k = :old_k and p.e = 1; -- end",
       true,
       {"p.a", "b"},
       "p.k = :old_k and p.e = 1"},
      {"UPDATE T SET A = :A", false, {}, ""},
      {"UPDATE T SET (A, B) = (SELECT 1, 2 FROM DUAL) WHERE K = :OLD_K", false, {}, ""},
      {"BEGIN UPDATE T SET A = :A WHERE K = :OLD_K; END;", false, {}, ""},
      {"DELETE FROM T WHERE K = :OLD_K", false, {}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sql);
    const std::optional<ModifyShape> shape = parseModify(k.sql);
    ASSERT_EQ(shape.has_value(), k.guarded);
    if (!shape) continue;
    EXPECT_EQ(shape->columns, k.columns);
    EXPECT_EQ(shape->condition, k.condition);
  }
}

}  // namespace
