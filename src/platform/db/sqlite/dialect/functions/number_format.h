#pragma once
// Number format models of TO_CHAR and TO_NUMBER: 9 0 D G , . L $ S MI and a leading FM, any case.

#include <string>
#include <string_view>

#include "platform/db/sqlite/dialect/functions/nls.h"
#include "platform/db/sqlite/dialect/functions/oracle_number.h"

namespace nexor::db::dialect {

// Without FM the text has the model's width plus a sign position ("09" gives " 01"); a value with
// more integer digits than the model gives '#' over that width plus one. Unknown elements raise
// ORA-01481.
std::string formatNumberModel(const Number& value, std::string_view model, const Nls& nls);

// Reads text written in the model; ORA-01722 when it does not fit.
Number parseNumberModel(std::string_view text, std::string_view model, const Nls& nls);

}  // namespace nexor::db::dialect
