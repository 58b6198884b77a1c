#pragma once
// Guards an update object's modify statement against a lost update: what the row held in the
// columns the statement writes is read when an edit of the row begins (the baseline), and the
// statement then writes only while the row still holds that, or already what is being written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/value.h"

namespace nexor::db {

// The parts of "UPDATE target SET column = value, ... WHERE condition", as written.
struct ModifyShape {
  std::string target;
  std::vector<std::string> columns;
  std::vector<std::string> values;
  std::string head;       // the statement up to the condition
  std::string condition;  // what follows WHERE
};

// nullopt for any other shape (no WHERE, a column list assigned from a subquery, a block), which
// is then written unguarded.
std::optional<ModifyShape> parseModify(std::string_view sql);

// Prefix of the parameters that carry the baseline: no field is named so.
inline constexpr std::string_view kBaselineParam = "NEXOR_BASELINE_";

// "SELECT columns FROM target WHERE condition".
std::string baselineSql(const ModifyShape& shape);
// The statement with the condition that each column holds its baseline (one value per column,
// bound as :NEXOR_BASELINE_n) or the value written.
std::string guardedSql(const ModifyShape& shape, const std::vector<Value>& baseline);

// The refusal when the row changed (or went) since its baseline was read.
Error rowChangedError();

}  // namespace nexor::db
