#pragma once
// Synthetic input for widget tests (the Qt Test module is not linked): keys, clicks, activation
// and focus, delivered synchronously.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace nexor::test {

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

// A left click in the middle of the widget.
inline void clickMouse(QWidget& target) {
  const QPointF pos(target.width() / 2.0, target.height() / 2.0);
  const QPointF global = target.mapToGlobal(pos);
  QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &release);
}

}  // namespace nexor::test
