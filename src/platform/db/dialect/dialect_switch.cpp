/*
 * Keeps the dialect flag in one process-wide atomic, so any thread may read or change it without a
 * lock.
 */
#include "platform/db/dialect/dialect_switch.h"

#include <atomic>

namespace nexor::db::dialect {

namespace {
std::atomic<bool> installed{false};
}

bool oracleDialectInstalled() { return installed; }
void setOracleDialectInstalled(bool on) { installed = on; }

}  // namespace nexor::db::dialect
