#pragma once
// The transaction a block runs in. Under autocommit the block gets its own transaction, committed
// at the end; inside a client transaction it gets a savepoint, so a failure undoes only the
// block's own work. A COMMIT or ROLLBACK inside the block ends the whole transaction; the next
// statement that may write opens a fresh one, so a later failure undoes only what followed.

#include <string>

#include "platform/db/connection.h"

namespace nexor::db::dialect::plsql {

class BlockTransaction {
 public:
  explicit BlockTransaction(Connection& connection);
  BlockTransaction(const BlockTransaction&) = delete;
  BlockTransaction& operator=(const BlockTransaction&) = delete;

  void begin();
  // Before anything that may change data: reopens what a COMMIT or ROLLBACK (the block's own or
  // one inside a routine) has closed.
  void beforeWrite();
  void commit();
  void rollback();
  // The block ended normally.
  void finish();
  // An exception leaves the block: undo what the block did since its start or last COMMIT.
  // Never throws, so the original error reaches the caller.
  void fail() noexcept;

 private:
  void open();

  Connection& connection_;
  bool clientTransaction_ = false;
  bool open_ = false;
  std::string savepoint_;
};

}  // namespace nexor::db::dialect::plsql
