#include "platform/ui/dataset_model.h"

#include <QColor>
#include <algorithm>
#include <exception>

#include "platform/db/error.h"
#include "platform/text/text.h"
#include "platform/ui/invalid_value.h"

namespace nexor::ui {
namespace {

const std::string kNoField;

QString qs(const std::string& s) { return QString::fromStdString(s); }

bool isNumeric(const db::Field* f) {
  return f && (f->dataType() == db::FieldType::Integer || f->dataType() == db::FieldType::Float);
}

// A typed text as a value of the field's type, so a tick in a number column is a number.
db::Value valueForField(const db::Field& field, const std::string& text) {
  if (text.empty()) return {};
  if (isNumeric(&field)) {
    bool ok = false;
    const double number = QString::fromStdString(text).toDouble(&ok);
    if (ok)
      return field.dataType() == db::FieldType::Integer ? db::Value(static_cast<long long>(number)) : db::Value(number);
  }
  return db::Value(text);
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
  forgetClientValues();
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

template <typename Change>
void DatasetModel::changeColumn(std::string_view fieldName, Change change) {
  change(*findColumn(fieldName));
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (!sameField(columns_[i].fieldName, fieldName)) continue;
    change(columns_[i]);
    if (rowCount() > 0) emit dataChanged(index(0, static_cast<int>(i)), index(rowCount() - 1, static_cast<int>(i)));
  }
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
  fieldIndex_.assign(columns_.size(), -1);
  showsInsertOnTop_ = insertingAtEnd();
  rows_ = datasetRows() - (showsInsertOnTop_ ? 1 : 0);
}

int DatasetModel::datasetRows() const {
  // A row being inserted is shown, though the record count leaves it out until it is posted.
  return dataset_ && dataset_->active() ? dataset_->rowCount() : 0;
}

bool DatasetModel::insertingAtEnd() const {
  return newItemRow_ && dataset_ && dataset_->state() == db::DatasetState::Insert &&
         dataset_->currentRow() == dataset_->rowCount() - 1;
}

int DatasetModel::recordOf(int row) const {
  if (newItemRow_ && row == 0) return showsInsertOnTop_ ? dataset_->currentRow() : -1;
  int record = newItemRow_ ? row - 1 : row;
  if (record < 0 || record >= rows_) return -1;
  // While a row the dataset has already inserted or removed is being told, the other rows keep
  // their old places.
  if (insertedAt_ >= 0 && record >= insertedAt_) ++record;
  if (removedAt_ >= 0 && record >= removedAt_) record = record == removedAt_ ? -1 : record - 1;
  return record;
}

int DatasetModel::rowOfRecord(int record) const {
  if (record < 0) return -1;
  if (!newItemRow_) return record < rows_ ? record : -1;
  if (showsInsertOnTop_ && dataset_ && record == dataset_->currentRow()) return 0;
  return record < rows_ ? record + 1 : -1;
}

void DatasetModel::setNewItemRow(bool on, const QString& prompt) {
  beginResetModel();
  newItemRow_ = on;
  prompt_ = prompt;
  rebuildColumns();
  endResetModel();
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
  // A grid asks at every cell it paints: the field's place is remembered and checked by name,
  // since a reopen may bring other fields.
  const std::string& name = columns_[column].fieldName;
  int& at = fieldIndex_[column];
  if (at >= 0 && at < dataset_->fieldCount() && sameField(dataset_->field(at).fieldName(), name))
    return &dataset_->field(at);
  db::Field* found = dataset_->findField(name);
  at = found ? found->index() : -1;
  return found;
}

void DatasetModel::setCheckColumn(std::string_view fieldName, CheckValues values) {
  changeColumn(fieldName, [&](Column& c) { c.check = values; });
}

bool DatasetModel::isCheckColumn(int column) const {
  return column >= 0 && column < static_cast<int>(columns_.size()) && columns_[column].check.has_value();
}

void DatasetModel::setColumnReadOnly(std::string_view fieldName, bool readOnly) {
  changeColumn(fieldName, [&](Column& c) { c.readOnly = readOnly; });
}

void DatasetModel::setColumnHint(std::string_view fieldName, const QString& hint) {
  changeColumn(fieldName, [&](Column& c) { c.hint = hint; });
}

void DatasetModel::setColumnAlignment(std::string_view fieldName, Qt::Alignment alignment) {
  changeColumn(fieldName, [&](Column& c) { c.alignment = alignment; });
}

void DatasetModel::setKeyFields(std::vector<std::string> fieldNames) {
  keyFields_ = std::move(fieldNames);
  forgetClientValues();
}

void DatasetModel::setClientOnly(std::string_view fieldName, bool clientOnly) {
  changeColumn(fieldName, [&](Column& c) { c.clientOnly = clientOnly; });
  if (!clientOnly) client_.erase(nexor::text::upper(fieldName));
}

bool DatasetModel::isClientOnly(int column) const {
  return column >= 0 && column < static_cast<int>(columns_.size()) && columns_[column].clientOnly;
}

std::string DatasetModel::keyOf(int record) const {
  std::string key;
  for (const std::string& name : keyFields_) {
    const db::Field* f = dataset_->findField(name);
    key += (f ? dataset_->valueAt(record, *f).toText() : std::string()) + '\x1f';
  }
  return key;
}

const db::Value* DatasetModel::clientValue(int record, const std::string& fieldName) const {
  auto it = client_.find(nexor::text::upper(fieldName));
  if (it == client_.end()) return nullptr;
  const ClientValues& values = it->second;
  if (!keyFields_.empty()) {
    auto found = values.byKey.find(keyOf(record));
    return found == values.byKey.end() ? nullptr : &found->second;
  }
  if (record < 0 || record >= static_cast<int>(values.byRecord.size()) || !values.byRecord[record]) return nullptr;
  return &*values.byRecord[record];
}

void DatasetModel::setClientValue(int record, std::string_view fieldName, const db::Value& value) {
  if (!dataset_ || record < 0 || record >= datasetRows()) return;
  ClientValues& values = client_[nexor::text::upper(fieldName)];
  if (!keyFields_.empty()) {
    values.byKey[keyOf(record)] = value;
  } else {
    values.byRecord.resize(std::max<std::size_t>(values.byRecord.size(), static_cast<std::size_t>(datasetRows())));
    values.byRecord[record] = value;
  }
  const int column = columnOf(fieldName);
  const int row = rowOfRecord(record);
  if (column >= 0 && row >= 0) emit dataChanged(index(row, column), index(row, column));
}

void DatasetModel::forgetClientValues() { client_.clear(); }

db::Value DatasetModel::value(int record, int column) const {
  db::Field* f = field(column);
  if (!f || record < 0 || record >= datasetRows()) return {};
  if (columns_[column].clientOnly) {
    if (const db::Value* own = clientValue(record, columns_[column].fieldName)) return *own;
  }
  return dataset_->valueAt(record, *f);
}

bool DatasetModel::isChecked(int record, int column) const {
  return isCheckColumn(column) && value(record, column).toText() == columns_[column].check->checked;
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_ + (newItemRow_ ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (isPromptRow(index.row())) {
    if (role == Qt::DisplayRole && index.column() == 0) return prompt_;
    if (role == Qt::ForegroundRole) return QColor(Qt::darkGray);
    return {};
  }
  const int record = recordOf(index.row());
  const Column& column = columns_[index.column()];
  db::Field* f = field(index.column());
  if (!f || record < 0) return {};
  if (role == Qt::ToolTipRole) return column.hint.isEmpty() ? QVariant() : QVariant(column.hint);
  if (column.check) {
    if (role == Qt::CheckStateRole) return isChecked(record, index.column()) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole || role == Qt::EditRole) return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      if (column.clientOnly) return qs(f->displayTextOf(value(record, index.column())));
      return qs(dataset_->displayTextAt(record, *f));
    case Qt::EditRole:
      return qs(f->asStringOf(value(record, index.column())));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(
          Qt::Alignment(column.alignment.value_or(isNumeric(f) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default:
      return {};
  }
}

void DatasetModel::setColumnCaption(std::string_view fieldName, const QString& caption) {
  findColumn(fieldName)->caption = caption;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // Headers measure every caption again when told: a grid setting its columns one by one would
    // otherwise measure them all once per column.
    if (!sameField(columns_[i].fieldName, fieldName) || columns_[i].caption == caption) continue;
    columns_[i].caption = caption;
    emit headerDataChanged(Qt::Horizontal, static_cast<int>(i), static_cast<int>(i));
  }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const bool own = section >= 0 && section < static_cast<int>(columns_.size());
  // A caption with line breaks of its own keeps to them.
  if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && own && columns_[section].caption.contains('\n'))
    return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (own && !columns_[section].caption.isEmpty()) return columns_[section].caption;
  if (db::Field* f = field(section)) return qs(f->displayLabel());
  return qs(columnField(section));
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (isPromptRow(index.row())) return flags;
  const Column& column = columns_[index.column()];
  db::Field* f = field(index.column());
  const bool editable = f && !column.readOnly && (column.clientOnly || (!readOnly_ && !f->readOnly()));
  if (editable) flags |= column.check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  return flags;
}

bool DatasetModel::moveTo(int record) {
  if (dataset_->recNo() != record + 1) dataset_->setRecNo(record + 1);
  return dataset_->recNo() == record + 1;
}

bool DatasetModel::writeCell(int record, int column, const std::string& text) {
  lastError_.clear();
  db::Field* f = field(column);
  if (!f || record < 0 || record >= datasetRows()) return false;
  if (columns_[column].clientOnly) {
    setClientValue(record, columns_[column].fieldName, valueForField(*f, text));
    return true;
  }
  try {
    if (!moveTo(record)) return false;
    if (dataset_->state() == db::DatasetState::Browse) dataset_->edit();
    f->setText(text);
    if (immediatePost_) dataset_->post();
    return true;
  } catch (const db::Abort&) {
    // The refusal has already been told.
    return false;
  } catch (const db::ValueError& e) {
    const QString caption =
        columns_[column].caption.isEmpty() ? QString::fromStdString(f->displayLabel()) : columns_[column].caption;
    lastError_ = QString::fromStdString(invalidValueMessage(e, caption));
    return false;
  } catch (const std::exception& e) {
    lastError_ = QString::fromStdString(e.what());
    return false;
  }
}

bool DatasetModel::setCellText(int record, int column, const QString& text) {
  return writeCell(record, column, text.toStdString());
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  const Column& column = columns_[index.column()];
  const int record = recordOf(index.row());
  std::string text;
  if (role == Qt::CheckStateRole && column.check) {
    text = value.toInt() == Qt::Checked ? column.check->checked : column.check->unchecked;
  } else if (role == Qt::EditRole) {
    text = value.toString().toStdString();
  } else {
    return false;
  }
  if (onEdit && !onEdit(record, index.column(), QString::fromStdString(text))) return false;
  return writeCell(record, index.column(), text);
}

void DatasetModel::datasetOpened(db::Dataset&) {
  beginResetModel();
  forgetClientValues();
  rebuildColumns();
  endResetModel();
  emit cursorMoved(rowOfRecord(dataset_->currentRow()));
}

void DatasetModel::datasetClosed(db::Dataset&) {
  beginResetModel();
  forgetClientValues();
  rows_ = 0;
  showsInsertOnTop_ = false;
  endResetModel();
  emit cursorMoved(-1);
}

void DatasetModel::rowsReset(db::Dataset&) {
  beginResetModel();
  // Without keys nothing says which row a kept value belonged to.
  if (keyFields_.empty()) forgetClientValues();
  rebuildColumns();
  endResetModel();
  emit cursorMoved(rowOfRecord(dataset_->currentRow()));
}

void DatasetModel::rowInserted(db::Dataset&, int row) {
  for (auto& [name, values] : client_) {
    if (row <= static_cast<int>(values.byRecord.size())) values.byRecord.insert(values.byRecord.begin() + row, {});
  }
  if (insertingAtEnd() && row == dataset_->rowCount() - 1) {
    // An appended row is typed in the new-item row.
    showsInsertOnTop_ = true;
    if (!columns_.empty()) emit dataChanged(index(0, 0), index(0, columnCount() - 1));
    return;
  }
  const int at = row + (newItemRow_ ? 1 : 0);
  insertedAt_ = row;
  beginInsertRows({}, at, at);
  insertedAt_ = -1;
  ++rows_;
  endInsertRows();
}

void DatasetModel::rowRemoved(db::Dataset&, int row) {
  for (auto& [name, values] : client_) {
    if (row < static_cast<int>(values.byRecord.size())) values.byRecord.erase(values.byRecord.begin() + row);
  }
  if (row < 0 || row >= rows_) return;
  const int at = row + (newItemRow_ ? 1 : 0);
  removedAt_ = row;
  beginRemoveRows({}, at, at);
  removedAt_ = -1;
  --rows_;
  endRemoveRows();
}

void DatasetModel::rowChanged(db::Dataset&, int row, const db::Field*) {
  // The whole row: calculated columns may follow the field that changed.
  const int at = rowOfRecord(row);
  if (at < 0 || columns_.empty()) return;
  emit dataChanged(index(at, 0), index(at, static_cast<int>(columns_.size()) - 1));
}

void DatasetModel::currentRowChanged(db::Dataset&, int row) { emit cursorMoved(rowOfRecord(row)); }

void DatasetModel::stateChanged(db::Dataset&) {
  if (showsInsertOnTop_ && dataset_->state() != db::DatasetState::Insert) {
    // The appended row leaves the new-item row: posted, it takes its place at the end; cancelled,
    // it is gone already (its removal, told next, is then no row of ours).
    showsInsertOnTop_ = false;
    if (!columns_.empty()) emit dataChanged(index(0, 0), index(0, columnCount() - 1));
    if (dataset_->rowCount() > rows_) {
      beginInsertRows({}, rows_ + 1, rows_ + 1);
      ++rows_;
      endInsertRows();
    }
  }
  emit datasetStateChanged();
}

void DatasetModel::datasetDestroyed(db::Dataset&) {
  beginResetModel();
  dataset_ = nullptr;
  rows_ = 0;
  showsInsertOnTop_ = false;
  forgetClientValues();
  endResetModel();
}

}  // namespace nexor::ui
