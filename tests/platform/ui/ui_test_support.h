#pragma once
// What the widget tests share: one QApplication, a scripted answerer that fails the test on an
// unexpected question, and synthetic input (the Qt Test module is not linked).

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <memory>

#include "platform/ui/scripted.h"

namespace nexor::ui::test {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "test_platform_ui";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = qApp ? qApp : new QApplication(argc, argv);
  return *instance;
}

inline std::unique_ptr<ScriptedAnswerer> scripted() {
  return std::make_unique<ScriptedAnswerer>([](const std::string& failure) { ADD_FAILURE() << failure; });
}

// Shows a window and makes it the active one, so focus changes reach the application.
inline void activate(QWidget& window) {
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();
}

inline void focus(QWidget& widget) {
  widget.setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

inline void pressKey(QWidget& target, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(&target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(&target, &release);
}

inline void clickMouse(QWidget& target) {
  const QPointF pos(target.width() / 2.0, target.height() / 2.0);
  const QPointF global = target.mapToGlobal(pos);
  QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &release);
}

// The application exists before any widget member of a fixture is built.
class UiTest : public ::testing::Test {
 protected:
  UiTest() { app(); }
};

}  // namespace nexor::ui::test
