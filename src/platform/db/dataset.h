#pragma once
// A dataset: rows held in memory, a cursor over them, fields by name, the edit states and the
// events screens hang their rules on, and optionally cached updates that an update object or a
// hook writes to the database later. Query and MemDataset fill it; grids and data-aware controls
// follow it through DatasetObserver and DataSource (data_source.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/packed_row.h"
#include "platform/db/value.h"

namespace nexor::db {

class DatasetObserver;
class UpdateSql;

enum class DatasetState { Inactive, Browse, Edit, Insert };

// Of a row, while updates are cached: what ApplyUpdates will write for it.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

enum class UpdateKind { Modify, Insert, Delete };

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // text values match fields that begin with them
};

// Names a row across inserts and deletes of other rows. After a close and a reopen it names the
// row at the same fetch position, as the original's bookmarks did.
struct Bookmark {
  std::uint64_t id = 0;
  bool empty() const { return id == 0; }
  friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

class Dataset {
 public:
  using Event = std::function<void(Dataset&)>;
  // Writes one cached row its own way; the fields read that row (value() the new values,
  // oldValue() the old ones). Throwing fails the apply.
  using UpdateRecordHandler = std::function<void(Dataset&, UpdateKind)>;

  Dataset();
  virtual ~Dataset();
  Dataset(const Dataset&) = delete;
  Dataset& operator=(const Dataset&) = delete;

  // The component name, used in error texts ("Q_Item: Field 'X' not found").
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // --- opening and closing -----------------------------------------------------------------
  void open();
  // Discards the rows, an edit in progress and any pending cached updates.
  void close();
  bool active() const { return state_ != DatasetState::Inactive; }
  void setActive(bool active) { active ? open() : close(); }
  DatasetState state() const { return state_; }

  // --- fields ------------------------------------------------------------------------------
  int fieldCount() const { return static_cast<int>(fields_.size()); }
  Field& field(int index) const;
  // Case-insensitive; raises "Field 'X' not found" when there is none.
  Field& fieldByName(std::string_view name) const;
  Field* findField(std::string_view name) const;
  // Declared fields outlive close and open, so handlers and formats set on them stay.
  Field& addCalculatedField(const std::string& name, FieldType type, int size = 0);
  Field& addClientField(const std::string& name, FieldType type, int size = 0);

  // --- cursor ------------------------------------------------------------------------------
  // Moving while editing posts first when the row was modified and cancels otherwise.
  void first();
  void last();
  void next();
  void prior();
  // Moves by `distance` rows, returning how many it moved (negative backwards).
  int moveBy(int distance);
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool isEmpty() const { return rowCount() == 0; }
  // Rows visible to the cursor (cached deletes are not), without a row being inserted.
  int recordCount() const;
  // What a grid shows: the visible rows, with a row being inserted.
  int rowCount() const { return static_cast<int>(rows_.size() - deletedCount_); }
  // 1-based; 0 without a current row.
  int recNo() const { return current_ < 0 ? 0 : current_ + 1; }
  // Raises for a number outside 1..recordCount.
  void setRecNo(int recNo);

  Bookmark bookmark() const;
  bool bookmarkValid(Bookmark bookmark) const;
  // Raises "Record not found" when the row is gone.
  void gotoBookmark(Bookmark bookmark);

  // `fields` is "A;B"; one value per field. Searches from the first row; moves there when found.
  bool locate(std::string_view fields, const std::vector<Value>& values, LocateOptions options = {});
  bool locate(std::string_view fields, const Value& value, LocateOptions options = {});
  // The value of `resultField` in the first row matching, without moving; NULL when none.
  Value lookup(std::string_view fields, const std::vector<Value>& values, std::string_view resultField);

  // Random access for grids and reports, by 0-based row; the current row reads its edit buffer.
  int currentRow() const { return current_; }
  Value valueAt(int row, const Field& field) const;
  std::string displayTextAt(int row, const Field& field) const;
  UpdateStatus updateStatusAt(int row) const;

  // --- editing -----------------------------------------------------------------------------
  // A new row before the current one.
  void insert();
  // A new row after the last.
  void append();
  // Raises on an empty dataset.
  void edit();
  // Nothing happens in browse state.
  void post();
  void cancel();
  // Deletes the current row (an insert in progress is cancelled instead).
  void deleteRecord();
  // A data field was set since the edit or insert began.
  bool modified() const { return modified_; }
  // Status of the current row.
  UpdateStatus updateStatus() const;

  // --- cached updates ----------------------------------------------------------------------
  bool cachedUpdates() const { return cachedUpdates_; }
  // Raises while updates are pending.
  void setCachedUpdates(bool cached);
  UpdateSql* updateObject() const { return updateObject_; }
  void setUpdateObject(UpdateSql* updateObject) { updateObject_ = updateObject; }
  UpdateRecordHandler onUpdateRecord;
  bool updatesPending() const;
  // Writes every pending row in row order through onUpdateRecord or the update object; posts an
  // edit first. A failure raises and leaves the cache exactly as it was.
  void applyUpdates();
  // The database has the rows: all become unmodified, cached deletes go away.
  void commitUpdates();
  // Restores every row as it was read.
  void cancelUpdates();
  // Undoes the current row's cached change: an edit in progress is cancelled, a modified row gets
  // its values as read back, a cached insert goes away. Cancelling a new row ends it there.
  void revertRecord();
  // The current row's stored copy takes the data field's value, as the database now holds it after
  // a write of its own: a cancel of the edit in progress, or a revert of the row's cached changes,
  // comes back to it; the edit buffer takes it too. A row being inserted has no stored copy: only
  // its buffer changes. The value is of the field's type.
  void acceptStoredValue(Field& field, const Value& value);
  // The connection the update object writes on; nullptr when the dataset has none.
  virtual Connection* updateConnection() const { return nullptr; }
  // While a row is written: what the update object's modify statement found in it when the row's
  // edit began; nullptr when nothing was read (a new row, no update object).
  const std::vector<Value>* applyBaseline() const { return applying_ ? applyBaseline_ : nullptr; }

  // --- observers ---------------------------------------------------------------------------
  void addObserver(DatasetObserver* observer);
  void removeObserver(DatasetObserver* observer);
  // Nests; while disabled observers hear nothing, and on the last enable they are told once.
  void disableControls();
  void enableControls();
  bool controlsDisabled() const { return disableCount_ > 0; }

  // --- events, in the order the operations run them ----------------------------------------
  Event beforeOpen, afterOpen, beforeClose, afterClose;
  Event beforeInsert, onNewRecord, afterInsert;
  Event beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
  Event beforeDelete, afterDelete, beforeScroll, afterScroll;
  // Fills calculated fields of the row being calculated (fields read and write that row).
  Event onCalcFields;

 protected:
  // The data fields' values packed in one block, the other fields' beside them.
  struct Cells {
    PackedRow data;            // data fields, in data field order
    std::vector<Value> extra;  // calculated and client fields, in field order; shorter while unset
    // As the source read them: conformed to their columns and fields when read.
    bool asRead = false;
  };
  struct Row {
    Cells cells;
    std::unique_ptr<Cells> original;  // as read, once a cached change touched it
    UpdateStatus status = UpdateStatus::Unmodified;
    bool deleted = false;  // a cached delete: hidden from the cursor until committed
    std::uint64_t id = 0;
    // The stored row at its first edit since it was read or last written, for the modify to
    // check against; read once, null when there was nothing to read.
    std::shared_ptr<const std::vector<Value>> baseline;
    bool baselineRead = false;
  };

  // Builds the data fields and hands the rows over with loadRows.
  virtual void openCursor() = 0;
  virtual void closeCursor() {}
  // Makes the data fields those of `columns`, in that order, keeping the objects (and their
  // formats and handlers) of fields of the same name; calculated and client fields follow.
  void setDataFields(const std::vector<ColumnInfo>& columns);
  Field& addDataField(const std::string& name, FieldType type, int size);
  // Rows hold data fields only, in data field order; values are converted to the field types.
  // `origin` names rows a source can tell apart (a query's reused result), 0 for any others: a
  // reopen under disabled controls that loads the rows of the same origin, unchanged since, tells
  // the observers only where the cursor is, so grids keep their rows as they were.
  void loadRows(std::vector<std::vector<Value>> rows, std::uint64_t origin = 0);
  // The same for rows packed by the source; `conform` as PackedResult has it (empty: none).
  void loadRows(std::vector<PackedRow> rows, std::vector<FieldType> conform, std::uint64_t origin = 0);
  int dataFieldCount() const { return dataFieldCount_; }
  // Drops every row (and any edit or cached change) and stays open.
  void clearRows();

 private:
  friend class Field;

  Field& addField(const std::string& name, FieldType type, int size, FieldKind kind);
  void reindexFields();
  std::string fieldError(std::string_view text) const;
  void checkActive() const;

  // The value fields read: of the row being calculated or applied, else of the edit buffer, else
  // of the current row; NULL when there is none.
  Value readValue(int index) const;
  Value readOldValue(int index) const;
  void storeFieldValue(Field& field, Value value);
  // A field's value in stored cells, and all of them in field order.
  Value cellValue(const Cells& cells, int index) const;
  std::vector<Value> unpack(const Cells& cells) const;
  // The buffer's values as stored cells.
  Cells pack(std::vector<Value> values) const;

  std::size_t storageIndex(int row) const;
  int visibleIndexOf(std::uint64_t id) const;
  int findRow(std::string_view fields, const std::vector<Value>& values, LocateOptions options) const;
  // Posts a modified edit, cancels an unmodified one.
  void checkBrowseMode();
  void moveTo(int row);
  void calculate(std::vector<Value>& values);
  void calculate(Cells& cells);
  void setExtra(Cells& cells, std::size_t index, Value value) const;
  void calculateAll();
  void beginNewRow(bool atEnd);
  void requireFields(const std::vector<Value>& values) const;
  void discardRows();
  // Runs onUpdateRecord or the update object with the fields reading these values.
  void writeWithContext(UpdateKind kind, const std::vector<Value>* newValues, const std::vector<Value>* oldValues,
                        const Row* row = nullptr);
  void readBaseline(Row& row);
  static void forgetBaseline(Row& row);

  // Observer fan-out; dropped (and remembered) while controls are disabled.
  template <typename Call>
  void notify(Call call);
  void setState(DatasetState state);

  std::string name_;
  DatasetState state_ = DatasetState::Inactive;
  std::vector<std::unique_ptr<Field>> fields_;  // data fields first
  int dataFieldCount_ = 0;

  std::vector<Row> rows_;                     // storage order: the order of the cursor and of apply
  mutable std::vector<std::size_t> visible_;  // storage index of each visible row, when some are deleted
  mutable bool visibleDirty_ = false;
  std::size_t deletedCount_ = 0;
  std::uint64_t nextId_ = 1;
  int current_ = -1;  // visible row, -1 when none
  bool eof_ = true, bof_ = true;

  std::vector<Value> buffer_;  // the edit buffer in edit and insert state
  bool modified_ = false;
  // The row OnCalcFields is filling: the edit buffer, or stored cells.
  std::vector<Value>* calcRow_ = nullptr;
  Cells* calcCells_ = nullptr;
  // What the source conformed each data column to when read (Unknown: as stored).
  std::vector<FieldType> conform_;
  const std::vector<Value>* applyNew_ = nullptr;  // the row being written
  const std::vector<Value>* applyOld_ = nullptr;
  const std::vector<Value>* applyBaseline_ = nullptr;
  bool applying_ = false;

  bool cachedUpdates_ = false;
  UpdateSql* updateObject_ = nullptr;

  std::vector<DatasetObserver*> observers_;
  int disableCount_ = 0;
  bool missedWhileDisabled_ = false;
  bool openCloseMissed_ = false;
  DatasetState stateWhenDisabled_ = DatasetState::Inactive;
  std::uint64_t origin_ = 0;  // of the rows as loaded; 0 once any row changed
  std::uint64_t originWhenDisabled_ = 0;
};

}  // namespace nexor::db
