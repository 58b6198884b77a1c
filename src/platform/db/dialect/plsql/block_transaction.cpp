#include "platform/db/dialect/plsql/block_transaction.h"

namespace nexor::db::dialect::plsql {

namespace {
// Blocks nest (a routine may run a block on the same connection), so each gets its own name.
int nextSavepointNumber() {
  static int counter = 0;
  return ++counter;
}
}  // namespace

BlockTransaction::BlockTransaction(Connection& connection)
    : connection_(connection), savepoint_("PLSQL_BLOCK_" + std::to_string(nextSavepointNumber())) {}

void BlockTransaction::begin() {
  clientTransaction_ = connection_.inTransaction();
  open();
}

void BlockTransaction::open() {
  if (clientTransaction_) {
    if (!connection_.inTransaction()) connection_.startTransaction();
    connection_.execute("SAVEPOINT " + savepoint_);
  } else {
    connection_.startTransaction();
  }
  open_ = true;
}

void BlockTransaction::beforeWrite() {
  if (!open_ || !connection_.inTransaction()) open();
}

// A commit that fails (a deferred constraint) leaves the transaction open, and still ours to undo.
void BlockTransaction::commit() {
  connection_.commit();
  open_ = false;
}

void BlockTransaction::rollback() {
  connection_.rollback();
  open_ = false;
}

void BlockTransaction::finish() {
  if (open_ && connection_.inTransaction()) {
    if (clientTransaction_) {
      connection_.execute("RELEASE " + savepoint_);
    } else {
      connection_.commit();
    }
  }
  open_ = false;
}

void BlockTransaction::fail() noexcept {
  if (!open_) return;
  open_ = false;
  try {
    if (!connection_.inTransaction()) return;
    if (clientTransaction_) {
      connection_.execute("ROLLBACK TO " + savepoint_);
      connection_.execute("RELEASE " + savepoint_);
    } else {
      connection_.rollback();
    }
  } catch (const std::exception&) {
    // The savepoint is gone when a routine committed and reopened the transaction itself; there is
    // nothing of ours left to undo, and the block's own error is what the caller must see.
  }
}

}  // namespace nexor::db::dialect::plsql
