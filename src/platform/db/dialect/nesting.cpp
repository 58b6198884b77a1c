/*
 * Raises ORA-03095, naming kMaxNesting, when NestingLevel would pass the limit.
 */
#include "platform/db/dialect/nesting.h"

#include <string>

#include "platform/db/error.h"

namespace nexor::db::dialect {

void refuseTooDeep() {
  throw Error::oracle(3095, "expression level is too deep, maximum " + std::to_string(kMaxNesting));
}

}  // namespace nexor::db::dialect
