#pragma once
// What the stock routines share: running their SQL and reading their arguments.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/routines.h"

namespace nexor::database::stock {

// The bodies are SQLite text on mapped names: on the SQLite engine they run past the Oracle
// translator, so they behave the same whether or not the rewriter is installed.
db::Result runSql(db::Connection& connection, std::string_view sql, const db::BindList& binds = {});
// The same, each row handed over as it is read: for reads too large to keep whole.
void forEachRow(db::Connection& connection, std::string_view sql, const db::BindList& binds,
                const std::function<void(const std::vector<db::Value>& row)>& onRow);

// A NUMBER argument; nullopt for NULL.
std::optional<double> numberArg(const db::Value& value);
// A DATE argument truncated to its day; nullopt for NULL.
std::optional<db::DateTime> dayArg(const db::Value& value);
// Today on the database server's clock, without the time.
db::DateTime today();

// A quantity as stored: three decimals, so that sums of stored figures read back exactly.
double quantity(double value);

// Raises ORA-14551 when SQL called a writing routine from inside a query.
void requireWriteContext(const db::CallContext& context);

}  // namespace nexor::database::stock
