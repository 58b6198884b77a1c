#pragma once
// A Qt table model over a dataset, live with its rows, current row and state. Cells show the
// field's display text; edits go through the dataset (Edit, then the field's text), so the
// dataset's events and the field's validation run as for any editor.

#include <QAbstractTableModel>
#include <optional>
#include <string>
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
  void setColumnReadOnly(std::string_view fieldName, bool readOnly);
  // The title of a column; without one, the field's display label.
  void setColumnCaption(std::string_view fieldName, const QString& caption);
  // A read-only model never edits.
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool readOnly() const { return readOnly_; }
  // Posts the row after each cell edit (otherwise the row is posted when the cursor leaves it).
  void setImmediatePost(bool on) { immediatePost_ = on; }

  db::Value value(int row, int column) const;
  // The message of the last refused edit.
  const QString& lastError() const { return lastError_; }
  // Writes `text` into a cell through the dataset; false (with lastError) when it was refused, and
  // the row then stays in editing with its previous value.
  bool setCellText(int row, int column, const QString& text);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The dataset's cursor is on `row` (-1: none).
  void cursorMoved(int row);
  void datasetStateChanged();

 private:
  struct Column {
    std::string fieldName;
    std::optional<CheckValues> check;
    bool readOnly = false;
    QString caption;
  };

  void rebuildColumns();
  int visibleRows() const;
  Column* findColumn(std::string_view fieldName);
  bool moveTo(int row);
  bool writeCell(int row, int column, const std::string& text);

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
  std::vector<Column> settings_;  // check and read-only settings by field, kept across rebuilds
  int rows_ = 0;
  bool readOnly_ = false;
  bool immediatePost_ = false;
  QString lastError_;
};

// Case-insensitive comparison of field names.
bool sameField(std::string_view a, std::string_view b);

}  // namespace nexor::ui
