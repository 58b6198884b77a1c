#pragma once
// A Qt table model over a dataset, live with its rows, current row and state. Cells show the
// field's display text; edits go through the dataset (Edit, then the field's text), so the
// dataset's events and the field's validation run as for any editor.
//
// Two things a grid keeps beside the dataset:
// - client-only columns, whose values live in the model (ticks, a value worked out for display):
//   setting one neither edits nor marks the row, so cached updates never write it;
// - an optional new-item row on top, which shows a prompt and, while a row appended by it is being
//   inserted, that row.

#include <QAbstractTableModel>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/data_source.h"

namespace nexor::ui {

class DatasetModel : public QAbstractTableModel, private db::DatasetObserver {
  Q_OBJECT
 public:
  // The value a check-box column stores for ticked and unticked.
  struct CheckValues {
    std::string checked = "1";
    std::string unchecked = "0";
  };

  explicit DatasetModel(QObject* parent = nullptr);
  ~DatasetModel() override;

  db::Dataset* dataset() const { return dataset_; }
  void setDataset(db::Dataset* dataset);

  // The columns by field name; empty: every field of the dataset, in its order.
  void setColumns(std::vector<std::string> fieldNames);
  const std::string& columnField(int column) const;
  // -1 when no column shows the field (names compare case-insensitively).
  int columnOf(std::string_view fieldName) const;
  // The field behind a column, nullptr when the dataset has none of that name.
  db::Field* field(int column) const;

  void setCheckColumn(std::string_view fieldName, CheckValues values);
  bool isCheckColumn(int column) const;
  void setColumnReadOnly(std::string_view fieldName, bool readOnly);
  // The title of a column; without one, the field's display label.
  void setColumnCaption(std::string_view fieldName, const QString& caption);
  // A text shown while the mouse rests on a cell of the column.
  void setColumnHint(std::string_view fieldName, const QString& hint);
  // The column's cells line up so, whatever their field's type (numbers to the right, the rest to
  // the left without it): a number shown as text keeps to the right.
  void setColumnAlignment(std::string_view fieldName, Qt::Alignment alignment);
  // A read-only model never edits the dataset; client-only columns follow their own flag only.
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool readOnly() const { return readOnly_; }
  // Posts the row after each cell edit (otherwise the row is posted when the cursor leaves it).
  void setImmediatePost(bool on) { immediatePost_ = on; }

  // --- client-only columns ------------------------------------------------------------------
  // The fields that tell rows apart ("A;B" as a list). With them client-only values stay with
  // their rows when the rows are read again without a reopen; without them they are kept by
  // position. A reopen of the dataset always forgets them.
  void setKeyFields(std::vector<std::string> fieldNames);
  void setClientOnly(std::string_view fieldName, bool clientOnly = true);
  bool isClientOnly(int column) const;
  // The value a client-only column shows for a record: the one set, else the field's.
  void setClientValue(int record, std::string_view fieldName, const db::Value& value);

  // --- rows -----------------------------------------------------------------------------------
  // A new-item row on top showing `prompt` while no row is being inserted through it.
  void setNewItemRow(bool on, const QString& prompt = {});
  bool hasNewItemRow() const { return newItemRow_; }
  // The new-item row shows its prompt: no record is behind it.
  bool isPromptRow(int row) const { return newItemRow_ && row == 0 && !showsInsertOnTop_; }
  // The dataset row a model row shows (-1 for the prompt), and back (-1 when not shown).
  int recordOf(int row) const;
  int rowOfRecord(int record) const;

  // The value of a record (dataset row) in a column; client-only columns give their own.
  db::Value value(int record, int column) const;
  bool isChecked(int record, int column) const;
  // The message of the last refused edit.
  const QString& lastError() const { return lastError_; }
  // Writes `text` into a record's cell: through the dataset, or into a client-only column. False
  // (with lastError) when it was refused; the row then stays in editing with its previous value.
  bool setCellText(int record, int column, const QString& text);
  // Asked before an edit that comes through setData (a tick clicked or typed, a view's own
  // writes) reaches a record; false refuses it and nothing changes. Writes through setCellText
  // (editors the view has validated already, code) are not asked.
  std::function<bool(int record, int column, const QString& text)> onEdit;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The dataset's cursor is on `row` (a model row; -1: none).
  void cursorMoved(int row);
  void datasetStateChanged();

 private:
  struct Column {
    std::string fieldName;
    std::optional<CheckValues> check;
    bool readOnly = false;
    bool clientOnly = false;
    QString caption;
    QString hint;
    std::optional<Qt::Alignment> alignment;
  };
  // The values of one client-only field, by key text or by record.
  struct ClientValues {
    std::unordered_map<std::string, db::Value> byKey;
    std::vector<std::optional<db::Value>> byRecord;
  };

  void rebuildColumns();
  int datasetRows() const;
  Column* findColumn(std::string_view fieldName);
  template <typename Change>
  void changeColumn(std::string_view fieldName, Change change);
  bool moveTo(int record);
  bool writeCell(int record, int column, const std::string& text);
  std::string keyOf(int record) const;
  const db::Value* clientValue(int record, const std::string& fieldName) const;
  void forgetClientValues();
  bool insertingAtEnd() const;

  void datasetOpened(db::Dataset&) override;
  void datasetClosed(db::Dataset&) override;
  void rowsReset(db::Dataset&) override;
  void rowInserted(db::Dataset&, int row) override;
  void rowRemoved(db::Dataset&, int row) override;
  void rowChanged(db::Dataset&, int row, const db::Field* field) override;
  void currentRowChanged(db::Dataset&, int row) override;
  void stateChanged(db::Dataset&) override;
  void datasetDestroyed(db::Dataset&) override;

  db::Dataset* dataset_ = nullptr;
  std::vector<std::string> declared_;
  std::vector<Column> columns_;
  mutable std::vector<int> fieldIndex_;  // place of each column's field in the dataset, -1: unknown
  std::vector<Column> settings_;         // column settings by field, kept across rebuilds
  std::vector<std::string> keyFields_;
  std::map<std::string, ClientValues> client_;  // by upper-case field name
  int rows_ = 0;                                // dataset rows shown below the new-item row, or all
  bool readOnly_ = false;
  bool immediatePost_ = false;
  bool newItemRow_ = false;
  bool showsInsertOnTop_ = false;         // the new-item row shows the row being appended
  int insertedAt_ = -1, removedAt_ = -1;  // a dataset change being told to the views
  QString prompt_;
  QString lastError_;
};

// Case-insensitive comparison of field names.
bool sameField(std::string_view a, std::string_view b);

}  // namespace nexor::ui
