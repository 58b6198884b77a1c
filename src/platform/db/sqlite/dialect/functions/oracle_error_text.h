#pragma once
// Function bodies report errors as SQLite error texts; the engine recovers the Oracle code from
// the "ORA-nnnnn: " prefix.

#include <string_view>

namespace nexor::db::dialect {

// The code of a text starting "ORA-nnnnn: " (1722 for "ORA-01722: invalid number"), else 0.
int parseOracleErrorText(std::string_view text);

}  // namespace nexor::db::dialect
