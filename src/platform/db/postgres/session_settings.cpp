#include "platform/db/postgres/session_settings.h"

#include <cctype>

namespace nexor::db::postgres {

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::map<std::string, std::string> sessionSettings(const SessionState& session) {
  std::map<std::string, std::string> out = {
      {"nexor.user", session.user},
      {"nexor.uid", std::to_string(session.uid)},
      {"nexor.company", session.company.isNull() ? std::string() : session.company.toText()},
      {"nexor.replication_mode", session.replicationMode ? "1" : "0"},
      {"nexor.client_host", session.clientHost},
      {"nexor.os_user", session.osUser},
  };
  for (const auto& [name, value] : session.nls) out["nexor.nls." + lower(name)] = value;
  for (const auto& [name, value] : session.packageVariables)
    out["nexor.var." + lower(name)] = value.isNull() ? std::string() : value.toText();
  return out;
}

}  // namespace nexor::db::postgres
