#pragma once
// What the order routines that make orders share: copying a table's row with a few columns
// replaced, and the next free number of a sequence.

#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"

namespace nexor::database {

// "INSERT INTO t (a, b, ...) SELECT <replacement or a>, ... FROM t WHERE <where>", over the
// columns the table has as stored (mapped name).
std::string copyRowSql(db::Connection& c, const std::string& table,
                       const std::vector<std::pair<std::string, std::string>>& replacements, const std::string& where);

// The next number of `sequence` that no row of `table` holds in `key` yet: rows loaded by hand
// into the stand-in database (fixtures, the demo company) may stand ahead of its sequences.
double nextFreeNumber(db::Connection& c, const std::string& sequence, const std::string& table, const std::string& key);

}  // namespace nexor::database
