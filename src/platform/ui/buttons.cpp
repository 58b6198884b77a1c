#include "platform/ui/buttons.h"

#include "platform/ui/exceptions.h"

namespace nexor::ui {
namespace {

template <class B>
void wire(B* button, const QString& name, const QString& caption) {
  if (!name.isEmpty()) button->setObjectName(name);
  if (!caption.isEmpty()) button->setText(caption);
}

}  // namespace

Button::Button(QWidget* parent, const QString& name, const QString& caption) : QPushButton(parent) {
  wire(this, name, caption);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    if (onClick) runGuarded([this] { onClick(this); });
  });
}

void Button::click() {
  if (onClick) onClick(this);
}

SpeedButton::SpeedButton(QWidget* parent, const QString& name, const QString& caption) : QToolButton(parent) {
  wire(this, name, caption);
  setAutoRaise(true);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setFocusPolicy(Qt::NoFocus);  // speed buttons never take the focus, so clicking one fires no exit
  connect(this, &QToolButton::clicked, this, [this] {
    if (onClick) runGuarded([this] { onClick(this); });
  });
}

void SpeedButton::click() {
  if (onClick) onClick(this);
}

MenuItem::MenuItem(QObject* parent, const QString& name, const QString& caption) : QAction(parent) {
  wire(this, name, caption);
  connect(this, &QAction::triggered, this, [this] {
    if (onClick) runGuarded([this] { onClick(this); });
  });
}

void MenuItem::click() {
  if (onClick) onClick(this);
}

}  // namespace nexor::ui
