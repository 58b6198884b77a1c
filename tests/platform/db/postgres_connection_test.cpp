// The PostgreSQL engine on a live server (skipped without NEXOR_TEST_POSTGRES): bound values,
// column types, Oracle's statement-level rollback, savepoints, errors in Oracle's form, several
// sessions at once, the change mark, and the faults a workstation meets on a network.

#include <gtest/gtest.h>

#include <chrono>

#include "engine_test_support.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/open_database.h"
#include "platform/db/postgres/postgres_address.h"
#include "platform/db/query.h"
#include "platform/db/sql_params.h"
#include "support/server_test_support.h"

namespace {

using namespace nexor::db;
using nexor::db::postgres::PostgresConnection;

using engine_test::errorOf;

// Fixture that opens a connection per test and creates the two tables natively, with named primary
// key, foreign key and check constraints that the Oracle-form error messages must quote.
class PostgresConnectionTest : public server_test::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // When the base fixture has skipped the test there is no server, so nothing is opened or
    // created.
    if (IsSkipped()) return;
    db = connect();
    // executeNative sends PostgreSQL DDL unchanged; the constraint names pk_pedido, fk_item_pedido
    // and ck_valor come back upper-cased in error texts.
    db->executeNative(
        "CREATE TABLE pedido (id numeric(10) CONSTRAINT pk_pedido PRIMARY KEY, cliente varchar(40) NOT NULL, "
        "valor numeric(15,2), emissao timestamp(0), obs varchar(200), CONSTRAINT ck_valor CHECK (valor >= 0))");
    db->executeNative(
        "CREATE TABLE item (id_pedido numeric(10) CONSTRAINT fk_item_pedido REFERENCES pedido (id), "
        "produto numeric(10))");
  }

  std::shared_ptr<PostgresConnection> db;
};

TEST_F(PostgresConnectionTest, BoundValuesComeBackWithTheirTypesAndEmptyTextAsNull) {
  // A whole-second timestamp, matching the column's timestamp(0), so it can compare equal after
  // the round trip.
  const DateTime emitted = encodeDateTime({2025, 3, 14, 9, 26, 53, 0});
  db->execute("INSERT INTO pedido (id, cliente, valor, emissao, obs) VALUES (:ID, :CLIENTE, :VALOR, :EMISSAO, :OBS)",
              {{"ID", Value(1)},
               {"cliente", Value("O'Brien; DROP TABLE pedido")},
               {"VALOR", Value(0.1)},
               {"EMISSAO", Value(emitted)},
               {"OBS", Value(""), FieldType::Text}});
  Result r = db->execute("SELECT id, cliente, valor + 0.2 AS total, emissao, obs FROM pedido");
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.columns[1].type, FieldType::Text);
  // Text columns report their declared varchar length: 40 for cliente.
  EXPECT_EQ(r.columns[1].size, 40);
  EXPECT_EQ(r.columns[2].type, FieldType::Float);
  EXPECT_EQ(r.columns[3].type, FieldType::DateTime);
  EXPECT_EQ(r.rows[0][1], Value("O'Brien; DROP TABLE pedido"));
  // NUMBER is exact on the server: 0.1 + 0.2 is 0.3, not 0.30000000000000004.
  EXPECT_EQ(r.rows[0][2], Value(0.3));
  EXPECT_EQ(r.rows[0][3], Value(emitted));
  EXPECT_TRUE(r.rows[0][4].isNull());
  // The NULL is on the server, not only in the fetched row, since a server-side IS NULL count
  // finds it.
  EXPECT_EQ(db->execute("SELECT count(*) FROM pedido WHERE obs IS NULL").rows[0][0], Value(1));
  // A placeholder with no value supplied fails with 1008 instead of running.
  EXPECT_EQ(errorOf([&] { db->execute("SELECT * FROM pedido WHERE id = :ID"); }).code(), 1008);
}

// Inside a transaction each failing statement undoes only itself: the error has the expected code
// and text, the transaction stays open and the earlier insert survives.
TEST_F(PostgresConnectionTest, FailedStatementUndoesOnlyItselfInsideTheTransaction) {
  db->startTransaction();
  db->execute("INSERT INTO pedido (id, cliente) VALUES (1, 'A')");
  struct Case {
    const char* sql;
    int code;
    const char* text;
  };
  // Error texts quote the schema in upper case; '#' in each expected text stands for it.
  const std::string schema = upperAscii(this->schema());
  const Case cases[] = {
      {"INSERT INTO pedido (id, cliente) VALUES (1, 'B')", 1, "unique constraint (#.PK_PEDIDO) violated"},
      {"INSERT INTO pedido (id) VALUES (2)", 1400, "cannot insert NULL into (\"#\".\"PEDIDO\".\"CLIENTE\")"},
      {"INSERT INTO item (id_pedido, produto) VALUES (9, 1)", 2291, "(#.FK_ITEM_PEDIDO) violated - parent key"},
      {"UPDATE pedido SET valor = -1", 2290, "check constraint (#.CK_VALOR) violated"},
      {"SELECT 1 / 0 FROM pedido", 1476, "divisor is equal to zero"},
      {"SELECT CAST('x' AS numeric) FROM pedido", 1722, "invalid number"},
      {"SELECT * FROM no_such_table", 942, "table or view does not exist"},
  };
  for (const Case& c : cases) {
    Error e = errorOf([&] { db->execute(c.sql); });
    std::string text = c.text;
    // Only the first '#' is replaced; each expected text holds at most one.
    if (std::size_t at = text.find('#'); at != std::string::npos) text.replace(at, 1, schema);
    EXPECT_EQ(e.code(), c.code) << c.sql;
    // A substring match, so the message may wrap the expected text in more detail.
    EXPECT_NE(e.message().find(text), std::string::npos) << e.message();
    EXPECT_TRUE(db->inTransaction()) << c.sql;
  }
  // Only possible if pedido 1 from the start of the transaction survived all seven failures, since
  // the foreign key needs it.
  db->execute("INSERT INTO item (id_pedido, produto) VALUES (1, 7)");
  db->commit();
  EXPECT_EQ(db->execute("SELECT count(*) FROM item").rows[0][0], Value(1));
  // Deleting a parent with a child row gives 2292, and under autocommit the count shows nothing
  // was removed.
  EXPECT_EQ(errorOf([&] { db->execute("DELETE FROM pedido"); }).code(), 2292);
  EXPECT_EQ(db->execute("SELECT count(*) FROM pedido").rows[0][0], Value(1));
}

TEST_F(PostgresConnectionTest, OracleTransactionControlAndRefusedStatements) {
  // Outside a transaction a savepoint has nothing to keep, and a rollback to one is an error.
  db->execute("SAVEPOINT antes");
  // The SAVEPOINT above was outside a transaction and kept nothing, so rolling back to it gives
  // 1086.
  EXPECT_EQ(errorOf([&] { db->execute("ROLLBACK TO antes"); }).code(), 1086);

  db->startTransaction();
  db->execute("INSERT INTO pedido (id, cliente) VALUES (1, 'A')");
  db->execute("SAVEPOINT antes");
  db->execute("INSERT INTO pedido (id, cliente) VALUES (2, 'B')");
  db->execute("ROLLBACK TO SAVEPOINT antes");
  // A savepoint that was never set gives the same 1086 as one set outside a transaction.
  EXPECT_EQ(errorOf([&] { db->execute("ROLLBACK TO nunca"); }).code(), 1086);
  // The quoted name contains a semicolon, COMMIT and a comment marker, yet is taken as one
  // identifier: the transaction is still open afterwards.
  db->execute("SAVEPOINT \"x\"\"; COMMIT; --\"");
  db->execute("ROLLBACK TO \"x\"\"; COMMIT; --\"");
  EXPECT_TRUE(db->inTransaction());
  db->execute("COMMIT");
  EXPECT_FALSE(db->inTransaction());
  // 1, because row 2 was undone by ROLLBACK TO SAVEPOINT antes before the COMMIT.
  EXPECT_EQ(db->execute("SELECT count(*) FROM pedido").rows[0][0], Value(1));

  db->execute("SET ROLE nexor_app");  // the application role: nothing to do on the session
  // DROP and VACUUM are refused with different codes, and the row count shows the table is
  // unchanged.
  EXPECT_EQ(errorOf([&] { db->execute("DROP TABLE pedido"); }).code(), 1031);
  EXPECT_EQ(errorOf([&] { db->execute("VACUUM pedido"); }).code(), 900);
  EXPECT_EQ(db->execute("SELECT count(*) FROM pedido").rows[0][0], Value(1));
}

// startTransaction and savepoints are held until the first real statement, yet they still frame
// it, so ROLLBACK TO b removes only row 2.
TEST_F(PostgresConnectionTest, ATransactionsBeginAndSavepointsGoWithItsFirstStatement) {
  // Held until a statement goes, they still frame it: a rollback takes back what followed them.
  db->startTransaction();
  db->execute("SAVEPOINT a");
  // Rolling back to a savepoint with nothing after it is accepted and changes nothing.
  db->execute("ROLLBACK TO SAVEPOINT a");
  db->execute("INSERT INTO pedido (id, cliente) VALUES (1, 'A')");
  db->execute("SAVEPOINT b");
  db->execute("INSERT INTO pedido (id, cliente) VALUES (2, 'B')");
  db->execute("ROLLBACK TO SAVEPOINT b");
  db->execute("SAVEPOINT c");
  db->execute("RELEASE SAVEPOINT c");
  EXPECT_EQ(db->execute("SELECT count(*) FROM pedido").rows[0][0], Value(1));
  // Undoes row 1 too, showing it was inside the held transaction and not autocommitted.
  db->rollback();
  EXPECT_EQ(db->execute("SELECT count(*) FROM pedido").rows[0][0], Value(0));

  // A transaction that sent nothing ends as one that did.
  db->startTransaction();
  // A savepoint alone makes the transaction count as open, and commit still closes it.
  db->execute("SAVEPOINT d");
  EXPECT_TRUE(db->inTransaction());
  db->commit();
  EXPECT_FALSE(db->inTransaction());
  db->startTransaction();
  // A second startTransaction is refused even though nothing has been sent to the server yet.
  EXPECT_EQ(errorOf([&] { db->startTransaction(); }).message(), "A transaction is already active");
  db->rollback();
  EXPECT_FALSE(db->inTransaction());

  // The server lost before the transaction's first statement: that statement says so.
  const Value pid = db->execute("SELECT pg_backend_pid()").rows[0][0];
  // Only held, not sent: the backend is ended before this transaction reaches the server.
  db->startTransaction();
  admin().executeNative("SELECT pg_terminate_backend(CAST(:PID AS integer))", {{"PID", pid}});
  // The first statement is where the deferred begin goes out, so that statement reports the lost
  // server as 3113 and the transaction is gone.
  EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO pedido (id, cliente) VALUES (3, 'C')"); }).code(), 3113);
  EXPECT_FALSE(db->inTransaction());
  // Read through the admin connection because db has lost its server; row 3 never landed.
  EXPECT_EQ(admin().executeNative("SELECT count(*) FROM " + schema() + ".pedido").rows[0][0], Value(0));
}

TEST_F(PostgresConnectionTest, RowHeldByAnotherSessionFailsAfterTheLockTimeOut) {
  db->execute("INSERT INTO pedido (id, cliente) VALUES (1, 'A')");
  auto other = connect();
  // Set natively on the waiting session only, so its UPDATE gives up after 300 ms instead of
  // waiting for db's transaction.
  other->executeNative("SET lock_timeout = '300ms'");
  db->startTransaction();
  db->execute("UPDATE pedido SET cliente = 'B' WHERE id = 1");

  other->startTransaction();
  const auto started = std::chrono::steady_clock::now();
  // Blocks on the row db updated and still holds, until the lock timeout ends the wait with 54.
  Error e = errorOf([&] { other->execute("UPDATE pedido SET cliente = 'C' WHERE id = 1"); });
  EXPECT_EQ(e.code(), 54);
  // Well under 5 s, showing the timeout ended the wait and not db's commit.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  // The waiting session goes on: its transaction is not lost to the failed statement.
  EXPECT_EQ(other->execute("SELECT cliente FROM pedido").rows[0][0], Value("A"));
  // Ended before db commits, so the held row lock is released in that order.
  other->rollback();
  db->commit();
}

// The change mark moves when any session commits, but an open transaction with writes gives none;
// ownChanges counts the session's own writes.
TEST_F(PostgresConnectionTest, ChangeMarkMovesWithWhatOtherSessionsCommit) {
  auto other = connect();
  // The mark follows the whole server, whose other databases the parallel tests write to: it must
  // hold still at some quiet moment.
  std::optional<ChangeMark> before = db->changeMark();
  ASSERT_TRUE(before);
  bool heldStill = false;
  // Up to 200 tries for two reads in a row to agree, since other test databases on the same server
  // may be writing.
  for (int attempt = 0; attempt < 200 && !heldStill; ++attempt) {
    before = db->changeMark();
    heldStill = db->changeMark() == before;
  }
  EXPECT_TRUE(heldStill) << "the mark moved at every look while nothing was written";

  other->startTransaction();
  other->execute("INSERT INTO pedido (id, cliente) VALUES (1, 'A')");
  std::optional<ChangeMark> during = db->changeMark();
  // An empty optional, not a stale mark, while the transaction's insert may still be undone.
  EXPECT_FALSE(other->changeMark()) << "a transaction that has written may yet be undone";
  other->commit();
  std::optional<ChangeMark> after = db->changeMark();
  ASSERT_TRUE(after);
  EXPECT_NE(after, during);
  EXPECT_NE(after, before);

  db->execute("UPDATE pedido SET cliente = 'B'");
  // One UPDATE by this session raises ownChanges by exactly 1.
  EXPECT_EQ(db->changeMark()->ownChanges, after->ownChanges + 1);
}

TEST_F(PostgresConnectionTest, DatasetsAndBlocksRunOnTheServer) {
  db->execute("INSERT INTO pedido (id, cliente, valor) VALUES (1, 'A', 10.5), (2, 'B', NULL)");
  Query q(db);
  q.sql().add("SELECT id, cliente, valor FROM pedido WHERE id >= :MENOR ORDER BY id");
  // The :MENOR placeholder becomes a named parameter on the Query, set before open.
  q.paramByName("MENOR").setValue(Value(1));
  q.open();
  ASSERT_EQ(q.recordCount(), 2);
  EXPECT_EQ(q.fieldByName("CLIENTE").asString(), "A");
  EXPECT_EQ(q.fieldByName("VALOR").asFloat(), 10.5);
  q.next();
  EXPECT_TRUE(q.fieldByName("VALOR").isNull());
  q.close();

  // Under autocommit a failing block is undone whole; inside the caller's transaction it undoes
  // only its own changes.
  EXPECT_EQ(errorOf([&] {
              // The UPDATE succeeds, then the INSERT without cliente fails with 1400; under
              // autocommit the whole block is undone, so no row ends up as 'Z'.
              db->execute("BEGIN\n  UPDATE pedido SET cliente = 'Z';\n  INSERT INTO pedido (id) VALUES (9);\nEND;");
            }).code(),
            1400);
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(db->execute("SELECT count(*) FROM pedido WHERE cliente = 'Z'").rows[0][0], Value(0));
  db->startTransaction();
  db->execute("UPDATE pedido SET cliente = 'C' WHERE id = 2");
  // Inside the caller's transaction the block undoes its own insert of row 3 but leaves the
  // caller's earlier UPDATE and the transaction in place.
  Error e = errorOf([&] {
    db->execute(
        "BEGIN\n  INSERT INTO pedido (id, cliente) VALUES (:ID, 'D');\n"
        "  RAISE_APPLICATION_ERROR(-20001, 'Pedido recusado');\nEND;",
        {{"ID", Value(3)}});
  });
  EXPECT_EQ(e.code(), 20001);
  EXPECT_NE(e.message().find("Pedido recusado"), std::string::npos);
  ASSERT_TRUE(db->inTransaction());
  db->commit();
  Result rows = db->execute("SELECT id, cliente FROM pedido ORDER BY id");
  ASSERT_EQ(rows.rows.size(), 2u);
  // Two rows only: row 3 from the failed block is gone, and the caller's change to 'C' was
  // committed.
  EXPECT_EQ(rows.rows[1][1], Value("C"));
}

TEST_F(PostgresConnectionTest, SessionIsTheServerLogin) {
  EXPECT_FALSE(db->session().user.empty());
  // The login name is reported in upper case.
  EXPECT_EQ(db->session().user, upperAscii(db->session().user));
  EXPECT_FALSE(db->session().databaseName.empty());
  // databaseName is the test address with its password removed.
  EXPECT_EQ(db->databaseName(), postgres::withoutPassword(address()));
  // The session's state reaches the server's routines as settings, and survives a rollback as
  // package state does.
  auto setting = [&](const char* name) {
    return db->execute(std::string("SELECT current_setting('") + name + "')").rows.at(0).at(0);
  };
  // Session fields are sent as server settings: company as nexor.company, and package variables
  // under nexor.var. with their name in lower case.
  db->session().company = Value(7);
  db->session().packageVariables["NEXOR_VEN.PKG_PEDIDO.V_ORIGEM"] = Value("APP");
  EXPECT_EQ(setting("nexor.company"), Value("7"));
  EXPECT_EQ(setting("nexor.var.nexor_ven.pkg_pedido.v_origem"), Value("APP"));
  db->startTransaction();
  db->session().company = Value(8);
  EXPECT_EQ(setting("nexor.company"), Value("8"));
  db->rollback();
  // Still 8 after the rollback, so session state is not undone with the transaction, as package
  // state is not.
  EXPECT_EQ(setting("nexor.company"), Value("8"));
  EXPECT_EQ(setting("nexor.nls.nls_date_format"), Value("DD/MM/YYYY HH24:MI:SS"));
  // The session opens a server from its parameters as it opens a file, through one open function.
  Database session;
  session.params().setValue("SERVER NAME", db->databaseName());
  session.params().setValue("USER NAME", "no_such_clerk");
  session.params().setValue("PASSWORD", "Wr0ng");
  // A wrong login gives 1017, the password does not appear in the message, and the Database stays
  // unconnected.
  Error refused = errorOf([&] { session.open(); });
  EXPECT_EQ(refused.code(), 1017);
  EXPECT_EQ(refused.message().find("Wr0ng"), std::string::npos);
  EXPECT_FALSE(session.connected());
  // With user and password cleared, the login comes from the address alone.
  session.params().setValue("USER NAME", "");
  session.params().setValue("PASSWORD", "");
  session.params().setValue("SERVER NAME", address());
  session.open();
  EXPECT_NE(dynamic_cast<PostgresConnection*>(&session.connection()), nullptr);
  // openDatabaseTrusted picks the PostgreSQL engine from the address form, as Database::open did
  // above.
  EXPECT_NE(std::dynamic_pointer_cast<PostgresConnection>(openDatabaseTrusted(address(), "")), nullptr);
}

TEST_F(PostgresConnectionTest, ServerGoneMidSessionSaysSoAndKeepsNothingHalfWritten) {
  db->startTransaction();
  db->execute("INSERT INTO pedido (id, cliente) VALUES (1, 'A')");
  const Value pid = db->execute("SELECT pg_backend_pid()").rows[0][0];
  // Ends db's backend from the admin connection while db has an uncommitted insert.
  admin().executeNative("SELECT pg_terminate_backend(CAST(:PID AS integer))", {{"PID", pid}});
  Error lost = errorOf([&] { db->execute("INSERT INTO pedido (id, cliente) VALUES (2, 'B')"); });
  EXPECT_EQ(lost.code(), 3113);
  // The first statement after the loss reports 3113, and later ones 3114.
  EXPECT_EQ(errorOf([&] { db->execute("SELECT 1"); }).code(), 3114);
  EXPECT_FALSE(db->inTransaction());
  // commit must fail rather than report success for work the server discarded.
  EXPECT_EQ(errorOf([&] { db->commit(); }).code(), 3114) << "the lost work must not read as saved";
  // rollback after the loss is accepted, so a caller can always clean up.
  db->rollback();
  EXPECT_EQ(admin().executeNative("SELECT count(*) FROM " + schema() + ".pedido").rows[0][0], Value(0));

  // Lost while a statement runs: the session's own backend ends under it.
  auto other = connect();
  other->startTransaction();
  other->execute("INSERT INTO pedido (id, cliente) VALUES (3, 'C')");
  // The statement ends its own backend, so the loss happens while it runs; the uncommitted row 3
  // is dropped with it.
  EXPECT_EQ(errorOf([&] { other->execute("SELECT pg_terminate_backend(pg_backend_pid())"); }).code(), 3113);
  EXPECT_EQ(admin().executeNative("SELECT count(*) FROM " + schema() + ".pedido").rows[0][0], Value(0));
}

TEST_F(PostgresConnectionTest, BadAddressesAndLoginsGiveOracleErrorsWithoutThePassword) {
  const std::string secret = "Wr0ng-Passw0rd";
  struct Case {
    std::string address;
    std::string user, password;
    int code;
  };
  // A wrong password or unknown role gives 1017; an unreachable socket folder gives 12541. A bad
  // port value, an unknown option or a bad percent escape in the address gives 12154. Every case
  // carries the password text somewhere.
  const Case cases[] = {
      {address(), "", secret, 1017},
      {address(), "no_such_role", secret, 1017},
      {"postgresql://nobody:" + secret + "@/nexor?host=/nonexistent/folder&port=1", "", "", 12541},
      {"postgresql://u:" + secret + "@/nexor?port=" + secret, "", "", 12154},
      {"postgresql://u:" + secret + "@/nexor?no_such_option=" + secret, "", "", 12154},
      {"postgresql://u:p%" + secret + "@/nexor?host=/tmp&port=1", "", "", 12154},
  };
  for (const Case& c : cases) {
    Error e = errorOf([&] { PostgresConnection::open(c.address, c.user, c.password); });
    EXPECT_EQ(e.code(), c.code) << e.message();
    // The password must not appear in any message, including those built from a malformed address.
    EXPECT_EQ(e.message().find(secret), std::string::npos) << e.message();
  }
}

}  // namespace
