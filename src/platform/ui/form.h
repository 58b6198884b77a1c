#pragma once
// A form with the original's event model on Qt.
//
// OnExit and OnEnter follow the form's active control: they fire only when the focus moves from one
// control of this form to another. A message box or another window taking the focus fires nothing,
// and coming back to the same control fires nothing either. An exit handler that refuses (returns
// false or throws) keeps the focus on its control; the control that would have received the focus
// never became active, so it fires no exit of its own and two refusing controls cannot ping-pong.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/ui/control_events.h"
#include "platform/ui/messages.h"

namespace nexor::ui {

enum class CloseAction { None, Hide, Free, Minimize };

class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(QWidget* parent = nullptr, const QString& name = {});
  ~Form() override;

  NotifyHandler onShow;
  NotifyHandler onActivate;
  // Returns false to keep the form open.
  std::function<bool(QObject* sender)> onCloseQuery;
  std::function<void(QObject* sender, CloseAction& action)> onClose;
  // With key preview the form sees keys before its controls and may swallow them (key := 0).
  KeyHandler onKeyDown;
  KeyHandler onKeyUp;
  KeyPressHandler onKeyPress;

  void setKeyPreview(bool on) { keyPreview_ = on; }
  bool keyPreview() const { return keyPreview_; }
  // The form whose key preview sees the key presses delivered to `widget`, else nullptr.
  static Form* previewing(QObject* widget);
  // The form's key-press stage, which runs after the control's key-down (the original's order:
  // form key-down, control key-down, form key-press, control key-press); true when swallowed.
  bool previewKeyPress(QKeyEvent& event);

  // The control that holds the form's focus, as the original's ActiveControl.
  QWidget* activeControl() const { return active_; }
  // Moves the focus to `control` (nullptr: away from every control) running the exit and enter
  // handlers. A refusing exit handler keeps the focus and its failure reaches the caller (Abort
  // when it returned false).
  void setActiveControl(QWidget* control);

  // Shows the form modally through the modal seam and returns how it was closed.
  ModalResult showModal();
  bool isModal() const { return modal_; }
  ModalResult modalResult() const { return modalResult_; }
  // A result other than None closes a modal form (through its close query).
  void setModalResult(ModalResult result);

  // Moves the focus to the next (or previous) control in tab order.
  void selectNext(bool forward = true);

 signals:
  void hidden();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void focusChanged(QWidget* old, QWidget* now);
  // The control a focus widget belongs to: the nearest widget with events (an editor inside a grid
  // belongs to the grid), else the widget itself.
  QWidget* controlOf(QWidget* widget) const;
  // Runs the exit handlers of the active control; rethrows their failure, throws Abort on refusal.
  void runExit(QWidget* control);
  void runEnter(QWidget* control);

  QPointer<QWidget> active_;
  bool switching_ = false;
  bool keyPreview_ = false;
  bool modal_ = false;
  ModalResult modalResult_ = ModalResult::None;
};

// A maximised window takes the screen's free area, also where no window manager honours the state.
void fitMaximized(QWidget& window);

}  // namespace nexor::ui
