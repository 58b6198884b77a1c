#pragma once
// Date format models (TO_CHAR, TO_DATE, NLS_DATE_FORMAT): YYYY YYY YY Y RRRR RR MM DD DDD J
// HH24 HH12 HH MI SS SSSSS AM PM A.M. P.M. Q FM FX, in any case, with punctuation and "quoted"
// literals. Month and day names are not supported (ORA-01821), as no session language is kept.

#include <string>
#include <string_view>

#include "platform/db/value.h"

namespace nexor::db::dialect {

std::string formatDateModel(DateTime value, std::string_view model);

// Oracle's lenient reading: any run of punctuation or blanks stands for a separator, fields may
// be shorter than their element, and input that ends early leaves the rest at its default (the
// current year and month, day 1, midnight). Errors raise ORA-01830, 01839, 01843, 01847, 01858 and kin.
DateTime parseDateModel(std::string_view text, std::string_view model, DateTime now);

}  // namespace nexor::db::dialect
