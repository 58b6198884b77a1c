/*
 * Turns database values into text that reads the same on both engines, and runs one routine case
 * against a connection. renderValue picks a rendering by field type, and render and describe build
 * and print whole tables from it. checkRoutineCase writes the setup rows, calls the routine and
 * reduces its outputs, rows or error to a table of strings, then compares that table with the
 * expected one. It also reads back any written rows, and it rolls back on every path.
 */
#include "database/routine_cases.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/db/datetime.h"
#include "platform/db/error.h"

namespace nexor::test {

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows render(const std::vector<std::vector<db::Value>>& rows) {
  Rows out;
  for (const auto& row : rows) {
    std::vector<std::string> line;
    for (const db::Value& value : row) line.push_back(renderValue(value));
    out.push_back(std::move(line));
  }
  return out;
}

std::string describe(const Rows& rows) {
  std::string text;
  for (const auto& row : rows) {
    text += "  (";
    for (std::size_t i = 0; i < row.size(); ++i) text += (i ? ", " : "") + row[i];
    text += ")\n";
  }
  return text.empty() ? "  (no rows)\n" : text;
}

}  // namespace

std::string renderValue(const db::Value& value) {
  if (value.isNull()) return "NULL";
  switch (db::fieldTypeOf(value)) {
    case db::FieldType::Integer:
      return std::to_string(value.toInteger());
    case db::FieldType::Float: {
      const double number = value.toFloat();
      // Fifteen significant digits: what both engines' numbers agree on.
      char text[64];
      // Negative zero compares equal to 0 and is folded into 0.0, so it prints "0" and never "-0".
      // %g drops trailing zeros, so 2.50 prints "2.5" and 1000 prints "1000".
      std::snprintf(text, sizeof text, "%.15g", number == 0 ? 0.0 : number);
      return text;
    }
    case db::FieldType::DateTime:
      return db::formatDateTime(value.toDateTime());
    default:
      return value.toText();
  }
}

void checkRoutineCase(db::Connection& connection, const RoutineCase& routineCase) {
  SCOPED_TRACE(routineCase.name);
  connection.startTransaction();
  try {
    for (const std::string& statement : routineCase.setup) connection.execute(statement);
    Rows got;
    try {
      const db::Result result = connection.execute(routineCase.call, routineCase.binds);
      // Output parameters win: a block with outputs gives one row in bind order. Only when there
      // are none are the result rows rendered.
      if (!result.outputs.empty()) {
        std::vector<std::string> line;
        for (const db::Bind& output : result.outputs) line.push_back(renderValue(output.value));
        got.push_back(std::move(line));
      } else {
        got = render(result.rows);
      }
    } catch (const db::Error& e) {
      char code[16];
      std::snprintf(code, sizeof code, "ORA-%05d", e.code());
      // A case that expects one row of two cells also compares the message's first line; any other
      // shape compares the code alone. For example, code 20001 becomes "ORA-20001" through the
      // %05d padding.
      got = {{code}};
      // The error's own line, without the call stack a block adds (ORA-06512 ...).
      if (routineCase.expected.size() == 1 && routineCase.expected[0].size() == 2)
        got[0].push_back(e.message().substr(0, e.message().find('\n')));
      if (routineCase.expected != got) ADD_FAILURE() << "the call failed: " << e.what();
    }
    EXPECT_EQ(routineCase.expected, got) << "expected:\n"
                                         << describe(routineCase.expected) << "got:\n"
                                         << describe(got);
    if (!routineCase.check.empty()) {
      const Rows written = render(connection.execute(routineCase.check).rows);
      EXPECT_EQ(routineCase.checked, written) << "expected:\n"
                                              << describe(routineCase.checked) << "got:\n"
                                              << describe(written);
    }
  } catch (...) {
    // Rolls back before rethrowing, so a failing setup or check statement does not leave the
    // transaction open for the next case.
    connection.rollback();
    throw;
  }
  connection.rollback();
}

}  // namespace nexor::test
