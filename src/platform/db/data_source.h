#pragma once
// How controls, grids and detail datasets follow a dataset.
// - DatasetObserver: the low-level stream a grid model needs (rows by index).
// - DataSource: links one dataset to many DataLinks (controls, details) with an on/off switch
//   and the events OnDataChange, OnStateChange and OnUpdateData.
// - FieldDataLink: what a data-aware editor needs of one field.

#include <functional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"

namespace nexor::db {

// Rows are 0-based visible rows. While the dataset's controls are disabled nothing arrives; on
// the last enable one rowsReset (or opened/closed) stands for all that happened.
class DatasetObserver {
 public:
  virtual ~DatasetObserver() = default;
  virtual void datasetOpened(Dataset&) {}
  virtual void datasetClosed(Dataset&) {}
  // Anything may have changed: rows, current row, state. Read everything again.
  virtual void rowsReset(Dataset&) {}
  virtual void rowInserted(Dataset&, int /*row*/) {}
  virtual void rowRemoved(Dataset&, int /*row*/) {}
  // `field` is the one field that changed, or nullptr for the whole row (post, cancel).
  virtual void rowChanged(Dataset&, int /*row*/, const Field* /*field*/) {}
  // The cursor is on another row, or the same index now holds another row; -1 when none.
  virtual void currentRowChanged(Dataset&, int /*row*/) {}
  virtual void stateChanged(Dataset&) {}
  // A post is starting: editors write the text they hold into their fields now.
  virtual void updatingRecord(Dataset&) {}
  // The dataset is going away; drop every reference to it.
  virtual void datasetDestroyed(Dataset&) {}
};

class DataSource;

// A follower of a data source. Derived links react in the virtual functions.
class DataLink {
 public:
  DataLink() = default;
  virtual ~DataLink();
  DataLink(const DataLink&) = delete;
  DataLink& operator=(const DataLink&) = delete;

  DataSource* dataSource() const { return dataSource_; }
  void setDataSource(DataSource* dataSource);
  // The source's dataset, or nullptr.
  Dataset* dataset() const;
  // The source is enabled and its dataset open.
  bool active() const;

 protected:
  friend class DataSource;
  virtual void activeChanged() {}
  // `field` changed in the current row, or (nullptr) the current row is another or was reloaded.
  virtual void dataChanged(const Field* /*field*/) {}
  virtual void stateChanged() {}
  virtual void updateData() {}

 private:
  DataSource* dataSource_ = nullptr;
};

class DataSource : private DatasetObserver {
 public:
  explicit DataSource(Dataset* dataset = nullptr);
  ~DataSource() override;
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;

  Dataset* dataset() const { return dataset_; }
  void setDataset(Dataset* dataset);
  // A disabled source shows its links an inactive dataset.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // The dataset's state, Inactive without one or while disabled.
  DatasetState state() const;

  // `field` changed, or nullptr: the row moved, was reloaded, or the dataset opened or closed.
  std::function<void(DataSource&, const Field* field)> onDataChange;
  std::function<void(DataSource&)> onStateChange;
  // A post is starting.
  std::function<void(DataSource&)> onUpdateData;

 private:
  friend class DataLink;
  void addLink(DataLink* link);
  void removeLink(DataLink* link);
  template <typename Call>
  void eachLink(Call call);
  void dataChange(const Field* field);
  void stateChange();
  void activeChange();

  void datasetOpened(Dataset&) override;
  void datasetClosed(Dataset&) override;
  void rowsReset(Dataset&) override;
  void rowInserted(Dataset&, int row) override;
  void rowRemoved(Dataset&, int row) override;
  void rowChanged(Dataset&, int row, const Field* field) override;
  void currentRowChanged(Dataset&, int row) override;
  void stateChanged(Dataset&) override;
  void updatingRecord(Dataset&) override;
  void datasetDestroyed(Dataset&) override;

  Dataset* dataset_ = nullptr;
  bool enabled_ = true;
  std::vector<DataLink*> links_;
  DatasetState lastState_ = DatasetState::Inactive;
};

// The link of a data-aware editor to one field, found by name each time the dataset opens.
class FieldDataLink : public DataLink {
 public:
  const std::string& fieldName() const { return fieldName_; }
  void setFieldName(std::string name);
  // nullptr while inactive or when the dataset has no such field.
  Field* field() const { return field_; }

  // The field can take a typed value now or after edit(): active, field found, not read-only.
  bool canModify() const;
  // Puts the dataset into edit state when it browses; true when it is editing afterwards.
  bool edit();
  bool editing() const;
  // The control holds text not yet written to the field; cleared by reset() and after each
  // update or record change.
  void setModified() { modified_ = true; }
  bool modified() const { return modified_; }
  // Drops the control's pending text: onDataChange runs so it shows the field again.
  void reset();
  // Runs onUpdateData when the control holds pending text (editors call it on exit).
  void updateRecord();

  // Show the field's value (current row moved or the value changed).
  std::function<void()> onDataChange;
  // Editing began or ended.
  std::function<void()> onEditingChange;
  // Write the pending text into the field.
  std::function<void()> onUpdateData;
  // The dataset opened, closed, or the source was switched on or off.
  std::function<void()> onActiveChange;

 protected:
  void activeChanged() override;
  void dataChanged(const Field* field) override;
  void stateChanged() override;
  void updateData() override;

 private:
  void resolveField();

  std::string fieldName_;
  Field* field_ = nullptr;
  bool modified_ = false;
  bool editing_ = false;
};

}  // namespace nexor::db
