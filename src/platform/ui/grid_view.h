#pragma once
// A data grid over a dataset: columns by field, title clicks, hidden columns, check-box and button
// columns, client-only columns, cell colours from a draw callback, footer summaries, editable
// cells with validation, Enter moving to the next column, a new-item row on top and multi-row
// selection.

#include <QTableView>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/ui/control_events.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/grid_support.h"

namespace nexor::ui {

class FooterBar;

struct GridColumn {
  std::string fieldName;
  QString caption;
  int width = 0;  // pixels; 0: the view decides
  bool visible = true;
  bool focusable = true;
};

class GridView : public QWidget {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr, const QString& name = {});

  void setDataset(db::Dataset* dataset);
  // Follows the source's dataset (a source owned by another form works the same).
  void setDataSource(db::DataSource* source);
  db::Dataset* dataset() const { return model_.dataset(); }

  // Without columns the grid shows every field of the dataset.
  GridColumn& addColumn(const std::string& fieldName, const QString& caption = {}, int width = 0);
  GridColumn* column(std::string_view fieldName);
  void setColumnVisible(std::string_view fieldName, bool visible);
  bool columnVisible(std::string_view fieldName) const;
  void setColumnFocusable(std::string_view fieldName, bool focusable);
  void setCheckColumn(std::string_view fieldName, DatasetModel::CheckValues values = {});
  void setColumnReadOnly(std::string_view fieldName, bool readOnly);
  // Values of the column stay in the grid: they never edit or mark the row (see DatasetModel).
  void setClientOnly(std::string_view fieldName, bool clientOnly = true);
  void setKeyFieldNames(const std::string& names);
  // A button at the right of the column's cells; it and F3 in the column run onButtonClick.
  void setButtonColumn(std::string_view fieldName, bool button = true);

  void setReadOnly(bool readOnly);
  void setImmediatePost(bool on) { model_.setImmediatePost(on); }
  // Enter in the grid moves to the next focusable column, from the last one to the first column
  // of the next row.
  void setEnterMovesToNextCell(bool on) { enterMovesToNextCell_ = on; }
  // A row on top that appends a record when it gets the focus and shows it while it is inserted.
  void setNewItemRow(bool on, const QString& prompt = kNewItemPrompt);
  // A record being inserted starts on its first focusable column.
  void setFirstCellOnNewRecord(bool on) { firstCellOnNewRecord_ = on; }
  // Ctrl and Shift clicks select several rows.
  void setMultiSelect(bool on);
  std::vector<int> selectedRecords() const;
  void setSelectedRecords(const std::vector<int>& records);

  void addSummary(const std::string& fieldName, SummaryKind kind, const std::string& format = {});
  // A summary shown under another column than its field's.
  void addSummary(Summary summary);
  // The footer text under a column (empty without a summary).
  QString footerText(std::string_view fieldName) const;
  void setFooterVisible(bool visible);

  // The focused column's field; "" without one.
  std::string focusedField() const;
  void setFocusedField(std::string_view fieldName);
  // Moves the focused cell one focusable column to the right; from the last column to the first
  // one of the same row, or of the next row with `wrapToNextRow`.
  void moveToNextColumn(bool wrapToNextRow);

  CellStyleHandler& onCellStyle() { return delegate_->onCellStyle; }
  CellValidator onValidate;
  std::function<void(const std::string& fieldName)> onTitleClick;
  std::function<void(const std::string& fieldName)> onButtonClick;
  // The focus went to another column.
  std::function<void(const std::string& fieldName)> onFocusedFieldChanged;
  NotifyHandler onDblClick;

  static constexpr const char* kNewItemPrompt = "Clique aqui para incluir um novo registro";

  QTableView* table() { return &table_; }
  DatasetModel* model() { return &model_; }

 signals:
  void titleClicked(const QString& fieldName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void syncColumns();
  void followDatasetRow(int row);
  void currentCellChanged(const QModelIndex& current, const QModelIndex& previous);
  bool commitCell(const QModelIndex& index, const QString& text, QString& error);
  int columnIndex(std::string_view fieldName) const;
  int firstFocusableColumn() const;
  bool usableColumn(int column) const;
  void updatePromptSpan();

  std::vector<GridColumn> columns_;
  std::vector<Summary> summaries_;
  mutable SummaryTexts footerTexts_;
  DatasetModel model_;
  QTableView table_;
  GridDelegate* delegate_;
  FooterBar* footer_;
  std::vector<std::string> buttonColumns_;
  bool enterMovesToNextCell_ = false;
  bool firstCellOnNewRecord_ = false;
  bool following_ = false;
};

// The strip under a view that shows summaries aligned with the columns.
class FooterBar : public QWidget {
  Q_OBJECT
 public:
  using TextOf = std::function<QString(int logicalColumn)>;
  FooterBar(QWidget* parent, class QHeaderView* header, TextOf textOf);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QHeaderView* header_;
  TextOf textOf_;
};

}  // namespace nexor::ui
