#pragma once
// The library loaded in the test program, a host session on a copy of the real schema
// (tests/support/library_fixture.h) that the cases hand over with DBSync as the host does, the
// Oracle dialect installed, and scripted answers for every message.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <optional>
#include <string>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "database/schema_builder.h"
#include "platform/db/connection.h"
#include "platform/db/datetime.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/dialect/oracle_dialect.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/ui/scripted.h"
#include "platform/ui/translation.h"
#include "support/application.h"
#include "support/library_fixture.h"

namespace core_testing {

inline QApplication& aplicacao() { return nexor::test::application(); }

class CoreTest : public nexor::test::LibraryFixture {
 protected:
  CoreTest() : LibraryFixture(nexor::test::Sessao{.empresa = std::nullopt, .anexa = false, .recolheErros = false}) {}

  // Every case has the whole schema now; kept so that cases written for the smaller one still build.
  virtual bool esquemaCompleto() const { return true; }

  // The session rows and the library on the host's connection, as the host does.
  void sincroniza() { DBSync(nullptr, conexao.get(), nullptr); }

  static int idioma() { return static_cast<int>(nexor::ui::LanguageDispatcher::instance().language()); }
};

}  // namespace core_testing
