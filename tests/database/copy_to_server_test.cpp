// An embedded database copied into a server database of the same schema: every table row for row,
// its values as the server holds them, the sequences past the file's, no trigger firing, and a
// refused copy leaving the server as it was (skipped without NEXOR_TEST_POSTGRES).

#include "database/postgres/copy_to_server.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>

#include "database/postgres/server_schema.h"
#include "database/schema_builder.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sequences.h"
#include "support/engine_database.h"
#include "support/schema_database.h"
#include "support/server_test_support.h"

namespace {

using namespace nexor;
using database::postgres::copyToServer;

// A random suffix gives each database, role and password its own name, so leftovers of earlier
// runs are unlikely to clash.
std::string randomName(const std::string& prefix) {
  std::random_device random;
  return prefix + std::to_string(random());
}

// A row in each of a few tables: a date with its time, accents and the characters the copy must
// escape, NULL and '', numbers with decimals, bytes, and a chain of foreign keys whose child sorts
// before its parent.
void fillFile(db::sqlite::SqliteConnection& file) {
  // DATA_CRIACAO is NULL and USUARIO is ''; expectCopied expects both to arrive as NULL, and
  // ARQUIVO's 5000 characters to keep their length.
  file.executeNative(
      "INSERT INTO NEXOR_FIN__OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, DATA_CRIACAO, "
      "TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, USUARIO, ARQUIVO) VALUES (1, 10, :DATA, NULL, 'A', 2, "
      ":HISTORICO, '', :ARQUIVO)",
      {{"DATA", db::Value(db::encodeDateTime({2026, 12, 17, 10, 30, 15}))},
       {"HISTORICO", db::Value("Açougue São João\tcom tab\nlinha nova \\N e barra\r")},
       {"ARQUIVO", db::Value(std::string(5000, 'x'))}});
  file.executeNative(
      "INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, VALOR_MINIMO_PARCELA, "
      "PREC_ACRESC_PRE_AUTORIZADO) VALUES (7, 'Boleto', 1234.56, 0.125)");
  file.executeNative(
      "INSERT INTO NEXOR__PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM, PREFERENCIA) "
      "VALUES (1, 'DEMO', 'F_Estoque', X'00FF5C0A09')");
  file.executeNative("INSERT INTO NEXOR_MAT__INTEGRACAO_API (ID_INTEGRACAO_API, NOME) VALUES (1, 'API')");
  // INTEGRACAO_RECURSO refers to INTEGRACAO_API through ID_INTEGRACAO_API, and INTEGRACAO_LOG
  // refers to this row through ID_INTEGRACAO_RECURSO, making a three-level chain of keys.
  file.executeNative(
      "INSERT INTO NEXOR_MAT__INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, PONTEIRO_INTEGRACAO) "
      "VALUES (2, 1, :PONTEIRO)",
      {{"PONTEIRO", db::Value(db::encodeDateTime({2026, 1, 31, 23, 59, 59}))}});
  file.executeNative(
      "INSERT INTO NEXOR_MAT__INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, SITUACAO) VALUES (3, 2, 'ok')");
  // A CHAR(2) value as the file keeps it, blank-padded.
  file.executeNative(
      "INSERT INTO NEXOR_FIN__LIMITE_SOLICITACAO (ID_LIMITE_SOLICITACAO, CODIGO_CLIENTE, SITUACAO, ORIGEM) "
      "VALUES (4, 10, 'P', 'A ')");
  // Three draws move the file's sequence past its start, so expectCopied's check that LAST_NUMBER
  // exceeds 3 holds and the server's nextval is compared with a number that has moved.
  for (int i = 0; i < 3; ++i) db::sqlite::nextValue(file, "NEXOR_VEN.SQ_PEDIDO");
}

// Rows of every table the copy takes, by the server's name.
std::map<std::string, std::int64_t> fileRowCounts(db::sqlite::SqliteConnection& file) {
  // The query leaves out SQLite's own tables, DUAL, the SYS__ bookkeeping tables and the session
  // tables; every other table is counted, even an empty one.
  std::map<std::string, std::int64_t> counts;
  for (const auto& row :
       file.executeNative("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' "
                          "AND name NOT IN ('DUAL', 'SYS__SEQUENCES', 'SYS__CREDENTIALS', 'SYS__SCHEMA_VERSION') "
                          "AND name NOT IN (SELECT NAME FROM SYS__SESSION_TABLES)")
           .rows) {
    const std::string name = row[0].toText();
    // Keys are serverObjectName's result; expectCopied adds "public." to any key without a schema.
    counts[database::postgres::serverObjectName(name)] =
        file.executeNative("SELECT COUNT(*) FROM main.\"" + name + "\"").rows[0][0].toInteger();
  }
  return counts;
}

class CopyToServerTest : public server_test::ServerTest {
 protected:
  // The template is built once for the whole suite, and only when a server address is set; each
  // case then clones it with CREATE DATABASE ... TEMPLATE.
  static void SetUpTestSuite() {
    if (!server_test::serverAddress().empty()) template_ = test::serverSchemaTemplate(server_test::serverAddress());
  }

  void SetUp() override {
    ServerTest::SetUp();
    // startAgain must not run when the base class has skipped the case, since it needs the server.
    if (IsSkipped()) return;
    startAgain();
  }
  // Drops the case's database even when the case failed, before the base class tears down.
  void TearDown() override {
    dropDatabase();
    ServerTest::TearDown();
  }
  // A fresh server database of the schema and a fresh file.
  void startAgain() {
    // Dropping first lets a case call startAgain repeatedly, as the refused-copy loop does; each
    // call clones a new database from template_ and fills a new file.
    dropDatabase();
    database_ = randomName("nexor_copy_");
    admin().executeNative("CREATE DATABASE " + database_ + " TEMPLATE " + template_);
    file_ = test::openOnSchema();
    fillFile(*file_);
  }
  void dropDatabase() {
    // The session is closed before the DROP, because PostgreSQL refuses to drop a database that
    // still has a connection open. An empty database_ means there is nothing to drop.
    server_.reset();
    if (!database_.empty()) admin().executeNative("DROP DATABASE IF EXISTS " + database_);
    database_.clear();
  }

  // Connects on first use to whatever database_ names at that moment, so the first call after
  // dropDatabase or startAgain reaches the new database.
  db::postgres::PostgresConnection& server() {
    if (!server_)
      server_ = db::postgres::PostgresConnection::open(server_test::addressOfDatabase(address(), database_));
    return *server_;
  }
  // Reads the first column of the first row; at() throws on an empty result. NULL comes back as
  // "<null>", so a case can tell it from ''.
  std::string text(const std::string& sql) {
    const db::Value value = server().executeNative(sql).rows.at(0).at(0);
    return value.isNull() ? "<null>" : value.toText();
  }
  void expectCopied(const std::map<std::string, std::int64_t>& expected) {
    for (const auto& [table, count] : expected) {
      const std::string name = table.find('.') == std::string::npos ? "public." + table : table;
      EXPECT_EQ(server().executeNative("SELECT count(*) FROM " + name).rows[0][0].toInteger(), count) << table;
    }
    // The date and time in the file must reach the server to the second.
    EXPECT_EQ(text("SELECT CAST(data AS varchar) FROM nexor_fin.ocorrencia_cliente"), "2026-12-17 10:30:15");
    EXPECT_EQ(text("SELECT historico FROM nexor_fin.ocorrencia_cliente"),
              "Açougue São João\tcom tab\nlinha nova \\N e barra\r");
    EXPECT_EQ(text("SELECT CAST(data_criacao AS varchar) FROM nexor_fin.ocorrencia_cliente"), "<null>");
    EXPECT_EQ(text("SELECT coalesce(usuario, 'NULL, not empty') FROM nexor_fin.ocorrencia_cliente"), "NULL, not empty");
    EXPECT_EQ(text("SELECT length(arquivo) FROM nexor_fin.ocorrencia_cliente"), "5000");
    // The server's numeric text keeps each column's scale, which pads 0.125 to 0.125000.
    EXPECT_EQ(text("SELECT CAST(valor_minimo_parcela AS varchar) || ' ' || CAST(prec_acresc_pre_autorizado AS "
                   "varchar) FROM nexor_fin.especie_cobranca"),
              "1234.56 0.125000");
    // The bytes come back unchanged, read as lower-case hex.
    EXPECT_EQ(text("SELECT encode(preferencia, 'hex') FROM nexor.preferencia_usuario"), "00ff5c0a09");
    EXPECT_EQ(text("SELECT CAST(ponteiro_integracao AS varchar) FROM nexor_mat.integracao_recurso"),
              "2026-01-31 23:59:59");
    // Oracle's CHAR keeps its pads on the server too: the dialect reads and compares it as the file does.
    EXPECT_EQ(text("SELECT origem || '|' FROM nexor_fin.limite_solicitacao"), "A |");
    db::dialect::installOracleDialect();
    // With the dialect installed, ORIGEM = 'A' matches the stored 'A ' and LENGTH counts the pad:
    // 2, then "A ", then "|", giving "2A |".
    const db::Result padded = server().execute(
        "SELECT LENGTH(ORIGEM) || ORIGEM || '|' FROM NEXOR_FIN.LIMITE_SOLICITACAO WHERE ORIGEM = 'A' AND SITUACAO = "
        "'P'");
    ASSERT_EQ(padded.rows.size(), 1u);
    EXPECT_EQ(padded.rows[0][0].toText(), "2A |");
    // The next number is the one the file would have handed out next.
    const std::int64_t fileNext =
        file_->executeNative("SELECT LAST_NUMBER FROM SYS__SEQUENCES WHERE NAME = 'NEXOR_VEN.SQ_PEDIDO'")
            .rows[0][0]
            .toInteger();
    // Guards against a LAST_NUMBER that the three draws in fillFile did not move.
    EXPECT_GT(fileNext, 3);
    EXPECT_EQ(server().executeNative("SELECT nextval('nexor_ven.sq_pedido')").rows[0][0].toInteger(), fileNext);
  }
  // A trigger that would fail the copy if it fired.
  void addFailingTrigger(db::postgres::PostgresConnection& connection) {
    // The trigger raises on any insert into ocorrencia_cliente, so a copy that succeeds and leaves
    // that row in place shows that no trigger ran for it.
    connection.executeScript(
        "CREATE FUNCTION public.copy_must_not_fire() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'a trigger fired'; END $$;"
        "CREATE TRIGGER copy_must_not_fire BEFORE INSERT ON nexor_fin.ocorrencia_cliente FOR EACH ROW "
        "EXECUTE FUNCTION public.copy_must_not_fire();");
  }

  // template_ is shared by every case of the suite; an empty database_ tells dropDatabase there is
  // nothing to drop.
  static std::string template_;
  std::string database_;
  std::shared_ptr<db::sqlite::SqliteConnection> file_;
  std::shared_ptr<db::postgres::PostgresConnection> server_;
};

std::string CopyToServerTest::template_;

TEST_F(CopyToServerTest, CopiesEveryTableWithItsValuesAndNoTriggerFiring) {
  // The trigger goes in before the copy, so any row-level insert trigger that ran during the copy
  // would fail it.
  addFailingTrigger(server());
  const std::map<std::string, std::int64_t> expected = fileRowCounts(*file_);
  const database::postgres::CopySummary summary = copyToServer(*file_, server());
  std::int64_t rows = 0;
  for (const auto& entry : expected) rows += entry.second;
  // summary.rows must equal the sum of the file's per-table counts, and summary.tables the number
  // of tables counted, empty ones included.
  EXPECT_EQ(summary.rows, rows);
  EXPECT_EQ(summary.tables, static_cast<std::int64_t>(expected.size()));
  expectCopied(expected);
}

// A login that may not take the replication role: each table's triggers are disabled around the
// copy, and the keys, still checked, are met by copying parents first.
TEST_F(CopyToServerTest, ALoginWithoutTheReplicationRoleCopiesParentsFirstAndKeepsTheTriggers) {
  const std::string role = randomName("nexor_copy_owner_");
  const std::string password = randomName("pw");
  // The database SetUp cloned is dropped, because this case needs one owned by a new role and
  // built by createServerSchema rather than by the template.
  dropDatabase();
  database_ = randomName("nexor_copy_owned_");
  admin().executeNative("CREATE ROLE " + role + " LOGIN PASSWORD '" + password + "'");
  // The destructor runs when the case leaves scope, even when an ASSERT returns early. It drops
  // the database first, since a role that owns a database cannot be dropped, and TearDown then
  // finds database_ empty.
  struct DropRole {
    std::function<void()> drop;
    ~DropRole() { drop(); }
  } dropRole{[&] {
    dropDatabase();
    admin().executeNative("DROP ROLE " + role);
  }};
  admin().executeNative("CREATE DATABASE " + database_ + " OWNER " + role);
  // This server() call still connects with the default login, which creates the extension. server_
  // is then replaced by a session of the new role, so the schema and the copy run as the owner.
  server().executeNative("CREATE EXTENSION orafce");
  server_ =
      db::postgres::PostgresConnection::open(server_test::addressOfDatabase(address(), database_), role, password);
  database::postgres::createServerSchema(server());
  // The owner may not set session_replication_role, so the copy has to switch each table's
  // triggers off and on itself.
  ASSERT_EQ(text("SELECT has_parameter_privilege('session_replication_role', 'SET')"), "0");
  addFailingTrigger(server());
  const std::map<std::string, std::int64_t> expected = fileRowCounts(*file_);
  copyToServer(*file_, server());
  expectCopied(expected);
  // Afterwards no user trigger may be left in a state other than 'O', so every trigger switched
  // off for the copy was switched on again.
  EXPECT_EQ(text("SELECT count(*) FROM pg_trigger WHERE NOT tgisinternal AND tgenabled <> 'O'"), "0");
}

TEST_F(CopyToServerTest, ARefusedCopyLeavesTheServerAsItWas) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    const char* message;
  };
  // Each case names one fault and a fragment that must appear in the error: rows already on the
  // server, text in a date column, or a file whose schema version differs from the server's.
  const Case cases[] = {
      {"the server holds data",
       [&] { server().executeNative("INSERT INTO nexor_fin.indice (codigo_indice, descricao) VALUES (1, 'x')"); },
       "nexor_fin.indice already holds rows"},
      {"a date column holds text",
       [&] { file_->executeNative("UPDATE NEXOR_MAT__INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = 'ontem'"); },
       "NEXOR_MAT__INTEGRACAO_RECURSO.PONTEIRO_INTEGRACAO is no date"},
      {"the schema versions differ",
       [&] {
         // Deleting the newest version row makes the file report an older schema version than the
         // server's.
         file_->executeNative(
             "DELETE FROM SYS__SCHEMA_VERSION WHERE VERSION = (SELECT MAX(VERSION) FROM "
             "SYS__SCHEMA_VERSION)");
       },
       "both must be the same"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts on a fresh database and file, so one case's fault cannot leak into the
    // next.
    startAgain();
    c.prepare();
    try {
      copyToServer(*file_, server());
      // Reached only when copyToServer returned instead of throwing.
      ADD_FAILURE() << "copied";
    } catch (const db::Error& e) {
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
    }
    // After any refusal, no row was copied, the sequence was never advanced (is_called is false)
    // and no transaction is left open.
    EXPECT_EQ(text("SELECT count(*) FROM nexor_mat.integracao_api"), "0");
    EXPECT_EQ(text("SELECT CAST(is_called AS varchar) FROM nexor_ven.sq_pedido"), "false");
    EXPECT_FALSE(server().inTransaction());
  }
}

}  // namespace
