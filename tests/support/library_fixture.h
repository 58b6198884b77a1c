#pragma once
// The library opened on a private copy of the real schema, as the host opens it: the Oracle
// dialect, the server's and the workstation's clocks fixed, the session's user and company, the
// data module on the connection, scripted answers for every message and window, and the failures
// that reach the exception handler collected instead of shown. Screen fixtures build on it and seed
// only their own rows.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "platform/db/datetime.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "support/application.h"
#include "support/schema_database.h"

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
    conexao = openOnSchema(arquivoBanco());
    conexao->session().user = sessao_.usuario;
    conexao->session().uid = sessao_.uid;
    if (sessao_.empresa) conexao->session().company = db::Value(*sessao_.empresa);
    IniciaBiblioteca();
    if (sessao_.anexa) DataModule_Library->Database1.attach(conexao);
    if (sessao_.recolheErros)
      tratadorAnterior = ui::setExceptionHandler([this](const std::exception& e) { erros.push_back(e.what()); });
  }

  void TearDown() override {
    if (sessao_.recolheErros) ui::setExceptionHandler(tratadorAnterior);
    LibExit();
    DefineRelogioLocal({});
    db::ServerClock::setFixed(std::nullopt);
  }

  // Oracle SQL on the test's connection, and SQLite's own past the translator.
  db::Result sql(const std::string& texto, const db::BindList& binds = {}) { return conexao->execute(texto, binds); }
  void nativo(const std::string& texto) { conexao->executeNative(texto); }
  db::Value valor(const std::string& texto, const db::BindList& binds = {}) {
    db::Result r = sql(texto, binds);
    return r.rows.empty() ? db::Value() : r.rows[0][0];
  }
  long long conta(const std::string& tabela) {
    return conexao->executeNative("SELECT COUNT(*) FROM " + tabela).rows[0][0].toInteger();
  }
  // In memory, or a file in a folder of the test's own when the session asks for one.
  virtual std::string arquivoBanco() {
    return sessao_.emArquivo ? pasta_.filePath("nexor.db").toStdString() : std::string(":memory:");
  }

  // 16/12/2024 10:30:00, a whole second as SYSDATE holds it; a test may move it.
  db::DateTime agora = db::encodeDateTime({2024, 12, 16, 10, 30, 0, 0});
  std::shared_ptr<db::sqlite::SqliteConnection> conexao;
  ui::ScriptedAnswerer respostas{[](const std::string& falha) { ADD_FAILURE() << falha; }};
  std::vector<std::string> erros;
  ui::ExceptionHandler tratadorAnterior;

 private:
  Sessao sessao_;
  QTemporaryDir pasta_;
};

}  // namespace nexor::test
