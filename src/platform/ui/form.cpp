#include "platform/ui/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include "platform/db/error.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/modal.h"

namespace nexor::ui {

Form::Form(QWidget* parent, const QString& name) : QWidget(parent, Qt::Window) {
  if (!name.isEmpty()) setObjectName(name);
  connect(qApp, &QApplication::focusChanged, this, &Form::focusChanged);
  qApp->installEventFilter(this);
}

Form::~Form() {
  // Children die after this destructor, and their focus changes must not reach a half-destroyed form.
  disconnect(qApp, nullptr, this, nullptr);
  qApp->removeEventFilter(this);
}

QWidget* Form::controlOf(QWidget* widget) const {
  for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
    if (findEvents(w)) return w;
  }
  return widget;
}

void Form::runExit(QWidget* control) {
  ControlEvents* ev = findEvents(control);
  if (!ev) return;
  if (ev->commit) ev->commit();
  if (ev->onExit && !ev->onExit(control)) throw db::Abort();
}

void Form::runEnter(QWidget* control) {
  ControlEvents* ev = findEvents(control);
  if (ev && ev->onEnter) runGuarded([&] { ev->onEnter(control); });
}

void Form::focusChanged(QWidget* /*old*/, QWidget* now) {
  if (switching_ || !now || now->window() != this) return;
  QWidget* control = controlOf(now);
  if (control == active_) return;
  switching_ = true;
  QPointer<QWidget> previous = active_;
  bool left = true;
  if (previous) {
    try {
      runExit(previous);
    } catch (...) {
      left = false;
      handleCurrentException();
    }
  }
  if (!left && previous) {
    previous->setFocus(Qt::OtherFocusReason);
    switching_ = false;
    return;
  }
  // An exit that sent the focus on to another of the form's controls decides where the user goes.
  if (previous) {
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != now && focused->window() == this) control = controlOf(focused);
  }
  active_ = control;
  switching_ = false;
  runEnter(control);
}

void Form::setActiveControl(QWidget* control) {
  QWidget* target = control ? controlOf(control) : nullptr;
  if (target == active_) {
    if (control) control->setFocus(Qt::OtherFocusReason);
    return;
  }
  switching_ = true;
  try {
    if (active_) runExit(active_);
  } catch (...) {
    switching_ = false;
    throw;
  }
  active_ = target;
  if (control) {
    control->setFocus(Qt::OtherFocusReason);
  } else if (QWidget* focused = focusWidget()) {
    focused->clearFocus();
  }
  switching_ = false;
  if (target) runEnter(target);
}

void Form::selectNext(bool forward) { focusNextPrevChild(forward); }

ModalResult Form::showModal() {
  modalResult_ = ModalResult::None;
  modal_ = true;
  ModalResult result = ModalResult::None;
  try {
    result = modalRunner().runModal(*this);
  } catch (...) {
    modal_ = false;
    throw;
  }
  modal_ = false;
  if (isVisible()) hide();
  return result;
}

void Form::setModalResult(ModalResult result) {
  modalResult_ = result;
  if (modal_ && result != ModalResult::None && isVisible()) close();
}

void Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous() && onShow) runGuarded([&] { onShow(this); });
}

void Form::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) emit hidden();
}

void Form::closeEvent(QCloseEvent* event) {
  if (modal_ && modalResult_ == ModalResult::None) modalResult_ = ModalResult::Cancel;
  bool canClose = true;
  if (onCloseQuery) canClose = runGuarded([&] { canClose = onCloseQuery(this); }) && canClose;
  CloseAction action = CloseAction::Hide;
  if (canClose && onClose) canClose = runGuarded([&] { onClose(this, action); });
  if (!canClose || action == CloseAction::None) {
    modalResult_ = ModalResult::None;
    event->ignore();
    return;
  }
  if (action == CloseAction::Minimize) {
    event->ignore();
    showMinimized();
    return;
  }
  if (action == CloseAction::Free) setAttribute(Qt::WA_DeleteOnClose);
  event->accept();
}

void Form::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && onActivate) {
    runGuarded([&] { onActivate(this); });
  }
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != this) return false;
  // Keys are first delivered to the focus widget; only that delivery counts, not its propagation.
  QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
  if (widget != first) return false;
  if (!keyPreview_ && widget != this) return false;
  auto& key = static_cast<QKeyEvent&>(*event);
  if (type == QEvent::KeyPress) return (onKeyDown || onKeyPress) && dispatchKeyDown(onKeyDown, onKeyPress, this, key);
  return onKeyUp && dispatchKeyUp(onKeyUp, this, key);
}

}  // namespace nexor::ui
