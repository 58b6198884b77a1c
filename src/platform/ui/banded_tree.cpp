#include "platform/ui/banded_tree.h"

namespace nexor::ui {

BandedTree::BandedTree(QWidget* parent) : QTreeView(parent), header_(new GridHeader(this)) {
  setHeader(header_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setExpandsOnDoubleClick(false);
}

void BandedTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (isStripRow && paintStripRow && isStripRow(index)) return paintStripRow(painter, option, index);
  QTreeView::drawRow(painter, option, index);
}

}  // namespace nexor::ui
