// The schema on a server is made from the embedded schema's own statements, and holds the same
// tables, columns, keys and sequences (the server's part is skipped without NEXOR_TEST_POSTGRES).

#include "database/postgres/server_schema.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "database/schema_builder.h"
#include "platform/db/error.h"
#include "platform/db/postgres/oracle_library.h"
#include "platform/db/sql_params.h"
#include "platform/text/text.h"
#include "support/schema_database.h"
#include "support/server_test_support.h"

namespace {

using namespace nexor;
using database::postgres::convertStatement;

// Each case pairs an embedded statement with the exact text the server gets: NAME__TABLE becomes
// schema.table in lower case, NUMBER numeric, VARCHAR2 varchar, DATE timestamp(0), BLOB bytea,
// CLOB text, a quoted keyword goes lower case, ora_ helpers are called from nexor_oracle except
// ora_nextval, which becomes nextval of the lower-cased sequence, and a SYS__SEQUENCES row becomes
// CREATE SEQUENCE. A created unique index loses its schema prefix, while a dropped one keeps it as
// schema.index.
TEST(ServerSchema, StatementsConvertToTheServersSql) {
  struct Case {
    const char* sqlite;
    const char* server;
  };
  const Case cases[] = {
      {"CREATE TABLE NEXOR_VEN__PEDIDO (\n  SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL,\n  VALOR NUMBER(15,2),\n"
       "  NOME VARCHAR2(40) DEFAULT 'N',\n  \"DEFAULT\" NUMBER(1),\n  DATA_CRIACAO DATE DEFAULT (ora_sysdate()),\n"
       "  USUARIO VARCHAR2(30) DEFAULT (ora_user()),\n"
       "  CONSTRAINT PK_PEDIDO PRIMARY KEY (SEQUENCIAL_PEDIDO),\n"
       "  CONSTRAINT FK_PEDIDO_EMPRESA FOREIGN KEY (CODIGO_EMPRESA) REFERENCES NEXOR_FIS__EMPRESA (CODIGO_EMPRESA)\n)",
       "CREATE TABLE nexor_ven.pedido (\n  SEQUENCIAL_PEDIDO numeric(10) NOT NULL,\n  VALOR numeric(15,2),\n"
       "  NOME varchar(40) DEFAULT 'N',\n  \"default\" numeric(1),\n  DATA_CRIACAO timestamp(0) DEFAULT "
       "(nexor_oracle.ora_sysdate()),\n"
       "  USUARIO varchar(30) DEFAULT (nexor_oracle.ora_user()),\n"
       "  CONSTRAINT PK_PEDIDO PRIMARY KEY (SEQUENCIAL_PEDIDO),\n"
       "  CONSTRAINT FK_PEDIDO_EMPRESA FOREIGN KEY (CODIGO_EMPRESA) REFERENCES nexor_fis.empresa (CODIGO_EMPRESA)\n)"},
      {"CREATE TABLE NEXOR_VEN__R (ID NUMBER DEFAULT (ora_nextval('NEXOR_VEN.SQ_R')), BLOB_ BLOB, C CLOB)",
       "CREATE TABLE nexor_ven.r (ID numeric DEFAULT (nextval('nexor_ven.sq_r')), BLOB_ bytea, C text)"},
      {"CREATE UNIQUE INDEX NEXOR_VEN__UK_ITEM ON NEXOR_VEN__ITEM (A, B)",
       "CREATE UNIQUE INDEX uk_item ON nexor_ven.item (A, B)"},
      {"DROP INDEX NEXOR_VEN__IX_ITEM", "DROP INDEX nexor_ven.ix_item"},
      {"INSERT INTO SYS__SEQUENCES (NAME, LAST_NUMBER, INCREMENT_BY) VALUES ('NEXOR_VEN.SQ_PEDIDO', 1, 1)",
       "CREATE SEQUENCE nexor_ven.sq_pedido START WITH 1 INCREMENT BY 1"},
      {"CREATE VIEW NEXOR__EMPRESAS_PERMITIDAS AS\n  SELECT CODIGO_EMPRESA FROM NEXOR__EMPRESA_USUARIO WHERE USERNAME "
       "= "
       "ora_user()",
       "CREATE VIEW nexor.empresas_permitidas AS\n  SELECT CODIGO_EMPRESA FROM nexor.empresa_usuario WHERE USERNAME = "
       "nexor_oracle.ora_user()"},
      // Text keeps its case and what looks like a name inside it.
      {"INSERT INTO NEXOR__MENSAGEM_ERRO (TEXTO) VALUES ('Não: NEXOR__X -- fica')",
       "INSERT INTO nexor.mensagem_erro (TEXTO) VALUES ('Não: NEXOR__X -- fica')"},
  };
  for (const Case& c : cases) {
    database::postgres::ConvertedStatement converted = convertStatement(c.sqlite);
    // Each of these gives exactly one statement; only CHAR columns, below, add statements ahead of
    // the table.
    ASSERT_EQ(converted.sql.size(), 1u) << c.sqlite;
    EXPECT_EQ(converted.sql[0], c.server);
  }
  // CHAR(n) keeps its pads as a varchar domain, which the catalog reads as CHAR.
  const auto withChar = convertStatement("CREATE TABLE NEXOR_FIN__L (ORIGEM CHAR(2), SITUACAO CHAR(1))").sql;
  // Each width gets its own domain ahead of the table, width 1 before width 2 though the table
  // names CHAR(2) first, and the DO block swallows duplicate_object, so a width an earlier table
  // already made is no error.
  EXPECT_EQ(withChar,
            (std::vector<std::string>{
                "DO $$ BEGIN CREATE DOMAIN nexor_oracle.ora_char_1 AS varchar(1); EXCEPTION WHEN "
                "duplicate_object THEN NULL; END $$",
                "DO $$ BEGIN CREATE DOMAIN nexor_oracle.ora_char_2 AS varchar(2); EXCEPTION WHEN "
                "duplicate_object THEN NULL; END $$",
                "CREATE TABLE nexor_fin.l (ORIGEM nexor_oracle.ora_char_2, SITUACAO nexor_oracle.ora_char_1)"}));
  // The server's triggers are its own routines'.
  EXPECT_TRUE(
      convertStatement("CREATE TRIGGER NEXOR_VEN__TG_X AFTER UPDATE ON NEXOR_VEN__PEDIDO\nBEGIN\n  SELECT 1;\nEND")
          .sql.empty());
  // A trigger, made or dropped, converts to nothing at all.
  EXPECT_TRUE(convertStatement("DROP TRIGGER NEXOR_VEN__TG_X").sql.empty());
  // An ora_ helper the converter has no form for, and a sequence row with fewer values than
  // columns, throw rather than reach the server.
  EXPECT_THROW(convertStatement("CREATE TABLE NEXOR__T (A NUMBER DEFAULT (ora_trunc(1)))"), db::Error);
  EXPECT_THROW(convertStatement("INSERT INTO SYS__SEQUENCES (NAME, LAST_NUMBER, INCREMENT_BY) VALUES ('S', 1)"),
               db::Error);
}

// The server's templates are named by this text: it must be what the converter makes of the
// schema, not the schema's own text, so that a changed converter makes a new template.
TEST(ServerSchema, TheSchemasTextIsWhatTheServerIsSent) {
  const std::string text = database::postgres::serverSchemaText();
  std::size_t tables = 0;
  for (const database::SchemaChange& change : database::schemaChanges())
    for (const database::SchemaScript& script : change.scripts)
      for (const std::string& statement : database::splitSqlScript(script.text)) {
        // Only the PEDIDO table is followed: its converted text must be in the server's text and
        // its own text must not, which shows the text is built from the converter's output.
        if (statement.rfind("CREATE TABLE NEXOR_VEN__PEDIDO ", 0) != 0) continue;
        ++tables;
        const auto converted = convertStatement(statement).sql;
        ASSERT_EQ(converted.size(), 1u);
        EXPECT_NE(text.find(converted[0]), std::string::npos);
        EXPECT_EQ(text.find(statement), std::string::npos) << "the embedded text, not the server's";
      }
  // Exactly one statement matched, so the checks in the loop did run.
  EXPECT_EQ(tables, 1u);
  // The compatibility library and the sequences are part of the text too, so the template's name
  // follows them as well.
  EXPECT_NE(text.find(db::postgres::oracleLibraryText()), std::string::npos);
  EXPECT_NE(text.find("CREATE SEQUENCE nexor_ven."), std::string::npos);
}

// The triggers the server must have are read from the changes' text: the same the embedded
// schema ends with, a dropped and remade one once.
TEST(ServerSchema, TheTriggersToMatchAreThoseTheEmbeddedSchemaHolds) {
  std::set<std::string> embedded;
  // Each sqlite_master row is turned into the server's spelling, "schema.table trigger" in lower
  // case: table NEXOR_VEN__PEDIDO with trigger NEXOR_VEN__TG_X gives "nexor_ven.pedido tg_x". Both
  // names must hold "__", the embedded engine's schema separator.
  for (const auto& row :
       test::schemaTemplate().executeNative("SELECT tbl_name, name FROM sqlite_master WHERE type = 'trigger'").rows) {
    const std::string table = row[0].toText(), name = row[1].toText();
    const std::size_t at = table.find("__");
    embedded.insert(text::lower(table.substr(0, at) + "." + table.substr(at + 2)) + " " +
                    text::lower(name.substr(name.find("__") + 2)));
  }
  EXPECT_EQ(database::postgres::embeddedTriggers(), embedded);
  // At least seven triggers, so two empty sets can't pass as equal.
  EXPECT_GE(embedded.size(), 7u);
}

// "schema.table", "schema.table.column type", "schema.constraint kind", "schema.sequence": what a
// schema holds, as both engines can list it.
using Inventory = std::set<std::string>;

// Folds each engine's declared type into one of four classes so the inventories compare by kind,
// not spelling: NUMBER(10) and numeric give number, DATE and the server's "timestamp without time
// zone" give date, BLOB and bytea give blob, anything else gives text. Upper-casing first lets the
// server's lower-case type names match the same prefixes.
std::string typeClass(std::string declared) {
  declared = db::upperAscii(declared);
  if (declared.rfind("NUMBER", 0) == 0 || declared.rfind("NUMERIC", 0) == 0) return "number";
  if (declared.rfind("DATE", 0) == 0 || declared.rfind("TIMESTAMP", 0) == 0) return "date";
  if (declared.rfind("BLOB", 0) == 0 || declared == "BYTEA") return "blob";
  return "text";
}

Inventory embeddedInventory() {
  db::sqlite::SqliteConnection& sqlite = test::schemaTemplate();
  Inventory out;
  // Catalog names read schema.table; one without a dot is counted under PUBLIC, and every part is
  // upper case to match the server side's upper().
  for (const std::string& oracleName : sqlite.catalog().objectNames()) {
    const db::sqlite::CatalogObject* object = sqlite.catalog().find(oracleName);
    if (!object || object->kind != db::sqlite::ObjectKind::Table) continue;
    const std::string name = db::upperAscii(oracleName);
    // The engine's own tables: the server has its sequences, roles and orafce's DUAL.
    if (name == "DUAL" || name == "SYS.SEQUENCES" || name == "SYS.CREDENTIALS") continue;
    const std::size_t at = name.find('.');
    const std::string schema = at == std::string::npos ? "PUBLIC" : name.substr(0, at);
    const std::string table = at == std::string::npos ? name : name.substr(at + 1);
    out.insert(schema + "." + table);
    for (const auto& c : object->columns)
      out.insert(schema + "." + table + "." + c.name + " " + typeClass(c.declaredType));
    for (const auto& k : object->constraints) {
      // Check constraints and unnamed ones are skipped: the server side lists only the p, u and f
      // kinds, and by name.
      if (k.kind == db::sqlite::ConstraintKind::Check || k.name.empty()) continue;
      // Any kind left after primary and unique counts as foreign, as on the server side.
      const char* kind = k.kind == db::sqlite::ConstraintKind::PrimaryKey ? "primary"
                         : k.kind == db::sqlite::ConstraintKind::Unique   ? "unique"
                                                                          : "foreign";
      out.insert(schema + "." + db::upperAscii(k.name) + " " + kind);
    }
  }
  // Sequences come from the engine's SYS__SEQUENCES rows, whose NAME already reads
  // schema.sequence, such as NEXOR_VEN.SQ_PEDIDO.
  for (const auto& row : sqlite.executeNative("SELECT NAME FROM SYS__SEQUENCES").rows)
    out.insert(db::upperAscii(row[0].toText()));
  return out;
}

// Reads the same four kinds from the server's catalog, upper-casing each name so items match the
// embedded inventory's spelling.
Inventory serverInventory(db::postgres::PostgresConnection& c) {
  Inventory out;
  // The server's own schemas and orafce's are none of the system's.
  const std::string others =
      " NOT IN ('pg_catalog', 'information_schema', 'oracle', 'dbms_pipe', "
      "'dbms_alert', 'plvdate', 'plvstr', 'plvchr', 'dbms_output', 'plvsubst', 'dbms_utility', "
      "'plvlex', 'utl_file', 'plunit', 'dbms_assert', 'dbms_random', 'plvformat', 'nexor_oracle')";
  // The one exclusion list serves the information_schema queries through table_schema and the
  // constraint query through nspname.
  const std::string mine = "table_schema" + others;
  for (const auto& r : c.executeNative("SELECT upper(table_schema), upper(table_name) FROM information_schema.tables "
                                       "WHERE table_type = 'BASE TABLE' AND " +
                                       mine)
                           .rows)
    out.insert(r[0].toText() + "." + r[1].toText());
  // Columns are joined to base tables so views' columns stay out, as the embedded side lists
  // tables only.
  for (const auto& r : c.executeNative("SELECT upper(c.table_schema), upper(c.table_name), upper(c.column_name), "
                                       "c.data_type FROM information_schema.columns c JOIN information_schema.tables t "
                                       "USING (table_schema, table_name) WHERE t.table_type = 'BASE TABLE' AND "
                                       "c." +
                                       mine)
                           .rows)
    out.insert(r[0].toText() + "." + r[1].toText() + "." + r[2].toText() + " " + typeClass(r[3].toText()));
  for (const auto& r :
       c.executeNative("SELECT upper(n.nspname), upper(k.conname), k.contype FROM pg_constraint k "
                       "JOIN pg_namespace n ON n.oid = k.connamespace WHERE k.contype IN ('p', 'u', 'f') "
                       "AND n.nspname" +
                       others)
           .rows) {
    // Only p, u and f reach here, so what is neither p nor u is f.
    const std::string kind = r[2].toText() == "p" ? "primary" : r[2].toText() == "u" ? "unique" : "foreign";
    out.insert(r[0].toText() + "." + r[1].toText() + " " + kind);
  }
  // Sequences are read from every schema; no exclusion is applied to them.
  for (const auto& r : c.executeNative("SELECT upper(schemaname) || '.' || upper(sequencename) FROM pg_sequences").rows)
    out.insert(r[0].toText());
  return out;
}

class ServerSchemaTest : public server_test::ServerTest {};

TEST_F(ServerSchemaTest, BothEnginesHoldTheSameTablesColumnsKeysAndSequences) {
  std::random_device random;
  const std::string name = "nexor_schema_" + std::to_string(random());
  admin().executeNative("CREATE DATABASE " + name);
  Inventory server;
  // The database is dropped whether the block fails or not, on failure before rethrowing and
  // otherwise just after, so the inventory is taken while it exists and compared once it is gone.
  try {
    auto connection = db::postgres::PostgresConnection::open(server_test::addressOfDatabase(address(), name));
    database::postgres::createServerSchema(*connection);
    server = serverInventory(*connection);
    // The highest recorded version equals the embedded schema's latest, so every change was
    // applied.
    EXPECT_EQ(connection->executeNative("SELECT max(version) FROM sys.schema_version").rows[0][0].toInteger(),
              database::latestSchemaVersion());
    // A trigger the server lacks is named.
    connection->executeNative("DROP TRIGGER tg_pedido_reserva_exclusao ON nexor_ven.pedido");
    try {
      database::postgres::checkServerTriggers(*connection);
      ADD_FAILURE() << "a missing trigger went unnoticed";
    } catch (const db::Error& e) {
      // The error names the missing trigger in the "schema.table trigger" form embeddedTriggers
      // uses.
      EXPECT_NE(e.message().find("nexor_ven.pedido tg_pedido_reserva_exclusao"), std::string::npos) << e.message();
    }
  } catch (...) {
    admin().executeNative("DROP DATABASE " + name);
    throw;
  }
  admin().executeNative("DROP DATABASE " + name);

  const Inventory embedded = embeddedInventory();
  std::vector<std::string> onlyEmbedded, onlyServer;
  // Differences are gathered each way so a failure lists every stray item instead of only
  // reporting unequal sets.
  for (const auto& item : embedded)
    if (!server.count(item)) onlyEmbedded.push_back(item);
  for (const auto& item : server)
    // The counter of committed writes is the server's own way of answering the change mark.
    if (!embedded.count(item) && item.rfind("SYS.CHANGE_COUNTER", 0) != 0) onlyServer.push_back(item);
  EXPECT_TRUE(onlyEmbedded.empty()) << "missing on the server: " << testing::PrintToString(onlyEmbedded);
  EXPECT_TRUE(onlyServer.empty()) << "only on the server: " << testing::PrintToString(onlyServer);
  // More than 500 items guards against both sides being empty or nearly so.
  EXPECT_GT(embedded.size(), 500u);
}

}  // namespace
