#pragma once
// The library opened on a private copy of the real schema, as the host opens it: the Oracle
// dialect, the server's and the workstation's clocks fixed, the session's user and company, the
// data module on the connection, scripted answers for every message and window, and the failures
// that reach the exception handler collected instead of shown. Screen fixtures build on it and seed
// only their own rows.
//
// On either engine (EmCadaMotor, NEXOR_ON_EACH_ENGINE): the fixture rows are written to an
// embedded database as always (`semente`); on the server they are copied (copyToServer) into a
// database of the test's own just before the code under test sends its first statement, and from
// then on the fixture's SQL goes to the server too. `conexao` is the connection under test.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "database/postgres/copy_to_server.h"
#include "database/postgres/server_schema.h"
#include "platform/db/datetime.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "support/application.h"
#include "support/engine_database.h"
#include "support/schema_database.h"
#include "support/seeded_server.h"
#include "support/server_sql.h"
#include "support/server_test_support.h"

namespace nexor::test {

// Who the session is and where its database lives.
struct Sessao {
  std::string usuario = "VENDAS";
  int uid = 42;
  std::optional<int> empresa = 1;  // what PKG_NEXOR.SET_EMPRESA would have set
  bool anexa = true;               // the data module takes the connection, as after the host's DBSync
  bool emArquivo = false;          // a file, when a second connection must reach the same data
  bool recolheErros = true;        // failures that reach the exception handler go to `erros`
};

class LibraryFixture : public ::testing::Test {
 protected:
  explicit LibraryFixture(Sessao sessao = {}) : sessao_(std::move(sessao)) { application(); }

  void SetUp() override {
    db::dialect::installOracleDialect();
    db::ServerClock::setFixed(agora);
    DefineRelogioLocal([this] { return agora; });
    if (sessao_.emArquivo) {
      ASSERT_TRUE(pasta_.isValid());
    }
    semente = openOnSchema(arquivoBanco());
    conexao = semente;
    // Skipped without a server, at the end: the library is still opened on the seed, so that a
    // fixture's SetUp after this one has what it needs.
    const bool semServidor = noServidor() && server_test::serverAddress().empty();
    if (noServidor() && !semServidor) {
      servidor_ = std::make_unique<EngineDatabase>("postgres");
      emTeste_ = std::make_shared<SeededServer>(
          std::dynamic_pointer_cast<db::postgres::PostgresConnection>(servidor_->sharedConnection()),
          [this] { semeiaServidor(); });
      conexao = emTeste_;
    }
    conexao->session().user = sessao_.usuario;
    conexao->session().uid = sessao_.uid;
    if (sessao_.empresa) conexao->session().company = db::Value(*sessao_.empresa);
    IniciaBiblioteca();
    if (sessao_.anexa) DataModule_Library->Database1.attach(conexao);
    if (sessao_.recolheErros)
      tratadorAnterior = ui::setExceptionHandler([this](const std::exception& e) { erros.push_back(e.what()); });
    if (semServidor) GTEST_SKIP() << "NEXOR_TEST_POSTGRES is not set: no server to test on";
  }

  void TearDown() override {
    if (sessao_.recolheErros) ui::setExceptionHandler(tratadorAnterior);
    LibExit();
    DefineRelogioLocal({});
    db::ServerClock::setFixed(std::nullopt);
    conexao.reset();
    emTeste_.reset();
    servidor_.reset();
  }

  // The engine the test runs on: "sqlite", or "postgres" in EmCadaMotor.
  virtual std::string motor() const { return "sqlite"; }
  bool noServidor() const { return motor() == "postgres"; }

  // Oracle SQL on the engine under test (the seed while its rows are not on the server yet), and
  // the embedded engine's own SQL with its table names (on the server, named as the server does).
  db::Result sql(const std::string& texto, const db::BindList& binds = {}) { return fonte().execute(texto, binds); }
  void nativo(const std::string& texto) { nativoNoMotor(texto); }
  db::Value valor(const std::string& texto, const db::BindList& binds = {}) {
    db::Result r = sql(texto, binds);
    return r.rows.empty() ? db::Value() : r.rows[0][0];
  }
  long long conta(const std::string& tabela) {
    return nativoNoMotor("SELECT COUNT(*) FROM " + tabela).rows[0][0].toInteger();
  }
  // Another session on the same database, as another workstation opens it; on the embedded engine
  // the session must ask for a file.
  std::shared_ptr<db::Connection> outraConexao() {
    if (!emTeste_) return db::sqlite::SqliteConnection::open(semente->databaseName());
    emTeste_->seeded();
    return servidor_->connect();
  }
  // The fixture rows reach the server now (nothing to do on the embedded engine).
  void semeia() {
    if (emTeste_) emTeste_->seeded();
  }
  // A failure injected into the engine under test, standing for a full disk or a refusing rule: a
  // row trigger `nome` that raises `mensagem` `quando` ("BEFORE UPDATE", "BEFORE INSERT OF X"...) on
  // `tabela` (the embedded engine's name, NEXOR_VEN__PEDIDO), only where `condicao` (over NEW and
  // OLD, the same text on both engines) holds when one is given. On the server it needs the
  // fixture rows there first, as a copy brings no trigger along.
  void falhaInjetada(const std::string& nome, const std::string& quando, const std::string& tabela,
                     const std::string& mensagem, const std::string& condicao = "") {
    std::string texto = "'";
    for (char c : mensagem) texto += c == '\'' ? std::string("''") : std::string(1, c);
    texto += "'";
    if (!emTeste_) {
      nativo("CREATE TRIGGER " + nome + " " + quando + " ON " + tabela + (condicao.empty() ? "" : " WHEN " + condicao) +
             " BEGIN SELECT RAISE(ABORT, " + texto + "); END");
      return;
    }
    semeia();
    emTeste_->server().executeNative("CREATE OR REPLACE FUNCTION public." + nome +
                                     "() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN RAISE EXCEPTION '%', " + texto +
                                     "; END $f$");
    emTeste_->server().executeNative(serverSql("CREATE TRIGGER " + nome + " " + quando + " ON " + tabela +
                                               " FOR EACH ROW" + (condicao.empty() ? "" : " WHEN (" + condicao + ")") +
                                               " EXECUTE FUNCTION public." + nome + "()"));
  }
  void retiraFalha(const std::string& nome, const std::string& tabela) {
    if (!emTeste_) return void(nativo("DROP TRIGGER IF EXISTS " + nome));
    semeia();
    emTeste_->server().executeNative(serverSql("DROP TRIGGER IF EXISTS " + nome + " ON " + tabela));
  }
  // A table of the test's own, in the embedded engine's DDL, on the engine under test: on the
  // server it is made there (converted as the schema is), after the fixture rows were copied.
  void tabelaDeTeste(const std::string& ddl) {
    if (!emTeste_) return nativo(ddl);
    semeia();
    for (const std::string& s : database::postgres::convertStatement(ddl).sql) emTeste_->server().executeNative(s);
  }

  // In memory, or a file in a folder of the test's own when the session asks for one.
  virtual std::string arquivoBanco() {
    return sessao_.emArquivo ? pasta_.filePath("nexor.db").toStdString() : std::string(":memory:");
  }

  // 16/12/2024 10:30:00, a whole second as SYSDATE holds it; a test may move it.
  db::DateTime agora = db::encodeDateTime({2024, 12, 16, 10, 30, 0, 0});
  std::shared_ptr<db::sqlite::SqliteConnection> semente;  // where the fixture rows are written
  std::shared_ptr<db::Connection> conexao;                // the connection under test
  ui::ScriptedAnswerer respostas{[](const std::string& falha) { ADD_FAILURE() << falha; }};
  std::vector<std::string> erros;
  ui::ExceptionHandler tratadorAnterior;

 private:
  // The sequences a test made on the seed exist on the server too before the copy sets them.
  void semeiaServidor() {
    for (const auto& s : semente->executeNative("SELECT NAME, INCREMENT_BY FROM SYS__SEQUENCES").rows)
      emTeste_->server().executeNative("CREATE SEQUENCE IF NOT EXISTS " + s[0].toText() + " INCREMENT BY " +
                                       std::to_string(s[1].toInteger()));
    database::postgres::copyToServer(*semente, emTeste_->server());
  }
  db::Connection& fonte() {
    if (!emTeste_ || emTeste_->isSeeded()) return *conexao;
    // What the test set in the session under test holds for the seed's triggers and defaults too.
    semente->session() = emTeste_->session();
    return *semente;
  }
  db::Result nativoNoMotor(const std::string& texto) {
    if (!emTeste_ || !emTeste_->isSeeded()) return semente->executeNative(texto);
    return emTeste_->server().executeNative(serverSql(texto));
  }

  Sessao sessao_;
  QTemporaryDir pasta_;
  std::unique_ptr<EngineDatabase> servidor_;
  std::shared_ptr<SeededServer> emTeste_;
};

// Why a case is skipped on the server for now, given where it is skipped: a routine it calls has
// no body on the server yet, or the server refuses what the printer makes of a statement.
inline std::string semCorpoNoServidor(const std::string& rotina) {
  return "it calls " + rotina + ", which has no body on the server yet";
}
inline constexpr const char* kFalhaSoNoArquivo =
    "the routine's failure is injected into the embedded engine's C++ body, and the server runs its own";
inline constexpr const char* kGatilhoSoNoArquivo =
    "the failure is injected with a trigger written in the embedded engine's own SQL";
inline constexpr const char* kDiaNativoNoServidor =
    "the test writes its fixture with the embedded engine's own SQL (day numbers in DATE columns, NUMBER types)";
inline constexpr const char* kDifereNoServidor =
    "the checkout's own connection logs in where the fixture's SERVER NAME points, the seed's file, not the server";

// The fixture once per engine (NEXOR_ON_EACH_ENGINE names the parameter): EmCadaMotor<EstoqueTest>.
template <class Fixture>
class EmCadaMotor : public Fixture, public ::testing::WithParamInterface<const char*> {
 protected:
  using Fixture::Fixture;
  std::string motor() const override { return this->GetParam(); }
};

}  // namespace nexor::test
