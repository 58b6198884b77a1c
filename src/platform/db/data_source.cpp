#include "platform/db/data_source.h"

#include <algorithm>

namespace nexor::db {

// --- DataLink --------------------------------------------------------------------------------

DataLink::~DataLink() {
  if (dataSource_) dataSource_->removeLink(this);
}

void DataLink::setDataSource(DataSource* dataSource) {
  if (dataSource == dataSource_) return;
  if (dataSource_) dataSource_->removeLink(this);
  dataSource_ = dataSource;
  if (dataSource_) dataSource_->addLink(this);
  activeChanged();
}

Dataset* DataLink::dataset() const { return dataSource_ ? dataSource_->dataset() : nullptr; }

bool DataLink::active() const {
  return dataSource_ && dataSource_->enabled() && dataSource_->dataset() && dataSource_->dataset()->active();
}

// --- DataSource ------------------------------------------------------------------------------

DataSource::DataSource(Dataset* dataset) { setDataset(dataset); }

DataSource::~DataSource() {
  if (dataset_) dataset_->removeObserver(this);
  auto links = links_;
  for (DataLink* link : links) {
    link->dataSource_ = nullptr;
    link->activeChanged();
  }
}

void DataSource::setDataset(Dataset* dataset) {
  if (dataset == dataset_) return;
  if (dataset_) dataset_->removeObserver(this);
  dataset_ = dataset;
  if (dataset_) dataset_->addObserver(this);
  lastState_ = state();
  activeChange();
  stateChange();
  if (dataset_ && dataset_->active()) dataChange(nullptr);
}

void DataSource::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  lastState_ = state();
  activeChange();
  stateChange();
  if (enabled_ && dataset_ && dataset_->active()) dataChange(nullptr);
}

DatasetState DataSource::state() const { return enabled_ && dataset_ ? dataset_->state() : DatasetState::Inactive; }

void DataSource::addLink(DataLink* link) {
  if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void DataSource::removeLink(DataLink* link) {
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

template <typename Call>
void DataSource::eachLink(Call call) {
  // A link may detach itself (or another) while being told.
  auto links = links_;
  for (DataLink* link : links)
    if (std::find(links_.begin(), links_.end(), link) != links_.end()) call(*link);
}

void DataSource::dataChange(const Field* field) {
  eachLink([&](DataLink& l) { l.dataChanged(field); });
  if (onDataChange) onDataChange(*this, field);
}

void DataSource::stateChange() {
  lastState_ = state();
  eachLink([](DataLink& l) { l.stateChanged(); });
  if (onStateChange) onStateChange(*this);
}

void DataSource::activeChange() {
  eachLink([](DataLink& l) { l.activeChanged(); });
}

void DataSource::datasetOpened(Dataset&) {
  if (!enabled_) return;
  activeChange();
  stateChange();
  dataChange(nullptr);
}

void DataSource::datasetClosed(Dataset&) {
  if (!enabled_) return;
  activeChange();
  stateChange();
}

void DataSource::rowsReset(Dataset&) {
  if (!enabled_) return;
  if (state() != lastState_) stateChange();
  dataChange(nullptr);
}

void DataSource::rowInserted(Dataset&, int) {}
void DataSource::rowRemoved(Dataset&, int) {}

void DataSource::rowChanged(Dataset& dataset, int row, const Field* field) {
  if (enabled_ && row == dataset.currentRow()) dataChange(field);
}

void DataSource::currentRowChanged(Dataset&, int) {
  if (enabled_) dataChange(nullptr);
}

void DataSource::stateChanged(Dataset&) {
  if (enabled_) stateChange();
}

void DataSource::updatingRecord(Dataset&) {
  if (!enabled_) return;
  eachLink([](DataLink& l) { l.updateData(); });
  if (onUpdateData) onUpdateData(*this);
}

void DataSource::datasetDestroyed(Dataset&) {
  dataset_ = nullptr;
  lastState_ = DatasetState::Inactive;
  activeChange();
  stateChange();
}

// --- FieldDataLink ---------------------------------------------------------------------------

void FieldDataLink::setFieldName(std::string name) {
  fieldName_ = std::move(name);
  resolveField();
  if (onDataChange) onDataChange();
}

void FieldDataLink::resolveField() {
  field_ = active() && !fieldName_.empty() ? dataset()->findField(fieldName_) : nullptr;
  modified_ = false;
}

bool FieldDataLink::editing() const { return editing_; }

bool FieldDataLink::canModify() const {
  return active() && field_ && !field_->readOnly() && field_->kind() != FieldKind::Calculated;
}

bool FieldDataLink::edit() {
  if (canModify() && dataset()->state() == DatasetState::Browse) dataset()->edit();
  return editing_;
}

void FieldDataLink::reset() {
  modified_ = false;
  if (onDataChange) onDataChange();
}

void FieldDataLink::updateRecord() { updateData(); }

void FieldDataLink::activeChanged() {
  resolveField();
  bool nowEditing =
      active() && (dataset()->state() == DatasetState::Edit || dataset()->state() == DatasetState::Insert);
  if (onActiveChange) onActiveChange();
  if (nowEditing != editing_) {
    editing_ = nowEditing;
    if (onEditingChange) onEditingChange();
  }
  if (onDataChange) onDataChange();
}

void FieldDataLink::dataChanged(const Field* field) {
  if (field && field != field_) return;
  modified_ = false;
  if (onDataChange) onDataChange();
}

void FieldDataLink::stateChanged() {
  bool nowEditing =
      active() && (dataset()->state() == DatasetState::Edit || dataset()->state() == DatasetState::Insert);
  if (nowEditing == editing_) return;
  editing_ = nowEditing;
  modified_ = false;
  if (onEditingChange) onEditingChange();
}

void FieldDataLink::updateData() {
  if (!modified_) return;
  // A refused text throws here and stays pending in the control.
  if (field_ && onUpdateData) onUpdateData();
  modified_ = false;
}

}  // namespace nexor::db
