// The banded grid's rows in view order: walking, opening and closing, selection and focus.

#include <algorithm>
#include <functional>

#include "platform/ui/banded_view.h"
#include "platform/ui/exceptions.h"

namespace nexor::ui {

// --- rows in view order ---------------------------------------------------------------------

void BandedView::flatChanged() { flatValid_ = false; }

const BandedView::Flat& BandedView::flat() const {
  if (flatValid_) return flat_;
  flat_.rows.clear();
  flat_.position.clear();
  flat_.rowOfRecord.assign(static_cast<std::size_t>(model_.rowCount()), -1);
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    const int rows = grouping_.rowCount(parent);
    for (int r = 0; r < rows; ++r) {
      const QModelIndex index = grouping_.index(r, 0, parent);
      const int position = static_cast<int>(flat_.rows.size());
      flat_.rows.push_back(index);
      flat_.position.insert({reinterpret_cast<quintptr>(index.internalPointer()), r}, position);
      if (grouping_.kind(index) == GroupingModel::RowKind::Record)
        flat_.rowOfRecord[grouping_.record(index)] = position;
      if (grouping_.rowCount(index) > 0 && tree_.isExpanded(index)) walk(index);
    }
  };
  walk({});
  flatValid_ = true;
  return flat_;
}

QModelIndex BandedView::indexOfViewRow(int viewRow) const {
  const Flat& f = flat();
  return viewRow >= 0 && viewRow < static_cast<int>(f.rows.size()) ? f.rows[viewRow] : QModelIndex();
}

int BandedView::viewRowCount() const { return static_cast<int>(flat().rows.size()); }

ViewRow BandedView::viewRow(int index) const {
  const QModelIndex at = indexOfViewRow(index);
  ViewRow row;
  if (!at.isValid()) return row;
  const GroupingModel::RowKind kind = grouping_.kind(at);
  row.group = kind == GroupingModel::RowKind::Group;
  row.detail = GroupingModel::isDetailLevel(kind);
  row.footer = kind == GroupingModel::RowKind::GroupFooter;
  row.level = grouping_.level(at);
  row.record = grouping_.record(at);
  row.records = grouping_.records(at);
  row.detailRecord = grouping_.detailRecord(at);
  return row;
}

int BandedView::viewRowOfRecord(int record) const {
  const Flat& f = flat();
  return record >= 0 && record < static_cast<int>(f.rowOfRecord.size()) ? f.rowOfRecord[record] : -1;
}

int BandedView::viewRowOfRecordAtLevel(int record, int level) {
  std::vector<QModelIndex> chain;  // from the first grouping level down to the record
  for (QModelIndex at = grouping_.indexOfRecord(record); at.isValid(); at = grouping_.parent(at)) chain.push_back(at);
  if (chain.empty()) return -1;
  std::reverse(chain.begin(), chain.end());
  const std::size_t target = std::min(chain.size() - 1, static_cast<std::size_t>(std::max(level, 0)));
  auto rowOf = [this](const QModelIndex& index) {
    return flat().position.value({reinterpret_cast<quintptr>(index.internalPointer()), index.row()}, -1);
  };
  for (std::size_t k = 0; k < target; ++k) {
    const int row = rowOf(chain[k]);
    if (row < 0) return -1;
    setExpanded(row, true);
  }
  return rowOf(chain[target]);
}

bool BandedView::isExpanded(int viewRow) const { return tree_.isExpanded(indexOfViewRow(viewRow)); }

void BandedView::setExpanded(int viewRow, bool expanded) { tree_.setExpanded(indexOfViewRow(viewRow), expanded); }

void BandedView::expandAll() {
  if (allExpanded_) return;
  // The book is kept below in one pass, not once per row the trees report opened.
  syncing_ = true;
  restoring_ = true;
  for (BandedTree* t : parts_) t->expandAll();
  restoring_ = false;
  syncing_ = false;
  flatChanged();
  for (const QStringList& path : expandedGroups()) openGroups_.insert(path.join(QChar(0x1f)));
  for (int record : grouping_.recordsInViewOrder()) {
    if (!grouping_.detailRecordsOf(record).empty()) openRecords_.insert(recordKey(record));
  }
  allExpanded_ = true;
}

void BandedView::collapseAll() {
  allExpanded_ = false;
  syncing_ = true;
  for (BandedTree* t : parts_) t->collapseAll();
  syncing_ = false;
  flatChanged();
  openGroups_.clear();
  openRecords_.clear();
}

void BandedView::reopenRows() {
  restoring_ = true;
  syncing_ = true;
  auto open = [this](const QModelIndex& index) {
    for (BandedTree* t : parts_) t->setExpanded(index, true);
  };
  // Parents first: a child group only shows once its parent is open.
  QStringList paths(openGroups_.begin(), openGroups_.end());
  std::sort(paths.begin(), paths.end(),
            [](const QString& a, const QString& b) { return a.count(QChar(0x1f)) < b.count(QChar(0x1f)); });
  for (const QString& path : paths) {
    const QModelIndex index = grouping_.indexOfGroup(path.split(QChar(0x1f)));
    if (index.isValid()) open(index);
  }
  if (!openRecords_.isEmpty()) {
    for (int record : grouping_.recordsInViewOrder()) {
      if (!grouping_.detailRecordsOf(record).empty() && openRecords_.contains(recordKey(record)))
        open(grouping_.indexOfRecord(record));
    }
  }
  syncing_ = false;
  restoring_ = false;
  flatChanged();
}

std::vector<QStringList> BandedView::expandedGroups() const {
  std::vector<QStringList> out;
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    for (int r = 0; r < grouping_.rowCount(parent); ++r) {
      const QModelIndex child = grouping_.index(r, 0, parent);
      if (!grouping_.isGroup(child) || !tree_.isExpanded(child)) continue;
      out.push_back(grouping_.groupPath(child));
      walk(child);
    }
  };
  walk({});
  return out;
}

void BandedView::setExpandedGroups(const std::vector<QStringList>& groups) {
  for (const QStringList& path : groups) openGroups_.insert(path.join(QChar(0x1f)));
  reopenRows();
}

std::vector<int> BandedView::selectedRecords() const {
  std::vector<int> out;
  for (const QModelIndex& index : tree_.selectionModel()->selectedRows()) {
    if (grouping_.kind(index) == GroupingModel::RowKind::Record) out.push_back(grouping_.record(index));
  }
  std::sort(out.begin(), out.end());
  return out;
}

void BandedView::setSelectedRecords(const std::vector<int>& records) {
  QItemSelection selection;
  for (int record : records) {
    const QModelIndex index = grouping_.indexOfRecord(record);
    if (index.isValid()) selection.select(index, index.siblingAtColumn(grouping_.columnCount() - 1));
  }
  tree_.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int BandedView::focusedRecord() const {
  const QModelIndex current = tree_.currentIndex();
  return current.isValid() && !grouping_.isGroup(current) ? grouping_.record(current) : -1;
}

void BandedView::setFocusedRecord(int record) {
  const QModelIndex index = grouping_.indexOfRecord(record);
  if (!index.isValid()) return;
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) tree_.setExpanded(p, true);
  tree_.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void BandedView::showFocusedRow() {
  const QModelIndex current = tree_.currentIndex();
  if (current.isValid()) tree_.scrollTo(current);
}

int BandedView::focusedDetailRecord() const { return grouping_.detailRecord(tree_.currentIndex()); }

void BandedView::setFocusedDetailRecord(int detailRecord) {
  const QModelIndex index = grouping_.indexOfDetailRecord(detailRecord);
  if (!index.isValid()) return;
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) tree_.setExpanded(p, true);
  tree_.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

int BandedView::topViewRow() const {
  const QModelIndex top = tree_.indexAt(QPoint(1, 1));
  if (!top.isValid()) return grouping_.rowCount() > 0 ? 0 : -1;
  const Flat& f = flat();
  return f.position.value({reinterpret_cast<quintptr>(top.internalPointer()), top.row()}, -1);
}

void BandedView::setTopViewRow(int viewRow) {
  const QModelIndex index = indexOfViewRow(viewRow);
  if (index.isValid()) tree_.scrollTo(index, QAbstractItemView::PositionAtTop);
}

void BandedView::followDatasetRow(int row) {
  if (following_ || row < 0 || focusedRecord() == row) return;
  const QModelIndex index = grouping_.indexOfRecord(row);
  if (!index.isValid()) return;
  // Following the cursor expands nothing by itself, so re-queries keep the groups as they were.
  following_ = true;
  tree_.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  following_ = false;
}

void BandedView::focusChanged(const QModelIndex& current) {
  if (following_ || !current.isValid() || grouping_.isGroup(current) || !dataset()) return;
  const int column = current.column();
  if (grouping_.kind(current) == GroupingModel::RowKind::NewItem) {
    // Standing on the new-item row starts a record there, on its first cell; a refused post of
    // the row being left keeps the focus on that row.
    following_ = true;
    const bool appended = runGuarded([&] { dataset()->append(); });
    following_ = false;
    if (appended) return focusNewRecord();
    return followDatasetRow(dataset()->currentRow());
  }
  const int record = grouping_.record(current);
  // Read before the dataset moves: a post on the way rebuilds the rows and `current` with them.
  const int detailRecord = grouping_.detailRecord(current);
  const bool recordRow = grouping_.kind(current) == GroupingModel::RowKind::Record;
  following_ = true;
  if (dataset()->currentRow() != record) {
    if (onFocusRecord) runGuarded([&] { onFocusRecord(record); });
    // Leaving a row posts its edit; a refused post keeps the focus on that row.
    const bool moved = runGuarded([&] { dataset()->setRecNo(record + 1); });
    if (!moved) {
      following_ = false;
      return followDatasetRow(dataset()->currentRow());
    }
  } else if (recordRow && onFocusRecord) {
    runGuarded([&] { onFocusRecord(record); });
  }
  db::Dataset* detail = detail_.model().dataset();
  if (detailRecord >= 0 && detail) {
    if (onFocusDetailRecord) runGuarded([&] { onFocusDetailRecord(detailRecord); });
    if (detail->currentRow() != detailRecord) runGuarded([&] { detail->setRecNo(detailRecord + 1); });
  }
  following_ = false;
  // A post on the way rebuilt the rows and dropped the focus: it goes to the record the dataset
  // stands on, in the column chosen.
  if (!tree_.currentIndex().isValid() && dataset()->currentRow() >= 0)
    setCurrent(grouping_.indexOfRecord(dataset()->currentRow(), column));
}

void BandedView::doubleClicked(const QModelIndex& index) {
  const GroupingModel::RowKind kind = grouping_.kind(index);
  if (kind == GroupingModel::RowKind::Group) return tree_.setExpanded(index, !tree_.isExpanded(index));
  if (kind != GroupingModel::RowKind::Record && kind != GroupingModel::RowKind::Detail) return;
  if (onDblClick) runGuarded([this] { onDblClick(this); });
}

}  // namespace nexor::ui
