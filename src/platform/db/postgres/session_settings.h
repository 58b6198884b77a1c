#pragma once
// The session state as settings of the server's session, which the server's routines read with
// current_setting('nexor.company', true) and the like: one name=text pair per piece of state.

#include <map>
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace nexor::db::postgres {

inline constexpr const char* kCompanySetting = "nexor.company";
inline constexpr const char* kReplicationModeSetting = "nexor.replication_mode";
inline constexpr const char* kNlsPrefix = "nexor.nls.";
inline constexpr const char* kVariablePrefix = "nexor.var.";
// '1' while the routines a statement runs are called from SQL, '0' for calls from blocks and C++.
inline constexpr const char* kFromQuerySetting = "nexor.from_query";

// nexor.nls.<parameter> and nexor.var.<package variable>, in lower case.
std::string nlsSetting(std::string_view parameter);
std::string variableSetting(std::string_view variable);

// nexor.user, nexor.uid, nexor.company (empty while NULL), nexor.replication_mode (1 or 0),
// nexor.client_host, nexor.os_user, nexor.nls.<parameter> and nexor.var.<package variable>, the
// names in lower case; nexor.clock is the time SYSDATE answers while a test holds the clock
// (db::ServerClock::setFixed), empty otherwise.
std::map<std::string, std::string> sessionSettings(const SessionState& session);

}  // namespace nexor::db::postgres
