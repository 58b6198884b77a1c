#include "platform/db/postgres/postgres_address.h"

#include "platform/db/sql_params.h"

namespace nexor::db::postgres {

bool isServerAddress(std::string_view database) {
  const std::string head = upperAscii(database.substr(0, 13));
  return head.rfind("POSTGRESQL://", 0) == 0 || head.rfind("POSTGRES://", 0) == 0;
}

std::string withoutPassword(std::string_view address) {
  std::string out(address);
  const std::size_t scheme = out.find("://");
  if (scheme == std::string::npos) return out;
  const std::size_t authority = scheme + 3;
  const std::size_t end = out.find_first_of("/?", authority);
  const std::size_t at = out.rfind('@', end == std::string::npos ? out.size() : end);
  if (at != std::string::npos && at >= authority) {
    const std::size_t colon = out.find(':', authority);
    if (colon != std::string::npos && colon < at) out.erase(colon, at - colon);
  }
  // "password=..." among the parameters.
  const std::size_t query = out.find('?');
  if (query == std::string::npos) return out;
  std::string kept;
  for (std::size_t p = query + 1; p <= out.size();) {
    std::size_t next = out.find('&', p);
    if (next == std::string::npos) next = out.size();
    std::string_view parameter = std::string_view(out).substr(p, next - p);
    if (!parameter.empty() && upperAscii(parameter.substr(0, 9)) != "PASSWORD=") {
      kept += kept.empty() ? "" : "&";
      kept += parameter;
    }
    p = next + 1;
  }
  out.erase(query);
  if (!kept.empty()) out += "?" + kept;
  return out;
}

}  // namespace nexor::db::postgres
