#pragma once
// One part of a banded grid (the frozen left band, the scrolling middle, the frozen right band): a
// tree view whose rows of a detail level are painted by the grid, in the scrolling part as a strip
// under the record, left empty in the frozen parts.

#include <QTreeView>
#include <functional>

#include "platform/ui/grid_header.h"

namespace nexor::ui {

class BandedTree : public QTreeView {
  Q_OBJECT
 public:
  explicit BandedTree(QWidget* parent = nullptr);

  GridHeader* gridHeader() const { return header_; }
  // Lays the rows out again: their height was taken while no column showed.
  void relayoutRows() { scheduleDelayedItemsLayout(); }

  // Rows that paintStripRow paints instead of the view.
  std::function<bool(const QModelIndex& index)> isStripRow;
  std::function<void(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)> paintStripRow;

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  GridHeader* header_;
};

}  // namespace nexor::ui
