#pragma once
// The detail level of a master-detail grid: the detail dataset's model, its own columns, widths and
// summaries, and the painting of its rows (captions, data rows, the summary row) under a record.

#include <QPainter>
#include <QStyleOptionViewItem>
#include <string>
#include <vector>

#include "platform/ui/dataset_model.h"
#include "platform/ui/grid_support.h"
#include "platform/ui/grouping_model.h"

namespace nexor::ui {

struct DetailColumn {
  std::string fieldName;
  QString caption;
  int width = 80;
  bool visible = true;
};

class DetailLevel {
 public:
  DetailLevel();

  DatasetModel& model() { return model_; }
  const DatasetModel& model() const { return model_; }

  DetailColumn& addColumn(const std::string& fieldName, const QString& caption, int width);
  DetailColumn* column(std::string_view fieldName);
  const std::vector<DetailColumn>& columns() const { return columns_; }
  // The width of the visible columns together.
  int contentWidth() const;

  std::vector<Summary>& summaries() { return summaries_; }
  CellStyleHandler onCellStyle;

  struct RowToPaint {
    GroupingModel::RowKind kind;
    int record = -1;        // the master record
    int detailRecord = -1;  // detail rows
    int place = -1;         // the row's place among its record's detail rows
    bool selected = false;
    bool focused = false;
  };
  // Paints one row of the level with its first column starting at `left` (viewport coordinates).
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const RowToPaint& row, int left,
             const GroupingModel& grouping) const;

 private:
  void syncColumns();

  DatasetModel model_;
  std::vector<DetailColumn> columns_;
  std::vector<Summary> summaries_;
};

}  // namespace nexor::ui
