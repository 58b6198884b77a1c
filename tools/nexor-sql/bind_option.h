#pragma once
// --bind NAME:TYPE=VALUE (TYPE one of TEXT NUMBER INTEGER DATE BLOB; a DATE as dd/mm/yyyy
// [hh:nn[:ss]]), or NAME:TYPE for NULL: a value the statements after it may name as :NAME.

#include <string>
#include <string_view>

#include "platform/db/connection.h"

// Raises std::invalid_argument naming what is wrong with the text.
nexor::db::Bind parseBindOption(std::string_view text);
