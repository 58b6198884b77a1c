#pragma once
// What the base-form tests share: the library loaded on a database with the Oracle dialect and the
// tables the base forms read (the employees' rights), attached as the host would; the session's prohibitions; scripted
// answers for every message and window; failures that reach the exception handler collected; synthetic input.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "database/routines/session_routines.h"
#include "platform/db/sqlite/credential_store.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"

namespace framework_testing {

inline QApplication& aplicacao() {
  static int argc = 1;
  static char nome[] = "test_framework";
  static char* argv[] = {nome, nullptr};
  static QApplication* app = qApp ? qobject_cast<QApplication*>(qApp) : new QApplication(argc, argv);
  return *app;
}

// Shows a window and makes it the active one, so that focus changes reach the form.
inline void ativa(QWidget& janela) {
  janela.show();
  janela.activateWindow();
  QApplication::setActiveWindow(&janela);
  QApplication::processEvents();
}

inline void foca(QWidget& w) {
  w.setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

inline void tecla(QWidget& alvo, int key, const QString& texto = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, texto);
  QApplication::sendEvent(&alvo, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, texto);
  QApplication::sendEvent(&alvo, &release);
}

class AplicacaoTest : public ::testing::Test {
 protected:
  AplicacaoTest() { aplicacao(); }
};

class BibliotecaTest : public ::testing::Test {
 protected:
  // A file database when a second connection must reach the same data (login checks).
  explicit BibliotecaTest(bool emArquivo = false) : emArquivo_(emArquivo) { aplicacao(); }

  void SetUp() override {
    nexor::db::dialect::installOracleDialect();
    std::string caminho = ":memory:";
    if (emArquivo_) {
      ASSERT_TRUE(pasta_.isValid());
      caminho = pasta_.filePath("nexor.db").toStdString();
    }
    conexao = nexor::db::sqlite::SqliteConnection::open(caminho);
    conexao->session().user = "VENDAS";
    conexao->session().uid = 42;
    nativo(
        "CREATE TABLE NEXOR_RH__FUNCIONARIO (USERNAME VARCHAR2(30) NOT NULL UNIQUE, "
        "PERMITE_CLIENTE_DEV_ROMANEIO NUMBER(1), LIBERA_PEDIDO_SEM_SINTEGRA NUMBER(1))");
    IniciaBiblioteca();
    DataModule_Library->Database1.attach(conexao);
    Permissoes(0, 0, 0);
    tratadorAnterior = nexor::ui::setExceptionHandler([this](const std::exception& e) { erros.push_back(e.what()); });
  }

  void TearDown() override {
    nexor::ui::setExceptionHandler(tratadorAnterior);
    LibExit();
  }

  // The session's prohibitions as the host sets them (1 = prohibited, NULL = allowed).
  void Permissoes(nexor::db::Value insert, nexor::db::Value update, nexor::db::Value del) {
    auto& vars = conexao->session().packageVariables;
    vars[nexor::database::kNoInsert] = insert;
    vars[nexor::database::kNoUpdate] = update;
    vars[nexor::database::kNoDelete] = del;
  }

  nexor::db::Result sql(const std::string& texto, const nexor::db::BindList& binds = {}) {
    return conexao->execute(texto, binds);
  }
  void nativo(const std::string& texto) { conexao->executeNative(texto); }
  nexor::db::Value valor(const std::string& texto) {
    auto r = sql(texto);
    return r.rows.empty() ? nexor::db::Value() : r.rows[0][0];
  }

  std::shared_ptr<nexor::db::sqlite::SqliteConnection> conexao;
  nexor::ui::ScriptedAnswerer respostas{[](const std::string& falha) { ADD_FAILURE() << falha; }};
  std::vector<std::string> erros;
  nexor::ui::ExceptionHandler tratadorAnterior;

 private:
  bool emArquivo_;
  QTemporaryDir pasta_;
};

}  // namespace framework_testing
