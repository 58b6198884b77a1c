#pragma once
// The original's per-control events (OnEnter, OnExit, OnKeyDown, OnKeyPress, OnKeyUp) on any
// QWidget. OnEnter and OnExit are driven by the form, which decides when the focus really moved
// between two of its controls (form.h).

#include <QChar>
#include <QObject>
#include <functional>
#include <type_traits>

class QKeyEvent;
class QWidget;

namespace nexor::ui {

using NotifyHandler = std::function<void(QObject* sender)>;
// Returns false (or throws) to refuse leaving the control: the focus goes back to it.
using ExitHandler = std::function<bool(QObject* sender)>;
// Set `key` to 0 to swallow the key.
using KeyHandler = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers modifiers)>;
using KeyPressHandler = std::function<void(QObject* sender, QChar& key)>;

class ControlEvents : public QObject {
  Q_OBJECT
 public:
  explicit ControlEvents(QWidget* control);

  NotifyHandler onEnter;
  ExitHandler onExit;
  KeyHandler onKeyDown;
  KeyHandler onKeyUp;
  KeyPressHandler onKeyPress;
  // A data-aware control writes its value here before onExit runs; throwing refuses the exit.
  std::function<void()> commit;

  // Accepts handlers returning void (they refuse by throwing) or bool.
  template <class F>
  void setOnExit(F handler) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&, QObject*>>) {
      onExit = [h = std::move(handler)](QObject* sender) mutable {
        h(sender);
        return true;
      };
    } else {
      onExit = std::move(handler);
    }
  }

  QWidget* control() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The events of a control, attached on first use.
ControlEvents& events(QWidget* control);
// The events of a control when attached, else nullptr.
ControlEvents* findEvents(const QWidget* control);

// The character the original's OnKeyPress saw for a key (Enter '\r', Esc '\x1b', Backspace '\b'),
// or a null QChar when the key makes none.
QChar keyChar(int key, const QString& text);

// Delivers a key press through key-down and key-press handlers; true when a handler swallowed it.
bool dispatchKeyDown(const KeyHandler& down, const KeyPressHandler& press, QObject* sender, QKeyEvent& event);
bool dispatchKeyUp(const KeyHandler& up, QObject* sender, QKeyEvent& event);

}  // namespace nexor::ui
