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
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "database/postgres/copy_to_server.h"
#include "database/postgres/server_accounts.h"
#include "database/postgres/server_schema.h"
#include "platform/db/datetime.h"
#include "platform/db/postgres/postgres_address.h"
#include "platform/db/routines.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/credential_store.h"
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
  // A table of the test's own, in the embedded engine's DDL, on the engine under test: on the
  // server it is made there (converted as the schema is), after the fixture rows were copied.
  void tabelaDeTeste(const std::string& ddl) {
    if (!emTeste_) return nativo(ddl);
    semeia();
    for (const std::string& s : database::postgres::convertStatement(ddl).sql) emTeste_->server().executeNative(s);
  }
  // The session's user as a login of the database under test, with `senha`, for what opens that
  // database by itself with the session's credentials: a user of the file, or a role of the server
  // (roles are the whole server's: made once, given the password again), with the application's
  // rights on the test's database.
  void criaLogin(const std::string& senha) {
    if (!emTeste_) {
      db::sqlite::createUser(*semente, sessao_.usuario, senha, sessao_.uid);
      return;
    }
    auto& servidor = emTeste_->server();
    servidor.executeNative("SELECT pg_advisory_lock(4242003)");  // parallel tests make the same roles
    try {
      database::postgres::grantApplicationRights(servidor);
      database::postgres::createServerUser(servidor, sessao_.usuario, senha);
    } catch (...) {
      servidor.executeNative("SELECT pg_advisory_unlock(4242003)");
      throw;
    }
    servidor.executeNative("SELECT pg_advisory_unlock(4242003)");
  }
  // Where another program of the workstation opens the database under test: the file, or the
  // server database's address with no login of its own.
  std::string endereco() const {
    return emTeste_ ? db::postgres::withoutPassword(servidor_->location()) : semente->databaseName();
  }
  // A write that fails on the engine under test, as a trigger of its own: on `evento` ("BEFORE
  // INSERT", "BEFORE UPDATE OF FECHADO") of `tabela` (the embedded name), for the rows that meet
  // `quando` (NEW./OLD. columns; every row when empty), the statement fails with `mensagem`
  // ("ORA-20050: ..." for an application error). `semFalha` takes it off.
  void falhaAoGravar(const std::string& nome, const std::string& evento, const std::string& tabela,
                     const std::string& mensagem, const std::string& quando = {}) {
    std::string texto;
    for (char c : mensagem) texto += c == '\'' ? std::string("''") : std::string(1, c);
    if (!emTeste_) {
      semente->executeNative("CREATE TRIGGER " + nome + " " + evento + " ON " + tabela +
                             (quando.empty() ? "" : " WHEN " + quando) + " BEGIN SELECT RAISE(ABORT, '" + texto +
                             "'); END");
      return;
    }
    emTeste_->seeded();
    const std::string alvo = serverSql(tabela), funcao = alvo.substr(0, alvo.find('.') + 1) + nome;
    emTeste_->server().executeNative("CREATE OR REPLACE FUNCTION " + funcao +
                                     "() RETURNS trigger LANGUAGE plpgsql AS $falha$ BEGIN RAISE EXCEPTION USING "
                                     "MESSAGE = '" +
                                     texto + "'; END $falha$");
    emTeste_->server().executeNative("CREATE TRIGGER " + nome + " " + evento + " ON " + alvo + " FOR EACH ROW" +
                                     (quando.empty() ? "" : " WHEN (" + quando + ")") + " EXECUTE FUNCTION " + funcao +
                                     "()");
  }
  void semFalha(const std::string& nome, const std::string& tabela) {
    if (!emTeste_) {
      semente->executeNative("DROP TRIGGER IF EXISTS " + nome);
      return;
    }
    emTeste_->server().executeNative("DROP TRIGGER IF EXISTS " + nome + " ON " + serverSql(tabela));
  }

  // A routine of the engine under test failing with ORA-20999 and `mensagem` whenever it is called
  // (`rotina` as the code calls it, NEXOR_VEN.PKG_PEDIDO.CANCELAR): the embedded engine's fault
  // switch, or on the server a failing body in place of the routine's in the test's own database,
  // until `semFalhasNasRotinas`.
  void falhaNaRotina(const std::string& rotina, const std::string& mensagem) {
    if (!emTeste_) return db::setRoutineFault(*conexao, rotina, mensagem);
    emTeste_->seeded();
    auto& servidor = emTeste_->server();
    std::string nome;  // nexor_ven.pkg_pedido__cancelar
    for (char c : rotina) nome += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto ponto = nome.find('.');
    std::string esquema = nome.substr(0, ponto), local = nome.substr(ponto + 1);
    if (const auto pacote = local.find('.'); pacote != std::string::npos) local.replace(pacote, 1, "__");
    std::string texto;
    for (char c : "ORA-20999: " + mensagem) texto += c == '\'' ? std::string("''") : std::string(1, c);
    const db::Result rotinas = servidor.executeNative(
        "SELECT p.prokind, pg_get_function_arguments(p.oid), pg_get_function_result(p.oid), pg_get_functiondef(p.oid) "
        "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = :ESQUEMA AND p.proname = :NOME",
        {{"ESQUEMA", db::Value(esquema)}, {"NOME", db::Value(local)}});
    if (rotinas.rows.empty()) throw db::Error(0, "no routine " + rotina + " on the server");
    for (const auto& r : rotinas.rows) {
      const bool procedimento = r[0].toText() == "p";
      rotinasOriginais_.push_back(r[3].toText());
      servidor.executeScript(
          "CREATE OR REPLACE " + std::string(procedimento ? "PROCEDURE " : "FUNCTION ") + esquema + "." + local + "(" +
          r[1].toText() + ")" + (procedimento ? std::string() : " RETURNS " + r[2].toText()) +
          " LANGUAGE plpgsql AS $falha$ BEGIN RAISE EXCEPTION USING MESSAGE = '" + texto + "'; END $falha$");
    }
  }
  void semFalhasNasRotinas() {
    if (!emTeste_) return db::clearRoutineFaults(*conexao);
    for (const std::string& definicao : rotinasOriginais_) emTeste_->server().executeScript(definicao);
    rotinasOriginais_.clear();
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
  std::vector<std::string> rotinasOriginais_;  // the server's definitions of the routines made to fail
};

// The fixture once per engine (NEXOR_ON_EACH_ENGINE names the parameter): EmCadaMotor<EstoqueTest>.
template <class Fixture>
class EmCadaMotor : public Fixture, public ::testing::WithParamInterface<const char*> {
 protected:
  using Fixture::Fixture;
  std::string motor() const override { return this->GetParam(); }
};

// The fixture once per case of a table of its own and per engine: EmCadaMotorECaso<Fixture, Caso>,
// `caso()` the case; NEXOR_ON_EACH_ENGINE_AND_CASE(Prefixo, Suite, casos) names each test after
// the case's name (`nome`) or its place in the table, then the engine.
template <class Fixture, class Caso>
class EmCadaMotorECaso : public Fixture, public ::testing::WithParamInterface<std::tuple<Caso, const char*>> {
 protected:
  using Fixture::Fixture;
  std::string motor() const override { return std::get<1>(this->GetParam()); }
  const Caso& caso() const { return std::get<0>(this->GetParam()); }
};

template <class Caso>
std::string nomeDoCaso(const Caso& caso, size_t posicao) {
  if constexpr (requires { caso.nome; }) {
    std::string nome;
    bool palavra = true;  // "a raise beyond" -> "ARaiseBeyond"
    for (char c : std::string(caso.nome)) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '\'') continue;  // "the order's limit" -> "TheOrdersLimit"
      if (std::isalnum(u) && u < 128) nome += palavra ? static_cast<char>(std::toupper(u)) : c;
      palavra = !std::isalnum(u);
    }
    if (!nome.empty()) return nome;
  }
  return std::to_string(posicao);
}

}  // namespace nexor::test

// Runs a suite of EmCadaMotorECaso once per case of `casos` (a gtest generator) on each engine.
#define NEXOR_ON_EACH_ENGINE_AND_CASE(prefix, suite, casos)                                                        \
  INSTANTIATE_TEST_SUITE_P(                                                                                        \
      prefix, suite, ::testing::Combine(casos, ::testing::Values("sqlite", "postgres")), [](const auto& info) {    \
        return ::nexor::test::nomeDoCaso(std::get<0>(info.param), info.index / 2) + "_" + std::get<1>(info.param); \
      })
