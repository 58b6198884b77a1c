#pragma once
// The postgresql:// addresses a user gives for a database on a server.

#include <string>
#include <string_view>
#include <vector>

namespace nexor::db::postgres {

// "postgresql://..." or "postgres://...": a server's database rather than a file.
bool isServerAddress(std::string_view database);

// The address without the password it may hold (in its user part or as a parameter), for showing
// and for opening a second connection with a login of its own.
std::string withoutPassword(std::string_view address);

// The same server and login, another database: the address's path names it.
std::string withDatabase(std::string_view address, std::string_view database);

// The password the address holds, as written and percent-decoded; empty when it holds none. For
// keeping it out of error texts.
std::vector<std::string> passwordsOf(std::string_view address);

}  // namespace nexor::db::postgres
