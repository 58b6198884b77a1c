#include "platform/db/update_sql.h"

#include <cctype>

#include "platform/db/error.h"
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

void UpdateSql::apply(Dataset& dataset, UpdateKind kind) const {
  const std::string& text = sql(kind);
  if (isInert(text)) return;
  const std::string prefix = dataset.name().empty() ? std::string() : dataset.name() + ": ";
  Connection* connection = dataset.updateConnection();
  if (!connection) throw Error(0, prefix + "No connection for the update statement");
  ScannedSql scanned = scanParams(text);
  BindList binds;
  binds.reserve(scanned.names.size());
  for (const std::string& name : scanned.names) {
    const Field* field = nullptr;
    bool old = false;
    if (name.size() > 4 && name.compare(0, 4, "OLD_") == 0) {
      field = mappedField(dataset, std::string_view(name).substr(4));
      old = field != nullptr;
    }
    if (!field) field = mappedField(dataset, name);
    if (!field) throw Error(0, prefix + "Parameter '" + name + "' of the update statement names no field");
    binds.push_back(Bind{name, old ? field->oldValue() : field->newValue(), field->dataType()});
  }
  connection->execute(text, binds);
}

}  // namespace nexor::db
