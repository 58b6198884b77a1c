#pragma once
// A tree over a DatasetModel: group rows by one or more fields (ascending), data rows below them.
// Group rows show "Caption: value" in the first column and the group summaries in the others.

#include <QAbstractItemModel>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dataset_model.h"
#include "platform/ui/grid_support.h"

namespace nexor::ui {

class GroupingModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit GroupingModel(DatasetModel* source, QObject* parent = nullptr);
  ~GroupingModel() override;

  struct GroupLevel {
    std::string fieldName;
    QString caption;
  };
  void setGroupLevels(std::vector<GroupLevel> levels);
  int groupLevelCount() const { return static_cast<int>(levels_.size()); }
  void setGroupSummaries(std::vector<Summary> summaries);

  DatasetModel* source() const { return source_; }
  bool isGroup(const QModelIndex& index) const;
  // 0 for the first grouping level; data rows have the level below the last one.
  int level(const QModelIndex& index) const;
  // The dataset row of a data row; of a group row, the first row it covers.
  int record(const QModelIndex& index) const;
  const std::vector<int>& records(const QModelIndex& index) const;
  // The data row of a dataset row.
  QModelIndex indexOfRecord(int record, int column = 0) const;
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
  // The tree was rebuilt (rows, groups or levels changed); views reopen their groups.
  void rebuilt();

 private:
  struct Node;
  void rebuild();
  Node* nodeOf(const QModelIndex& index) const;
  QModelIndex indexOfNode(const Node* node, int column) const;

  DatasetModel* source_;
  std::vector<GroupLevel> levels_;
  std::vector<Summary> summaries_;
  std::unique_ptr<Node> root_;
  std::vector<Node*> leafOfRecord_;
};

}  // namespace nexor::ui
