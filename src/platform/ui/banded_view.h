#pragma once
// The banded grid over a dataset: bands (a caption over their columns), frozen bands at the left
// and right that stay in view while the middle scrolls, multi-line column captions, columns and
// bands shown, hidden and sized at run time, grouping by fields with expandable group rows that
// show the group summaries, a detail level (another dataset's rows under each record, with their
// own columns, captions and summaries), a footer with the totals of what the view shows, the
// user's sort and column filter, client-only tick columns, editable cells with validation, button
// cells and Enter to the next cell, multi-row selection, and an API over the rows in view order
// (expanded groups and records, selection, focused row, top row) for keeping and restoring the
// grid's state across a re-query.

#include <QHash>
#include <QScrollBar>
#include <QSet>
#include <QTreeView>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/ui/banded_tree.h"
#include "platform/ui/control_events.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/detail_level.h"
#include "platform/ui/grid_support.h"
#include "platform/ui/grouping_model.h"

namespace nexor::ui {

class FooterBar;
class BandHeader;

// Where a band stays when the middle of the grid scrolls sideways.
enum class BandFreeze { None, Left, Right };

struct Band {
  QString caption;
  bool visible = true;
  bool fixedLeft = false;  // kept first and not movable
  BandFreeze freeze = BandFreeze::None;
};

struct BandedColumn {
  std::string fieldName;
  QString caption;
  int band = 0;
  int width = 0;
  bool visible = true;  // the column's own flag; it shows when its band shows too
  bool focusable = true;
  int minWidth = 0;
};

// One row of the view, as the state keeper reads it.
struct ViewRow {
  bool group = false;
  int level = 0;             // 0 for the first grouping level; records the level below the last
  int record = -1;           // dataset row (a group row: the first one it covers; a detail row: its record)
  std::vector<int> records;  // the dataset rows it covers
  bool detail = false;       // a row of the detail level: captions, a detail row or its summaries
  bool footer = false;       // a group's footer: its summaries (record: the group's first record)
  int detailRecord = -1;     // detail dataset row of a detail row
};

class BandedView : public QWidget {
  Q_OBJECT
 public:
  explicit BandedView(QWidget* parent = nullptr, const QString& name = {});
  ~BandedView() override;

  void setDataset(db::Dataset* dataset);
  void setDataSource(db::DataSource* source);
  db::Dataset* dataset() const { return model_.dataset(); }
  // The fields that tell records apart ("A;B"): expanded records and client-only values follow
  // them when the rows are read again.
  void setKeyFieldNames(const std::string& names);

  // --- bands and columns ----------------------------------------------------------------------
  int addBand(const QString& caption, bool fixedLeft = false);
  int addFrozenBand(const QString& caption, BandFreeze side);
  int bandCount() const { return static_cast<int>(bands_.size()); }
  const Band& band(int index) const { return bands_.at(index); }
  void setBandVisible(int index, bool visible);
  void setBandCaption(int index, const QString& caption);
  // Spreads `width` over the band's visible columns in proportion to their widths (none below
  // its minimum).
  void setBandWidth(int index, int width);
  int bandWidth(int index) const;
  // Bands that have a caption and at least one column showing, in screen order.
  QStringList visibleBandCaptions() const;

  BandedColumn& addColumn(int band, const std::string& fieldName, const QString& caption = {}, int width = 0);
  void setColumnVisible(std::string_view fieldName, bool visible);
  // The column shows: its own flag and its band's.
  bool columnVisible(std::string_view fieldName) const;
  // A carriage return in the caption starts a new line.
  void setColumnCaption(std::string_view fieldName, const QString& caption);
  QString columnCaption(std::string_view fieldName) const;
  // The caption of the band the column is in; empty without a column or a band caption.
  QString columnBandCaption(std::string_view fieldName) const;
  void setColumnWidth(std::string_view fieldName, int width);
  int columnWidth(std::string_view fieldName) const;
  void setColumnFocusable(std::string_view fieldName, bool focusable);
  void setColumnReadOnly(std::string_view fieldName, bool readOnly);
  void setCheckColumn(std::string_view fieldName, DatasetModel::CheckValues values = {});
  // Ticks and values of the column stay in the grid: they never edit or mark the row.
  void setClientOnly(std::string_view fieldName, bool clientOnly = true);
  // A button at the right of the column's cells; it and F3 in the column run onButtonClick.
  void setButtonColumn(std::string_view fieldName, bool button = true);
  // The column's cells read as links (underlined, in the link colour): one click on a record's cell
  // focuses the record and runs onHyperlinkClick.
  void setHyperlinkColumn(std::string_view fieldName, bool hyperlink = true);
  bool isHyperlinkColumn(std::string_view fieldName) const;
  // The model columns shown, left to right across the frozen bands and the middle.
  std::vector<int> columnsOnScreen() const;
  // At least this tall (the second row of the two-row header).
  void setHeaderHeight(int height);
  void setReadOnly(bool readOnly) { model_.setReadOnly(readOnly); }
  void setImmediatePost(bool on) { model_.setImmediatePost(on); }
  // A first row showing `prompt`: standing on it appends a record, typed there until it is
  // posted (then it takes its place among the others) or cancelled.
  void setNewItemRow(bool on, const QString& prompt = QStringLiteral("Clique aqui para incluir um novo registro"));
  // A record being inserted starts on its first focusable column.
  void setFirstCellOnNewRecord(bool on) { firstCellOnNewRecord_ = on; }

  // --- ticks --------------------------------------------------------------------------------
  bool isChecked(int record, std::string_view fieldName) const;
  // Through the cell, as a click would (a client-only column keeps it; otherwise the dataset).
  bool setChecked(int record, std::string_view fieldName, bool checked);
  // The records ticked in the column, in view order.
  std::vector<int> checkedRecords(std::string_view fieldName) const;

  // --- grouping, summaries ------------------------------------------------------------------
  void setGroupLevels(std::vector<GroupingModel::GroupLevel> levels);
  // A row of summaries after every group, shown also while the group is closed; the group rows then
  // show only their captions.
  void setGroupFooters(bool on) { grouping_.setGroupFooters(on); }
  // A summary in the footer (of the rows the view shows) and in every group row or group footer.
  void addSummary(const std::string& fieldName, SummaryKind kind, const std::string& format = {});
  void addSummary(Summary summary);
  QString footerText(std::string_view fieldName) const;
  // The text a row shows in a column (group rows: their caption or summary).
  QString cellText(int viewRow, std::string_view fieldName) const;

  // --- the detail level ---------------------------------------------------------------------
  // `detail`'s rows whose `detailKeyFields` equal a record's `masterKeyFields` ("A;B") show under
  // it, between a row of captions and a row of summaries; a record without any has no expand
  // button. The level is read-only.
  void setDetailDataset(db::Dataset* detail, const std::string& masterKeyFields, const std::string& detailKeyFields);
  DetailColumn& addDetailColumn(const std::string& fieldName, const QString& caption = {}, int width = 0);
  void setDetailColumnVisible(std::string_view fieldName, bool visible);
  void addDetailSummary(const std::string& fieldName, SummaryKind kind, const std::string& format = {});
  // The summary row of a record's detail rows under a detail column.
  QString detailFooterText(int record, std::string_view fieldName) const;
  std::vector<int> detailRecordsOf(int record) const;
  CellStyleHandler& onDetailCellStyle() { return detail_.onCellStyle; }
  DatasetModel* detailModel() { return &detail_.model(); }

  // --- the user's sort and filter -------------------------------------------------------------
  // A click on a title sorts by its column (again: the other way round).
  void setSortingEnabled(bool on) { sortingEnabled_ = on; }
  void setSortColumn(std::string_view fieldName, Qt::SortOrder order);
  void clearSort();
  // Filter buttons on the titles of the columns that allow it.
  void setColumnFilteringEnabled(bool on);
  void setColumnFilterable(std::string_view fieldName, bool filterable);
  // Only records whose text in the column is one of `texts` show; empty drops the filter.
  void setColumnFilter(std::string_view fieldName, const QStringList& texts);
  QStringList columnFilter(std::string_view fieldName) const;
  void clearColumnFilters();
  // The records the view shows (the filter's), in view order: what walking the grid visits.
  std::vector<int> recordsInViewOrder() const;

  // --- rows in view order ---------------------------------------------------------------------
  int viewRowCount() const;
  ViewRow viewRow(int index) const;
  bool isExpanded(int viewRow) const;
  void setExpanded(int viewRow, bool expanded);
  // Groups and records with detail rows. Nothing to do while all stay open since the last call
  // (no rebuild, no row closed): a re-query that kept its rows costs no new layout.
  void expandAll();
  void collapseAll();
  // Expanded groups by their values from the first level down. Open groups stay open across
  // rebuilds and re-queries; setting adds to them.
  std::vector<QStringList> expandedGroups() const;
  void setExpandedGroups(const std::vector<QStringList>& groups);
  std::vector<int> selectedRecords() const;
  void setSelectedRecords(const std::vector<int>& records);
  // The dataset row of the focused record (of a focused detail row: its record); -1 when a group
  // row or nothing is focused.
  int focusedRecord() const;
  // Focuses a record's row (expanding its groups) and moves the dataset there.
  void setFocusedRecord(int record);
  // Scrolls the least that brings the focused row into view.
  void showFocusedRow();
  // The detail dataset row focused; -1 when none.
  int focusedDetailRecord() const;
  void setFocusedDetailRecord(int detailRecord);
  int topViewRow() const;
  void setTopViewRow(int viewRow);
  // The view row of a data record, -1 when its groups are collapsed or the filter hides it.
  int viewRowOfRecord(int record) const;
  // The row standing for a record at a grouping level (its group at that level; below the last
  // level, the record's own row), opening the groups above it; -1 when the filter hides it.
  int viewRowOfRecordAtLevel(int record, int level);

  // --- editing and focus ----------------------------------------------------------------------
  // Enter and Tab move to the next focusable column, from the last one to the first of the next
  // record (Shift+Tab to the previous one). A record typed in the new-item row stays there until it
  // is posted: Enter or Tab on its last cell leaves the focus where it is.
  void setEnterMovesToNextCell(bool on);
  bool enterMovesToNextCell() const { return enterMovesToNextCell_; }
  std::string focusedField() const;
  void setFocusedField(std::string_view fieldName);
  void moveToNextColumn(bool wrapToNextRow);
  void moveToPreviousColumn();

  CellStyleHandler& onCellStyle() { return cellStyle_; }
  CellValidator onValidate;
  // Called by onValidate when it has dealt with the value itself (written it, or ended the row's
  // editing): the editor closes and the view writes nothing.
  void markCellHandled() { cellHandled_ = true; }
  // The focus moved to another column (of any row).
  std::function<void(const std::string& fieldName)> onFocusedFieldChanged;
  std::function<void(const std::string& fieldName)> onTitleClick;
  std::function<void(const std::string& fieldName)> onButtonClick;
  std::function<void(const std::string& fieldName)> onHyperlinkClick;
  // A record is about to get the focus (the original's CanFocusRecord).
  std::function<void(int record)> onFocusRecord;
  std::function<void(int detailRecord)> onFocusDetailRecord;
  // A double click on a record or a detail row (group rows open and close).
  NotifyHandler onDblClick;

  // The scrolling middle part; the frozen parts show only while a frozen band has a column showing.
  QTreeView* tree() { return &tree_; }
  QTreeView* frozenTree(BandFreeze side);
  DatasetModel* model() { return &model_; }
  GroupingModel* grouping() { return &grouping_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum Part { LeftPart, MiddlePart, RightPart };
  // Field names as the sets of button and unfilterable columns hold them.
  static QString nameKey(std::string_view fieldName);
  struct Flat {
    std::vector<QModelIndex> rows;
    QHash<QPair<quintptr, int>, int> position;  // (parent pointer, row) to view row
    std::vector<int> rowOfRecord;
  };

  void buildPart(Part part);
  BandedTree& part(Part p) { return *parts_[p]; }
  const BandedTree& part(Part p) const { return *parts_[p]; }
  Part partOf(const BandedColumn& column) const;
  void syncColumns();
  void applyVisibility();
  void layoutParts();
  void keepScrolling(Part from);
  void partExpanded(BandedTree& tree, const QModelIndex& index, bool expanded);
  int columnIndex(std::string_view fieldName) const;
  const Flat& flat() const;
  void flatChanged();
  QModelIndex indexOfViewRow(int viewRow) const;
  void followDatasetRow(int row);
  void focusChanged(const QModelIndex& current);
  bool commitCell(const QModelIndex& index, const QString& text, QString& error);
  CellContext cellOf(const QModelIndex& index) const;
  void paintStripRow(const BandedTree& tree, QPainter* painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const;
  void titleClicked(int logical);
  void filterButtonClicked(int logical, const QPoint& globalPos);
  void doubleClicked(const QModelIndex& index);
  void reopenRows();
  QString recordKey(int record) const;
  void setCurrent(const QModelIndex& index);
  bool usableColumn(int logical) const;
  int firstUsableColumn() const;
  void focusNewRecord();

  std::vector<Band> bands_;
  std::vector<BandedColumn> columns_;
  std::vector<Summary> summaries_;
  std::vector<std::string> keyFields_;
  CellStyleHandler cellStyle_;
  DatasetModel model_;
  DetailLevel detail_;
  GroupingModel grouping_;
  BandedTree tree_;
  std::array<BandedTree*, 3> parts_{};
  std::array<GridDelegate*, 3> delegates_{};
  std::array<BandHeader*, 3> bandHeaders_{};
  std::array<FooterBar*, 3> footers_{};
  std::array<bool, 3> hadColumns_{};
  std::vector<char> shownColumns_;  // per column and part, as last laid out
  QScrollBar* hbar_;
  QScrollBar* vbar_;
  QSet<QString> openGroups_;   // paths joined by U+001F
  QSet<QString> openRecords_;  // record keys
  QSet<QString> buttonColumns_;
  QSet<QString> hyperlinkColumns_;
  QSet<QString> unfilterable_;
  mutable SummaryTexts footerTexts_;
  mutable Flat flat_;
  mutable bool flatValid_ = false;
  bool sortingEnabled_ = false;
  bool filteringEnabled_ = false;
  bool enterMovesToNextCell_ = false;
  bool firstCellOnNewRecord_ = false;
  bool cellHandled_ = false;
  std::string focusedField_;
  bool restoring_ = false;
  bool following_ = false;
  bool syncing_ = false;
  bool allExpanded_ = false;  // every row open since the last expandAll
};

}  // namespace nexor::ui
