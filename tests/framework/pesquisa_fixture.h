#pragma once
// The library loaded on an in-memory database with the tables of the IN-lists and preferences as
// the schema declares them and the Oracle dialect, the
// session attached as the host would, scripted answers for every message and window, and the
// failures that reach the exception handler collected instead of shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"

namespace pesquisa_testing {

inline QApplication& aplicacao() {
  static int argc = 1;
  static char nome[] = "test_framework";
  static char* argv[] = {nome, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

inline const char* const kTabelas[] = {
    "CREATE TABLE NEXOR__CLAUSULA_IN (CHAVE NUMBER(10) NOT NULL, NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(4000))",
    "CREATE TABLE NEXOR__PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO NUMBER NOT NULL, USERNAME VARCHAR2(30) NOT NULL, "
    "FORM VARCHAR2(100) NOT NULL, PREFERENCIA BLOB, CONSTRAINT PK_PREFERENCIA_USUARIO PRIMARY KEY "
    "(ID_PREFERENCIA_USUARIO), CONSTRAINT UK_PREFERENCIA_USUARIO UNIQUE (USERNAME, FORM))",
    "INSERT INTO SYS__SEQUENCES (NAME, LAST_NUMBER, INCREMENT_BY) VALUES ('NEXOR.SQ_PREFERENCIA_USUARIO', 1, 1)",
};

class BibliotecaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    aplicacao();
    nexor::db::dialect::installOracleDialect();
    conexao = nexor::db::sqlite::SqliteConnection::open(":memory:");
    conexao->session().user = "VENDAS";
    conexao->session().uid = 42;
    for (const char* ddl : kTabelas) conexao->executeNative(ddl);
    IniciaBiblioteca();
    DataModule_Library->Database1.attach(conexao);
    tratadorAnterior = nexor::ui::setExceptionHandler([this](const std::exception& e) { erros.push_back(e.what()); });
  }

  void TearDown() override {
    nexor::ui::setExceptionHandler(tratadorAnterior);
    LibExit();
  }

  nexor::db::Result sql(const std::string& texto, const nexor::db::BindList& binds = {}) {
    return conexao->execute(texto, binds);
  }
  void nativo(const std::string& texto) { conexao->executeNative(texto); }

  std::shared_ptr<nexor::db::sqlite::SqliteConnection> conexao;
  nexor::ui::ScriptedAnswerer respostas{[](const std::string& falha) { ADD_FAILURE() << falha; }};
  std::vector<std::string> erros;
  nexor::ui::ExceptionHandler tratadorAnterior;
};

}  // namespace pesquisa_testing
