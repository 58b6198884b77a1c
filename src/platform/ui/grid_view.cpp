#include "platform/ui/grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/db/field.h"
#include "platform/ui/exceptions.h"

namespace nexor::ui {

FooterBar::FooterBar(QWidget* parent, QHeaderView* header, TextOf textOf)
    : QWidget(parent), header_(header), textOf_(std::move(textOf)) {
  connect(header_, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
}

QSize FooterBar::sizeHint() const { return {100, fontMetrics().height() + 6}; }

void FooterBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  const int offset = header_->parentWidget() ? header_->x() : 0;
  for (int visual = 0; visual < header_->count(); ++visual) {
    const int logical = header_->logicalIndex(visual);
    if (header_->isSectionHidden(logical)) continue;
    const QString text = textOf_(logical);
    if (text.isEmpty()) continue;
    QRect cell(offset + header_->sectionViewportPosition(logical), 0, header_->sectionSize(logical), height());
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    painter.drawText(cell.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
  }
}

GridView::GridView(QWidget* parent, const QString& name) : QWidget(parent), table_(this) {
  if (!name.isEmpty()) setObjectName(name);
  table_.setObjectName(objectName().isEmpty() ? QString("table") : objectName() + "_table");
  table_.setModel(&model_);
  table_.setSelectionBehavior(QAbstractItemView::SelectItems);
  table_.setSelectionMode(QAbstractItemView::SingleSelection);
  table_.verticalHeader()->setDefaultSectionSize(table_.fontMetrics().height() + 6);
  table_.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  delegate_ = new GridDelegate(
      this,
      [this](const QModelIndex& index) {
        CellContext cell;
        cell.row = index.row();
        cell.fieldName = model_.columnField(index.column());
        cell.value = model_.value(index.row(), index.column());
        return cell;
      },
      [this](const QModelIndex& index, const QString& text, QString& error) { return commitCell(index, text, error); });
  table_.setItemDelegate(delegate_);
  footer_ = new FooterBar(this, table_.horizontalHeader(), [this](int logical) {
    if (!dataset()) return QString();
    for (const Summary& s : summaries_) {
      if (sameField(s.fieldName, model_.columnField(logical))) return summaryText(*dataset(), s, allRows(*dataset()));
    }
    return QString();
  });
  footer_->hide();
  connect(table_.horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
  connect(&model_, &QAbstractItemModel::dataChanged, footer_, qOverload<>(&QWidget::update));
  connect(&model_, &QAbstractItemModel::modelReset, footer_, qOverload<>(&QWidget::update));
  connect(&model_, &QAbstractItemModel::rowsInserted, footer_, qOverload<>(&QWidget::update));
  connect(&model_, &QAbstractItemModel::rowsRemoved, footer_, qOverload<>(&QWidget::update));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(&table_);
  layout->addWidget(footer_);

  connect(table_.horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
    const std::string field = model_.columnField(logical);
    emit titleClicked(QString::fromStdString(field));
    if (onTitleClick) runGuarded([&] { onTitleClick(field); });
  });
  connect(&table_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
    if (onDblClick) runGuarded([this] { onDblClick(this); });
  });
  connect(&model_, &DatasetModel::cursorMoved, this, &GridView::followDatasetRow);
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
    syncColumns();
    if (dataset()) followDatasetRow(dataset()->currentRow());
  });
  connect(table_.selectionModel(), &QItemSelectionModel::currentChanged, this, &GridView::currentCellChanged);
  table_.installEventFilter(this);
}

void GridView::setDataset(db::Dataset* dataset) {
  model_.setDataset(dataset);
  syncColumns();
}

void GridView::setDataSource(db::DataSource* source) { setDataset(source ? source->dataset() : nullptr); }

GridColumn& GridView::addColumn(const std::string& fieldName, const QString& caption, int width) {
  columns_.push_back(GridColumn{fieldName, caption, width, true, true});
  std::vector<std::string> names;
  for (const GridColumn& c : columns_) names.push_back(c.fieldName);
  model_.setColumns(names);
  syncColumns();
  return columns_.back();
}

int GridView::columnIndex(std::string_view fieldName) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (sameField(columns_[i].fieldName, fieldName)) return static_cast<int>(i);
  }
  return -1;
}

GridColumn* GridView::column(std::string_view fieldName) {
  int i = columnIndex(fieldName);
  return i < 0 ? nullptr : &columns_[i];
}

void GridView::syncColumns() {
  for (int c = 0; c < model_.columnCount(); ++c) {
    const int i = columnIndex(model_.columnField(c));
    if (i < 0) continue;
    const GridColumn& col = columns_[i];
    table_.setColumnHidden(c, !col.visible);
    if (col.width > 0) table_.setColumnWidth(c, col.width);
    if (!col.caption.isEmpty()) model_.setColumnCaption(col.fieldName, col.caption);
  }
  footer_->update();
}

void GridView::setColumnVisible(std::string_view fieldName, bool visible) {
  if (GridColumn* c = column(fieldName)) c->visible = visible;
  const int m = model_.columnOf(fieldName);
  if (m >= 0) table_.setColumnHidden(m, !visible);
  footer_->update();
}

bool GridView::columnVisible(std::string_view fieldName) const {
  const int m = model_.columnOf(fieldName);
  return m >= 0 && !table_.isColumnHidden(m);
}

void GridView::setColumnFocusable(std::string_view fieldName, bool focusable) {
  if (GridColumn* c = column(fieldName)) c->focusable = focusable;
}

void GridView::setCheckColumn(std::string_view fieldName, DatasetModel::CheckValues values) {
  model_.setCheckColumn(fieldName, std::move(values));
}

void GridView::setColumnReadOnly(std::string_view fieldName, bool readOnly) {
  model_.setColumnReadOnly(fieldName, readOnly);
}

void GridView::setReadOnly(bool readOnly) { model_.setReadOnly(readOnly); }

void GridView::addSummary(const std::string& fieldName, SummaryKind kind, const std::string& format) {
  summaries_.push_back(Summary{fieldName, kind, format});
  footer_->show();
  footer_->update();
}

QString GridView::footerText(std::string_view fieldName) const {
  if (!dataset()) return {};
  for (const Summary& s : summaries_) {
    if (sameField(s.fieldName, fieldName)) return summaryText(*dataset(), s, allRows(*dataset()));
  }
  return {};
}

void GridView::setFooterVisible(bool visible) { footer_->setVisible(visible); }

std::string GridView::focusedField() const {
  const QModelIndex current = table_.currentIndex();
  return current.isValid() ? model_.columnField(current.column()) : std::string();
}

void GridView::setFocusedField(std::string_view fieldName) {
  const int c = model_.columnOf(fieldName);
  if (c < 0) return;
  const int row = std::max(0, table_.currentIndex().row());
  if (row < model_.rowCount()) table_.setCurrentIndex(model_.index(row, c));
}

void GridView::moveToNextColumn(bool wrapToNextRow) {
  const int count = model_.columnCount();
  if (count == 0 || model_.rowCount() == 0) return;
  QModelIndex current = table_.currentIndex();
  int row = current.isValid() ? current.row() : 0;
  int col = current.isValid() ? current.column() : -1;
  auto usable = [this](int c) {
    const int i = columnIndex(model_.columnField(c));
    return !table_.isColumnHidden(c) && (i < 0 || columns_[i].focusable);
  };
  for (int step = 0; step < count; ++step) {
    ++col;
    if (col >= count) {
      col = 0;
      if (wrapToNextRow) {
        if (row + 1 >= model_.rowCount()) return;  // the last cell stays focused
        ++row;
      }
    }
    if (usable(col)) {
      table_.setCurrentIndex(model_.index(row, col));
      return;
    }
  }
}

void GridView::followDatasetRow(int row) {
  if (following_) return;
  following_ = true;
  if (row < 0 || row >= model_.rowCount()) {
    table_.selectionModel()->clearCurrentIndex();
  } else if (table_.currentIndex().row() != row) {
    const int col = std::max(0, table_.currentIndex().column());
    table_.setCurrentIndex(model_.index(row, col));
  }
  following_ = false;
}

void GridView::currentCellChanged(const QModelIndex& current, const QModelIndex&) {
  if (following_ || !current.isValid() || !dataset()) return;
  if (dataset()->currentRow() == current.row()) return;
  following_ = true;
  // Leaving a row posts its edit; a refused post keeps the cursor (and the grid) on that row.
  const bool moved = runGuarded([&] { dataset()->setRecNo(current.row() + 1); });
  following_ = false;
  if (!moved) followDatasetRow(dataset()->currentRow());
}

bool GridView::commitCell(const QModelIndex& index, const QString& text, QString& error) {
  const std::string field = model_.columnField(index.column());
  if (onValidate) {
    bool ok = false;
    // A validator that fails has told its failure already; the value stays out of the field.
    if (!runGuarded([&] { ok = onValidate(field, text, error); }) || !ok) return false;
  }
  if (model_.setCellText(index.row(), index.column(), text)) return true;
  error = model_.lastError();
  return false;
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &table_ && event->type() == QEvent::KeyPress && enterMovesToNextCell_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)) {
      moveToNextColumn(true);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace nexor::ui
