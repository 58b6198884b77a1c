#include "database/routines/stock_sql.h"

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/rounding.h"
#include "platform/db/routines.h"
#include "platform/db/server_clock.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::database::stock {

db::Result runSql(db::Connection& connection, std::string_view sql, const db::BindList& binds) {
  if (auto* sqlite = dynamic_cast<db::sqlite::SqliteConnection*>(&connection)) return sqlite->executeNative(sql, binds);
  return connection.execute(sql, binds);
}

void forEachRow(db::Connection& connection, std::string_view sql, const db::BindList& binds,
                const std::function<void(const std::vector<db::Value>& row)>& onRow) {
  if (auto* sqlite = dynamic_cast<db::sqlite::SqliteConnection*>(&connection)) {
    sqlite->executeNative(sql, binds, onRow);
    return;
  }
  for (const auto& row : connection.execute(sql, binds).rows) onRow(row);
}

std::optional<double> numberArg(const db::Value& value) {
  if (value.isNull()) return std::nullopt;
  return value.toFloat();
}

std::optional<db::DateTime> dayArg(const db::Value& value) {
  if (value.isNull()) return std::nullopt;
  return db::truncDate(value.toDateTime());
}

db::DateTime today() { return db::truncDate(db::ServerClock::now()); }

double quantity(double value) { return db::roundHalfAwayFromZero(value, 3); }

void requireWriteContext(const db::CallContext& context) {
  if (context.fromQuery) throw db::Error::oracle(14551, "cannot perform a DML operation inside a query");
}

}  // namespace nexor::database::stock
