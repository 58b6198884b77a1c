#pragma once
// Case folding for comparisons of the system's texts (Portuguese and Spanish): ASCII and the
// Latin-1 letters in UTF-8, so "ação" and "AÇÃO" compare equal.

#include <string>
#include <string_view>

namespace nexor::db {

std::string upperText(std::string_view text);

}  // namespace nexor::db
