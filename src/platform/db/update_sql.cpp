#include "platform/db/update_sql.h"

#include <algorithm>
#include <cctype>

#include "platform/db/error.h"
#include "platform/db/modify_guard.h"
#include "platform/db/sql_params.h"

namespace nexor::db {

const std::string& UpdateSql::sql(UpdateKind kind) const {
  switch (kind) {
    case UpdateKind::Insert:
      return insertSql_;
    case UpdateKind::Delete:
      return deleteSql_;
    case UpdateKind::Modify:
      break;
  }
  return modifySql_;
}

void UpdateSql::setSql(UpdateKind kind, std::string sql) {
  switch (kind) {
    case UpdateKind::Insert:
      insertSql_ = std::move(sql);
      return;
    case UpdateKind::Delete:
      deleteSql_ = std::move(sql);
      return;
    case UpdateKind::Modify:
      modifySql_ = std::move(sql);
      return;
  }
}

bool UpdateSql::isInert(std::string_view sql) {
  std::size_t i = 0;
  while (i < sql.size()) {
    if (std::isspace(static_cast<unsigned char>(sql[i]))) {
      ++i;
    } else if (sql.compare(i, 2, "--") == 0) {
      std::size_t eol = sql.find('\n', i);
      i = eol == std::string_view::npos ? sql.size() : eol + 1;
    } else if (sql.compare(i, 2, "/*") == 0) {
      std::size_t close = sql.find("*/", i + 2);
      if (close == std::string_view::npos) return false;  // an open comment is a broken statement
      i = close + 2;
    } else {
      return false;
    }
  }
  return true;
}

namespace {

const Field* dataField(const Dataset& dataset, std::string_view name) {
  const Field* f = dataset.findField(name);
  return f && f->kind() == FieldKind::Data ? f : nullptr;
}

}  // namespace

void UpdateSql::mapParam(const std::string& param, std::string field) {
  mappedFields_[upperAscii(param)] = std::move(field);
}

const Field* UpdateSql::mappedField(const Dataset& dataset, std::string_view param) const {
  auto it = mappedFields_.find(upperAscii(param));
  return it == mappedFields_.end() ? dataField(dataset, param) : dataField(dataset, it->second);
}

std::optional<BindList> UpdateSql::bindFields(const Dataset& dataset, const std::string& text, const BindList& extra,
                                              std::string* missing) const {
  ScannedSql scanned = scanParams(text);
  BindList binds;
  binds.reserve(scanned.names.size());
  for (const std::string& name : scanned.names) {
    auto given = std::find_if(extra.begin(), extra.end(), [&](const Bind& b) { return b.name == name; });
    if (given != extra.end()) {
      binds.push_back(*given);
      continue;
    }
    const Field* field = nullptr;
    bool old = false;
    if (name.size() > 4 && name.compare(0, 4, "OLD_") == 0) {
      field = mappedField(dataset, std::string_view(name).substr(4));
      old = field != nullptr;
    }
    if (!field) field = mappedField(dataset, name);
    if (!field) {
      if (missing) *missing = name;
      return std::nullopt;
    }
    binds.push_back(Bind{name, old ? field->oldValue() : field->newValue(), field->dataType()});
  }
  return binds;
}

std::optional<std::vector<Value>> UpdateSql::readBaseline(const Dataset& dataset) const {
  if (isInert(modifySql_)) return std::nullopt;
  Connection* connection = dataset.updateConnection();
  if (!connection) return std::nullopt;
  const std::optional<ModifyShape> shape = parseModify(modifySql_);
  if (!shape) return std::nullopt;
  const std::string text = baselineSql(*shape);
  const std::optional<BindList> binds = bindFields(dataset, text, {}, nullptr);
  if (!binds) return std::nullopt;
  Result result = connection->execute(text, *binds);
  if (result.rows.size() != 1 || result.rows[0].size() != shape->columns.size()) return std::nullopt;
  return std::move(result.rows[0]);
}

void UpdateSql::apply(Dataset& dataset, UpdateKind kind) const {
  const std::string& text = sql(kind);
  if (isInert(text)) return;
  const std::string prefix = dataset.name().empty() ? std::string() : dataset.name() + ": ";
  Connection* connection = dataset.updateConnection();
  if (!connection) throw Error(0, prefix + "No connection for the update statement");
  std::string missing;
  const std::vector<Value>* baseline = kind == UpdateKind::Modify ? dataset.applyBaseline() : nullptr;
  const std::optional<ModifyShape> shape = baseline ? parseModify(text) : std::nullopt;
  if (shape && shape->columns.size() == baseline->size()) {
    BindList extra;
    for (std::size_t i = 0; i < baseline->size(); ++i)
      extra.push_back(Bind{std::string(kBaselineParam) + std::to_string(i + 1), (*baseline)[i], FieldType::Unknown});
    const std::string guarded = guardedSql(*shape, *baseline);
    const std::optional<BindList> binds = bindFields(dataset, guarded, extra, &missing);
    if (!binds) throw Error(0, prefix + "Parameter '" + missing + "' of the update statement names no field");
    if (connection->execute(guarded, *binds).rowsAffected > 0) return;
    // Nothing matched: the row changed or went since its baseline was read.
    throw rowChangedError();
  }
  const std::optional<BindList> binds = bindFields(dataset, text, {}, &missing);
  if (!binds) throw Error(0, prefix + "Parameter '" + missing + "' of the update statement names no field");
  connection->execute(text, *binds);
}

}  // namespace nexor::db
