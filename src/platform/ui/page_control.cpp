#include "platform/ui/page_control.h"

#include <QVBoxLayout>

#include "platform/ui/exceptions.h"

namespace nexor::ui {

PageControl::PageControl(QWidget* parent, const QString& name) : QTabWidget(parent) {
  if (!name.isEmpty()) setObjectName(name);
  connect(this, &QTabWidget::currentChanged, this, [this](int) {
    if (!settingInCode_ && onChange) runGuarded([this] { onChange(this); });
  });
}

QWidget* PageControl::addPage(const QString& name, const QString& caption) {
  auto* page = new QWidget(this);
  page->setObjectName(name);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  settingInCode_ = true;
  addTab(page, caption);
  settingInCode_ = false;
  return page;
}

void PageControl::setPageVisible(QWidget* page, bool visible) {
  int index = indexOf(page);
  if (index < 0) return;
  settingInCode_ = true;
  setTabVisible(index, visible);
  settingInCode_ = false;
}

bool PageControl::pageVisible(QWidget* page) const {
  int index = indexOf(page);
  return index >= 0 && isTabVisible(index);
}

void PageControl::setActivePage(QWidget* page) {
  settingInCode_ = true;
  setCurrentWidget(page);
  settingInCode_ = false;
}

}  // namespace nexor::ui
