#include "platform/ui/banded_view.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QPainter>
#include <algorithm>
#include <climits>

#include "platform/db/field.h"
#include "platform/ui/column_filter_popup.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/grid_view.h"

namespace nexor::ui {

namespace {

std::vector<std::string> fieldList(const std::string& names) {
  std::vector<std::string> out;
  for (const QString& name : QString::fromStdString(names).split(';', Qt::SkipEmptyParts))
    out.push_back(name.trimmed().toStdString());
  return out;
}

}  // namespace

// Paints each visible band's caption over the columns it holds.
class BandHeader : public QWidget {
 public:
  BandHeader(QWidget* parent, QHeaderView* header) : QWidget(parent), header_(header) {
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
        if (logical < 0 || header_->isSectionHidden(logical)) continue;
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
  QHeaderView* header_;
};

// A group row's caption ("Família: ...") runs on from the first column over the empty cells that
// follow it, as far as the first summary: each cell of that span draws its own part of the text.
class BandedDelegate : public GridDelegate {
 public:
  BandedDelegate(QObject* parent, CellOf cellOf, Commit commit, QTreeView* tree, GroupingModel* grouping)
      : GridDelegate(parent, std::move(cellOf), std::move(commit)), tree_(tree), grouping_(grouping) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The new-item row's prompt runs across the row like a group's caption.
    if (!grouping_->isGroup(index) && grouping_->kind(index) != GroupingModel::RowKind::NewItem)
      return GridDelegate::paint(painter, option, index);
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
  parts_[LeftPart] = new BandedTree(this);
  parts_[MiddlePart] = &tree_;
  parts_[RightPart] = new BandedTree(this);
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  vbar_ = new QScrollBar(Qt::Vertical, this);
  for (Part p : {MiddlePart, LeftPart, RightPart}) buildPart(p);  // the middle first: the others share its selection
  GridHeader::keepInStep({part(LeftPart).gridHeader(), tree_.gridHeader(), part(RightPart).gridHeader()});
  grouping_.setDetailFrame(true, false);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (Part p : {LeftPart, MiddlePart, RightPart}) {
    layout->addWidget(bandHeaders_[p], 0, p);
    layout->addWidget(parts_[p], 1, p);
    layout->addWidget(footers_[p], 2, p);
  }
  layout->addWidget(vbar_, 1, 3);
  layout->addWidget(hbar_, 3, 1);
  layout->setColumnStretch(MiddlePart, 1);
  layout->setRowStretch(1, 1);

  // The middle's own bars hold the ranges; the grid's bars stand for them while frozen parts show.
  QScrollBar* ownH = tree_.horizontalScrollBar();
  QScrollBar* ownV = tree_.verticalScrollBar();
  connect(ownH, &QScrollBar::rangeChanged, this, [this, ownH](int min, int max) {
    hbar_->setRange(min, max);
    hbar_->setPageStep(ownH->pageStep());
    hbar_->setSingleStep(ownH->singleStep());
    layoutParts();
  });
  connect(ownV, &QScrollBar::rangeChanged, this, [this, ownV](int min, int max) {
    vbar_->setRange(min, max);
    vbar_->setPageStep(ownV->pageStep());
    vbar_->setSingleStep(ownV->singleStep());
    layoutParts();
  });
  connect(ownH, &QScrollBar::valueChanged, hbar_, &QScrollBar::setValue);
  connect(hbar_, &QScrollBar::valueChanged, ownH, &QScrollBar::setValue);
  connect(ownV, &QScrollBar::valueChanged, vbar_, &QScrollBar::setValue);
  connect(vbar_, &QScrollBar::valueChanged, ownV, &QScrollBar::setValue);
  connect(ownH, &QScrollBar::valueChanged, this, [this] {
    for (auto* b : bandHeaders_) b->update();
    for (auto* f : footers_) f->update();
  });

  // Open groups and records are remembered by their values, so a rebuild (a new row, a re-query)
  // opens them again as soon as they exist.
  connect(&grouping_, &QAbstractItemModel::modelReset, this, [this] {
    allExpanded_ = false;
    flatChanged();
    footerTexts_.invalidate();
  });
  connect(&grouping_, &GroupingModel::rebuilt, this, [this] {
    reopenRows();
    applyVisibility();
    if (dataset()) followDatasetRow(dataset()->currentRow());
  });
  connect(&grouping_, &QAbstractItemModel::dataChanged, this, [this] {
    footerTexts_.invalidate();
    for (auto* f : footers_) f->update();
  });
  connect(&grouping_, &QAbstractItemModel::headerDataChanged, this, [this] {
    for (BandedTree* t : parts_) t->gridHeader()->captionsChanged();
  });
  connect(&model_, &DatasetModel::cursorMoved, this, &BandedView::followDatasetRow);
  model_.onEdit = [this](int record, int column, const QString& text) {
    return validateModelEdit(dataset(), record, onValidate, model_.columnField(column), text);
  };
  // After the grouping's own handler: the record is in its row by then.
  connect(&model_, &DatasetModel::datasetStateChanged, this, [this] {
    if (firstCellOnNewRecord_ && dataset() && dataset()->state() == db::DatasetState::Insert) focusNewRecord();
  });
  connect(tree_.selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    focusChanged(current);
    // Where the focus ended: standing on the new-item row moves it to the new record's first cell.
    const QModelIndex now = tree_.currentIndex();
    const std::string field = now.isValid() ? model_.columnField(now.column()) : std::string();
    if (field == focusedField_) return;
    focusedField_ = field;
    if (onFocusedFieldChanged) runGuarded([&] { onFocusedFieldChanged(field); });
  });
  applyVisibility();
}

QString BandedView::nameKey(std::string_view fieldName) {
  return QString::fromUtf8(fieldName.data(), static_cast<int>(fieldName.size())).toUpper();
}

BandedView::~BandedView() {
  // Parts, bars and models going away must not call back into a grid half destroyed.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  QObject::disconnect(&grouping_, nullptr, this, nullptr);
  QObject::disconnect(&model_, nullptr, this, nullptr);
}

void BandedView::buildPart(Part p) {
  BandedTree& t = part(p);
  t.setObjectName(p == MiddlePart ? QString("tree") : p == LeftPart ? QString("frozenLeft") : QString("frozenRight"));
  t.setModel(&grouping_);
  if (p != MiddlePart) {
    t.setSelectionModel(tree_.selectionModel());
    t.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  auto* delegate = new BandedDelegate(
      this, [this](const QModelIndex& index) { return cellOf(index); },
      [this](const QModelIndex& index, const QString& text, QString& error) { return commitCell(index, text, error); },
      &t, &grouping_);
  delegate->hasButton = [this](const QModelIndex& index) {
    return grouping_.kind(index) == GroupingModel::RowKind::Record &&
           buttonColumns_.contains(nameKey(model_.columnField(index.column())));
  };
  delegate->onButton = [this](const QModelIndex& index) {
    setCurrent(index);
    const std::string field = model_.columnField(index.column());
    if (onButtonClick) runGuarded([&] { onButtonClick(field); });
  };
  delegate->isHyperlink = [this](const QModelIndex& index) {
    return grouping_.kind(index) == GroupingModel::RowKind::Record &&
           hyperlinkColumns_.contains(nameKey(model_.columnField(index.column())));
  };
  delegate->onHyperlink = [this](const QModelIndex& index) {
    setCurrent(index);
    const std::string field = model_.columnField(index.column());
    if (onHyperlinkClick) runGuarded([&] { onHyperlinkClick(field); });
  };
  delegate->onCellStyle = [this](const CellContext& cell, CellStyle& style) {
    if (cellStyle_) cellStyle_(cell, style);
  };
  delegates_[p] = delegate;
  t.setItemDelegate(delegate);
  t.isStripRow = [this](const QModelIndex& index) { return GroupingModel::isDetailLevel(grouping_.kind(index)); };
  t.paintStripRow = [this, &t](QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    paintStripRow(t, painter, option, index);
  };
  t.installEventFilter(this);
  t.onTabFromEditor = [this](bool forward) { forward ? moveToNextColumn(true) : moveToPreviousColumn(); };

  GridHeader* header = t.gridHeader();
  header->filterable = [this](int logical) {
    return filteringEnabled_ && !unfilterable_.contains(nameKey(model_.columnField(logical)));
  };
  header->filtering = [this](int logical) { return !grouping_.columnFilter(model_.columnField(logical)).isEmpty(); };
  connect(header, &QHeaderView::sectionClicked, this, &BandedView::titleClicked);
  connect(header, &GridHeader::filterButtonClicked, this, &BandedView::filterButtonClicked);
  connect(header, &QHeaderView::sectionResized, this, [this] { layoutParts(); });

  auto* bands = new BandHeader(this, header);
  bands->bandsOf = [this] {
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
  bandHeaders_[p] = bands;
  footers_[p] = new FooterBar(this, header, [this](int logical) { return footerText(model_.columnField(logical)); });
  footers_[p]->hide();

  connect(&t, &QTreeView::expanded, this, [this, &t](const QModelIndex& index) { partExpanded(t, index, true); });
  connect(&t, &QTreeView::collapsed, this, [this, &t](const QModelIndex& index) { partExpanded(t, index, false); });
  connect(&t, &QAbstractItemView::doubleClicked, this, &BandedView::doubleClicked);
  connect(t.verticalScrollBar(), &QScrollBar::valueChanged, this, [this, p] { keepScrolling(p); });
}

void BandedView::partExpanded(BandedTree& tree, const QModelIndex& index, bool expanded) {
  if (!expanded) allExpanded_ = false;
  if (!syncing_) {
    syncing_ = true;
    for (BandedTree* other : parts_) {
      if (other != &tree) other->setExpanded(index, expanded);
    }
    syncing_ = false;
  }
  // The middle hears every change, its own or passed on; it keeps the book.
  if (&tree != &tree_) return;
  flatChanged();
  if (restoring_) return;
  const QString key =
      grouping_.isGroup(index) ? grouping_.groupPath(index).join(QChar(0x1f)) : recordKey(grouping_.record(index));
  QSet<QString>& open = grouping_.isGroup(index) ? openGroups_ : openRecords_;
  if (expanded)
    open.insert(key);
  else
    open.remove(key);
}

void BandedView::keepScrolling(Part from) {
  if (syncing_) return;
  syncing_ = true;
  const int value = part(from).verticalScrollBar()->value();
  for (BandedTree* t : parts_) t->verticalScrollBar()->setValue(value);
  syncing_ = false;
}

void BandedView::setDataset(db::Dataset* dataset) {
  model_.setDataset(dataset);
  syncColumns();
}

void BandedView::setDataSource(db::DataSource* source) { setDataset(source ? source->dataset() : nullptr); }

void BandedView::setKeyFieldNames(const std::string& names) {
  keyFields_ = fieldList(names);
  model_.setKeyFields(keyFields_);
}

QString BandedView::recordKey(int record) const {
  if (keyFields_.empty() || !dataset()) return QString::number(record);
  QString key;
  for (const std::string& name : keyFields_) {
    const db::Field* f = dataset()->findField(name);
    key += QString::fromStdString(f ? dataset()->valueAt(record, *f).toText() : std::string()) + QChar(0x1f);
  }
  return key;
}

// --- bands and columns ----------------------------------------------------------------------

int BandedView::addBand(const QString& caption, bool fixedLeft) {
  Band band;
  band.caption = caption;
  band.fixedLeft = fixedLeft;
  bands_.push_back(band);
  return static_cast<int>(bands_.size()) - 1;
}

int BandedView::addFrozenBand(const QString& caption, BandFreeze side) {
  const int index = addBand(caption);
  bands_.back().freeze = side;
  return index;
}

void BandedView::setBandVisible(int index, bool visible) {
  bands_.at(index).visible = visible;
  applyVisibility();
}

void BandedView::setBandCaption(int index, const QString& caption) {
  bands_.at(index).caption = caption;
  for (auto* b : bandHeaders_) b->update();
}

void BandedView::setBandWidth(int index, int width) {
  std::vector<BandedColumn*> shown;
  int total = 0;
  for (BandedColumn& c : columns_) {
    if (c.band != index || !c.visible) continue;
    shown.push_back(&c);
    total += std::max(0, columnWidth(c.fieldName));
  }
  if (shown.empty()) return;
  int left = width;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    BandedColumn& c = *shown[i];
    const int share = i + 1 == shown.size() ? left
                      : total > 0           ? width * columnWidth(c.fieldName) / total
                                            : width / static_cast<int>(shown.size());
    c.width = std::max(share, c.minWidth);
    left -= share;
  }
  applyVisibility();
}

int BandedView::bandWidth(int index) const {
  int width = 0;
  for (const BandedColumn& c : columns_) {
    if (c.band == index && columnVisible(c.fieldName)) width += columnWidth(c.fieldName);
  }
  return width;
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
  // Columns stay together by band: the frozen left band, the fixed band, the others in band order,
  // the frozen right band last.
  auto rank = [this](const BandedColumn& c) {
    const Band& b = bands_.at(c.band);
    if (b.freeze == BandFreeze::Left) return -2;
    if (b.freeze == BandFreeze::Right) return INT_MAX / 2 + c.band;
    return b.fixedLeft ? -1 : c.band;
  };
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

BandedView::Part BandedView::partOf(const BandedColumn& column) const {
  switch (bands_.at(column.band).freeze) {
    case BandFreeze::Left:
      return LeftPart;
    case BandFreeze::Right:
      return RightPart;
    default:
      return MiddlePart;
  }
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
  // What each part shows, column by column; a header reset by a rebuild gets it back as it was.
  std::vector<char> shown;
  for (const BandedColumn& c : columns_) {
    const int logical = model_.columnOf(c.fieldName);
    if (logical < 0) continue;
    const bool shows = c.visible && bands_.at(c.band).visible;
    for (Part p : {LeftPart, MiddlePart, RightPart}) {
      QHeaderView* header = part(p).header();
      const bool here = shows && partOf(c) == p;
      shown.push_back(here);
      if (header->isSectionHidden(logical) == here) header->setSectionHidden(logical, !here);
      if (c.width > 0 && header->sectionSize(logical) != c.width) header->resizeSection(logical, c.width);
    }
  }
  // Other columns showing may make the headers another height; a rebuild changes none.
  if (shown != shownColumns_) {
    shownColumns_ = std::move(shown);
    for (BandedTree* t : parts_) t->gridHeader()->captionsChanged();
  }
  layoutParts();
}

void BandedView::layoutParts() {
  for (Part p : {LeftPart, MiddlePart, RightPart}) {
    QHeaderView* header = part(p).header();
    const bool shows = header->count() > header->hiddenSectionCount();
    if (shows && !hadColumns_[p]) part(p).relayoutRows();
    hadColumns_[p] = shows;
  }
  bool frozen = false;
  for (Part p : {LeftPart, RightPart}) {
    BandedTree& t = part(p);
    const bool shows = hadColumns_[p];
    QHeaderView* header = t.header();
    frozen = frozen || shows;
    t.setVisible(shows);
    bandHeaders_[p]->setVisible(shows);
    footers_[p]->setVisible(shows && !summaries_.empty());
    if (!shows) continue;
    const int width = header->length() + 2 * t.frameWidth();
    t.setFixedWidth(width);
    bandHeaders_[p]->setFixedWidth(width);
    footers_[p]->setFixedWidth(width);
  }
  footers_[MiddlePart]->setVisible(!summaries_.empty());
  // With frozen parts the grid's own bars scroll all three; without, the middle keeps its own.
  const Qt::ScrollBarPolicy own = frozen ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  if (tree_.horizontalScrollBarPolicy() != own) {
    tree_.setHorizontalScrollBarPolicy(own);
    tree_.setVerticalScrollBarPolicy(own);
  }
  hbar_->setVisible(frozen && hbar_->maximum() > hbar_->minimum());
  vbar_->setVisible(frozen && vbar_->maximum() > vbar_->minimum());
  const std::vector<int> shown = columnsOnScreen();
  const int treeColumn = shown.empty() ? 0 : shown.front();
  for (BandedTree* t : parts_) {
    if (t->treePosition() != treeColumn) t->setTreePosition(treeColumn);
  }
  for (auto* b : bandHeaders_) b->update();
  for (auto* f : footers_) f->update();
}

void BandedView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutParts();
}

std::vector<int> BandedView::columnsOnScreen() const {
  std::vector<int> out;
  for (Part p : {LeftPart, MiddlePart, RightPart}) {
    const QHeaderView* header = part(p).header();
    for (int visual = 0; visual < header->count(); ++visual) {
      const int logical = header->logicalIndex(visual);
      if (!header->isSectionHidden(logical)) out.push_back(logical);
    }
  }
  return out;
}

QTreeView* BandedView::frozenTree(BandFreeze side) {
  return side == BandFreeze::Left ? parts_[LeftPart] : side == BandFreeze::Right ? parts_[RightPart] : &tree_;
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

QString BandedView::columnBandCaption(std::string_view fieldName) const {
  const int i = columnIndex(fieldName);
  if (i < 0) return {};
  const int b = columns_[static_cast<std::size_t>(i)].band;
  return b >= 0 && b < bandCount() ? bands_[static_cast<std::size_t>(b)].caption : QString();
}

void BandedView::setColumnWidth(std::string_view fieldName, int width) {
  const int i = columnIndex(fieldName);
  if (i < 0) return;
  columns_[i].width = width;
  applyVisibility();
}

int BandedView::columnWidth(std::string_view fieldName) const {
  const int i = columnIndex(fieldName);
  const int logical = model_.columnOf(fieldName);
  if (i < 0 || logical < 0) return 0;
  return part(partOf(columns_[i])).header()->sectionSize(logical);
}

void BandedView::setColumnFocusable(std::string_view fieldName, bool focusable) {
  const int i = columnIndex(fieldName);
  if (i >= 0) columns_[i].focusable = focusable;
}

void BandedView::setColumnReadOnly(std::string_view fieldName, bool readOnly) {
  model_.setColumnReadOnly(fieldName, readOnly);
}

void BandedView::setCheckColumn(std::string_view fieldName, DatasetModel::CheckValues values) {
  model_.setCheckColumn(fieldName, std::move(values));
}

void BandedView::setClientOnly(std::string_view fieldName, bool clientOnly) {
  model_.setClientOnly(fieldName, clientOnly);
}

void BandedView::setButtonColumn(std::string_view fieldName, bool button) {
  if (button)
    buttonColumns_.insert(nameKey(fieldName));
  else
    buttonColumns_.remove(nameKey(fieldName));
  for (BandedTree* t : parts_) t->viewport()->update();
}

void BandedView::setHyperlinkColumn(std::string_view fieldName, bool hyperlink) {
  if (hyperlink)
    hyperlinkColumns_.insert(nameKey(fieldName));
  else
    hyperlinkColumns_.remove(nameKey(fieldName));
  for (BandedTree* t : parts_) t->viewport()->update();
}

bool BandedView::isHyperlinkColumn(std::string_view fieldName) const {
  return hyperlinkColumns_.contains(nameKey(fieldName));
}

void BandedView::setNewItemRow(bool on, const QString& prompt) { grouping_.setNewItemRow(on, prompt); }

void BandedView::setHeaderHeight(int height) {
  for (BandedTree* t : parts_) t->gridHeader()->setMinimumHeight(height);
}

// --- ticks ----------------------------------------------------------------------------------

bool BandedView::isChecked(int record, std::string_view fieldName) const {
  return model_.isChecked(record, model_.columnOf(fieldName));
}

bool BandedView::setChecked(int record, std::string_view fieldName, bool checked) {
  const int column = model_.columnOf(fieldName);
  if (column < 0 || record < 0 || record >= model_.rowCount()) return false;
  return model_.setData(model_.index(record, column), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

std::vector<int> BandedView::checkedRecords(std::string_view fieldName) const {
  const int column = model_.columnOf(fieldName);
  std::vector<int> out;
  for (int record : grouping_.recordsInViewOrder()) {
    if (model_.isChecked(record, column)) out.push_back(record);
  }
  return out;
}

// --- grouping, summaries --------------------------------------------------------------------

void BandedView::setGroupLevels(std::vector<GroupingModel::GroupLevel> levels) {
  grouping_.setGroupLevels(std::move(levels));
}

void BandedView::addSummary(const std::string& fieldName, SummaryKind kind, const std::string& format) {
  addSummary(Summary{fieldName, kind, format});
}

void BandedView::addSummary(Summary summary) {
  summaries_.push_back(std::move(summary));
  grouping_.setGroupSummaries(summaries_);
  footerTexts_.invalidate();
  layoutParts();
}

QString BandedView::footerText(std::string_view fieldName) const {
  return footerTexts_.text(dataset(), summaries_, fieldName, [this] { return grouping_.recordsInViewOrder(); });
}

QString BandedView::cellText(int viewRow, std::string_view fieldName) const {
  const int logical = model_.columnOf(fieldName);
  const QModelIndex index = indexOfViewRow(viewRow);
  if (!index.isValid() || logical < 0) return {};
  return grouping_.data(index.siblingAtColumn(logical), Qt::DisplayRole).toString();
}

// --- the detail level -----------------------------------------------------------------------

void BandedView::setDetailDataset(db::Dataset* detail, const std::string& masterKeyFields,
                                  const std::string& detailKeyFields) {
  detail_.model().setDataset(detail);
  grouping_.setDetail(detail ? &detail_.model() : nullptr, fieldList(masterKeyFields), fieldList(detailKeyFields));
}

DetailColumn& BandedView::addDetailColumn(const std::string& fieldName, const QString& caption, int width) {
  DetailColumn& column = detail_.addColumn(fieldName, caption, width);
  for (BandedTree* t : parts_) t->viewport()->update();
  return column;
}

void BandedView::setDetailColumnVisible(std::string_view fieldName, bool visible) {
  if (DetailColumn* c = detail_.column(fieldName)) c->visible = visible;
  for (BandedTree* t : parts_) t->viewport()->update();
}

void BandedView::addDetailSummary(const std::string& fieldName, SummaryKind kind, const std::string& format) {
  detail_.summaries().push_back(Summary{fieldName, kind, format});
  grouping_.setDetailSummaries(detail_.summaries());
  grouping_.setDetailFrame(true, true);
}

QString BandedView::detailFooterText(int record, std::string_view fieldName) const {
  return grouping_.detailFooterText(record, detail_.model().columnOf(fieldName));
}

std::vector<int> BandedView::detailRecordsOf(int record) const { return grouping_.detailRecordsOf(record); }

// The item level belongs to the scrolling part, like the records' cells there: it starts under the
// part's first column, moves with its horizontal scroll and is cut at the frozen bands, which show
// the level's rows empty.
void BandedView::paintStripRow(const BandedTree& tree, QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  DetailLevel::RowToPaint row;
  row.kind = grouping_.kind(index);
  row.record = grouping_.record(index);
  row.detailRecord = grouping_.detailRecord(index);
  row.place = index.row() - 1;  // below the captions
  row.selected = tree.selectionModel()->isRowSelected(index.row(), index.parent());
  const QModelIndex current = tree.currentIndex();
  row.focused = current.row() == index.row() && current.parent() == index.parent();
  const BandedTree* home = &tree_;
  if (!tree_.isVisible()) {
    for (const BandedTree* t : parts_) {
      if (t->isVisible()) {
        home = t;
        break;
      }
    }
  }
  if (&tree != home) {
    painter->fillRect(option.rect, row.selected ? option.palette.highlight() : option.palette.base());
    return;
  }
  const int indent = tree_.indentation() * (grouping_.groupLevelCount() + 1);
  detail_.paint(painter, option, row, indent - home->header()->offset(), grouping_);
}

// --- sort and filter ------------------------------------------------------------------------

void BandedView::setSortColumn(std::string_view fieldName, Qt::SortOrder order) {
  grouping_.setSortKeys({GroupingModel::SortKey{std::string(fieldName), order}});
  const int logical = model_.columnOf(fieldName);
  for (BandedTree* t : parts_) {
    t->header()->setSortIndicatorShown(logical >= 0);
    t->header()->setSortIndicator(logical, order);
  }
}

void BandedView::clearSort() {
  grouping_.setSortKeys({});
  for (BandedTree* t : parts_) t->header()->setSortIndicatorShown(false);
}

void BandedView::titleClicked(int logical) {
  const std::string field = model_.columnField(logical);
  if (sortingEnabled_) {
    const auto& keys = grouping_.sortKeys();
    const bool ascending =
        !keys.empty() && sameField(keys.front().fieldName, field) && keys.front().order == Qt::AscendingOrder;
    setSortColumn(field, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
  }
  if (onTitleClick) runGuarded([&] { onTitleClick(field); });
}

void BandedView::setColumnFilteringEnabled(bool on) {
  filteringEnabled_ = on;
  for (BandedTree* t : parts_) t->header()->viewport()->update();
}

void BandedView::setColumnFilterable(std::string_view fieldName, bool filterable) {
  if (filterable)
    unfilterable_.remove(nameKey(fieldName));
  else
    unfilterable_.insert(nameKey(fieldName));
}

void BandedView::setColumnFilter(std::string_view fieldName, const QStringList& texts) {
  grouping_.setColumnFilter(std::string(fieldName), texts);
  for (BandedTree* t : parts_) t->header()->viewport()->update();
}

QStringList BandedView::columnFilter(std::string_view fieldName) const { return grouping_.columnFilter(fieldName); }

void BandedView::clearColumnFilters() {
  grouping_.clearFilters();
  for (BandedTree* t : parts_) t->header()->viewport()->update();
}

void BandedView::filterButtonClicked(int logical, const QPoint& globalPos) {
  const std::string field = model_.columnField(logical);
  auto* popup = new ColumnFilterPopup(this, grouping_.filterValues(field), grouping_.columnFilter(field));
  popup->setObjectName("filtro_" + QString::fromStdString(field));
  popup->onChange = [this, field](const QStringList& chosen) { setColumnFilter(field, chosen); };
  popup->move(globalPos);
  popup->show();
}

std::vector<int> BandedView::recordsInViewOrder() const { return grouping_.recordsInViewOrder(); }

}  // namespace nexor::ui
