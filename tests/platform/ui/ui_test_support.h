#pragma once
// What the widget tests share: the program's application object, a scripted answerer that fails
// the test on an unexpected question, and synthetic input (tests/support).

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "platform/ui/scripted.h"
#include "support/application.h"
#include "support/input.h"

namespace nexor::ui::test {

using nexor::test::activate;
using nexor::test::clickMouse;
using nexor::test::focus;
using nexor::test::pressKey;

inline QApplication& app() { return nexor::test::application(); }

inline std::unique_ptr<ScriptedAnswerer> scripted() {
  return std::make_unique<ScriptedAnswerer>([](const std::string& failure) { ADD_FAILURE() << failure; });
}

// The application exists before any widget member of a fixture is built.
class UiTest : public ::testing::Test {
 protected:
  UiTest() { app(); }
};

}  // namespace nexor::ui::test
