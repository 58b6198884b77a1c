#pragma once
// Buttons and menu items whose click handler can be run in code also when they are disabled, as
// the original allowed; a person clicking a disabled button still gets nothing.

#include <QAction>
#include <QPushButton>
#include <QToolButton>

#include "platform/ui/control_events.h"

namespace nexor::ui {

class Button : public QPushButton {
  Q_OBJECT
 public:
  explicit Button(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});
  NotifyHandler onClick;
  // Runs the click handler (whatever the enabled state); its failure reaches the caller.
  void click();
};

// A flat toolbar button.
class SpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit SpeedButton(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});
  NotifyHandler onClick;
  void click();
};

class MenuItem : public QAction {
  Q_OBJECT
 public:
  explicit MenuItem(QObject* parent = nullptr, const QString& name = {}, const QString& caption = {});
  NotifyHandler onClick;
  void click();
};

}  // namespace nexor::ui
