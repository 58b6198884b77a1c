#pragma once
// The banded, grouped grid over a dataset: bands (a caption over their columns, a fixed band at
// the left), multi-line column captions, columns and bands shown or hidden at run time, grouping
// by fields with expandable group rows that show the group summaries, a footer with the totals,
// multi-row selection, and an API over the rows in view order (expanded groups, selection, focused
// row, top row) for keeping and restoring the grid's state across a re-query.

#include <QSet>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/grid_support.h"
#include "platform/ui/grouping_model.h"

namespace nexor::ui {

class FooterBar;
class BandHeader;

struct Band {
  QString caption;
  bool visible = true;
  bool fixedLeft = false;  // kept first and not movable
};

struct BandedColumn {
  std::string fieldName;
  QString caption;
  int band = 0;
  int width = 0;
  bool visible = true;  // the column's own flag; it shows when its band shows too
};

// One row of the view, as the state keeper reads it.
struct ViewRow {
  bool group = false;
  int level = 0;             // 0 for the first grouping level; data rows the level below the last
  int record = -1;           // dataset row (a group row: the first one it covers)
  std::vector<int> records;  // the dataset rows it covers
};

class BandedView : public QWidget {
  Q_OBJECT
 public:
  explicit BandedView(QWidget* parent = nullptr, const QString& name = {});
  ~BandedView() override;

  void setDataset(db::Dataset* dataset);
  void setDataSource(db::DataSource* source);
  db::Dataset* dataset() const { return model_.dataset(); }

  int addBand(const QString& caption, bool fixedLeft = false);
  int bandCount() const { return static_cast<int>(bands_.size()); }
  const Band& band(int index) const { return bands_.at(index); }
  void setBandVisible(int index, bool visible);
  void setBandCaption(int index, const QString& caption);
  // Bands that have a caption and at least one column showing, in screen order.
  QStringList visibleBandCaptions() const;

  BandedColumn& addColumn(int band, const std::string& fieldName, const QString& caption = {}, int width = 0);
  void setColumnVisible(std::string_view fieldName, bool visible);
  // The column shows: its own flag and its band's.
  bool columnVisible(std::string_view fieldName) const;
  // A carriage return in the caption starts a new line.
  void setColumnCaption(std::string_view fieldName, const QString& caption);
  QString columnCaption(std::string_view fieldName) const;
  void setCheckColumn(std::string_view fieldName, DatasetModel::CheckValues values = {});
  void setReadOnly(bool readOnly) { model_.setReadOnly(readOnly); }

  void setGroupLevels(std::vector<GroupingModel::GroupLevel> levels);
  // A summary in the footer and in every group row.
  void addSummary(const std::string& fieldName, SummaryKind kind, const std::string& format = {});
  QString footerText(std::string_view fieldName) const;
  // The text a row shows in a column (group rows: their caption or summary).
  QString cellText(int viewRow, std::string_view fieldName) const;

  // --- rows in view order --------------------------------------------------------------------
  int viewRowCount() const;
  ViewRow viewRow(int index) const;
  bool isExpanded(int viewRow) const;
  void setExpanded(int viewRow, bool expanded);
  void expandAll();
  void collapseAll();
  // Expanded groups by their values from the first level down. Open groups stay open across
  // rebuilds and re-queries; setting adds to them.
  std::vector<QStringList> expandedGroups() const;
  void setExpandedGroups(const std::vector<QStringList>& groups);
  std::vector<int> selectedRecords() const;
  void setSelectedRecords(const std::vector<int>& records);
  // The dataset row of the focused data row; -1 when a group row or nothing is focused.
  int focusedRecord() const;
  // Focuses a record's row (expanding its groups) and moves the dataset there.
  void setFocusedRecord(int record);
  int topViewRow() const;
  void setTopViewRow(int viewRow);
  // The view row of a data record, -1 when its groups are collapsed.
  int viewRowOfRecord(int record) const;

  CellStyleHandler& onCellStyle() { return delegate_->onCellStyle; }
  std::function<void(const std::string& fieldName)> onTitleClick;
  // A record is about to get the focus (the original's CanFocusRecord).
  std::function<void(int record)> onFocusRecord;

  QTreeView* tree() { return &tree_; }
  DatasetModel* model() { return &model_; }
  GroupingModel* grouping() { return &grouping_; }

 private:
  void syncColumns();
  void applyVisibility();
  QModelIndex indexOfViewRow(int viewRow) const;
  void followDatasetRow(int row);
  void focusChanged(const QModelIndex& current);
  int columnIndex(std::string_view fieldName) const;

  std::vector<Band> bands_;
  std::vector<BandedColumn> columns_;
  std::vector<Summary> summaries_;
  DatasetModel model_;
  GroupingModel grouping_;
  QTreeView tree_;
  GridDelegate* delegate_;
  BandHeader* bandHeader_;
  FooterBar* footer_;
  void reopenGroups();
  QSet<QString> openGroups_;  // paths joined by U+001F
  bool restoring_ = false;
  bool following_ = false;
};

}  // namespace nexor::ui
