#include "platform/ui/dataset_model.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/db/error.h"
#include "platform/text/text.h"

namespace nexor::ui {
namespace {

const std::string kNoField;

QString qs(const std::string& s) { return QString::fromStdString(s); }

bool isNumeric(const db::Field* f) {
  return f && (f->dataType() == db::FieldType::Integer || f->dataType() == db::FieldType::Float);
}

}  // namespace

bool sameField(std::string_view a, std::string_view b) { return nexor::text::equalsIgnoreCase(a, b); }

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

DatasetModel::~DatasetModel() {
  if (dataset_) dataset_->removeObserver(this);
}

void DatasetModel::setDataset(db::Dataset* dataset) {
  beginResetModel();
  if (dataset_) dataset_->removeObserver(this);
  dataset_ = dataset;
  if (dataset_) dataset_->addObserver(this);
  rebuildColumns();
  endResetModel();
}

void DatasetModel::setColumns(std::vector<std::string> fieldNames) {
  beginResetModel();
  declared_ = std::move(fieldNames);
  rebuildColumns();
  endResetModel();
}

DatasetModel::Column* DatasetModel::findColumn(std::string_view fieldName) {
  for (Column& c : settings_) {
    if (sameField(c.fieldName, fieldName)) return &c;
  }
  Column added;
  added.fieldName = std::string(fieldName);
  settings_.push_back(added);
  return &settings_.back();
}

void DatasetModel::rebuildColumns() {
  std::vector<std::string> names = declared_;
  if (names.empty() && dataset_) {
    for (int i = 0; i < dataset_->fieldCount(); ++i) names.push_back(dataset_->field(i).fieldName());
  }
  columns_.clear();
  for (const std::string& name : names) {
    Column c = *findColumn(name);
    c.fieldName = name;
    columns_.push_back(c);
  }
  rows_ = visibleRows();
}

int DatasetModel::visibleRows() const {
  if (!dataset_ || !dataset_->active()) return 0;
  // A row being inserted is shown, though the record count leaves it out until it is posted.
  return dataset_->recordCount() + (dataset_->state() == db::DatasetState::Insert ? 1 : 0);
}

const std::string& DatasetModel::columnField(int column) const {
  return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column].fieldName : kNoField;
}

int DatasetModel::columnOf(std::string_view fieldName) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (sameField(columns_[i].fieldName, fieldName)) return static_cast<int>(i);
  }
  return -1;
}

db::Field* DatasetModel::field(int column) const {
  if (!dataset_ || column < 0 || column >= static_cast<int>(columns_.size())) return nullptr;
  return dataset_->findField(columns_[column].fieldName);
}

void DatasetModel::setCheckColumn(std::string_view fieldName, CheckValues values) {
  findColumn(fieldName)->check = values;
  for (Column& c : columns_) {
    if (sameField(c.fieldName, fieldName)) c.check = values;
  }
}

void DatasetModel::setColumnReadOnly(std::string_view fieldName, bool readOnly) {
  findColumn(fieldName)->readOnly = readOnly;
  for (Column& c : columns_) {
    if (sameField(c.fieldName, fieldName)) c.readOnly = readOnly;
  }
}

db::Value DatasetModel::value(int row, int column) const {
  db::Field* f = field(column);
  if (!f || row < 0 || row >= rows_) return {};
  return dataset_->valueAt(row, *f);
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DatasetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  const Column& column = columns_[index.column()];
  db::Field* f = field(index.column());
  if (!f) return {};
  if (column.check) {
    if (role == Qt::CheckStateRole) {
      return dataset_->valueAt(index.row(), *f).toText() == column.check->checked ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      return qs(dataset_->displayTextAt(index.row(), *f));
    case Qt::EditRole:
      return qs(f->asStringOf(dataset_->valueAt(index.row(), *f)));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment((isNumeric(f) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default:
      return {};
  }
}

void DatasetModel::setColumnCaption(std::string_view fieldName, const QString& caption) {
  findColumn(fieldName)->caption = caption;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (!sameField(columns_[i].fieldName, fieldName)) continue;
    columns_[i].caption = caption;
    emit headerDataChanged(Qt::Horizontal, static_cast<int>(i), static_cast<int>(i));
  }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (section >= 0 && section < static_cast<int>(columns_.size()) && !columns_[section].caption.isEmpty()) {
    return columns_[section].caption;
  }
  if (db::Field* f = field(section)) return qs(f->displayLabel());
  return qs(columnField(section));
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const Column& column = columns_[index.column()];
  db::Field* f = field(index.column());
  const bool editable = !readOnly_ && !column.readOnly && f && !f->readOnly();
  if (editable) flags |= column.check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  return flags;
}

bool DatasetModel::moveTo(int row) {
  if (dataset_->recNo() != row + 1) dataset_->setRecNo(row + 1);
  return dataset_->recNo() == row + 1;
}

bool DatasetModel::writeCell(int row, int column, const std::string& text) {
  lastError_.clear();
  db::Field* f = field(column);
  if (!f || row < 0 || row >= rows_) return false;
  try {
    if (!moveTo(row)) return false;
    if (dataset_->state() == db::DatasetState::Browse) dataset_->edit();
    f->setText(text);
    if (immediatePost_) dataset_->post();
    return true;
  } catch (const db::Abort&) {
    // The refusal has already been told.
    return false;
  } catch (const std::exception& e) {
    lastError_ = QString::fromStdString(e.what());
    return false;
  }
}

bool DatasetModel::setCellText(int row, int column, const QString& text) {
  return writeCell(row, column, text.toStdString());
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  const Column& column = columns_[index.column()];
  if (role == Qt::CheckStateRole && column.check) {
    const bool checked = value.toInt() == Qt::Checked;
    return writeCell(index.row(), index.column(), checked ? column.check->checked : column.check->unchecked);
  }
  if (role != Qt::EditRole) return false;
  return writeCell(index.row(), index.column(), value.toString().toStdString());
}

void DatasetModel::datasetOpened(db::Dataset&) {
  beginResetModel();
  rebuildColumns();
  endResetModel();
  emit cursorMoved(dataset_->currentRow());
}

void DatasetModel::datasetClosed(db::Dataset&) {
  beginResetModel();
  rows_ = 0;
  endResetModel();
  emit cursorMoved(-1);
}

void DatasetModel::rowsReset(db::Dataset&) {
  beginResetModel();
  rebuildColumns();
  endResetModel();
  emit cursorMoved(dataset_->currentRow());
}

void DatasetModel::rowInserted(db::Dataset&, int row) {
  beginInsertRows({}, row, row);
  ++rows_;
  endInsertRows();
}

void DatasetModel::rowRemoved(db::Dataset&, int row) {
  if (row < 0 || row >= rows_) return;
  beginRemoveRows({}, row, row);
  --rows_;
  endRemoveRows();
}

void DatasetModel::rowChanged(db::Dataset&, int row, const db::Field*) {
  // The whole row: calculated columns may follow the field that changed.
  if (row < 0 || row >= rows_ || columns_.empty()) return;
  emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
}

void DatasetModel::currentRowChanged(db::Dataset&, int row) { emit cursorMoved(row); }

void DatasetModel::stateChanged(db::Dataset&) { emit datasetStateChanged(); }

void DatasetModel::datasetDestroyed(db::Dataset&) {
  beginResetModel();
  dataset_ = nullptr;
  rows_ = 0;
  endResetModel();
}

}  // namespace nexor::ui
