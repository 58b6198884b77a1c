#include "platform/db/dataset.h"

#include <algorithm>
#include <cmath>

#include "platform/db/data_source.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/db/sql_params.h"
#include "platform/db/text_match.h"
#include "platform/db/update_sql.h"

namespace nexor::db {

Dataset::Dataset() = default;

Dataset::~Dataset() {
  // Always told, also while controls are disabled: nobody may keep a pointer to a dead dataset.
  auto observers = observers_;
  for (DatasetObserver* o : observers)
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->datasetDestroyed(*this);
}

// --- helpers ---------------------------------------------------------------------------------

std::string Dataset::fieldError(std::string_view text) const {
  return name_.empty() ? std::string(text) : name_ + ": " + std::string(text);
}

void Dataset::checkActive() const {
  if (!active()) throw Error(0, fieldError("Cannot perform this operation on a closed dataset"));
}

template <typename Call>
void Dataset::notify(Call call) {
  if (disableCount_ > 0) {
    missedWhileDisabled_ = true;
    return;
  }
  // An observer may remove itself or another one while being told.
  auto observers = observers_;
  for (DatasetObserver* o : observers)
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) call(*o);
}

void Dataset::setState(DatasetState state) {
  if (state_ == state) return;
  state_ = state;
  notify([this](DatasetObserver& o) { o.stateChanged(*this); });
}

void Dataset::addObserver(DatasetObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void Dataset::removeObserver(DatasetObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Dataset::disableControls() {
  if (disableCount_++ == 0) {
    missedWhileDisabled_ = false;
    openCloseMissed_ = false;
    stateWhenDisabled_ = state_;
    originWhenDisabled_ = state_ == DatasetState::Browse ? origin_ : 0;
  }
}

void Dataset::enableControls() {
  if (disableCount_ == 0 || --disableCount_ > 0 || !missedWhileDisabled_) return;
  missedWhileDisabled_ = false;
  if (openCloseMissed_) {
    openCloseMissed_ = false;
    if (state_ == DatasetState::Browse && origin_ != 0 && origin_ == originWhenDisabled_) {
      notify([this](DatasetObserver& o) { o.currentRowChanged(*this, current_); });
      return;
    }
    if (active())
      notify([this](DatasetObserver& o) { o.datasetOpened(*this); });
    else
      notify([this](DatasetObserver& o) { o.datasetClosed(*this); });
    return;
  }
  if (!active()) return;
  if (state_ != stateWhenDisabled_) notify([this](DatasetObserver& o) { o.stateChanged(*this); });
  notify([this](DatasetObserver& o) { o.rowsReset(*this); });
}

// --- fields ----------------------------------------------------------------------------------

Field& Dataset::field(int index) const {
  if (index < 0 || index >= fieldCount()) throw Error(0, fieldError("Field index out of range"));
  return *fields_[index];
}

Field* Dataset::findField(std::string_view name) const {
  for (const auto& f : fields_)
    if (sameName(f->fieldName(), name)) return f.get();
  return nullptr;
}

Field& Dataset::fieldByName(std::string_view name) const {
  Field* f = findField(name);
  if (!f) throw Error(0, fieldError("Field '" + std::string(name) + "' not found"));
  return *f;
}

Field& Dataset::addField(const std::string& name, FieldType type, int size, FieldKind kind) {
  if (active()) throw Error(0, fieldError("Cannot perform this operation on an open dataset"));
  if (findField(name)) throw Error(0, fieldError("Duplicate field name '" + name + "'"));
  auto field = std::make_unique<Field>(*this, name, type, size, kind);
  Field& ref = *field;
  if (kind == FieldKind::Data) {
    fields_.insert(fields_.begin() + dataFieldCount_, std::move(field));
    ++dataFieldCount_;
  } else {
    fields_.push_back(std::move(field));
  }
  reindexFields();
  return ref;
}

Field& Dataset::addCalculatedField(const std::string& name, FieldType type, int size) {
  return addField(name, type, size, FieldKind::Calculated);
}

Field& Dataset::addClientField(const std::string& name, FieldType type, int size) {
  return addField(name, type, size, FieldKind::ClientOnly);
}

Field& Dataset::addDataField(const std::string& name, FieldType type, int size) {
  return addField(name, type, size, FieldKind::Data);
}

void Dataset::reindexFields() {
  for (int i = 0; i < fieldCount(); ++i) fields_[i]->index_ = i;
}

void Dataset::setDataFields(const std::vector<ColumnInfo>& columns) {
  std::vector<std::unique_ptr<Field>> next;
  next.reserve(columns.size() + fields_.size());
  for (const ColumnInfo& c : columns) {
    auto it = std::find_if(fields_.begin(), fields_.begin() + dataFieldCount_,
                           [&](const std::unique_ptr<Field>& f) { return f && sameName(f->fieldName(), c.name); });
    if (it != fields_.begin() + dataFieldCount_) {
      (*it)->type_ = c.type;
      (*it)->size_ = c.size;
      next.push_back(std::move(*it));
    } else if (std::any_of(next.begin(), next.end(), [&](const auto& f) { return sameName(f->fieldName(), c.name); })) {
      throw Error(0, fieldError("Duplicate field name '" + c.name + "'"));
    } else {
      next.push_back(std::make_unique<Field>(*this, c.name, c.type, c.size, FieldKind::Data));
    }
  }
  dataFieldCount_ = static_cast<int>(next.size());
  for (auto it = fields_.begin(); it != fields_.end(); ++it)
    if (*it && (*it)->kind() != FieldKind::Data) {
      if (std::any_of(next.begin(), next.begin() + dataFieldCount_,
                      [&](const auto& f) { return sameName(f->fieldName(), (*it)->fieldName()); }))
        throw Error(0, fieldError("Duplicate field name '" + (*it)->fieldName() + "'"));
      next.push_back(std::move(*it));
    }
  fields_ = std::move(next);
  reindexFields();
}

namespace {

// The stored form of a value read from the database, in the type of its field.
void toFieldType(Value& v, FieldType type) {
  switch (v.type()) {
    case ValueType::Null:
      return;
    case ValueType::Integer:
      if (type == FieldType::Float)
        v = Value(v.toFloat());
      else if (type == FieldType::DateTime)
        v = Value(DateTime{v.toFloat()});
      return;
    case ValueType::Float:
      if (type == FieldType::DateTime) v = Value(DateTime{v.toFloat()});
      return;
    default:
      return;
  }
}

}  // namespace

void Dataset::loadRows(std::vector<std::vector<Value>> rows, std::uint64_t origin) {
  std::vector<PackedRow> packed;
  packed.reserve(rows.size());
  for (const auto& values : rows) packed.push_back(PackedRow::of(values, static_cast<std::size_t>(dataFieldCount_)));
  loadRows(std::move(packed), {}, origin);
}

void Dataset::loadRows(std::vector<PackedRow> rows, std::vector<FieldType> conform, std::uint64_t origin) {
  origin_ = origin;
  conform_ = std::move(conform);
  conform_.resize(static_cast<std::size_t>(dataFieldCount_), FieldType::Unknown);
  rows_.clear();
  rows_.reserve(rows.size());
  for (auto& data : rows) {
    Row row;
    row.cells.data = std::move(data);
    row.cells.asRead = true;
    row.id = nextId_++;
    rows_.push_back(std::move(row));
  }
}

// --- values the fields read ------------------------------------------------------------------

Value Dataset::cellValue(const Cells& cells, int index) const {
  if (index >= dataFieldCount_) {
    const std::size_t extra = static_cast<std::size_t>(index - dataFieldCount_);
    return extra < cells.extra.size() ? cells.extra[extra] : Value();
  }
  Value v = cells.data.value(static_cast<std::size_t>(index));
  if (cells.asRead && !v.isNull()) {
    const FieldType column = conform_[static_cast<std::size_t>(index)];
    if (column != FieldType::Unknown) v = conformToColumn(std::move(v), column);
    toFieldType(v, fields_[static_cast<std::size_t>(index)]->dataType());
  }
  return v;
}

std::vector<Value> Dataset::unpack(const Cells& cells) const {
  std::vector<Value> values;
  values.reserve(fields_.size());
  for (int i = 0; i < fieldCount(); ++i) values.push_back(cellValue(cells, i));
  return values;
}

Dataset::Cells Dataset::pack(std::vector<Value> values) const {
  Cells cells;
  cells.data = PackedRow::of(values, static_cast<std::size_t>(dataFieldCount_));
  if (values.size() > static_cast<std::size_t>(dataFieldCount_)) {
    cells.extra.assign(std::make_move_iterator(values.begin() + dataFieldCount_),
                       std::make_move_iterator(values.end()));
    while (!cells.extra.empty() && cells.extra.back().isNull()) cells.extra.pop_back();
  }
  return cells;
}

namespace {

Value valueIn(const std::vector<Value>* values, int index) {
  if (!values || index < 0 || static_cast<std::size_t>(index) >= values->size()) return Value();
  return (*values)[static_cast<std::size_t>(index)];
}

}  // namespace

Value Dataset::readValue(int index) const {
  if (calcRow_) return valueIn(calcRow_, index);
  if (calcCells_) return cellValue(*calcCells_, index);
  if (applying_) return valueIn(applyNew_, index);
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return valueIn(&buffer_, index);
  if (current_ < 0 || index < 0 || index >= fieldCount()) return Value();
  return cellValue(rows_[storageIndex(current_)].cells, index);
}

Value Dataset::readOldValue(int index) const {
  if (applying_) return valueIn(applyOld_, index);
  if (state_ == DatasetState::Insert || current_ < 0 || index < 0 || index >= fieldCount()) return Value();
  const Row& row = rows_[storageIndex(current_)];
  if (row.original) return cellValue(*row.original, index);
  if (row.status == UpdateStatus::Inserted) return Value();
  return cellValue(row.cells, index);
}

void Dataset::storeFieldValue(Field& field, Value value) {
  checkActive();
  const std::size_t i = static_cast<std::size_t>(field.index());
  const bool editing = state_ == DatasetState::Edit || state_ == DatasetState::Insert;
  if (field.kind() != FieldKind::Data) {
    if (calcRow_) {
      (*calcRow_)[i] = std::move(value);
      return;
    }
    if (calcCells_) {
      setExtra(*calcCells_, i, std::move(value));
      return;
    }
    if (field.kind() == FieldKind::Calculated)
      throw Error(0, fieldError("Field '" + field.fieldName() + "' cannot be modified"));
    if (!editing && current_ < 0) throw Error(0, fieldError("No current record"));
    if (editing)
      buffer_[i] = std::move(value);
    else
      setExtra(rows_[storageIndex(current_)].cells, i, std::move(value));
    if (field.onChange) field.onChange(field);
    notify([&](DatasetObserver& o) { o.rowChanged(*this, current_, &field); });
    return;
  }
  if (calcRow_ || calcCells_ || !editing) throw Error(0, fieldError("Dataset not in edit or insert mode"));
  if (field.readOnly()) throw Error(0, fieldError("Field '" + field.fieldName() + "' cannot be modified"));
  Value previous = std::move(buffer_[i]);
  buffer_[i] = std::move(value);
  if (field.onValidate) {
    try {
      field.onValidate(field);
    } catch (...) {
      buffer_[i] = std::move(previous);
      throw;
    }
  }
  modified_ = true;
  calculate(buffer_);
  if (field.onChange) field.onChange(field);
  notify([&](DatasetObserver& o) { o.rowChanged(*this, current_, &field); });
}

void Dataset::calculate(std::vector<Value>& values) {
  if (!onCalcFields || calcRow_ || calcCells_) return;
  for (const auto& f : fields_)
    if (f->kind() == FieldKind::Calculated) values[f->index()] = Value();
  calcRow_ = &values;
  struct Reset {
    Dataset& d;
    ~Reset() { d.calcRow_ = nullptr; }
  } reset{*this};
  onCalcFields(*this);
}

void Dataset::calculate(Cells& cells) {
  if (!onCalcFields || calcRow_ || calcCells_) return;
  for (const auto& f : fields_)
    if (f->kind() == FieldKind::Calculated) setExtra(cells, static_cast<std::size_t>(f->index()), Value());
  calcCells_ = &cells;
  struct Reset {
    Dataset& d;
    ~Reset() { d.calcCells_ = nullptr; }
  } reset{*this};
  onCalcFields(*this);
}

void Dataset::setExtra(Cells& cells, std::size_t index, Value value) const {
  const std::size_t extra = index - static_cast<std::size_t>(dataFieldCount_);
  if (extra >= cells.extra.size()) {
    if (value.isNull()) return;
    cells.extra.resize(extra + 1);
  }
  cells.extra[extra] = std::move(value);
}

void Dataset::calculateAll() {
  if (!onCalcFields) return;
  for (Row& row : rows_) calculate(row.cells);
}

// --- rows and the cursor ---------------------------------------------------------------------

std::size_t Dataset::storageIndex(int row) const {
  if (deletedCount_ == 0) return static_cast<std::size_t>(row);
  if (visibleDirty_) {
    visible_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (!rows_[i].deleted) visible_.push_back(i);
    visibleDirty_ = false;
  }
  return visible_[row];
}

int Dataset::recordCount() const { return rowCount() - (state_ == DatasetState::Insert ? 1 : 0); }

void Dataset::checkBrowseMode() {
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
  notify([this](DatasetObserver& o) { o.updatingRecord(*this); });
  if (modified_)
    post();
  else
    cancel();
}

void Dataset::moveTo(int row) {
  current_ = row;
  notify([this](DatasetObserver& o) { o.currentRowChanged(*this, current_); });
}

void Dataset::first() {
  checkActive();
  checkBrowseMode();
  if (beforeScroll) beforeScroll(*this);
  const int count = rowCount();
  bof_ = true;
  eof_ = count == 0;
  if (count > 0 && current_ != 0) moveTo(0);
  if (afterScroll) afterScroll(*this);
}

void Dataset::last() {
  checkActive();
  checkBrowseMode();
  if (beforeScroll) beforeScroll(*this);
  const int count = rowCount();
  eof_ = true;
  bof_ = count == 0;
  if (count > 0 && current_ != count - 1) moveTo(count - 1);
  if (afterScroll) afterScroll(*this);
}

int Dataset::moveBy(int distance) {
  checkActive();
  checkBrowseMode();
  if (beforeScroll) beforeScroll(*this);
  const int count = rowCount();
  if ((distance > 0 && eof_) || (distance < 0 && bof_) || distance == 0) return 0;
  int target = current_ + distance;
  if (target >= count) {
    target = count - 1;
    eof_ = true;
  } else if (target < 0) {
    target = 0;
    bof_ = true;
  }
  const int moved = target - current_;
  if (moved > 0) bof_ = false;
  if (moved < 0) eof_ = false;
  if (moved != 0) moveTo(target);
  if (afterScroll) afterScroll(*this);
  return moved;
}

void Dataset::next() { moveBy(1); }
void Dataset::prior() { moveBy(-1); }

void Dataset::setRecNo(int recNo) {
  checkActive();
  checkBrowseMode();
  if (recNo < 1 || recNo > rowCount())
    throw Error(0, fieldError("Record number " + std::to_string(recNo) + " out of range"));
  if (recNo - 1 == current_) return;
  if (beforeScroll) beforeScroll(*this);
  eof_ = bof_ = false;
  moveTo(recNo - 1);
  if (afterScroll) afterScroll(*this);
}

Bookmark Dataset::bookmark() const {
  if (!active() || current_ < 0) return {};
  return Bookmark{rows_[storageIndex(current_)].id};
}

int Dataset::visibleIndexOf(std::uint64_t id) const {
  const int count = rowCount();
  for (int r = 0; r < count; ++r)
    if (rows_[storageIndex(r)].id == id) return r;
  return -1;
}

bool Dataset::bookmarkValid(Bookmark bookmark) const {
  return active() && !bookmark.empty() && visibleIndexOf(bookmark.id) >= 0;
}

void Dataset::gotoBookmark(Bookmark bookmark) {
  checkActive();
  checkBrowseMode();
  const int row = bookmark.empty() ? -1 : visibleIndexOf(bookmark.id);
  if (row < 0) throw Error(0, fieldError("Record not found"));
  if (beforeScroll) beforeScroll(*this);
  eof_ = bof_ = false;
  if (row != current_) moveTo(row);
  if (afterScroll) afterScroll(*this);
}

// --- locate ----------------------------------------------------------------------------------

namespace {

std::vector<std::string> splitFieldNames(std::string_view names) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= names.size()) {
    std::size_t sep = names.find(';', start);
    std::string_view part = names.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty()) out.emplace_back(part);
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  return out;
}

// A wanted value against a field's value, compared in the field's type.
bool matches(const Field& field, const Value& have, const Value& want, LocateOptions options) {
  if (want.isNull() || (want.textIf() && want.textIf()->empty())) return have.isNull();
  if (have.isNull()) return false;
  switch (field.dataType()) {
    case FieldType::Integer:
    case FieldType::Float: {
      double w;
      if (want.isNumber())
        w = want.toFloat();
      else if (auto parsed = want.textIf() ? strToFloat(*want.textIf()) : std::nullopt)
        w = *parsed;
      else
        return false;
      return have.toFloat() == w;
    }
    case FieldType::DateTime: {
      double w;
      if (want.type() == ValueType::DateTime || want.isNumber())
        w = want.toFloat();
      else if (auto parsed = want.textIf() ? parseDateTime(*want.textIf()) : std::nullopt)
        w = parsed->days;
      else
        return false;
      return have.toFloat() == w;
    }
    case FieldType::Blob:
      return have == want;
    default:
      break;
  }
  std::string h = field.asStringOf(have);
  std::string w = want.textIf() ? *want.textIf() : field.asStringOf(want);
  if (options.caseInsensitive) {
    h = upperText(h);
    w = upperText(w);
  }
  return options.partialKey ? h.compare(0, w.size(), w) == 0 : h == w;
}

}  // namespace

int Dataset::findRow(std::string_view fields, const std::vector<Value>& values, LocateOptions options) const {
  checkActive();
  std::vector<std::string> names = splitFieldNames(fields);
  if (names.empty() || names.size() != values.size())
    throw Error(0, fieldError("Locate needs one value for each of the fields '" + std::string(fields) + "'"));
  std::vector<const Field*> list;
  for (const auto& n : names) list.push_back(&fieldByName(n));
  const int count = rowCount();
  for (int r = 0; r < count; ++r) {
    bool all = true;
    for (std::size_t k = 0; k < list.size() && all; ++k)
      all = matches(*list[k], valueAt(r, *list[k]), values[k], options);
    if (all) return r;
  }
  return -1;
}

bool Dataset::locate(std::string_view fields, const std::vector<Value>& values, LocateOptions options) {
  checkActive();
  checkBrowseMode();
  const int row = findRow(fields, values, options);
  if (row < 0) return false;
  if (beforeScroll) beforeScroll(*this);
  eof_ = bof_ = false;
  if (row != current_) moveTo(row);
  if (afterScroll) afterScroll(*this);
  return true;
}

bool Dataset::locate(std::string_view fields, const Value& value, LocateOptions options) {
  return locate(fields, std::vector<Value>{value}, options);
}

Value Dataset::lookup(std::string_view fields, const std::vector<Value>& values, std::string_view resultField) {
  const Field& result = fieldByName(resultField);
  const int row = findRow(fields, values, {});
  return row < 0 ? Value() : valueAt(row, result);
}

Value Dataset::valueAt(int row, const Field& field) const {
  checkActive();
  if (row < 0 || row >= rowCount())
    throw Error(0, fieldError("Record number " + std::to_string(row + 1) + " out of range"));
  if (&field.dataset() != this) throw Error(0, fieldError("Field '" + field.fieldName() + "' is of another dataset"));
  if (row == current_ && (state_ == DatasetState::Edit || state_ == DatasetState::Insert))
    return buffer_[field.index()];
  return cellValue(rows_[storageIndex(row)].cells, field.index());
}

std::string Dataset::displayTextAt(int row, const Field& field) const {
  return field.displayTextOf(valueAt(row, field));
}

UpdateStatus Dataset::updateStatusAt(int row) const {
  checkActive();
  if (row < 0 || row >= rowCount())
    throw Error(0, fieldError("Record number " + std::to_string(row + 1) + " out of range"));
  if (row == current_ && state_ == DatasetState::Insert) return UpdateStatus::Inserted;
  return rows_[storageIndex(row)].status;
}

UpdateStatus Dataset::updateStatus() const {
  if (!active() || current_ < 0) return UpdateStatus::Unmodified;
  return updateStatusAt(current_);
}

// --- opening and closing ---------------------------------------------------------------------

void Dataset::discardRows() {
  rows_.clear();
  visible_.clear();
  visibleDirty_ = false;
  deletedCount_ = 0;
  buffer_.clear();
  modified_ = false;
  current_ = -1;
  eof_ = bof_ = true;
  nextId_ = 1;
}

void Dataset::open() {
  if (active()) return;
  if (beforeOpen) beforeOpen(*this);
  try {
    discardRows();
    origin_ = 0;
    openCursor();
    state_ = DatasetState::Browse;
    calculateAll();
  } catch (...) {
    state_ = DatasetState::Inactive;
    discardRows();
    throw;
  }
  current_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  if (disableCount_ > 0) openCloseMissed_ = true;
  notify([this](DatasetObserver& o) { o.datasetOpened(*this); });
  if (afterOpen) afterOpen(*this);
  if (!isEmpty() && afterScroll) afterScroll(*this);
}

void Dataset::close() {
  if (!active()) return;
  if (beforeClose) beforeClose(*this);
  closeCursor();
  discardRows();
  state_ = DatasetState::Inactive;
  if (disableCount_ > 0) openCloseMissed_ = true;
  notify([this](DatasetObserver& o) { o.datasetClosed(*this); });
  if (afterClose) afterClose(*this);
}

void Dataset::clearRows() {
  checkActive();
  cancel();
  discardRows();
  origin_ = 0;
  notify([this](DatasetObserver& o) { o.rowsReset(*this); });
}

// --- editing ---------------------------------------------------------------------------------

void Dataset::beginNewRow(bool atEnd) {
  checkActive();
  checkBrowseMode();
  if (beforeInsert) beforeInsert(*this);
  if (beforeScroll) beforeScroll(*this);
  origin_ = 0;
  const int count = rowCount();
  const int position = atEnd || current_ < 0 ? count : current_;
  const std::size_t storage = position == count ? rows_.size() : storageIndex(position);
  const int previous = current_;
  Row row;
  row.id = nextId_++;
  rows_.insert(rows_.begin() + storage, std::move(row));
  visibleDirty_ = true;
  buffer_.assign(fields_.size(), Value());
  current_ = position;
  eof_ = bof_ = false;
  state_ = DatasetState::Insert;
  try {
    if (onNewRecord) onNewRecord(*this);
    calculate(buffer_);
  } catch (...) {
    rows_.erase(rows_.begin() + storage);
    visibleDirty_ = true;
    buffer_.clear();
    state_ = DatasetState::Browse;
    current_ = previous;
    eof_ = bof_ = rowCount() == 0;
    throw;
  }
  // Defaults set by OnNewRecord are no change of the user's.
  modified_ = false;
  notify([&](DatasetObserver& o) { o.rowInserted(*this, position); });
  notify([this](DatasetObserver& o) { o.stateChanged(*this); });
  notify([&](DatasetObserver& o) { o.currentRowChanged(*this, position); });
  if (afterInsert) afterInsert(*this);
  if (afterScroll) afterScroll(*this);
}

void Dataset::insert() { beginNewRow(false); }
void Dataset::append() { beginNewRow(true); }

void Dataset::edit() {
  checkActive();
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return;
  if (rowCount() == 0) throw Error(0, fieldError("Cannot perform this operation on an empty dataset"));
  if (beforeEdit) beforeEdit(*this);
  Row& row = rows_[storageIndex(current_)];
  readBaseline(row);
  origin_ = 0;
  buffer_ = unpack(row.cells);
  modified_ = false;
  setState(DatasetState::Edit);
  if (afterEdit) afterEdit(*this);
}

void Dataset::requireFields(const std::vector<Value>& values) const {
  for (int i = 0; i < dataFieldCount_; ++i)
    if (fields_[i]->required() && values[i].isNull())
      throw Error(0, fieldError("Field '" + fields_[i]->displayLabel() + "' must have a value"));
}

void Dataset::writeWithContext(UpdateKind kind, const std::vector<Value>* newValues,
                               const std::vector<Value>* oldValues, const Row* row) {
  applying_ = true;
  applyNew_ = newValues;
  applyOld_ = oldValues;
  applyBaseline_ = row && row->baseline ? row->baseline.get() : nullptr;
  struct Reset {
    Dataset& d;
    ~Reset() { d.applying_ = false, d.applyNew_ = nullptr, d.applyOld_ = nullptr, d.applyBaseline_ = nullptr; }
  } reset{*this};
  if (onUpdateRecord)
    onUpdateRecord(*this, kind);
  else if (updateObject_)
    updateObject_->apply(*this, kind);
}

void Dataset::readBaseline(Row& row) {
  if (row.baselineRead || !updateObject_ || onUpdateRecord || row.status == UpdateStatus::Inserted) return;
  // Read while the fields still read the row as it stands, before the edit buffer exists.
  std::optional<std::vector<Value>> stored = updateObject_->readBaseline(*this);
  if (stored) row.baseline = std::make_shared<const std::vector<Value>>(std::move(*stored));
  row.baselineRead = true;
}

void Dataset::forgetBaseline(Row& row) {
  row.baseline.reset();
  row.baselineRead = false;
}

void Dataset::post() {
  checkActive();
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
  notify([this](DatasetObserver& o) { o.updatingRecord(*this); });
  if (beforePost) beforePost(*this);
  requireFields(buffer_);
  Row& row = rows_[storageIndex(current_)];
  const bool inserting = state_ == DatasetState::Insert;
  if (!cachedUpdates_) {
    // Written at once; a failure keeps the edit so the user can correct it.
    const std::vector<Value> old = inserting ? std::vector<Value>() : unpack(row.cells);
    writeWithContext(inserting ? UpdateKind::Insert : UpdateKind::Modify, &buffer_, inserting ? nullptr : &old, &row);
    forgetBaseline(row);
  } else if (inserting) {
    row.status = UpdateStatus::Inserted;
  } else if (row.status == UpdateStatus::Unmodified) {
    row.original = std::make_unique<Cells>(row.cells);
    row.status = UpdateStatus::Modified;
  }
  row.cells = pack(std::move(buffer_));
  buffer_.clear();
  modified_ = false;
  setState(DatasetState::Browse);
  notify([this](DatasetObserver& o) { o.rowChanged(*this, current_, nullptr); });
  if (afterPost) afterPost(*this);
}

void Dataset::cancel() {
  checkActive();
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
  if (beforeCancel) beforeCancel(*this);
  const bool inserting = state_ == DatasetState::Insert;
  if (inserting && beforeScroll) beforeScroll(*this);
  buffer_.clear();
  modified_ = false;
  const int row = current_;
  if (inserting) {
    rows_.erase(rows_.begin() + storageIndex(row));
    visibleDirty_ = true;
    const int count = rowCount();
    current_ = row < count ? row : count - 1;
    eof_ = bof_ = count == 0;
  }
  setState(DatasetState::Browse);
  if (inserting) {
    notify([&](DatasetObserver& o) { o.rowRemoved(*this, row); });
    notify([this](DatasetObserver& o) { o.currentRowChanged(*this, current_); });
  } else {
    notify([this](DatasetObserver& o) { o.rowChanged(*this, current_, nullptr); });
  }
  if (afterCancel) afterCancel(*this);
  if (inserting && afterScroll) afterScroll(*this);
}

void Dataset::deleteRecord() {
  checkActive();
  origin_ = 0;
  if (state_ == DatasetState::Insert) {
    cancel();
    return;
  }
  if (rowCount() == 0) throw Error(0, fieldError("Cannot perform this operation on an empty dataset"));
  if (beforeDelete) beforeDelete(*this);
  if (beforeScroll) beforeScroll(*this);
  const int row = current_;
  const std::size_t storage = storageIndex(row);
  Row& r = rows_[storage];
  if (!cachedUpdates_) {
    const std::vector<Value> values = unpack(r.original ? *r.original : r.cells);
    writeWithContext(UpdateKind::Delete, &values, &values);
    rows_.erase(rows_.begin() + storage);
  } else if (r.status == UpdateStatus::Inserted) {
    // Never written: nothing to delete later.
    rows_.erase(rows_.begin() + storage);
  } else {
    r.deleted = true;
    r.status = UpdateStatus::Deleted;
    ++deletedCount_;
  }
  visibleDirty_ = true;
  buffer_.clear();
  modified_ = false;
  const int count = rowCount();
  current_ = row < count ? row : count - 1;
  eof_ = bof_ = count == 0;
  setState(DatasetState::Browse);
  notify([&](DatasetObserver& o) { o.rowRemoved(*this, row); });
  notify([this](DatasetObserver& o) { o.currentRowChanged(*this, current_); });
  if (afterDelete) afterDelete(*this);
  if (afterScroll) afterScroll(*this);
}

// --- cached updates --------------------------------------------------------------------------

void Dataset::setCachedUpdates(bool cached) {
  if (cached == cachedUpdates_) return;
  if (active() && updatesPending())
    throw Error(0, fieldError("Cached updates cannot be switched while updates are pending"));
  cachedUpdates_ = cached;
}

bool Dataset::updatesPending() const {
  if (!active()) return false;
  return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.status != UpdateStatus::Unmodified; });
}

void Dataset::applyUpdates() {
  checkActive();
  if (!cachedUpdates_) throw Error(0, fieldError("Dataset not in cached update mode"));
  checkBrowseMode();
  if (!updatesPending()) return;
  // Rows would otherwise be marked written without having gone anywhere.
  if (!onUpdateRecord && !updateObject_) throw Error(0, fieldError("No update object for the cached updates"));
  // Statuses change only in commitUpdates, so a failure here leaves the cache as it was.
  for (const Row& row : rows_) {
    switch (row.status) {
      case UpdateStatus::Unmodified:
        break;
      case UpdateStatus::Modified: {
        const std::vector<Value> values = unpack(row.cells);
        const std::vector<Value> old = row.original ? unpack(*row.original) : values;
        writeWithContext(UpdateKind::Modify, &values, &old, &row);
        break;
      }
      case UpdateStatus::Inserted: {
        const std::vector<Value> values = unpack(row.cells);
        writeWithContext(UpdateKind::Insert, &values, nullptr);
        break;
      }
      case UpdateStatus::Deleted: {
        const std::vector<Value> values = unpack(row.original ? *row.original : row.cells);
        writeWithContext(UpdateKind::Delete, &values, &values);
        break;
      }
    }
  }
}

void Dataset::commitUpdates() {
  checkActive();
  if (deletedCount_ > 0) {
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.deleted; }), rows_.end());
    deletedCount_ = 0;
    visibleDirty_ = true;
  }
  for (Row& row : rows_) {
    if (row.status == UpdateStatus::Unmodified) continue;
    row.status = UpdateStatus::Unmodified;
    row.original.reset();
    // What the row holds now is what this dataset wrote.
    forgetBaseline(row);
  }
}

void Dataset::cancelUpdates() {
  checkActive();
  cancel();
  const bool pending =
      std::any_of(rows_.begin(), rows_.end(), [](const Row& row) { return row.status != UpdateStatus::Unmodified; });
  if (!pending) return;
  std::vector<Row> kept;
  kept.reserve(rows_.size());
  for (Row& row : rows_) {
    if (row.status == UpdateStatus::Unmodified) {
      kept.push_back(std::move(row));
      continue;
    }
    if (row.status == UpdateStatus::Inserted) continue;
    if (row.original) row.cells = std::move(*row.original);
    row.original.reset();
    row.deleted = false;
    row.status = UpdateStatus::Unmodified;
    calculate(row.cells);
    kept.push_back(std::move(row));
  }
  rows_ = std::move(kept);
  deletedCount_ = 0;
  visibleDirty_ = true;
  const int count = rowCount();
  if (current_ >= count) current_ = count - 1;
  if (current_ < 0 && count > 0) current_ = 0;
  eof_ = bof_ = count == 0;
  notify([this](DatasetObserver& o) { o.rowsReset(*this); });
}

void Dataset::acceptStoredValue(Field& field, const Value& value) {
  checkActive();
  if (field.kind() != FieldKind::Data) throw Error(0, fieldError("Field '" + field.fieldName() + "' is not stored"));
  if (current_ < 0) throw Error(0, fieldError("No current record"));
  const std::size_t i = static_cast<std::size_t>(field.index());
  const bool editing = state_ == DatasetState::Edit || state_ == DatasetState::Insert;
  if (editing) buffer_[i] = value;
  if (state_ != DatasetState::Insert) {
    Row& row = rows_[storageIndex(current_)];
    for (Cells* cells : {&row.cells, row.original.get()}) {
      if (!cells) continue;
      std::vector<Value> values = unpack(*cells);
      values[i] = value;
      *cells = pack(std::move(values));
    }
  }
  notify([&](DatasetObserver& o) { o.rowChanged(*this, current_, &field); });
}

void Dataset::revertRecord() {
  checkActive();
  const bool inserting = state_ == DatasetState::Insert;
  cancel();
  if (inserting || current_ < 0) return;
  const std::size_t index = storageIndex(current_);
  Row& row = rows_[index];
  if (row.status == UpdateStatus::Modified) {
    if (row.original) row.cells = std::move(*row.original);
    row.original.reset();
    row.status = UpdateStatus::Unmodified;
    calculate(row.cells);
    notify([this](DatasetObserver& o) { o.rowChanged(*this, current_, nullptr); });
  } else if (row.status == UpdateStatus::Inserted) {
    if (beforeScroll) beforeScroll(*this);
    const int removed = current_;
    rows_.erase(rows_.begin() + index);
    visibleDirty_ = true;
    const int count = rowCount();
    current_ = removed < count ? removed : count - 1;
    eof_ = bof_ = count == 0;
    notify([&](DatasetObserver& o) { o.rowRemoved(*this, removed); });
    notify([this](DatasetObserver& o) { o.currentRowChanged(*this, current_); });
    if (afterScroll) afterScroll(*this);
  }
}

}  // namespace nexor::db
