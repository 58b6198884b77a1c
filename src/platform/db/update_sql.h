#pragma once
// The update object of a dataset: one statement per kind of row change, with parameters `:NAME`
// (the field's new value) and `:OLD_NAME` (the value as read).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace nexor::db {

class UpdateSql {
 public:
  const std::string& insertSql() const { return insertSql_; }
  void setInsertSql(std::string sql) { insertSql_ = std::move(sql); }
  const std::string& modifySql() const { return modifySql_; }
  void setModifySql(std::string sql) { modifySql_ = std::move(sql); }
  const std::string& deleteSql() const { return deleteSql_; }
  void setDeleteSql(std::string sql) { deleteSql_ = std::move(sql); }
  const std::string& sql(UpdateKind kind) const;
  void setSql(UpdateKind kind, std::string sql);

  // Runs the statement of `kind` for the row `dataset`'s fields read (the row being applied) on
  // its update connection. A statement that is empty or only comments writes nothing. A marker
  // that names no data field raises.
  // A modify runs only while the row still holds, in the columns it writes, the baseline read
  // when its edit began (or already the values written); otherwise it raises rowChangedError and
  // writes nothing.
  void apply(Dataset& dataset, UpdateKind kind) const;

  // What the modify statement's row holds now in the columns it writes, for the row `dataset`'s
  // fields read; nullopt when the statement has no such shape, its markers name no fields, or it
  // matches no single row (one not stored yet has nothing to lose).
  std::optional<std::vector<Value>> readBaseline(const Dataset& dataset) const;

  // True when `sql` holds nothing but blanks and comments.
  static bool isInert(std::string_view sql);

  // A field whose name is no identifier ("Preço Anterior") is written through a parameter of its
  // own: `:PARAM` and `:OLD_PARAM` read `field`. Names are compared without case.
  void mapParam(const std::string& param, std::string field);

 private:
  const Field* mappedField(const Dataset& dataset, std::string_view param) const;
  // Binds each marker of `text` to its field or to the bind of `extra` of its name; nullopt when
  // one names neither, whose name goes to `missing`.
  std::optional<BindList> bindFields(const Dataset& dataset, const std::string& text, const BindList& extra,
                                     std::string* missing) const;

  std::string insertSql_, modifySql_, deleteSql_;
  std::map<std::string, std::string> mappedFields_;  // upper-case parameter -> field
};

}  // namespace nexor::db
