#include <gtest/gtest.h>

#include "database/schema_builder.h"
#include "platform/db/error.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"

using namespace nexor;

namespace {

std::shared_ptr<db::sqlite::SqliteConnection> openMemory() {
  return std::dynamic_pointer_cast<db::sqlite::SqliteConnection>(db::sqlite::openTrusted(":memory:", "TESTE"));
}

bool hasTable(db::sqlite::SqliteConnection& connection, const std::string& name) {
  return !connection.executeNative("SELECT 1 FROM sqlite_master WHERE name = :N", {{"N", db::Value(name)}})
              .rows.empty();
}

TEST(SchemaVersion, EmptyDatabaseHasNoneAndCreatingTwiceIsRefused) {
  auto connection = openMemory();
  EXPECT_EQ(database::schemaVersion(*connection), 0);
  database::createSchema(*connection);
  EXPECT_EQ(database::schemaVersion(*connection), 1);
  EXPECT_THROW(database::createSchema(*connection), db::Error);
  EXPECT_EQ(database::schemaVersion(*connection), 1);
  EXPECT_EQ(database::upgradeSchema(*connection), 1);
  EXPECT_EQ(connection->executeNative("SELECT COUNT(*) FROM SYS__SCHEMA_VERSION").rows[0][0].toInteger(), 1);
}

TEST(SchemaVersion, UpgradeAppliesNewerChangesInOrderAndAFailingOneLeavesThePreviousVersion) {
  auto connection = openMemory();
  database::createSchema(*connection);
  const database::SchemaScript addTable{"v2.sql", "CREATE TABLE NEXOR__NOVA (A NUMBER);\n"};
  const database::SchemaScript badChange{"v3.sql",
                                         "CREATE TABLE NEXOR__OUTRA (A NUMBER);\n"
                                         "INSERT INTO NEXOR__NAO_EXISTE (A) VALUES (1);\n"};
  std::vector<database::SchemaChange> changes = database::schemaChanges();
  changes.push_back({2, "Nova tabela", {addTable}});
  changes.push_back({3, "Falha", {badChange}});
  try {
    database::applySchemaChanges(*connection, changes);
    ADD_FAILURE() << "the broken change was applied";
  } catch (const db::Error& error) {
    // The text names where it broke.
    EXPECT_NE(error.message().find("v3.sql: INSERT INTO NEXOR__NAO_EXISTE"), std::string::npos) << error.message();
  }
  EXPECT_EQ(database::schemaVersion(*connection), 2);
  EXPECT_TRUE(hasTable(*connection, "NEXOR__NOVA"));
  EXPECT_FALSE(hasTable(*connection, "NEXOR__OUTRA"));
  EXPECT_FALSE(connection->inTransaction());
}

TEST(SchemaVersion, ChangesRefuseToRunInsideAnOpenTransaction) {
  auto connection = openMemory();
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
  std::vector<std::string> expected = {
      "CREATE TABLE T (\n  A VARCHAR2(10) DEFAULT 'x;y'\n)",
      "create trigger TG after update on T\nbegin\n  update T set A = 'b';\n  delete from T where A = 'c';\nend",
      "INSERT INTO T (A) VALUES ('1')",
      "INSERT INTO T (A) VALUES ('2')",
  };
  EXPECT_EQ(database::splitSqlScript(script), expected);
}

}  // namespace
