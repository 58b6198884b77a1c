/*
 * Parses and checks a block, then runs it inside a BlockTransaction. A normal end finishes the
 * transaction. Any exception first goes through fail(). The interpreter's collected outputs become
 * the Result.
 */
#include "platform/db/dialect/plsql/block_runner.h"

#include "platform/db/dialect/plsql/block_transaction.h"
#include "platform/db/dialect/plsql/checker.h"
#include "platform/db/dialect/plsql/interpreter.h"
#include "platform/db/dialect/plsql/parser.h"

namespace nexor::db::dialect {

Result runBlock(Connection& connection, std::string_view blockText, const BindList& binds) {
  plsql::Program program = plsql::parseProgram(blockText);
  // Checking comes before begin(), so a rejected block opens no transaction or savepoint.
  plsql::checkProgram(program);
  plsql::BlockTransaction transaction(connection);
  transaction.begin();
  plsql::Interpreter interpreter(connection, program, binds, transaction);
  try {
    interpreter.run();
    transaction.finish();
  } catch (const plsql::Fault& fault) {
    transaction.fail();
    throw fault.toError();
  } catch (...) {
    transaction.fail();
    throw;
  }
  Result result;
  result.outputs = interpreter.outputs();
  return result;
}

}  // namespace nexor::db::dialect
