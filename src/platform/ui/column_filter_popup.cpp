#include "platform/ui/column_filter_popup.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace nexor::ui {

namespace {

// Blank texts are listed under a name of their own.
QString shownAs(const QString& value) { return value.isEmpty() ? QString(kFilterBlank) : value; }

}  // namespace

ColumnFilterPopup::ColumnFilterPopup(QWidget* parent, const QStringList& values, const QStringList& chosen)
    : QFrame(parent, Qt::Popup), list_(new QListWidget(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(list_);
  updating_ = true;
  auto* all = new QListWidgetItem(kFilterAll, list_);
  all->setFlags(Qt::ItemIsEnabled);
  all->setCheckState(chosen.isEmpty() ? Qt::Checked : Qt::Unchecked);
  for (const QString& value : values) {
    auto* item = new QListWidgetItem(shownAs(value), list_);
    item->setData(Qt::UserRole, value);
    item->setFlags(Qt::ItemIsEnabled);
    item->setCheckState(chosen.isEmpty() || chosen.contains(value) ? Qt::Checked : Qt::Unchecked);
  }
  updating_ = false;
  connect(list_, &QListWidget::itemChanged, this, &ColumnFilterPopup::itemChanged);
  // A click anywhere on a line ticks or unticks it.
  connect(list_, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  const int rows = std::min(list_->count(), 15);
  resize(std::max(160, list_->sizeHintForColumn(0) + 40), rows * std::max(1, list_->sizeHintForRow(0)) + 8);
}

void ColumnFilterPopup::itemChanged(QListWidgetItem* item) {
  if (updating_) return;
  updating_ = true;
  QListWidgetItem* all = list_->item(0);
  if (item == all) {
    // "(Todos)" ticks or unticks every value.
    for (int i = 1; i < list_->count(); ++i) list_->item(i)->setCheckState(all->checkState());
  }
  QStringList chosen;
  for (int i = 1; i < list_->count(); ++i) {
    if (list_->item(i)->checkState() == Qt::Checked) chosen << list_->item(i)->data(Qt::UserRole).toString();
  }
  const bool everything = chosen.size() == list_->count() - 1;
  all->setCheckState(everything ? Qt::Checked : Qt::Unchecked);
  updating_ = false;
  if (!onChange) return;
  // Nothing ticked lets nothing through: a filter on a value no row holds.
  if (everything) return onChange({});
  onChange(chosen.isEmpty() ? QStringList{QStringLiteral("\x01")} : chosen);
}

}  // namespace nexor::ui
