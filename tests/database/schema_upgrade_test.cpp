/*
 * Tests the versioned schema. schemaChanges() is an ordered list of numbered changes,
 * applySchemaChanges runs a list of them, schemaVersion reads the version reached, and
 * upgradeSchema runs what remains up to latestSchemaVersion. Old databases are built by applying
 * only a prefix of that list and filling it with rows in the old shape. They are then upgraded to
 * check how the data is carried over. Further tests cover double creation, a change that fails
 * partway, the ban on running inside an open transaction, and how splitSqlScript cuts a script
 * into statements.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/schema_builder.h"
#include "platform/db/error.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"

using namespace nexor;

namespace {

// Each call gives a separate, empty in-memory database whose session user is "TESTE".
std::shared_ptr<db::sqlite::SqliteConnection> openMemory() {
  return std::dynamic_pointer_cast<db::sqlite::SqliteConnection>(db::sqlite::openTrusted(":memory:", "TESTE"));
}

// Matches any kind of object in sqlite_master, by native name.
bool hasTable(db::sqlite::SqliteConnection& connection, const std::string& name) {
  return !connection.executeNative("SELECT 1 FROM sqlite_master WHERE name = :N", {{"N", db::Value(name)}})
              .rows.empty();
}

// Items entered before reservations followed them get theirs; the reservations already there stay.
TEST(SchemaVersion, AVersionSixDatabaseGivesItsOpenItemsTheirReservations) {
  auto connection = openMemory();
  // Taking the first six changes leaves the database at version 6, as the ASSERT below confirms.
  const std::vector<database::SchemaChange> upToSix(database::schemaChanges().begin(),
                                                    database::schemaChanges().begin() + 6);
  database::applySchemaChanges(*connection, upToSix);
  ASSERT_EQ(database::schemaVersion(*connection), 6);
  // A 20 kg box product and two orders: items 1 and 2 belong to open order 1, item 3 to invoiced
  // order 2. Only item 1 has a reservation (1 box, 21 kg).
  for (const char* statement :
       {"INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO) "
        "VALUES (1, '1', 'CX', 20)",
        "INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) VALUES "
        "(1, '1', 1, 'A'), (2, '2', 1, 'F')",
        "INSERT INTO NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
        "QUANTIDADE) "
        "VALUES (1, 1, 1, 2), (2, 1, 1, 3), (3, 2, 1, 4)",
        "INSERT INTO NEXOR_VEN__ESTOQUE_RESERVADO (SEQUENCIAL_PRODUTO_PRINCIPAL, SEQUENCIAL_PEDIDO, "
        "SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO) VALUES (1, 1, 1, 1, 21)"})
    connection->executeNative(statement);
  EXPECT_EQ(database::upgradeSchema(*connection), database::latestSchemaVersion());
  std::string reservas;
  for (const auto& r :
       connection
           ->executeNative("SELECT SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE_RESERVADA, QUANTIDADE_RESERVADA_PESO "
                           "FROM NEXOR_VEN__ESTOQUE_RESERVADO ORDER BY 1")
           .rows)
    reservas += r[0].toText() + "=" + r[1].toText() + "/" + r[2].toText() + " ";
  // Item 1 keeps the 1/21 it had. Item 2 gets 3 boxes times 20 kg = 3/60. Item 3, of the invoiced
  // order, gets none.
  EXPECT_EQ(reservas, "1=1/21 2=3/60 ");
}

// Orders typed before new orders were "not shipped" by default get their 0, their last change
// keeping who made it and when; a second connection, open all along, sees the new default too.
TEST(SchemaVersion, AVersionNineDatabaseMarksItsTypedOrdersNotShippedKeepingTheirLastChange) {
  // A file is needed because two connections must share one database, and each ":memory:"
  // connection would get its own. The folder is removed when the test ends.
  QTemporaryDir folder;
  const std::string file = folder.filePath("nexor.db").toStdString();
  auto connection = std::dynamic_pointer_cast<db::sqlite::SqliteConnection>(db::sqlite::openTrusted(file, "TESTE"));
  const std::vector<database::SchemaChange> upToNine(database::schemaChanges().begin(),
                                                     database::schemaChanges().begin() + 9);
  database::applySchemaChanges(*connection, upToNine);
  // Order 1 has no EXPEDIDO and order 2 has 1; both carry the same last change, by ANA at day
  // 45000.5.
  connection->executeNative(
      "INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, EXPEDIDO, "
      "USUARIO_ALTERACAO, DATA_ALTERACAO) VALUES (1, '1', 1, 'A', NULL, 'ANA', 45000.5), "
      "(2, '2', 1, 'F', 1, 'ANA', 45000.5)");
  // The second connection is opened before the upgrade and stays open through it.
  auto other = std::dynamic_pointer_cast<db::sqlite::SqliteConnection>(db::sqlite::openTrusted(file, "TESTE"));
  ASSERT_EQ(other->executeNative("SELECT COUNT(*) FROM NEXOR_VEN__PEDIDO").rows[0][0].toInteger(), 2);

  EXPECT_EQ(database::upgradeSchema(*connection), database::latestSchemaVersion());
  std::string pedidos;
  for (const auto& r : connection
                           ->executeNative("SELECT SEQUENCIAL_PEDIDO, EXPEDIDO, USUARIO_ALTERACAO, DATA_ALTERACAO "
                                           "FROM NEXOR_VEN__PEDIDO ORDER BY 1")
                           .rows)
    pedidos += r[0].toText() + ":" + r[1].toText() + ":" + r[2].toText() + ":" + r[3].toText() + " ";
  // Only the null became 0. USUARIO_ALTERACAO and DATA_ALTERACAO are unchanged, so the upgrade's
  // own update was not recorded as a change by ANA's successor.
  EXPECT_EQ(pedidos, "1:0:ANA:15/03/2023 12:00:00 2:1:ANA:15/03/2023 12:00:00 ");
  // An insert through the connection opened before the upgrade, leaving EXPEDIDO out, still gets
  // the new default of 0.
  other->executeNative(
      "INSERT INTO NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO) "
      "VALUES (3, '3', 1, 'A')");
  EXPECT_EQ(connection->executeNative("SELECT EXPEDIDO FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = 3")
                .rows[0][0]
                .toInteger(),
            0);
  // The database must still pass SQLite's integrity check after the upgrade reshaped the table.
  EXPECT_EQ(connection->executeNative("PRAGMA integrity_check").rows[0][0].toText(), "ok");
  // An order update still records who made it.
  connection->session().user = "BRUNO";
  // After the upgrade, an ordinary update still records the current session user.
  connection->executeNative("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'E' WHERE SEQUENCIAL_PEDIDO = 1");
  EXPECT_EQ(connection->executeNative("SELECT USUARIO_ALTERACAO FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = 1")
                .rows[0][0]
                .toText(),
            "BRUNO");
}

// Creation is refused on a database that already has a schema, and the refusal leaves the version
// as it was.
TEST(SchemaVersion, EmptyDatabaseHasNoneAndCreatingTwiceIsRefused) {
  auto connection = openMemory();
  EXPECT_EQ(database::schemaVersion(*connection), 0);
  database::createSchema(*connection);
  const int latest = database::latestSchemaVersion();
  EXPECT_EQ(database::schemaVersion(*connection), latest);
  EXPECT_THROW(database::createSchema(*connection), db::Error);
  EXPECT_EQ(database::schemaVersion(*connection), latest);
  // Upgrading a database already at the latest version applies nothing and returns that version.
  EXPECT_EQ(database::upgradeSchema(*connection), latest);
  // One row per applied version, so a fresh creation leaves as many rows as the latest version
  // number.
  EXPECT_EQ(connection->executeNative("SELECT COUNT(*) FROM SYS__SCHEMA_VERSION").rows[0][0].toInteger(), latest);
}

TEST(SchemaVersion, UpgradeAppliesNewerChangesInOrderAndAFailingOneLeavesThePreviousVersion) {
  auto connection = openMemory();
  database::createSchema(*connection);
  const int latest = database::latestSchemaVersion();
  // A SchemaScript pairs a name used in error texts with its SQL text.
  const database::SchemaScript addTable{"next.sql", "CREATE TABLE NEXOR__NOVA (A NUMBER);\n"};
  const database::SchemaScript badChange{"broken.sql",
                                         "CREATE TABLE NEXOR__OUTRA (A NUMBER);\n"
                                         "INSERT INTO NEXOR__NAO_EXISTE (A) VALUES (1);\n"};
  std::vector<database::SchemaChange> changes = database::schemaChanges();
  // Two extra changes are appended after the real ones; the list starts with every existing
  // change, which this database already has.
  changes.push_back({latest + 1, "Nova tabela", {addTable}});
  // The broken change creates a table, then inserts into one that does not exist.
  changes.push_back({latest + 2, "Falha", {badChange}});
  try {
    database::applySchemaChanges(*connection, changes);
    ADD_FAILURE() << "the broken change was applied";
  } catch (const db::Error& error) {
    // The text names where it broke.
    EXPECT_NE(error.message().find("broken.sql: INSERT INTO NEXOR__NAO_EXISTE"), std::string::npos) << error.message();
  }
  // The first new change stays committed, while the failed one is undone whole, including the
  // table it created before its failing insert.
  EXPECT_EQ(database::schemaVersion(*connection), latest + 1);
  EXPECT_TRUE(hasTable(*connection, "NEXOR__NOVA"));
  EXPECT_FALSE(hasTable(*connection, "NEXOR__OUTRA"));
  // A failed change must not leave its transaction open.
  EXPECT_FALSE(connection->inTransaction());
}

// A data folder made before the stock indexes keeps its rows and gains them.
TEST(SchemaVersion, AVersionOneDatabaseUpgradesToTheStockIndexesKeepingItsRows) {
  auto connection = openMemory();
  const std::vector<database::SchemaChange> first(database::schemaChanges().begin(),
                                                  database::schemaChanges().begin() + 1);
  // Only the first change is applied, then a reservation row is added in that version's shape.
  database::applySchemaChanges(*connection, first);
  connection->executeNative(
      "INSERT INTO NEXOR_VEN__ESTOQUE_RESERVADO (SEQUENCIAL_PRODUTO_PRINCIPAL, SEQUENCIAL_PEDIDO, "
      "QUANTIDADE_RESERVADA) VALUES (7, 70, 3)");
  EXPECT_EQ(database::upgradeSchema(*connection), database::latestSchemaVersion());
  auto columns = [&](const std::string& index) {
    std::string names;
    for (const auto& row :
         connection->executeNative("SELECT name FROM pragma_index_info(:I) ORDER BY seqno", {{"I", db::Value(index)}})
             .rows)
      names += row[0].toText() + " ";
    return names;
  };
  EXPECT_EQ(columns("NEXOR_VEN__IX_ESTOQUE_RESERVADO_PRODUTO"),
            "SEQUENCIAL_PRODUTO_PRINCIPAL SEQUENCIAL_PEDIDO QUANTIDADE_RESERVADA QUANTIDADE_RESERVADA_PESO ");
  EXPECT_EQ(columns("NEXOR_VEN__IX_PEDIDO_ENTREGA"), "SEQUENCIAL_PEDIDO DATA_ENTREGA DATA_EMISSAO ");
  // The reservation row inserted at version 1 survives the upgrade.
  EXPECT_EQ(connection->executeNative("SELECT COUNT(*) FROM NEXOR_VEN__ESTOQUE_RESERVADO").rows[0][0].toInteger(), 1);
}

TEST(SchemaVersion, ChangesRefuseToRunInsideAnOpenTransaction) {
  auto connection = openMemory();
  // With a transaction already open, createSchema throws instead of running inside it; after the
  // rollback the database still has no version.
  connection->startTransaction();
  EXPECT_THROW(database::createSchema(*connection), db::Error);
  connection->rollback();
  EXPECT_EQ(database::schemaVersion(*connection), 0);
}

TEST(SchemaScript, SplitsAtLineEndsAndKeepsTriggerBodiesWhole) {
  const char* script =
      "-- a comment line\n"
      "CREATE TABLE T (\n"
      "  A VARCHAR2(10) DEFAULT 'x;y'\n"
      ");\n"
      "\n"
      "create trigger TG after update on T\n"
      "begin\n"
      "  update T set A = 'b';\n"
      "  delete from T where A = 'c';\n"
      "end;\n"
      "INSERT INTO T (A) VALUES ('1'); \n"
      "INSERT INTO T (A) VALUES ('2')";
  // The comment line and the blank line are dropped. The semicolon inside 'x;y' is not at a line
  // end, so it does not split. The trigger keeps its inner statements up to "end". Trailing
  // semicolons and spaces are trimmed, and a last statement with no semicolon is still returned.
  std::vector<std::string> expected = {
      "CREATE TABLE T (\n  A VARCHAR2(10) DEFAULT 'x;y'\n)",
      "create trigger TG after update on T\nbegin\n  update T set A = 'b';\n  delete from T where A = 'c';\nend",
      "INSERT INTO T (A) VALUES ('1')",
      "INSERT INTO T (A) VALUES ('2')",
  };
  EXPECT_EQ(database::splitSqlScript(script), expected);
}

}  // namespace
