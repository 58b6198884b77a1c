/*
 * Builds a grid widget: a QTableView over a DatasetModel, with a FooterBar under it that paints
 * column summaries. The constructor wires everything together. The delegate's cell lookup and
 * commit go to the model and to commitCell. Tick edits in the model go through validateModelEdit.
 * Every model change empties the cached footer texts. The cursor is kept in step both ways:
 * followDatasetRow moves the current cell when the dataset cursor moves, and currentCellChanged
 * moves the dataset cursor when the user moves. The following_ flag stops each of these from
 * re-entering the other. Column settings live in columns_, and syncColumns pushes them to the
 * table again after each reset.
 */
#include "platform/ui/grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/db/field.h"
#include "platform/ui/exceptions.h"

namespace nexor::ui {

FooterBar::FooterBar(QWidget* parent, QHeaderView* header, TextOf textOf)
    : QWidget(parent), header_(header), textOf_(std::move(textOf)) {
  // The footer repaints whenever the header's sections resize, move or change geometry, so its
  // boxes stay lined up under the columns.
  connect(header_, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
}

// One line of text plus 6 pixels, the same height that the constructor gives the table's rows.
QSize FooterBar::sizeHint() const { return {100, fontMetrics().height() + 6}; }

void FooterBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  // The header's x inside its parent adds the left offset, such as the vertical header's width.
  // sectionViewportPosition already takes the horizontal scroll into account.
  const int offset = header_->parentWidget() ? header_->x() : 0;
  // The loop walks visual positions so that moved columns keep their footers, but it asks for text
  // by logical index, the model column.
  for (int visual = 0; visual < header_->count(); ++visual) {
    const int logical = header_->logicalIndex(visual);
    if (header_->isSectionHidden(logical)) continue;
    const QString text = textOf_(logical);
    // A column without a summary gets no box at all, not even an empty outline.
    if (text.isEmpty()) continue;
    QRect cell(offset + header_->sectionViewportPosition(logical), 0, header_->sectionSize(logical), height());
    // Shrinking by one pixel keeps the right and bottom edges of the outline inside the cell.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    painter.drawText(cell.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
  }
}

GridView::GridView(QWidget* parent, const QString& name) : QWidget(parent), table_(this) {
  if (!name.isEmpty()) setObjectName(name);
  // The table's object name comes from the view's name, or is "table" when the view has none.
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
        // The flat grid uses the record number as the row's place, so viewRow simply repeats it.
        cell.row = model_.recordOf(index.row());
        cell.viewRow = cell.row;
        cell.fieldName = model_.columnField(index.column());
        cell.value = model_.value(cell.row, index.column());
        return cell;
      },
      [this](const QModelIndex& index, const QString& text, QString& error) { return commitCell(index, text, error); });
  delegate_->hasButton = [this](const QModelIndex& index) {
    const std::string& field = model_.columnField(index.column());
    // A button shows only in the listed columns and never on the new-item prompt row.
    return !model_.isPromptRow(index.row()) && std::any_of(buttonColumns_.begin(), buttonColumns_.end(),
                                                           [&](const auto& b) { return sameField(b, field); });
  };
  delegate_->onButton = [this](const QModelIndex& index) {
    // Making the cell current first goes through currentCellChanged, which moves the dataset
    // cursor to that row before the handler runs.
    table_.setCurrentIndex(index);
    const std::string field = model_.columnField(index.column());
    if (onButtonClick) runGuarded([&] { onButtonClick(field); });
  };
  table_.setItemDelegate(delegate_);
  // A tick edit in the model is checked by validateModelEdit, which first positions the dataset on
  // `record` so that the validator reads that row.
  model_.onEdit = [this](int record, int column, const QString& text) {
    return validateModelEdit(dataset(), record, onValidate, model_.columnField(column), text);
  };
  footer_ = new FooterBar(this, table_.horizontalHeader(),
                          [this](int logical) { return footerText(model_.columnField(logical)); });
  // The footer stays hidden until addSummary shows it.
  footer_->hide();
  // Scrolling moves sections without resizing them, so none of the header signals fire; the footer
  // needs its own repaint here.
  connect(table_.horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
  // Any change of data or rows drops the cached texts. They are worked out again on the next
  // paint, not at every change.
  auto stale = [this] {
    footerTexts_.invalidate();
    footer_->update();
  };
  connect(&model_, &QAbstractItemModel::dataChanged, this, stale);
  connect(&model_, &QAbstractItemModel::modelReset, this, stale);
  connect(&model_, &QAbstractItemModel::rowsInserted, this, stale);
  connect(&model_, &QAbstractItemModel::rowsRemoved, this, stale);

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
  // After a reset, the columns and row numbers may be new. Column settings are applied again, the
  // prompt span is redone, and the current row is found again from the dataset cursor.
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
    syncColumns();
    updatePromptSpan();
    if (dataset()) followDatasetRow(model_.rowOfRecord(dataset()->currentRow()));
  });
  // A record typed in the prompt row turns row 0 from prompt into data, so the span must follow
  // data changes as well.
  connect(&model_, &QAbstractItemModel::dataChanged, this, &GridView::updatePromptSpan);
  connect(&model_, &DatasetModel::datasetStateChanged, this, [this] {
    // The cell is chosen only when the dataset has entered Insert state and the option is on; the
    // new record then starts on its first focusable column.
    if (!firstCellOnNewRecord_ || !dataset() || dataset()->state() != db::DatasetState::Insert) return;
    const int row = model_.rowOfRecord(dataset()->currentRow());
    if (row >= 0) table_.setCurrentIndex(model_.index(row, firstFocusableColumn()));
  });
  connect(table_.selectionModel(), &QItemSelectionModel::currentChanged, this, &GridView::currentCellChanged);
  table_.installEventFilter(this);
}

void GridView::setDataset(db::Dataset* dataset) {
  model_.setDataset(dataset);
  // Settings are applied again because the new dataset's columns may differ from the old ones.
  syncColumns();
}

void GridView::setDataSource(db::DataSource* source) { setDataset(source ? source->dataset() : nullptr); }

GridColumn& GridView::addColumn(const std::string& fieldName, const QString& caption, int width) {
  // The model's column list is rebuilt from every configured column, in the order they were added.
  // The returned reference stays valid only until the next addColumn, which may reallocate
  // columns_.
  columns_.push_back(GridColumn{fieldName, caption, width, true, true});
  std::vector<std::string> names;
  for (const GridColumn& c : columns_) names.push_back(c.fieldName);
  model_.setColumns(names);
  syncColumns();
  return columns_.back();
}

// The result is a position in columns_, not a model column. It is -1 for a field with no
// GridColumn.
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

// Model columns with no GridColumn keep their current state. A width of 0 leaves the view's width,
// and an empty caption leaves the model's caption.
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
  // Hiding works by model column, so it also applies to fields that have no GridColumn.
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

void GridView::setClientOnly(std::string_view fieldName, bool clientOnly) {
  model_.setClientOnly(fieldName, clientOnly);
}

void GridView::setKeyFieldNames(const std::string& names) {
  std::vector<std::string> fields;
  // For example, "Id; Code;" gives {"Id", "Code"}: empty parts are dropped and spaces are trimmed.
  for (const QString& name : QString::fromStdString(names).split(';', Qt::SkipEmptyParts))
    fields.push_back(name.trimmed().toStdString());
  model_.setKeyFields(fields);
}

void GridView::setButtonColumn(std::string_view fieldName, bool button) {
  auto same = [&](const std::string& b) { return sameField(b, fieldName); };
  // Any earlier entry is removed first, so a field is listed at most once. The viewport repaint
  // makes its buttons appear or vanish.
  buttonColumns_.erase(std::remove_if(buttonColumns_.begin(), buttonColumns_.end(), same), buttonColumns_.end());
  if (button) buttonColumns_.emplace_back(fieldName);
  table_.viewport()->update();
}

void GridView::setNewItemRow(bool on, const QString& prompt) { model_.setNewItemRow(on, prompt); }

void GridView::updatePromptSpan() {
  // Only row 0 is checked, because the new-item row is always on top. With fewer than 2 columns a
  // span would change nothing.
  if (!model_.hasNewItemRow() || model_.rowCount() == 0 || model_.columnCount() < 2) return;
  // The prompt reads across the row; a record typed in the row has its own cells.
  const int span = model_.isPromptRow(0) ? model_.columnCount() : 1;
  if (table_.columnSpan(0, 0) != span) table_.setSpan(0, 0, 1, span);
}

void GridView::setMultiSelect(bool on) {
  table_.setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  table_.setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::vector<int> GridView::selectedRecords() const {
  std::vector<int> out;
  // Rows with no record, such as the prompt row, are dropped. The result is sorted ascending, not
  // in click order.
  for (const QModelIndex& index : table_.selectionModel()->selectedRows()) {
    const int record = model_.recordOf(index.row());
    if (record >= 0) out.push_back(record);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void GridView::setSelectedRecords(const std::vector<int>& records) {
  QItemSelection selection;
  for (int record : records) {
    const int row = model_.rowOfRecord(record);
    if (row >= 0) selection.select(model_.index(row, 0), model_.index(row, model_.columnCount() - 1));
  }
  // ClearAndSelect replaces the earlier selection. Records that the view does not show (row -1)
  // were skipped above.
  table_.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GridView::addSummary(const std::string& fieldName, SummaryKind kind, const std::string& format) {
  addSummary(Summary{fieldName, kind, format});
}

void GridView::addSummary(Summary summary) {
  summaries_.push_back(std::move(summary));
  footerTexts_.invalidate();
  footer_->show();
  footer_->update();
}

QString GridView::footerText(std::string_view fieldName) const {
  // `rows` is called only when the cached texts are stale, so allRows does not run at every paint.
  return footerTexts_.text(dataset(), summaries_, fieldName, [this] { return allRows(*dataset()); });
}

void GridView::setFooterVisible(bool visible) { footer_->setVisible(visible); }

std::string GridView::focusedField() const {
  const QModelIndex current = table_.currentIndex();
  return current.isValid() ? model_.columnField(current.column()) : std::string();
}

void GridView::setFocusedField(std::string_view fieldName) {
  const int c = model_.columnOf(fieldName);
  if (c < 0) return;
  // The current row is kept, or row 0 is used when no cell is current.
  const int row = std::max(0, table_.currentIndex().row());
  if (row < model_.rowCount()) table_.setCurrentIndex(model_.index(row, c));
}

// Moves in model column order, not visual order.
void GridView::moveToNextColumn(bool wrapToNextRow) {
  const int count = model_.columnCount();
  if (count == 0 || model_.rowCount() == 0) return;
  QModelIndex current = table_.currentIndex();
  int row = current.isValid() ? current.row() : 0;
  int col = current.isValid() ? current.column() : -1;
  auto usable = [this](int c) { return usableColumn(c); };
  // The loop runs at most `count` steps, so a row with no usable column leaves the focus where it
  // was.
  for (int step = 0; step < count; ++step) {
    ++col;
    // With 4 columns, leaving column 3 of row 2 goes to column 0. With wrapping that is on row 3;
    // without it, on row 2.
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

bool GridView::usableColumn(int column) const {
  const int i = columnIndex(model_.columnField(column));
  // A column must be shown. Columns without a GridColumn count as focusable.
  return !table_.isColumnHidden(column) && (i < 0 || columns_[i].focusable);
}

int GridView::firstFocusableColumn() const {
  for (int c = 0; c < model_.columnCount(); ++c) {
    // Walks the visual order but returns the logical index. It returns 0 when no column is usable.
    if (usableColumn(table_.horizontalHeader()->logicalIndex(c))) return table_.horizontalHeader()->logicalIndex(c);
  }
  return 0;
}

void GridView::followDatasetRow(int row) {
  // setCurrentIndex below fires currentCellChanged, which would move the dataset cursor again;
  // this guard stops that loop.
  if (following_) return;
  following_ = true;
  if (row < 0 || row >= model_.rowCount()) {
    // A row outside the view, for example a filtered or missing record, leaves no current cell.
    table_.selectionModel()->clearCurrentIndex();
  } else if (table_.currentIndex().row() != row) {
    // The current column is kept, or column 0 is used when there is none.
    const int col = std::max(0, table_.currentIndex().column());
    table_.setCurrentIndex(model_.index(row, col));
  }
  following_ = false;
}

void GridView::currentCellChanged(const QModelIndex& current, const QModelIndex& previous) {
  // The column callback runs even while following the dataset, because a cursor move can also
  // change the column.
  if (current.isValid() && current.column() != previous.column() && onFocusedFieldChanged) {
    const std::string field = model_.columnField(current.column());
    runGuarded([&] { onFocusedFieldChanged(field); });
  }
  if (following_ || !current.isValid() || !dataset()) return;
  if (model_.isPromptRow(current.row())) {
    // Standing on the new-item row starts a new record there, on its first cell.
    following_ = true;
    const bool appended = runGuarded([&] { dataset()->append(); });
    following_ = false;
    // The typed record is shown in the top row, so the focus goes to row 0, on its first focusable
    // column.
    if (appended) return table_.setCurrentIndex(model_.index(0, firstFocusableColumn()));
    // When append fails, the view goes back to the row the dataset cursor is on.
    return followDatasetRow(model_.rowOfRecord(dataset()->currentRow()));
  }
  const int record = model_.recordOf(current.row());
  if (dataset()->currentRow() == record) return;
  following_ = true;
  // Leaving a row posts its edit; a refused post keeps the cursor (and the grid) on that row.
  const bool moved = runGuarded([&] { dataset()->setRecNo(record + 1); });
  following_ = false;
  // When the move is refused, the view returns to the row the dataset cursor stayed on.
  if (!moved) followDatasetRow(model_.rowOfRecord(dataset()->currentRow()));
}

bool GridView::commitCell(const QModelIndex& index, const QString& text, QString& error) {
  const std::string field = model_.columnField(index.column());
  if (onValidate) {
    bool ok = false;
    // A validator that fails has told its failure already; the value stays out of the field.
    if (!runGuarded([&] { ok = onValidate(field, text, error); }) || !ok) return false;
  }
  // On success the value is written. On failure, the model's last error becomes the message that
  // the delegate shows.
  if (model_.setCellText(model_.recordOf(index.row()), index.column(), text)) return true;
  error = model_.lastError();
  return false;
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &table_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter is consumed so that the table does not start an edit; the focus moves on instead,
    // wrapping to the next row.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterMovesToNextCell_) {
      moveToNextColumn(true);
      return true;
    }
    const std::string field = focusedField();
    const bool button =
        std::any_of(buttonColumns_.begin(), buttonColumns_.end(), [&](const auto& b) { return sameField(b, field); });
    // F3 works only in a button column that has a handler. All other keys go on to the table.
    if (key == Qt::Key_F3 && button && onButtonClick) {
      runGuarded([&] { onButtonClick(field); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace nexor::ui
