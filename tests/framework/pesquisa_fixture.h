#pragma once
// The library on a copy of the real schema (tests/support/library_fixture.h) for the IN-list and
// preference tests: the session attached as the host would, scripted answers for every message
// and window, and the failures that reach the exception handler collected instead of shown.

#include <QApplication>

#include "support/application.h"
#include "support/library_fixture.h"

namespace pesquisa_testing {

inline QApplication& aplicacao() { return nexor::test::application(); }

class BibliotecaTest : public nexor::test::LibraryFixture {
 protected:
  BibliotecaTest() : LibraryFixture(nexor::test::Sessao{.empresa = std::nullopt}) {}
};

}  // namespace pesquisa_testing
