#include "platform/db/postgres/session_settings.h"

#include <cctype>

#include "platform/db/postgres/postgres_values.h"
#include "platform/db/server_clock.h"

namespace nexor::db::postgres {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string nlsSetting(std::string_view parameter) { return kNlsPrefix + lower(parameter); }

std::string variableSetting(std::string_view variable) { return kVariablePrefix + lower(variable); }

std::map<std::string, std::string> sessionSettings(const SessionState& session) {
  const std::optional<DateTime> clock = ServerClock::fixed();
  std::map<std::string, std::string> out = {
      {"nexor.user", session.user},
      {"nexor.uid", std::to_string(session.uid)},
      {kCompanySetting, session.company.isNull() ? std::string() : session.company.toText()},
      {kReplicationModeSetting, session.replicationMode ? "1" : "0"},
      {"nexor.client_host", session.clientHost},
      {"nexor.os_user", session.osUser},
      {"nexor.clock", clock ? isoDateTime(*clock).substr(0, 19) : std::string()},
  };
  for (const auto& [name, value] : session.nls) out[nlsSetting(name)] = value;
  for (const auto& [name, value] : session.packageVariables)
    out[variableSetting(name)] = value.isNull() ? std::string() : value.toText();
  return out;
}

}  // namespace nexor::db::postgres
