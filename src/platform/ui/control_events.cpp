#include "platform/ui/control_events.h"

#include <QKeyEvent>
#include <QWidget>

#include "platform/ui/exceptions.h"
#include "platform/ui/form.h"

namespace nexor::ui {
namespace {
constexpr const char* kEventsName = "__nexor_events";
}

ControlEvents::ControlEvents(QWidget* control) : QObject(control) {
  setObjectName(kEventsName);
  control->installEventFilter(this);
}

QWidget* ControlEvents::control() const { return static_cast<QWidget*>(parent()); }

bool ControlEvents::eventFilter(QObject* watched, QEvent* event) {
  if (watched != parent()) return false;
  if (event->type() == QEvent::KeyPress && (onKeyDown || onKeyPress)) {
    auto& key = static_cast<QKeyEvent&>(*event);
    Form* form = Form::previewing(watched);
    if (!form || form == watched) return dispatchKeyDown(onKeyDown, onKeyPress, watched, key);
    // The previewing form ran its key-down already; its key-press comes after the control's key-down.
    if (onKeyDown && dispatchKeyDown(onKeyDown, {}, watched, key)) return true;
    if (form->previewKeyPress(key)) return true;
    return onKeyPress && dispatchKeyDown({}, onKeyPress, watched, key);
  }
  if (event->type() == QEvent::KeyRelease && onKeyUp) {
    return dispatchKeyUp(onKeyUp, watched, static_cast<QKeyEvent&>(*event));
  }
  return false;
}

ControlEvents& events(QWidget* control) {
  if (auto* found = findEvents(control)) return *found;
  return *new ControlEvents(control);
}

ControlEvents* findEvents(const QWidget* control) {
  return control ? control->findChild<ControlEvents*>(kEventsName, Qt::FindDirectChildrenOnly) : nullptr;
}

QChar keyChar(int key, const QString& text) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QChar('\r');
    case Qt::Key_Escape:
      return QChar('\x1b');
    case Qt::Key_Backspace:
      return QChar('\b');
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return QChar();
    default:
      break;
  }
  if (text.isEmpty() || !text.front().isPrint()) return QChar();
  return text.front();
}

bool dispatchKeyDown(const KeyHandler& down, const KeyPressHandler& press, QObject* sender, QKeyEvent& event) {
  if (down) {
    int key = event.key();
    runGuarded([&] { down(sender, key, event.modifiers()); });
    if (key == 0) return true;
  }
  if (press) {
    QChar c = keyChar(event.key(), event.text());
    if (c.isNull()) return false;
    runGuarded([&] { press(sender, c); });
    if (c.isNull()) return true;
  }
  return false;
}

bool dispatchKeyUp(const KeyHandler& up, QObject* sender, QKeyEvent& event) {
  int key = event.key();
  runGuarded([&] { up(sender, key, event.modifiers()); });
  return key == 0;
}

}  // namespace nexor::ui
