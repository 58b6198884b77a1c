#pragma once
// Parses the Oracle SQL subset the system sends: queries (with joins, set operators, analytic
// functions, subqueries), INSERT, UPDATE, DELETE and MERGE. Anything else is refused with the
// error Oracle would give, or ORA-03001 for constructs Oracle has and this layer does not.

#include <string_view>
#include <vector>

#include "platform/db/dialect/ast.h"
#include "platform/db/dialect/tokenizer.h"

namespace nexor::db::dialect {

// `tokens` come from tokenize(sql); comments among them are skipped.
Statement parseStatement(std::string_view sql, const std::vector<Token>& tokens);

// True for words that end an expression or a FROM item instead of naming an alias.
bool isReservedWord(std::string_view upperWord);

}  // namespace nexor::db::dialect
