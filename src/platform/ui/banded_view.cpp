#include "platform/ui/banded_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/db/field.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/grid_view.h"

namespace nexor::ui {

// Paints each visible band's caption over the columns it holds.
class BandHeader : public QWidget {
 public:
  BandHeader(BandedView* view, QHeaderView* header) : QWidget(view), view_(view), header_(header) {
    setFixedHeight(fontMetrics().height() + 6);
    connect(header_, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header_, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
  }
  std::function<std::vector<std::pair<QString, std::vector<int>>>()> bandsOf;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    for (const auto& [caption, logicals] : bandsOf()) {
      int left = INT_MAX, right = INT_MIN;
      for (int logical : logicals) {
        if (header_->isSectionHidden(logical)) continue;
        const int x = header_->sectionViewportPosition(logical);
        left = std::min(left, x);
        right = std::max(right, x + header_->sectionSize(logical));
      }
      if (left > right) continue;
      QRect cell(header_->x() + left, 0, right - left, height());
      painter.drawRect(cell.adjusted(0, 0, -1, -1));
      painter.drawText(cell, Qt::AlignCenter, caption);
    }
  }

 private:
  BandedView* view_;
  QHeaderView* header_;
};

// A group row's caption ("Família: ...") runs on from the first column over the empty cells that
// follow it, as far as the first summary: each cell of that span draws its own part of the text.
class BandedDelegate : public GridDelegate {
 public:
  BandedDelegate(QObject* parent, CellOf cellOf, Commit commit, QTreeView* tree, GroupingModel* grouping)
      : GridDelegate(parent, std::move(cellOf), std::move(commit)), tree_(tree), grouping_(grouping) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!grouping_->isGroup(index)) return GridDelegate::paint(painter, option, index);
    const QModelIndex first = index.siblingAtColumn(0);
    const QRect span = captionSpan(first);
    if (span.isNull() || !span.intersects(option.rect)) return GridDelegate::paint(painter, option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    QStyleOptionViewItem caption = option;
    initStyleOption(&caption, first);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect text = span.adjusted(margin, 0, -margin, 0);
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(caption.font);
    painter->setPen(
        cell.palette.color(cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(caption.font).elidedText(caption.text, Qt::ElideRight, text.width()));
    painter->restore();
  }

 private:
  // From the first column's cell to the end of the last empty cell after it, in view order; null
  // when the caption's column is not the first one shown.
  QRect captionSpan(const QModelIndex& first) const {
    QHeaderView* header = tree_->header();
    int visual = 0;
    while (visual < header->count() && header->isSectionHidden(header->logicalIndex(visual))) ++visual;
    if (visual >= header->count() || header->logicalIndex(visual) != 0) return {};
    QRect span = tree_->visualRect(first);
    for (++visual; visual < header->count(); ++visual) {
      const int logical = header->logicalIndex(visual);
      if (header->isSectionHidden(logical)) continue;
      const QModelIndex next = first.siblingAtColumn(logical);
      if (!next.data(Qt::DisplayRole).toString().isEmpty()) break;
      span.setRight(tree_->visualRect(next).right());
    }
    return span;
  }

  QTreeView* tree_;
  GroupingModel* grouping_;
};

BandedView::BandedView(QWidget* parent, const QString& name) : QWidget(parent), grouping_(&model_), tree_(this) {
  if (!name.isEmpty()) setObjectName(name);
  tree_.setModel(&grouping_);
  tree_.setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_.setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_.setUniformRowHeights(true);
  tree_.setAllColumnsShowFocus(true);
  tree_.header()->setSectionsClickable(true);
  tree_.header()->setDefaultAlignment(Qt::AlignCenter | Qt::AlignVCenter);
  delegate_ = new BandedDelegate(
      this,
      [this](const QModelIndex& index) {
        CellContext cell;
        if (grouping_.isGroup(index)) return cell;
        cell.row = grouping_.record(index);
        cell.fieldName = model_.columnField(index.column());
        cell.value = model_.value(cell.row, index.column());
        return cell;
      },
      [this](const QModelIndex& index, const QString& text, QString& error) {
        if (grouping_.isGroup(index)) return true;
        if (model_.setCellText(grouping_.record(index), index.column(), text)) return true;
        error = model_.lastError();
        return false;
      },
      &tree_, &grouping_);
  tree_.setItemDelegate(delegate_);

  bandHeader_ = new BandHeader(this, tree_.header());
  bandHeader_->bandsOf = [this] {
    std::vector<std::pair<QString, std::vector<int>>> out;
    for (std::size_t b = 0; b < bands_.size(); ++b) {
      if (!bands_[b].visible) continue;
      std::vector<int> logicals;
      for (const BandedColumn& c : columns_) {
        if (c.band == static_cast<int>(b)) logicals.push_back(model_.columnOf(c.fieldName));
      }
      out.emplace_back(bands_[b].caption, logicals);
    }
    return out;
  };
  footer_ =
      new FooterBar(this, tree_.header(), [this](int logical) { return footerText(model_.columnField(logical)); });
  footer_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bandHeader_);
  layout->addWidget(&tree_);
  layout->addWidget(footer_);

  connect(tree_.horizontalScrollBar(), &QScrollBar::valueChanged, bandHeader_, qOverload<>(&QWidget::update));
  connect(tree_.horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
  // Open groups are remembered by their values, so a rebuild (a new row, a re-query) opens them
  // again as soon as they exist.
  connect(&tree_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    if (!restoring_) openGroups_.insert(grouping_.groupPath(index).join(QChar(0x1f)));
  });
  connect(&tree_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    if (!restoring_) openGroups_.remove(grouping_.groupPath(index).join(QChar(0x1f)));
  });
  connect(&grouping_, &GroupingModel::rebuilt, this, [this] {
    reopenGroups();
    applyVisibility();
    footer_->update();
    if (dataset()) followDatasetRow(dataset()->currentRow());
  });
  connect(&grouping_, &QAbstractItemModel::dataChanged, footer_, qOverload<>(&QWidget::update));
  connect(&model_, &DatasetModel::cursorMoved, this, &BandedView::followDatasetRow);
  connect(tree_.selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { focusChanged(current); });
  connect(tree_.header(), &QHeaderView::sectionClicked, this, [this](int logical) {
    const std::string field = model_.columnField(logical);
    if (onTitleClick) runGuarded([&] { onTitleClick(field); });
  });
}

BandedView::~BandedView() = default;

void BandedView::setDataset(db::Dataset* dataset) {
  model_.setDataset(dataset);
  syncColumns();
}

void BandedView::setDataSource(db::DataSource* source) { setDataset(source ? source->dataset() : nullptr); }

int BandedView::addBand(const QString& caption, bool fixedLeft) {
  Band band;
  band.caption = caption;
  band.fixedLeft = fixedLeft;
  bands_.push_back(band);
  return static_cast<int>(bands_.size()) - 1;
}

void BandedView::setBandVisible(int index, bool visible) {
  bands_.at(index).visible = visible;
  applyVisibility();
}

void BandedView::setBandCaption(int index, const QString& caption) {
  bands_.at(index).caption = caption;
  bandHeader_->update();
}

QStringList BandedView::visibleBandCaptions() const {
  QStringList out;
  for (std::size_t b = 0; b < bands_.size(); ++b) {
    if (!bands_[b].visible || bands_[b].caption.isEmpty()) continue;
    const bool shows = std::any_of(columns_.begin(), columns_.end(),
                                   [&](const BandedColumn& c) { return c.band == static_cast<int>(b) && c.visible; });
    if (shows) out << bands_[b].caption;
  }
  return out;
}

BandedColumn& BandedView::addColumn(int band, const std::string& fieldName, const QString& caption, int width) {
  BandedColumn column;
  column.fieldName = fieldName;
  column.caption = caption;
  column.band = band;
  column.width = width;
  // Columns stay together by band, the fixed band first, so a band's columns are adjacent.
  auto rank = [this](const BandedColumn& c) { return bands_.at(c.band).fixedLeft ? -1 : c.band; };
  auto at = std::upper_bound(columns_.begin(), columns_.end(), column,
                             [&](const BandedColumn& a, const BandedColumn& b) { return rank(a) < rank(b); });
  const auto offset = at - columns_.begin();
  columns_.insert(at, column);
  syncColumns();
  return columns_[offset];
}

int BandedView::columnIndex(std::string_view fieldName) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (sameField(columns_[i].fieldName, fieldName)) return static_cast<int>(i);
  }
  return -1;
}

void BandedView::syncColumns() {
  std::vector<std::string> names;
  for (const BandedColumn& c : columns_) names.push_back(c.fieldName);
  model_.setColumns(names);
  for (const BandedColumn& c : columns_) {
    if (!c.caption.isEmpty()) model_.setColumnCaption(c.fieldName, QString(c.caption).replace('\r', '\n'));
  }
  applyVisibility();
}

void BandedView::applyVisibility() {
  for (const BandedColumn& c : columns_) {
    const int logical = model_.columnOf(c.fieldName);
    if (logical < 0) continue;
    tree_.header()->setSectionHidden(logical, !(c.visible && bands_.at(c.band).visible));
    if (c.width > 0) tree_.header()->resizeSection(logical, c.width);
  }
  bandHeader_->update();
  footer_->update();
}

void BandedView::setColumnVisible(std::string_view fieldName, bool visible) {
  const int i = columnIndex(fieldName);
  if (i < 0) return;
  columns_[i].visible = visible;
  applyVisibility();
}

bool BandedView::columnVisible(std::string_view fieldName) const {
  const int i = columnIndex(fieldName);
  return i >= 0 && columns_[i].visible && bands_.at(columns_[i].band).visible;
}

void BandedView::setColumnCaption(std::string_view fieldName, const QString& caption) {
  const int i = columnIndex(fieldName);
  if (i < 0) return;
  columns_[i].caption = caption;
  model_.setColumnCaption(fieldName, QString(caption).replace('\r', '\n'));
}

QString BandedView::columnCaption(std::string_view fieldName) const {
  const int logical = model_.columnOf(fieldName);
  return logical < 0 ? QString() : model_.headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
}

void BandedView::setCheckColumn(std::string_view fieldName, DatasetModel::CheckValues values) {
  model_.setCheckColumn(fieldName, std::move(values));
}

void BandedView::setGroupLevels(std::vector<GroupingModel::GroupLevel> levels) {
  grouping_.setGroupLevels(std::move(levels));
}

void BandedView::addSummary(const std::string& fieldName, SummaryKind kind, const std::string& format) {
  summaries_.push_back(Summary{fieldName, kind, format});
  grouping_.setGroupSummaries(summaries_);
  footer_->show();
  footer_->update();
}

QString BandedView::footerText(std::string_view fieldName) const {
  if (!dataset()) return {};
  for (const Summary& s : summaries_) {
    if (sameField(s.fieldName, fieldName)) return summaryText(*dataset(), s, allRows(*dataset()));
  }
  return {};
}

QString BandedView::cellText(int viewRow, std::string_view fieldName) const {
  const int logical = model_.columnOf(fieldName);
  const QModelIndex index = indexOfViewRow(viewRow);
  if (!index.isValid() || logical < 0) return {};
  return grouping_.data(index.siblingAtColumn(logical), Qt::DisplayRole).toString();
}

QModelIndex BandedView::indexOfViewRow(int viewRow) const {
  if (viewRow < 0) return {};
  QModelIndex index = grouping_.index(0, 0);
  for (int i = 0; i < viewRow && index.isValid(); ++i) index = tree_.indexBelow(index);
  return index;
}

int BandedView::viewRowCount() const {
  int count = 0;
  for (QModelIndex index = grouping_.index(0, 0); index.isValid(); index = tree_.indexBelow(index)) ++count;
  return count;
}

ViewRow BandedView::viewRow(int index) const {
  const QModelIndex at = indexOfViewRow(index);
  ViewRow row;
  if (!at.isValid()) return row;
  row.group = grouping_.isGroup(at);
  row.level = grouping_.level(at);
  row.record = grouping_.record(at);
  row.records = grouping_.records(at);
  return row;
}

int BandedView::viewRowOfRecord(int record) const {
  int i = 0;
  for (QModelIndex index = grouping_.index(0, 0); index.isValid(); index = tree_.indexBelow(index), ++i) {
    if (!grouping_.isGroup(index) && grouping_.record(index) == record) return i;
  }
  return -1;
}

bool BandedView::isExpanded(int viewRow) const { return tree_.isExpanded(indexOfViewRow(viewRow)); }

void BandedView::setExpanded(int viewRow, bool expanded) { tree_.setExpanded(indexOfViewRow(viewRow), expanded); }

void BandedView::expandAll() {
  tree_.expandAll();
  for (const QStringList& path : expandedGroups()) openGroups_.insert(path.join(QChar(0x1f)));
}

void BandedView::collapseAll() {
  tree_.collapseAll();
  openGroups_.clear();
}

void BandedView::reopenGroups() {
  restoring_ = true;
  // Parents first: a child group only shows once its parent is open.
  QStringList paths(openGroups_.begin(), openGroups_.end());
  std::sort(paths.begin(), paths.end(),
            [](const QString& a, const QString& b) { return a.count(QChar(0x1f)) < b.count(QChar(0x1f)); });
  for (const QString& path : paths) {
    const QModelIndex index = grouping_.indexOfGroup(path.split(QChar(0x1f)));
    if (index.isValid()) tree_.setExpanded(index, true);
  }
  restoring_ = false;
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
  reopenGroups();
}

std::vector<int> BandedView::selectedRecords() const {
  std::vector<int> out;
  for (const QModelIndex& index : tree_.selectionModel()->selectedRows()) {
    if (!grouping_.isGroup(index)) out.push_back(grouping_.record(index));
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

int BandedView::topViewRow() const {
  const QModelIndex top = tree_.indexAt(QPoint(1, 1));
  if (!top.isValid()) return grouping_.rowCount() > 0 ? 0 : -1;
  int i = 0;
  for (QModelIndex index = grouping_.index(0, 0); index.isValid(); index = tree_.indexBelow(index), ++i) {
    if (index == top.siblingAtColumn(0)) return i;
  }
  return -1;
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
  const int record = grouping_.record(current);
  if (onFocusRecord) runGuarded([&] { onFocusRecord(record); });
  if (dataset()->currentRow() == record) return;
  following_ = true;
  runGuarded([&] { dataset()->setRecNo(record + 1); });
  following_ = false;
}

}  // namespace nexor::ui
