#pragma once
// The session state as settings of the server's session, which the server's routines read with
// current_setting('nexor.company', true) and the like: one name=text pair per piece of state.

#include <map>
#include <string>

#include "platform/db/connection.h"

namespace nexor::db::postgres {

// nexor.user, nexor.uid, nexor.company (empty while NULL), nexor.replication_mode (1 or 0),
// nexor.client_host, nexor.os_user, nexor.nls.<parameter> and nexor.var.<package variable>, the
// names in lower case.
std::map<std::string, std::string> sessionSettings(const SessionState& session);

}  // namespace nexor::db::postgres
