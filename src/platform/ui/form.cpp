#include "platform/ui/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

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

Form* Form::previewing(QObject* watched) {
  if (!watched || !watched->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(watched);
  auto* form = qobject_cast<Form*>(widget->window());
  if (!form) return nullptr;
  // Keys are first delivered to the focus widget; only that delivery counts, not its propagation.
  QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : form;
  if (widget != first) return nullptr;
  if (!form->keyPreview_ && widget != form) return nullptr;
  return form;
}

bool Form::previewKeyPress(QKeyEvent& event) { return onKeyPress && dispatchKeyDown({}, onKeyPress, this, event); }

bool Form::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  if (previewing(watched) != this) return false;
  auto& key = static_cast<QKeyEvent&>(*event);
  if (type == QEvent::KeyRelease) return onKeyUp && dispatchKeyUp(onKeyUp, this, key);
  if (!onKeyDown && !onKeyPress) return false;
  // A control with key handlers runs its key-down before the form's key-press: its own event
  // filter calls previewKeyPress in between.
  const ControlEvents* control = watched != this ? findEvents(static_cast<QWidget*>(watched)) : nullptr;
  if (control && (control->onKeyDown || control->onKeyPress))
    return onKeyDown && dispatchKeyDown(onKeyDown, {}, this, key);
  return dispatchKeyDown(onKeyDown, onKeyPress, this, key);
}

void fitMaximized(QWidget& window) {
  if (!(window.windowState() & Qt::WindowMaximized)) return;
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (screen) window.setGeometry(screen->availableGeometry());
}

}  // namespace nexor::ui
