#pragma once
// One part of a banded grid (the frozen left band, the scrolling middle, the frozen right band): a
// tree view whose rows of a detail level are painted by the grid, in the scrolling part as a strip
// under the record, left empty in the frozen parts.

#include <QAbstractItemDelegate>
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

  // Tab out of a cell editor: with `tabWalksCells` the editor closes and onTabFromEditor moves on
  // (forward for Tab, back for Shift+Tab); otherwise the view goes to the next item itself.
  bool tabWalksCells = false;
  std::function<void(bool forward)> onTabFromEditor;

  // Rows that paintStripRow paints instead of the view.
  std::function<bool(const QModelIndex& index)> isStripRow;
  std::function<void(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)> paintStripRow;

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  GridHeader* header_;
};

}  // namespace nexor::ui
