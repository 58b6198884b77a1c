/*
 * Builds INSERT…SELECT statements that copy a row from the table's live column list, and draws
 * sequence numbers until it gets one that the table does not already hold.
 */
#include "database/routines/order_rows.h"

#include "database/routines/stock_sql.h"

namespace nexor::database {

std::string copyRowSql(db::Connection& c, const std::string& table,
                       const std::vector<std::pair<std::string, std::string>>& replacements, const std::string& where) {
  std::string names, values;
  // Columns come in cid order, and names and values are appended in the same pass, so each value
  // expression stays aligned with its column. A replacement whose name matches no column is
  // ignored.
  for (const auto& row :
       stock::runSql(c, "SELECT name FROM pragma_table_info(:T) ORDER BY cid", {{"T", db::Value(table)}}).rows) {
    const std::string column = row[0].toText();
    std::string value = column;
    for (const auto& [name, expression] : replacements)
      if (name == column) value = expression;
    names += (names.empty() ? "" : ", ") + column;
    values += (values.empty() ? "" : ", ") + value;
  }
  return "INSERT INTO " + table + " (" + names + ") SELECT " + values + " FROM " + table + " WHERE " + where;
}

double nextFreeNumber(db::Connection& c, const std::string& sequence, const std::string& table,
                      const std::string& key) {
  for (;;) {
    // Numbers already present in the key column are skipped, and each one skipped uses up one
    // value of the sequence.
    const double n = stock::runSql(c, "SELECT ora_nextval(:S)", {{"S", db::Value(sequence)}}).rows[0][0].toFloat();
    if (stock::runSql(c, "SELECT 1 FROM " + table + " WHERE " + key + " = :N", {{"N", db::Value(n)}}).rows.empty())
      return n;
  }
}

}  // namespace nexor::database
