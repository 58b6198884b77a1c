#pragma once
// Who and where the client is, for the session (SYS_CONTEXT('USERENV', ...)).

#include <string>

namespace nexor::db {

// The machine's host name; "localhost" when it has none.
std::string localHostName();
// The operating system's user running the program.
std::string osUserName();

}  // namespace nexor::db
