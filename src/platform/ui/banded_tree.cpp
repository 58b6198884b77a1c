#include "platform/ui/banded_tree.h"

namespace nexor::ui {

BandedTree::BandedTree(QWidget* parent) : QTreeView(parent), header_(new GridHeader(this)) {
  setHeader(header_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setExpandsOnDoubleClick(false);
  // Typing in an editable cell starts its editor with the key, as in the table view.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
}

void BandedTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (isStripRow && paintStripRow && isStripRow(index)) return paintStripRow(painter, option, index);
  QTreeView::drawRow(painter, option, index);
}

void BandedTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool forward = hint == QAbstractItemDelegate::EditNextItem;
  if (!tabWalksCells || !onTabFromEditor || (!forward && hint != QAbstractItemDelegate::EditPreviousItem))
    return QTreeView::closeEditor(editor, hint);
  QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  onTabFromEditor(forward);
}

}  // namespace nexor::ui
