/*
 * Presents a flat DatasetModel as a tree. Records are filtered by sets of texts per field,
 * stable-sorted by the sort keys and split into nested group nodes by the group level fields.
 * Options add a footer row after each group, a new-item row on top, and detail rows under each
 * record, taken from a second DatasetModel and joined by key fields. rebuild recreates the whole
 * Node tree inside a model reset and refills the tables (leafOfRecord_, positionOfRecord_, order_,
 * placeOfDetail_) that map source and detail rows back to tree indexes. Each index stores its
 * parent node: nodeOf finds the child node, and detail-level rows have no node, so kind works them
 * out from their position. A source change either rebuilds, when it touches a field that decides
 * where rows go, or repaints the affected rows and marks their cached summaries stale.
 */
#include "platform/ui/grouping_model.h"

#include <QCollator>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>

#include "platform/db/field.h"

namespace nexor::ui {

// A group row (record < 0) or a record row. Indexes point at the node of their parent row; a
// record's detail level rows have no node of their own.
struct GroupingModel::Node {
  Node* parent = nullptr;
  // This is the index among the parent's children. It is renumbered after every insertion into the
  // parent.
  int row = 0;  // position under the parent
  // For groups and footers this is their depth. Leaves and the new-item row get the number of
  // levels, and the root keeps -1.
  int level = -1;
  // This is -1 for groups, footers and an empty new-item row; the root also has -1, which is what
  // makes it count as a group.
  int record = -1;
  std::vector<int> records;  // groups: every record below
  std::vector<std::unique_ptr<Node>> children;
  std::vector<int> details;  // records: the detail dataset rows under it
  // The display text of the group's first record. groupPath and indexOfGroup match groups by it.
  QString key;
  // The raw value, used to order sibling groups.
  db::Value keyValue;
  const Node* footerOf = nullptr;  // a group footer: the group it sums
  bool newItem = false;            // the new-item row (record: the row typed in it, or -1)
  // Group summaries (groups) or detail footer texts (records), worked out when first painted.
  mutable std::vector<QString> summaryTexts;
  mutable bool summariesValid = false;
  // The root also satisfies this test, so nodeOf resolves top-level indexes through its children.
  bool group() const { return record < 0 && !footerOf && !newItem; }
  bool footer() const { return footerOf != nullptr; }
};

namespace {

// Ascending order of values: numbers by value, dates by day, texts as written; NULL first.
bool lessValue(const db::Value& a, const db::Value& b) {
  // NULL sorts before any value, and two NULLs compare equal. Values of mixed kinds fall back to
  // comparing their texts.
  if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
  if (a.isNumber() && b.isNumber()) return a.toFloat() < b.toFloat();
  if (a.type() == db::ValueType::DateTime && b.type() == db::ValueType::DateTime)
    return a.toDateTime() < b.toDateTime();
  return a.toText() < b.toText();
}

// A row's key values as one text to hash: numbers by their bits (1 and 1.0 alike), texts as
// written, NULL apart.
std::string keyText(const db::Dataset& dataset, int row, const std::vector<db::Field*>& fields) {
  std::string key;
  for (const db::Field* f : fields) {
    const db::Value v = f ? dataset.valueAt(row, *f) : db::Value();
    // Numbers are keyed by their double bits, so an integer field and a float field holding the
    // same number give the same key on the master and detail sides.
    if (v.isNumber()) {
      const double number = v.toFloat();
      // The 'n', 'z' and 't' prefixes stop a number, a NULL and a text from giving the same key.
      // The separator after each text keeps "ab","c" apart from "a","bc".
      key += 'n';
      key.append(reinterpret_cast<const char*>(&number), sizeof number);
    } else if (v.isNull()) {
      key += 'z';
    } else {
      key += 't' + v.toText() + '\x1f';
    }
  }
  return key;
}

std::vector<db::Field*> fieldsOf(const db::Dataset* dataset, const std::vector<std::string>& names) {
  std::vector<db::Field*> out;
  // A missing field or dataset stays nullptr, and keyText reads it as NULL.
  for (const std::string& name : names) out.push_back(dataset ? dataset->findField(name) : nullptr);
  return out;
}

// One sort key's values for every record, compared as the view shows them: texts by the
// collation of the user's language, other values by lessValue.
class SortColumn {
 public:
  // Collation sort keys are built once per record here, instead of at each comparison, and they
  // ignore case.
  SortColumn(const std::vector<db::Value>& values, Qt::SortOrder order) : values_(values), order_(order) {
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Values are indexed by record number. Records that were filtered out hold default values and
    // are never compared.
    for (const db::Value& v : values_) {
      texts_.push_back(v.textIf()
                           ? std::optional<QCollatorSortKey>(collator.sortKey(QString::fromStdString(*v.textIf())))
                           : std::nullopt);
    }
  }
  // <0, 0, >0 as record a comes before, with or after b.
  int compare(int a, int b) const {
    int c = 0;
    // The collation is used only when both values are texts; any other pair goes through
    // lessValue.
    if (texts_[a] && texts_[b]) {
      c = texts_[a]->compare(*texts_[b]);
    } else {
      c = lessValue(values_[a], values_[b]) ? -1 : lessValue(values_[b], values_[a]) ? 1 : 0;
    }
    // Descending order negates the result, so ties stay ties and the stable sort keeps source
    // order for them.
    return order_ == Qt::DescendingOrder ? -c : c;
  }

 private:
  std::vector<db::Value> values_;
  std::vector<std::optional<QCollatorSortKey>> texts_;
  Qt::SortOrder order_;
};

QFont boldFont() {
  QFont bold;
  bold.setBold(true);
  return bold;
}

}  // namespace

GroupingModel::GroupingModel(DatasetModel* source, QObject* parent)
    : QAbstractItemModel(parent), source_(source), root_(std::make_unique<Node>()) {
  // Rows coming or going renumber the records, so the cached master keys indexed by record must be
  // read again.
  auto restructure = [this] {
    masterKeys_.clear();
    rebuild();
  };
  connect(source_, &QAbstractItemModel::modelReset, this, restructure);
  connect(source_, &QAbstractItemModel::rowsInserted, this, restructure);
  connect(source_, &QAbstractItemModel::rowsRemoved, this, restructure);
  connect(source_, &QAbstractItemModel::dataChanged, this, &GroupingModel::sourceChanged);
  // headerData is forwarded from the source, so header changes are passed on as they come.
  connect(source_, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
  // A row typed in the new-item row takes its place among the others once it is no longer
  // being inserted.
  connect(source_, &DatasetModel::datasetStateChanged, this, [this] {
    // After a post, recordBeingAppended becomes -1 while typedInNewItemRow_ still holds the
    // record; the rebuild then moves it among the sorted rows.
    if (newItemRow_ && recordBeingAppended() != typedInNewItemRow_) rebuild();
  });
  rebuild();
}

void GroupingModel::setNewItemRow(bool on, const QString& prompt) {
  newItemRow_ = on;
  prompt_ = prompt;
  rebuild();
}

int GroupingModel::recordBeingAppended() const {
  const db::Dataset* ds = source_->dataset();
  if (!newItemRow_ || !ds || !ds->active() || ds->state() != db::DatasetState::Insert) return -1;
  const int row = ds->currentRow();
  // Only an insert at the last source row counts as typed in the new-item row; an insert anywhere
  // else gives -1.
  return row == source_->rowCount() - 1 ? row : -1;
}

bool GroupingModel::isNewItemRow(const QModelIndex& index) const {
  const Node* n = index.isValid() ? nodeOf(index) : nullptr;
  return n && n->newItem;
}

GroupingModel::~GroupingModel() = default;

void GroupingModel::setGroupLevels(std::vector<GroupLevel> levels) {
  levels_ = std::move(levels);
  rebuild();
}

void GroupingModel::setGroupSummaries(std::vector<Summary> summaries) {
  summaries_ = std::move(summaries);
  // The tree keeps its shape: every cached summary text is marked stale, and the top-level rows
  // are repainted.
  std::function<void(Node&)> stale = [&](Node& n) {
    n.summariesValid = false;
    for (auto& child : n.children) stale(*child);
  };
  stale(*root_);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GroupingModel::setGroupFooters(bool on) {
  // Setting the same value again skips the rebuild.
  if (groupFooters_ == on) return;
  groupFooters_ = on;
  rebuild();
}

void GroupingModel::setDetail(DatasetModel* detail, std::vector<std::string> masterKey,
                              std::vector<std::string> detailKey) {
  // The old detail model's connections are dropped so that it no longer triggers rebuilds.
  if (detail_) disconnect(detail_, nullptr, this, nullptr);
  detail_ = detail;
  masterKey_ = std::move(masterKey);
  detailKey_ = std::move(detailKey);
  masterKeys_.clear();
  // Both key caches are dropped because the key fields may have changed.
  detailByKey_.reset();
  if (detail_) {
    auto restructure = [this] {
      detailByKey_.reset();
      rebuild();
    };
    connect(detail_, &QAbstractItemModel::modelReset, this, restructure);
    connect(detail_, &QAbstractItemModel::rowsInserted, this, restructure);
    connect(detail_, &QAbstractItemModel::rowsRemoved, this, restructure);
    connect(detail_, &QAbstractItemModel::dataChanged, this, &GroupingModel::detailChanged);
  }
  rebuild();
}

void GroupingModel::setDetailFrame(bool captions, bool footer) {
  detailCaptions_ = captions;
  detailFooter_ = footer;
  rebuild();
}

void GroupingModel::setDetailSummaries(std::vector<Summary> summaries) {
  detailSummaries_ = std::move(summaries);
  rebuild();
}

void GroupingModel::setSortKeys(std::vector<SortKey> keys) {
  sortKeys_ = std::move(keys);
  rebuild();
}

void GroupingModel::setColumnFilter(const std::string& fieldName, const QStringList& texts) {
  auto it =
      std::find_if(filters_.begin(), filters_.end(), [&](const auto& f) { return sameField(f.first, fieldName); });
  // There is at most one filter per field. An empty list only removes the filter.
  if (it != filters_.end()) filters_.erase(it);
  if (!texts.isEmpty()) filters_.emplace_back(fieldName, texts);
  rebuild();
}

QStringList GroupingModel::columnFilter(std::string_view fieldName) const {
  for (const auto& [field, texts] : filters_) {
    if (sameField(field, fieldName)) return texts;
  }
  return {};
}

void GroupingModel::clearFilters() {
  if (filters_.empty()) return;
  filters_.clear();
  rebuild();
}

db::Value GroupingModel::valueOf(int record, std::string_view fieldName) const {
  const int column = source_->columnOf(fieldName);
  // A field shown by a column is read through the source model, so it gets the model's value for
  // that column; other fields come straight from the dataset. A missing field gives NULL.
  if (column >= 0) return source_->value(record, column);
  db::Dataset* ds = source_->dataset();
  const db::Field* f = ds ? ds->findField(fieldName) : nullptr;
  return f ? ds->valueAt(record, *f) : db::Value();
}

QString GroupingModel::textOf(int record, std::string_view fieldName) const {
  const int column = source_->columnOf(fieldName);
  db::Dataset* ds = source_->dataset();
  const db::Field* f = ds ? ds->findField(fieldName) : nullptr;
  if (!f) return {};
  // A tick reads as its stored value; anything else as it is shown.
  if (column >= 0 && source_->isCheckColumn(column)) return QString::fromStdString(valueOf(record, fieldName).toText());
  return QString::fromStdString(f->displayTextOf(valueOf(record, fieldName)));
}

QStringList GroupingModel::filterValues(std::string_view fieldName) const {
  QSet<QString> seen;
  // Values are collected from every source row, not only the accepted ones, so a column's choices
  // do not shrink as other filters narrow the rows.
  for (int r = 0; r < source_->rowCount(); ++r) seen.insert(textOf(r, fieldName));
  QStringList out(seen.begin(), seen.end());
  QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // Numeric mode sorts "2" before "10".
  collator.setNumericMode(true);
  std::sort(out.begin(), out.end(), collator);
  return out;
}

std::vector<int> GroupingModel::acceptedInOrder() const {
  const int rows = source_->rowCount();
  std::vector<int> accepted;
  accepted.reserve(rows);
  std::vector<std::pair<std::string, QSet<QString>>> filters;
  for (const auto& [field, texts] : filters_) filters.emplace_back(field, QSet<QString>(texts.begin(), texts.end()));
  for (int r = 0; r < rows; ++r) {
    // A record must match every filter: its text has to be in that field's chosen set.
    const bool passes = std::all_of(filters.begin(), filters.end(),
                                    [&](const auto& f) { return f.second.contains(textOf(r, f.first)); });
    if (passes) accepted.push_back(r);
  }
  if (sortKeys_.empty()) return accepted;
  std::vector<SortColumn> columns;
  for (const SortKey& key : sortKeys_) {
    // The vector is sized to all rows so that SortColumn can index it by record number.
    std::vector<db::Value> values(rows);
    for (int r : accepted) values[r] = valueOf(r, key.fieldName);
    columns.emplace_back(values, key.order);
  }
  // The stable sort keeps source order for records whose every key is equal.
  std::stable_sort(accepted.begin(), accepted.end(), [&](int a, int b) {
    for (const SortColumn& c : columns) {
      if (const int order = c.compare(a, b)) return order < 0;
    }
    return false;
  });
  return accepted;
}

void GroupingModel::rebuild() {
  // The old tree is freed only after beginResetModel, so views drop their indexes before the nodes
  // they point at go away.
  beginResetModel();
  root_ = std::make_unique<Node>();
  const int rows = source_->rowCount();
  // Filtered-out records keep nullptr here and -1 in positionOfRecord_.
  leafOfRecord_.assign(rows, nullptr);
  positionOfRecord_.assign(rows, -1);
  order_.clear();
  db::Dataset* ds = source_->dataset();
  std::vector<db::Field*> groupFields;
  for (const GroupLevel& level : levels_) groupFields.push_back(ds ? ds->findField(level.fieldName) : nullptr);
  root_->records = acceptedInOrder();
  typedInNewItemRow_ = recordBeingAppended();
  // The record being appended is left out of the normal rows; it is shown in the new-item row on
  // top.
  if (typedInNewItemRow_ >= 0) std::erase(root_->records, typedInNewItemRow_);

  // Splits `node`'s rows by the field of `level`, recursively; rows keep their order.
  std::function<void(Node&, int)> split = [&](Node& node, int level) {
    if (level >= static_cast<int>(groupFields.size())) {
      for (int r : node.records) {
        auto leaf = std::make_unique<Node>();
        leaf->parent = &node;
        leaf->level = static_cast<int>(groupFields.size());
        leaf->record = r;
        leafOfRecord_[r] = leaf.get();
        // order_ lists the records in view order, and positionOfRecord_ gives each record's place
        // in it.
        positionOfRecord_[r] = static_cast<int>(order_.size());
        order_.push_back(r);
        node.children.push_back(std::move(leaf));
      }
    } else {
      std::vector<std::pair<db::Value, std::vector<int>>> groups;
      // Records are grouped by the text of their value, in first-seen order. NULL gets its own key
      // so that it groups apart.
      std::map<std::string, std::size_t> byText;
      db::Field* f = groupFields[level];
      for (int r : node.records) {
        db::Value v = f ? ds->valueAt(r, *f) : db::Value();
        const std::string text = v.isNull() ? std::string("\x01null") : v.toText();
        auto [it, added] = byText.emplace(text, groups.size());
        if (added) groups.push_back({v, {}});
        groups[it->second].second.push_back(r);
      }
      // Groups holding 3, 1 and 2 come out as 1, 2, 3. Groups whose values compare equal keep
      // their first-seen order.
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
        std::unique_ptr<Node> footer;
        // The footer is the group's next sibling; sourceChanged finds it at the group's row + 1.
        if (groupFooters_) {
          footer = std::make_unique<Node>();
          footer->parent = &node;
          footer->level = level;
          footer->records = group->records;
          footer->footerOf = group.get();
        }
        node.children.push_back(std::move(group));
        if (footer) node.children.push_back(std::move(footer));
      }
    }
    for (std::size_t i = 0; i < node.children.size(); ++i) node.children[i]->row = static_cast<int>(i);
  };
  split(*root_, 0);
  if (newItemRow_) {
    auto top = std::make_unique<Node>();
    top->parent = root_.get();
    top->newItem = true;
    top->level = static_cast<int>(groupFields.size());
    top->record = typedInNewItemRow_;
    // The typed record maps to the top row, so indexOfRecord finds it there. positionOfRecord_
    // keeps -1 for it.
    if (top->record >= 0) leafOfRecord_[top->record] = top.get();
    root_->children.insert(root_->children.begin(), std::move(top));
    for (std::size_t i = 0; i < root_->children.size(); ++i) root_->children[i]->row = static_cast<int>(i);
  }
  // Details are attached before endResetModel so that the row counts views read already include
  // them.
  attachDetails();
  endResetModel();
  emit rebuilt();
}

void GroupingModel::attachDetails() {
  placeOfDetail_.clear();
  db::Dataset* master = source_->dataset();
  db::Dataset* detail = detail_ ? detail_->dataset() : nullptr;
  if (!master || !detail || !detail->active() || masterKey_.empty()) return;
  // The keys are read again only when rows came or went: a new sort or filter finds them ready.
  const int detailRows = detail_->rowCount();
  // The detail index maps a key text to the detail rows that carry it. It is built once and reused
  // until a detail change resets it.
  if (!detailByKey_) {
    detailByKey_ = std::make_unique<std::unordered_map<std::string, std::vector<int>>>();
    detailByKey_->reserve(static_cast<std::size_t>(detailRows));
    const std::vector<db::Field*> fields = fieldsOf(detail, detailKey_);
    for (int r = 0; r < detailRows; ++r) (*detailByKey_)[keyText(*detail, r, fields)].push_back(r);
  }
  // Master keys are read again when they were cleared or when the number of records changed.
  if (masterKeys_.size() != leafOfRecord_.size()) {
    const std::vector<db::Field*> fields = fieldsOf(master, masterKey_);
    masterKeys_.resize(leafOfRecord_.size());
    for (std::size_t r = 0; r < masterKeys_.size(); ++r) masterKeys_[r] = keyText(*master, static_cast<int>(r), fields);
  }
  // Detail rows whose master is not shown keep {nullptr, -1}.
  placeOfDetail_.assign(detailRows, {nullptr, -1});
  // Only shown records have a leaf, the typed new-item record included, so only these get details.
  for (Node* leaf : leafOfRecord_) {
    if (!leaf) continue;
    auto it = detailByKey_->find(masterKeys_[leaf->record]);
    if (it == detailByKey_->end()) continue;
    leaf->details = it->second;
    for (std::size_t i = 0; i < leaf->details.size(); ++i)
      placeOfDetail_[leaf->details[i]] = {leaf, static_cast<int>(i)};
  }
}

bool GroupingModel::touches(const DatasetModel& model, const QModelIndex& from, const QModelIndex& to,
                            const std::vector<std::string>& fields) const {
  // With columns 0 to 4, a change over 0 to 4 covers whole rows. A field in column 2 is touched by
  // a change over columns 1 to 3.
  const bool wholeRows = from.column() == 0 && to.column() == model.columnCount() - 1;
  for (const std::string& field : fields) {
    const int c = model.columnOf(field);
    // A field that no column shows changes only with its whole row.
    if (c < 0 ? wholeRows : c >= from.column() && c <= to.column()) return true;
  }
  return false;
}

void GroupingModel::sourceChanged(const QModelIndex& from, const QModelIndex& to) {
  // A changed group, sort or filter value moves the row; anything else repaints in place.
  std::vector<std::string> moving;
  for (const GroupLevel& level : levels_) moving.push_back(level.fieldName);
  for (const SortKey& key : sortKeys_) moving.push_back(key.fieldName);
  for (const auto& filter : filters_) moving.push_back(filter.first);
  // A changed key value drops the cached master keys. The key fields are also added to `moving`
  // below, so such a change rebuilds.
  if (touches(*source_, from, to, masterKey_)) masterKeys_.clear();
  for (const std::string& key : masterKey_) moving.push_back(key);
  if (touches(*source_, from, to, moving)) return rebuild();
  // Each changed record is repainted, then the row and summaries of every group above it.
  for (int r = from.row(); r <= to.row(); ++r) {
    const QModelIndex leaf = indexOfRecord(r);
    if (!leaf.isValid()) continue;
    emit dataChanged(leaf.siblingAtColumn(from.column()), leaf.siblingAtColumn(to.column()));
    for (QModelIndex p = leaf.parent(); p.isValid(); p = p.parent()) {
      nodeOf(p)->summariesValid = false;
      emit dataChanged(p.siblingAtColumn(0), p.siblingAtColumn(columnCount() - 1));
      if (!groupFooters_) continue;
      // The footer is found at the group's row + 1, which is where rebuild placed it.
      const QModelIndex footer = p.siblingAtRow(p.row() + 1);
      nodeOf(footer)->summariesValid = false;
      emit dataChanged(footer, footer.siblingAtColumn(columnCount() - 1));
    }
  }
}

void GroupingModel::detailChanged(const QModelIndex& from, const QModelIndex& to) {
  // A changed key can move detail rows to other records, so the detail index is built again before
  // the rebuild.
  if (touches(*detail_, from, to, detailKey_)) {
    detailByKey_.reset();
    return rebuild();
  }
  for (int r = from.row(); r <= to.row(); ++r) {
    if (r < 0 || r >= static_cast<int>(placeOfDetail_.size()) || !placeOfDetail_[r].first) continue;
    Node* record = placeOfDetail_[r].first;
    record->summariesValid = false;
    const QModelIndex row = indexOfDetailRecord(r);
    emit dataChanged(row.siblingAtColumn(0), row.siblingAtColumn(columnCount() - 1));
    if (detailFooter_) {
      // The detail footer is the last row under the record.
      const QModelIndex footer = index(rowCount(indexOfNode(record, 0)) - 1, 0, indexOfNode(record, 0));
      emit dataChanged(footer, footer.siblingAtColumn(columnCount() - 1));
    }
  }
}

GroupingModel::Node* GroupingModel::parentOf(const QModelIndex& index) const {
  // An index stores its parent node. Top-level indexes store the root, because index() takes
  // nodeOf of an invalid parent.
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

GroupingModel::Node* GroupingModel::nodeOf(const QModelIndex& index) const {
  if (!index.isValid()) return root_.get();
  Node* parent = parentOf(index);
  // Under a record the rows are detail rows without nodes, so this returns nullptr for them.
  if (!parent->group() || index.row() >= static_cast<int>(parent->children.size())) return nullptr;
  return parent->children[index.row()].get();
}

QModelIndex GroupingModel::indexOfNode(const Node* node, int column) const {
  if (!node || node == root_.get()) return {};
  return createIndex(node->row, column, node->parent);
}

int GroupingModel::detailRowCount(const Node& record) const {
  if (record.details.empty()) return 0;
  // 3 details with captions and a footer make 5 rows. A record with no details shows neither
  // captions nor a footer.
  return static_cast<int>(record.details.size()) + (detailCaptions_ ? 1 : 0) + (detailFooter_ ? 1 : 0);
}

GroupingModel::RowKind GroupingModel::kind(const QModelIndex& index) const {
  const Node* parent = parentOf(index);
  // An invalid index has no parent and is reported as a group.
  if (!parent) return RowKind::Group;
  if (parent->group()) {
    const Node& child = *parent->children[index.row()];
    if (child.newItem && child.record < 0) return RowKind::NewItem;
    return child.group() ? RowKind::Group : child.footer() ? RowKind::GroupFooter : RowKind::Record;
  }
  // At the detail level, row 0 holds the captions when they are on, and the last row holds the
  // footer.
  if (detailCaptions_ && index.row() == 0) return RowKind::DetailCaptions;
  if (detailFooter_ && index.row() == detailRowCount(*parent) - 1) return RowKind::DetailFooter;
  return RowKind::Detail;
}

bool GroupingModel::isGroup(const QModelIndex& index) const { return index.isValid() && kind(index) == RowKind::Group; }

int GroupingModel::level(const QModelIndex& index) const {
  if (!index.isValid()) return -1;
  if (const Node* n = nodeOf(index)) return n->level;
  // Detail rows report one level past groupLevelCount().
  return groupLevelCount() + 1;
}

int GroupingModel::record(const QModelIndex& index) const {
  if (!index.isValid()) return -1;
  const Node* n = nodeOf(index);
  // Detail rows report their master record.
  if (!n) return parentOf(index)->record;
  // Groups and footers give their first record, and an empty new-item row gives -1.
  return n->record < 0 ? (n->records.empty() ? -1 : n->records.front()) : n->record;
}

int GroupingModel::detailRecord(const QModelIndex& index) const {
  if (!index.isValid() || kind(index) != RowKind::Detail) return -1;
  return parentOf(index)->details[index.row() - firstDetailRow()];
}

std::vector<int> GroupingModel::records(const QModelIndex& index) const {
  const Node* n = nodeOf(index);
  if (n && n->group()) return n->records;
  // Footers return no records, even though their node holds the group's records.
  if (n && n->footer()) return {};
  const int r = record(index);
  return r < 0 ? std::vector<int>() : std::vector<int>{r};
}

const std::vector<int>& GroupingModel::detailRecordsOf(int record) const {
  // The static empty vector keeps the returned reference valid for records without a leaf.
  static const std::vector<int> none;
  if (record < 0 || record >= static_cast<int>(leafOfRecord_.size()) || !leafOfRecord_[record]) return none;
  return leafOfRecord_[record]->details;
}

int GroupingModel::viewPositionOfRecord(int record) const {
  return record >= 0 && record < static_cast<int>(positionOfRecord_.size()) ? positionOfRecord_[record] : -1;
}

QModelIndex GroupingModel::indexOfRecord(int record, int column) const {
  if (record < 0 || record >= static_cast<int>(leafOfRecord_.size())) return {};
  // A filtered-out record has a nullptr leaf, which gives an invalid index.
  return indexOfNode(leafOfRecord_[record], column);
}

QModelIndex GroupingModel::indexOfDetailRecord(int detailRecord, int column) const {
  if (detailRecord < 0 || detailRecord >= static_cast<int>(placeOfDetail_.size())) return {};
  const auto [record, place] = placeOfDetail_[detailRecord];
  if (!record) return {};
  return createIndex(place + firstDetailRow(), column, record);
}

QStringList GroupingModel::groupPath(const QModelIndex& index) const {
  QStringList path;
  // Keys are collected from the top down: "A" then "B" gives ["A", "B"]. A footer contributes its
  // group's key, so it shares that group's path.
  for (const Node* n = nodeOf(index); n && n != root_.get(); n = n->parent) {
    if (n->group()) path.prepend(n->key);
    if (n->footer()) path.prepend(n->footerOf->key);
  }
  return path;
}

QModelIndex GroupingModel::indexOfGroup(const QStringList& path) const {
  const Node* n = root_.get();
  // At each step the first child group with that key is taken. An empty path gives the root's
  // index, which is invalid.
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
  if (!p || row < 0 || row >= rowCount(parent) || column < 0 || column >= columnCount()) return {};
  // The index stores its parent node. Under a record this makes the row a detail row.
  return createIndex(row, column, const_cast<Node*>(p));
}

QModelIndex GroupingModel::parent(const QModelIndex& child) const {
  const Node* p = parentOf(child);
  return p ? indexOfNode(p, 0) : QModelIndex();
}

int GroupingModel::rowCount(const QModelIndex& parent) const {
  // Following Qt's tree convention, only column 0 has children.
  if (parent.isValid() && parent.column() != 0) return 0;
  const Node* n = nodeOf(parent);
  if (!n) return 0;
  return n->group() ? static_cast<int>(n->children.size()) : detailRowCount(*n);
}

// Detail rows show the detail model's columns by position, cut to the source's column count.
int GroupingModel::columnCount(const QModelIndex&) const { return source_->columnCount(); }

QString GroupingModel::detailFooterText(int record, int detailColumn) const {
  if (record < 0 || record >= static_cast<int>(leafOfRecord_.size()) || !leafOfRecord_[record] || !detail_) return {};
  const Node& n = *leafOfRecord_[record];
  db::Dataset* ds = detail_->dataset();
  if (!ds) return {};
  // The texts are worked out once per record and kept until a detail change or a rebuild marks
  // them stale.
  if (!n.summariesValid) {
    n.summaryTexts.clear();
    for (const Summary& s : detailSummaries_) n.summaryTexts.push_back(summaryText(*ds, s, n.details));
    n.summariesValid = true;
  }
  const std::string& field = detail_->columnField(detailColumn);
  for (std::size_t i = 0; i < detailSummaries_.size(); ++i) {
    // The text is chosen by matching the summary's shownUnder with the detail column's field.
    if (sameField(detailSummaries_[i].shownUnder(), field)) return n.summaryTexts[i];
  }
  return {};
}

QVariant GroupingModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Node* n = nodeOf(index);
  if (!n) {
    // The detail level: its own columns, by position.
    const Node& record = *parentOf(index);
    // Columns past the detail model's last column stay blank on detail rows.
    const bool inDetail = detail_ && index.column() < detail_->columnCount();
    switch (kind(index)) {
      case RowKind::DetailCaptions:
        if (role == Qt::FontRole) return boldFont();
        return inDetail && role == Qt::DisplayRole ? detail_->headerData(index.column(), Qt::Horizontal, role)
                                                   : QVariant();
      case RowKind::DetailFooter:
        if (role == Qt::FontRole) return boldFont();
        return inDetail && role == Qt::DisplayRole ? QVariant(detailFooterText(record.record, index.column()))
                                                   : QVariant();
      default:
        return inDetail ? detail_->data(detail_->index(detailRecord(index), index.column()), role) : QVariant();
    }
  }
  // Record rows, the typed new-item row among them, are forwarded to the source model.
  if (n->record >= 0) return source_->data(source_->index(n->record, index.column()), role);
  if (n->newItem) {
    // The prompt is in column 0 only; the grid spans that cell across the row.
    if (role == Qt::DisplayRole && index.column() == 0) return prompt_;
    if (role == Qt::ForegroundRole) return QColor(Qt::darkGray);
    return {};
  }
  if (role == Qt::FontRole) return boldFont();
  // A footer is no row to stand on, yet its sums read like any text, not greyed out.
  if (role == Qt::ForegroundRole && n->footer())
    return QGuiApplication::palette().brush(QPalette::Active, QPalette::Text);
  if (role != Qt::DisplayRole) return {};
  db::Dataset* ds = source_->dataset();
  const std::string& field = source_->columnField(index.column());
  // With footers on, summaries show on footer rows; without them, on the group rows themselves.
  if (ds && n->footer() == groupFooters_ && summaryUnder(summaries_, field)) {
    if (!n->summariesValid) {
      n->summaryTexts.clear();
      for (const Summary& s : summaries_) n->summaryTexts.push_back(summaryText(*ds, s, n->records));
      n->summariesValid = true;
    }
    for (std::size_t i = 0; i < summaries_.size(); ++i) {
      if (sameField(summaries_[i].shownUnder(), field)) return n->summaryTexts[i];
    }
  }
  if (index.column() == 0 && n->group()) {
    const GroupLevel& level = levels_[n->level];
    // For example "Status: Open"; the field name is used when the level has no caption.
    return (level.caption.isEmpty() ? QString::fromStdString(level.fieldName) : level.caption) + ": " + n->key;
  }
  return {};
}

bool GroupingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  // Only record rows and detail rows inside the detail model's columns can be edited.
  switch (kind(index)) {
    case RowKind::Record:
      return source_->setData(source_->index(record(index), index.column()), value, role);
    case RowKind::Detail:
      return index.column() < detail_->columnCount() &&
             detail_->setData(detail_->index(detailRecord(index), index.column()), value, role);
    default:
      return false;
  }
}

QVariant GroupingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return source_->headerData(section, orientation, role);
}

Qt::ItemFlags GroupingModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  switch (kind(index)) {
    case RowKind::Group:
    case RowKind::NewItem:
      // Group rows and an empty new-item row can be selected but not edited.
      return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    case RowKind::Record:
      return source_->flags(source_->index(record(index), index.column()));
    case RowKind::Detail:
      return index.column() < detail_->columnCount()
                 ? detail_->flags(detail_->index(detailRecord(index), index.column()))
                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    default:
      // Captions and summaries of the detail level are no rows one can stand on.
      return Qt::NoItemFlags;
  }
}

}  // namespace nexor::ui
