#pragma once
// What the base-form tests share: the library on a copy of the real schema
// (tests/support/library_fixture.h), attached as the host would; the session's prohibitions;
// scripted answers for every message and window; failures that reach the exception handler
// collected; synthetic input.

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "database/routines/session_routines.h"
#include "platform/db/sqlite/credential_store.h"
#include "support/application.h"
#include "support/input.h"
#include "support/library_fixture.h"

namespace framework_testing {

inline QApplication& aplicacao() { return nexor::test::application(); }

inline void ativa(QWidget& janela) { nexor::test::activate(janela); }
inline void foca(QWidget& w) { nexor::test::focus(w); }
inline void tecla(QWidget& alvo, int key, const QString& texto = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  nexor::test::pressKey(alvo, key, texto, mods);
}

class AplicacaoTest : public ::testing::Test {
 protected:
  AplicacaoTest() { aplicacao(); }
};

class BibliotecaTest : public nexor::test::LibraryFixture {
 protected:
  // A file database when a second connection must reach the same data (login checks).
  explicit BibliotecaTest(bool emArquivo = false)
      : LibraryFixture(nexor::test::Sessao{.empresa = std::nullopt, .emArquivo = emArquivo}) {}

  void SetUp() override {
    LibraryFixture::SetUp();
    Permissoes(0, 0, 0);
  }

  // The session's prohibitions as the host sets them (1 = prohibited, NULL = allowed).
  void Permissoes(nexor::db::Value insert, nexor::db::Value update, nexor::db::Value del) {
    auto& vars = conexao->session().packageVariables;
    vars[nexor::database::kNoInsert] = insert;
    vars[nexor::database::kNoUpdate] = update;
    vars[nexor::database::kNoDelete] = del;
  }
};

}  // namespace framework_testing
