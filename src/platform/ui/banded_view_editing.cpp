// The banded grid's cells: their styles, editing with validation, and moving the focus from
// cell to cell across the frozen parts.

#include <QKeyEvent>
#include <algorithm>

#include "platform/ui/banded_view.h"
#include "platform/ui/exceptions.h"

namespace nexor::ui {

// --- editing and focus ----------------------------------------------------------------------

CellContext BandedView::cellOf(const QModelIndex& index) const {
  CellContext cell;
  if (grouping_.kind(index) != GroupingModel::RowKind::Record) return cell;
  cell.row = grouping_.record(index);
  cell.viewRow = grouping_.viewPositionOfRecord(cell.row);
  cell.fieldName = model_.columnField(index.column());
  cell.value = model_.value(cell.row, index.column());
  return cell;
}

bool BandedView::commitCell(const QModelIndex& index, const QString& text, QString& error) {
  if (grouping_.kind(index) != GroupingModel::RowKind::Record) return true;
  const std::string field = model_.columnField(index.column());
  if (onValidate) {
    bool ok = false;
    cellHandled_ = false;
    // A validator that fails has told its failure already; the value stays out of the field.
    if (!runGuarded([&] { ok = onValidate(field, text, error); }) || !ok) return false;
    // Its row may be gone (a cancelled insert): writing the text now could reach another record.
    if (cellHandled_) return true;
  }
  if (model_.setCellText(grouping_.record(index), index.column(), text)) return true;
  error = model_.lastError();
  return false;
}

bool BandedView::usableColumn(int logical) const {
  const int i = columnIndex(model_.columnField(logical));
  return i < 0 || columns_[i].focusable;
}

int BandedView::firstUsableColumn() const {
  for (int logical : columnsOnScreen()) {
    if (usableColumn(logical)) return logical;
  }
  return 0;
}

void BandedView::focusNewRecord() {
  const QModelIndex index = grouping_.indexOfRecord(dataset()->currentRow(), firstUsableColumn());
  if (!index.isValid() || tree_.currentIndex() == index) return;
  following_ = true;
  setCurrent(index);
  following_ = false;
}

void BandedView::setCurrent(const QModelIndex& index) {
  if (!index.isValid()) return;
  tree_.setCurrentIndex(index);
  // The keyboard follows into the part that shows the column.
  const bool focused = std::any_of(parts_.begin(), parts_.end(), [](BandedTree* t) { return t->hasFocus(); });
  if (!focused) return;
  for (BandedTree* t : parts_) {
    if (!t->header()->isSectionHidden(index.column())) t->setFocus();
  }
}

std::string BandedView::focusedField() const {
  const QModelIndex current = tree_.currentIndex();
  return current.isValid() ? model_.columnField(current.column()) : std::string();
}

void BandedView::setFocusedField(std::string_view fieldName) {
  const int column = model_.columnOf(fieldName);
  if (column < 0) return;
  QModelIndex current = tree_.currentIndex();
  if (!current.isValid() || grouping_.kind(current) != GroupingModel::RowKind::Record) {
    const int record = dataset() && dataset()->currentRow() >= 0 ? dataset()->currentRow() : 0;
    current = grouping_.indexOfRecord(record);
  }
  setCurrent(current.siblingAtColumn(column));
}

void BandedView::moveToNextColumn(bool wrapToNextRow) {
  std::vector<int> order = columnsOnScreen();
  order.erase(std::remove_if(order.begin(), order.end(), [this](int c) { return !usableColumn(c); }), order.end());
  if (order.empty() || grouping_.recordsInViewOrder().empty()) return;
  QModelIndex current = tree_.currentIndex();
  if (!current.isValid() || grouping_.kind(current) != GroupingModel::RowKind::Record)
    return setCurrent(grouping_.indexOfRecord(grouping_.recordsInViewOrder().front(), order.front()));
  const auto at = std::find(order.begin(), order.end(), current.column());
  if (at != order.end() && at + 1 != order.end()) return setCurrent(current.siblingAtColumn(*(at + 1)));
  if (!wrapToNextRow) return setCurrent(current.siblingAtColumn(order.front()));
  if (grouping_.isNewItemRow(current)) return;
  // The first column of the next record in view order; the last cell stays focused.
  const std::vector<int>& records = grouping_.recordsInViewOrder();
  const int position = grouping_.viewPositionOfRecord(grouping_.record(current));
  if (position + 1 < static_cast<int>(records.size()))
    setCurrent(grouping_.indexOfRecord(records[position + 1], order.front()));
}

void BandedView::moveToPreviousColumn() {
  std::vector<int> order = columnsOnScreen();
  order.erase(std::remove_if(order.begin(), order.end(), [this](int c) { return !usableColumn(c); }), order.end());
  const QModelIndex current = tree_.currentIndex();
  if (order.empty() || !current.isValid()) return;
  const auto at = std::find(order.begin(), order.end(), current.column());
  if (at != order.end() && at != order.begin()) setCurrent(current.siblingAtColumn(*(at - 1)));
}

void BandedView::setEnterMovesToNextCell(bool on) {
  enterMovesToNextCell_ = on;
  for (BandedTree* t : parts_) t->tabWalksCells = on;
}

bool BandedView::eventFilter(QObject* watched, QEvent* event) {
  const bool ours = std::find(parts_.begin(), parts_.end(), watched) != parts_.end();
  if (ours && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) && enterMovesToNextCell_) {
      moveToNextColumn(true);
      return true;
    }
    if (key == Qt::Key_Backtab && enterMovesToNextCell_) {
      moveToPreviousColumn();
      return true;
    }
    if (key == Qt::Key_F3 && onButtonClick) {
      const std::string field = focusedField();
      if (buttonColumns_.contains(nameKey(field))) {
        runGuarded([&] { onButtonClick(field); });
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace nexor::ui
