#include "platform/ui/grouping_model.h"

#include <QFont>
#include <algorithm>
#include <map>

#include "platform/db/field.h"

namespace nexor::ui {

struct GroupingModel::Node {
  Node* parent = nullptr;
  int row = 0;  // position under the parent
  int level = -1;
  QString key;
  db::Value keyValue;
  int record = -1;  // data rows only
  std::vector<int> records;
  std::vector<std::unique_ptr<Node>> children;
  bool group() const { return record < 0; }
};

namespace {

// Ascending order of group values: numbers by value, dates by day, texts as written; NULL first.
bool lessValue(const db::Value& a, const db::Value& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
  if (a.isNumber() && b.isNumber()) return a.toFloat() < b.toFloat();
  if (a.type() == db::ValueType::DateTime && b.type() == db::ValueType::DateTime)
    return a.toDateTime() < b.toDateTime();
  return a.toText() < b.toText();
}

}  // namespace

GroupingModel::GroupingModel(DatasetModel* source, QObject* parent)
    : QAbstractItemModel(parent), source_(source), root_(std::make_unique<Node>()) {
  auto restructure = [this] { rebuild(); };
  connect(source_, &QAbstractItemModel::modelReset, this, restructure);
  connect(source_, &QAbstractItemModel::rowsInserted, this, restructure);
  connect(source_, &QAbstractItemModel::rowsRemoved, this, restructure);
  connect(source_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    // A changed group value moves the row to another group; anything else repaints in place.
    for (const GroupLevel& level : levels_) {
      const int c = source_->columnOf(level.fieldName);
      if (c < 0 || (c >= from.column() && c <= to.column())) return rebuild();
    }
    for (int r = from.row(); r <= to.row(); ++r) {
      QModelIndex leaf = indexOfRecord(r);
      if (!leaf.isValid()) continue;
      emit dataChanged(leaf.siblingAtColumn(from.column()), leaf.siblingAtColumn(to.column()));
      for (QModelIndex p = leaf.parent(); p.isValid(); p = p.parent()) {
        emit dataChanged(p.siblingAtColumn(0), p.siblingAtColumn(columnCount() - 1));
      }
    }
  });
  connect(source_, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
  rebuild();
}

GroupingModel::~GroupingModel() = default;

void GroupingModel::setGroupLevels(std::vector<GroupLevel> levels) {
  levels_ = std::move(levels);
  rebuild();
}

void GroupingModel::setGroupSummaries(std::vector<Summary> summaries) {
  summaries_ = std::move(summaries);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GroupingModel::rebuild() {
  beginResetModel();
  root_ = std::make_unique<Node>();
  const int rows = source_->rowCount();
  leafOfRecord_.assign(rows, nullptr);
  db::Dataset* ds = source_->dataset();
  std::vector<db::Field*> groupFields;
  for (const GroupLevel& level : levels_) groupFields.push_back(ds ? ds->findField(level.fieldName) : nullptr);

  std::vector<int> all(rows);
  for (int r = 0; r < rows; ++r) all[r] = r;
  root_->records = all;

  // Splits `node`'s rows by the field of `level`, recursively; rows keep their dataset order.
  std::function<void(Node&, int)> split = [&](Node& node, int level) {
    if (level >= static_cast<int>(groupFields.size())) {
      for (int r : node.records) {
        auto leaf = std::make_unique<Node>();
        leaf->parent = &node;
        leaf->level = static_cast<int>(groupFields.size());
        leaf->record = r;
        leaf->records = {r};
        leafOfRecord_[r] = leaf.get();
        node.children.push_back(std::move(leaf));
      }
    } else {
      std::vector<std::pair<db::Value, std::vector<int>>> groups;
      std::map<std::string, std::size_t> byText;
      db::Field* f = groupFields[level];
      for (int r : node.records) {
        db::Value v = f ? ds->valueAt(r, *f) : db::Value();
        const std::string text = v.isNull() ? std::string("\x01null") : v.toText();
        auto [it, added] = byText.emplace(text, groups.size());
        if (added) groups.push_back({v, {}});
        groups[it->second].second.push_back(r);
      }
      std::stable_sort(groups.begin(), groups.end(),
                       [](const auto& a, const auto& b) { return lessValue(a.first, b.first); });
      for (auto& [value, members] : groups) {
        auto group = std::make_unique<Node>();
        group->parent = &node;
        group->level = level;
        group->keyValue = value;
        group->key = f && !members.empty() ? QString::fromStdString(ds->displayTextAt(members.front(), *f)) : QString();
        group->records = std::move(members);
        split(*group, level + 1);
        node.children.push_back(std::move(group));
      }
    }
    for (std::size_t i = 0; i < node.children.size(); ++i) node.children[i]->row = static_cast<int>(i);
  };
  split(*root_, 0);
  endResetModel();
  emit rebuilt();
}

GroupingModel::Node* GroupingModel::nodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QModelIndex GroupingModel::indexOfNode(const Node* node, int column) const {
  if (!node || node == root_.get()) return {};
  return createIndex(node->row, column, const_cast<Node*>(node));
}

bool GroupingModel::isGroup(const QModelIndex& index) const { return index.isValid() && nodeOf(index)->group(); }

int GroupingModel::level(const QModelIndex& index) const { return index.isValid() ? nodeOf(index)->level : -1; }

int GroupingModel::record(const QModelIndex& index) const {
  if (!index.isValid()) return -1;
  const Node* n = nodeOf(index);
  return n->group() ? (n->records.empty() ? -1 : n->records.front()) : n->record;
}

const std::vector<int>& GroupingModel::records(const QModelIndex& index) const { return nodeOf(index)->records; }

QModelIndex GroupingModel::indexOfRecord(int record, int column) const {
  if (record < 0 || record >= static_cast<int>(leafOfRecord_.size())) return {};
  return indexOfNode(leafOfRecord_[record], column);
}

QStringList GroupingModel::groupPath(const QModelIndex& index) const {
  QStringList path;
  for (const Node* n = nodeOf(index); n && n != root_.get(); n = n->parent) {
    if (n->group()) path.prepend(n->key);
  }
  return path;
}

QModelIndex GroupingModel::indexOfGroup(const QStringList& path) const {
  const Node* n = root_.get();
  for (const QString& key : path) {
    auto it = std::find_if(n->children.begin(), n->children.end(),
                           [&](const auto& c) { return c->group() && c->key == key; });
    if (it == n->children.end()) return {};
    n = it->get();
  }
  return indexOfNode(n, 0);
}

QModelIndex GroupingModel::index(int row, int column, const QModelIndex& parent) const {
  const Node* p = nodeOf(parent);
  if (row < 0 || row >= static_cast<int>(p->children.size()) || column < 0 || column >= columnCount()) return {};
  return createIndex(row, column, p->children[row].get());
}

QModelIndex GroupingModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  return indexOfNode(nodeOf(child)->parent, 0);
}

int GroupingModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  return static_cast<int>(nodeOf(parent)->children.size());
}

int GroupingModel::columnCount(const QModelIndex&) const { return source_->columnCount(); }

QVariant GroupingModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Node* n = nodeOf(index);
  if (!n->group()) return source_->data(source_->index(n->record, index.column()), role);
  if (role == Qt::FontRole) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (role != Qt::DisplayRole) return {};
  db::Dataset* ds = source_->dataset();
  const std::string& field = source_->columnField(index.column());
  if (ds) {
    for (const Summary& s : summaries_) {
      if (sameField(s.fieldName, field)) return summaryText(*ds, s, n->records);
    }
  }
  if (index.column() == 0) {
    const GroupLevel& level = levels_[n->level];
    return (level.caption.isEmpty() ? QString::fromStdString(level.fieldName) : level.caption) + ": " + n->key;
  }
  return {};
}

bool GroupingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || nodeOf(index)->group()) return false;
  return source_->setData(source_->index(nodeOf(index)->record, index.column()), value, role);
}

QVariant GroupingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return source_->headerData(section, orientation, role);
}

Qt::ItemFlags GroupingModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Node* n = nodeOf(index);
  if (n->group()) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return source_->flags(source_->index(n->record, index.column()));
}

}  // namespace nexor::ui
