#pragma once
// A tree over a DatasetModel: group rows by one or more fields (ascending), the records below
// them in the user's sort order and filter, and, under a record, the rows of a detail dataset
// whose key fields match the record's (a master-detail level with its own columns, framed by a
// caption row and a summary row). Group rows show "Caption: value" in the first column and the
// group summaries in the others, or, with group footers, a footer row after every group shows
// them, also while the group is closed.

#include <QAbstractItemModel>
#include <QStringList>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/dataset_model.h"
#include "platform/ui/grid_support.h"

namespace nexor::ui {

class GroupingModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  // NewItem: the new-item row while it shows its prompt (with a record typed in it, a Record).
  enum class RowKind { Group, Record, DetailCaptions, Detail, DetailFooter, GroupFooter, NewItem };

  // `source` has no new-item row of its own: its rows are the dataset's.
  explicit GroupingModel(DatasetModel* source, QObject* parent = nullptr);
  ~GroupingModel() override;

  struct GroupLevel {
    std::string fieldName;
    QString caption;
  };
  void setGroupLevels(std::vector<GroupLevel> levels);
  int groupLevelCount() const { return static_cast<int>(levels_.size()); }
  void setGroupSummaries(std::vector<Summary> summaries);
  // A row after each group (its sibling, so it shows whether the group is open or closed) with
  // the group's summaries, which the group row then leaves out.
  void setGroupFooters(bool on);
  bool groupFooters() const { return groupFooters_; }

  // A first row that shows `prompt` and, while the dataset inserts a row at its end, that row
  // (which joins the others in their order once posted).
  void setNewItemRow(bool on, const QString& prompt);
  bool hasNewItemRow() const { return newItemRow_; }
  bool isNewItemRow(const QModelIndex& index) const;

  // --- the detail level ---------------------------------------------------------------------
  // Rows of `detail` whose `detailKey` fields equal a record's `masterKey` fields show under it,
  // in the detail dataset's order; a record without any shows no expand button.
  void setDetail(DatasetModel* detail, std::vector<std::string> masterKey, std::vector<std::string> detailKey);
  DatasetModel* detail() const { return detail_; }
  // A row with the detail's captions before a record's detail rows, a row of summaries after them.
  void setDetailFrame(bool captions, bool footer);
  void setDetailSummaries(std::vector<Summary> summaries);
  // The detail summary of a record's rows under a detail column.
  QString detailFooterText(int record, int detailColumn) const;
  const std::vector<int>& detailRecordsOf(int record) const;

  // --- the user's sort and filter of the records --------------------------------------------
  struct SortKey {
    std::string fieldName;
    Qt::SortOrder order = Qt::AscendingOrder;
  };
  // Records sort by these fields within their groups (ties keep the dataset's order).
  void setSortKeys(std::vector<SortKey> keys);
  const std::vector<SortKey>& sortKeys() const { return sortKeys_; }
  // Only records whose text in the field is one of `texts` show; an empty list drops the filter.
  void setColumnFilter(const std::string& fieldName, const QStringList& texts);
  QStringList columnFilter(std::string_view fieldName) const;
  bool filtered() const { return !filters_.empty(); }
  void clearFilters();
  // The texts a filter on the field can choose from, over every record, sorted.
  QStringList filterValues(std::string_view fieldName) const;
  // The text of a record in a field as sort and filter read it.
  QString textOf(int record, std::string_view fieldName) const;
  // The records shown (filtered), in view order: groups as they come, sorted within.
  const std::vector<int>& recordsInViewOrder() const { return order_; }
  // The place of a record in that order, -1 when the filter leaves it out.
  int viewPositionOfRecord(int record) const;

  DatasetModel* source() const { return source_; }
  RowKind kind(const QModelIndex& index) const;
  // Rows of the detail level: its captions, its rows and its summaries.
  static bool isDetailLevel(RowKind kind) {
    return kind == RowKind::DetailCaptions || kind == RowKind::Detail || kind == RowKind::DetailFooter;
  }
  bool isGroup(const QModelIndex& index) const;
  // 0 for the first grouping level; records the level below the last, detail rows one more.
  int level(const QModelIndex& index) const;
  // The dataset row of a record; of a group row or its footer, the first row it covers; of a
  // detail level row, its record.
  int record(const QModelIndex& index) const;
  // The detail dataset row of a detail row; -1 for any other.
  int detailRecord(const QModelIndex& index) const;
  std::vector<int> records(const QModelIndex& index) const;
  // The row of a record (invalid when filtered out), of a detail row.
  QModelIndex indexOfRecord(int record, int column = 0) const;
  QModelIndex indexOfDetailRecord(int detailRecord, int column = 0) const;
  // A group row's identity across rebuilds: the group values from the first level down.
  QStringList groupPath(const QModelIndex& index) const;
  QModelIndex indexOfGroup(const QStringList& path) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The tree was rebuilt (rows, groups, order, filter or levels changed); views reopen their
  // groups.
  void rebuilt();

 private:
  struct Node;
  void rebuild();
  int recordBeingAppended() const;
  std::vector<int> acceptedInOrder() const;
  void attachDetails();
  Node* parentOf(const QModelIndex& index) const;
  Node* nodeOf(const QModelIndex& index) const;
  QModelIndex indexOfNode(const Node* node, int column) const;
  int detailRowCount(const Node& record) const;
  int firstDetailRow() const { return detailCaptions_ ? 1 : 0; }
  db::Value valueOf(int record, std::string_view fieldName) const;
  void sourceChanged(const QModelIndex& from, const QModelIndex& to);
  void detailChanged(const QModelIndex& from, const QModelIndex& to);
  bool touches(const DatasetModel& model, const QModelIndex& from, const QModelIndex& to,
               const std::vector<std::string>& fields) const;

  DatasetModel* source_;
  DatasetModel* detail_ = nullptr;
  std::vector<std::string> masterKey_, detailKey_;
  bool detailCaptions_ = false, detailFooter_ = false;
  std::vector<Summary> detailSummaries_;
  std::vector<GroupLevel> levels_;
  std::vector<Summary> summaries_;
  bool groupFooters_ = false;
  bool newItemRow_ = false;
  QString prompt_;
  int typedInNewItemRow_ = -1;  // the record shown in the new-item row, -1: the prompt
  std::vector<SortKey> sortKeys_;
  std::vector<std::pair<std::string, QStringList>> filters_;
  std::unique_ptr<Node> root_;
  std::vector<Node*> leafOfRecord_;
  std::vector<std::pair<Node*, int>> placeOfDetail_;  // record node and place among its details
  // The records' and the detail rows' key texts, kept until rows come, go or change key.
  std::vector<std::string> masterKeys_;
  std::unique_ptr<std::unordered_map<std::string, std::vector<int>>> detailByKey_;
  std::vector<int> order_;
  std::vector<int> positionOfRecord_;
};

}  // namespace nexor::ui
