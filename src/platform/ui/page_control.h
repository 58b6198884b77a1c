#pragma once
// Pages with captions whose tabs can be hidden (the original's TabVisible) and a change event that
// fires for the person's page changes only, not for pages made active in code.

#include <QTabWidget>

#include "platform/ui/control_events.h"

namespace nexor::ui {

class PageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit PageControl(QWidget* parent = nullptr, const QString& name = {});

  // A new page (a plain widget with a vertical layout) named `name`.
  QWidget* addPage(const QString& name, const QString& caption);
  void setPageVisible(QWidget* page, bool visible);
  bool pageVisible(QWidget* page) const;
  QWidget* activePage() const { return currentWidget(); }
  void setActivePage(QWidget* page);

  NotifyHandler onChange;

 private:
  bool settingInCode_ = false;
};

}  // namespace nexor::ui
