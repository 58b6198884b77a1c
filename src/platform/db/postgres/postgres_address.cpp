/*
 * Recognises PostgreSQL server addresses given as URLs and rewrites or inspects them: removing
 * passwords, collecting password strings, and replacing the database path. Each function finds the
 * "://" marker. The authority ends at the first '/' or '?', and the user info is located by the
 * last '@' before that point.
 */
#include "platform/db/postgres/postgres_address.h"

#include <algorithm>
#include <cctype>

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
  // The <= bound lets a trailing empty parameter be visited. Empty parameters are dropped, so
  // "?a=1&&password=x&" keeps only "a=1".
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
  // The query is rebuilt from the kept parameters, and the '?' goes too if none remain.
  out.erase(query);
  if (!kept.empty()) out += "?" + kept;
  return out;
}

namespace {

std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> passwordsOf(std::string_view address) {
  std::vector<std::string> found;
  const std::size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return found;
  const std::size_t authority = scheme + 3;
  const std::size_t end = address.find_first_of("/?", authority);
  const std::size_t at = address.rfind('@', end == std::string_view::npos ? address.size() : end);
  if (at != std::string_view::npos && at >= authority) {
    const std::size_t colon = address.find(':', authority);
    if (colon != std::string_view::npos && colon < at) found.emplace_back(address.substr(colon + 1, at - colon - 1));
  }
  const std::size_t query = address.find('?');
  for (std::size_t p = query == std::string_view::npos ? address.size() : query + 1; p < address.size();) {
    std::size_t next = address.find('&', p);
    if (next == std::string_view::npos) next = address.size();
    if (upperAscii(address.substr(p, 9)) == "PASSWORD=") found.emplace_back(address.substr(p + 9, next - p - 9));
    p = next + 1;
  }
  // Only the originally found strings are decoded. A decoded form is appended only when it
  // differs, so callers get both spellings, e.g. "p%40ss" and "p@ss".
  const std::size_t written = found.size();
  for (std::size_t i = 0; i < written; ++i)
    if (std::string decoded = percentDecoded(found[i]); decoded != found[i]) found.push_back(decoded);
  // Empty passwords, such as "u:@h" or "password=", are removed.
  std::erase(found, std::string());
  return found;
}

std::string withDatabase(std::string_view address, std::string_view database) {
  const std::size_t authority = address.find("://");
  if (authority == std::string_view::npos) return std::string(address);
  const std::size_t path = address.find('/', authority + 3);
  const std::size_t query = address.find('?', authority + 3);
  const std::string_view tail = query == std::string_view::npos ? std::string_view() : address.substr(query);
  const std::size_t end = path != std::string_view::npos && (query == std::string_view::npos || path < query)
                              ? path
                              : std::min(query, address.size());
  return std::string(address.substr(0, end)) + "/" + std::string(database) + std::string(tail);
}

}  // namespace nexor::db::postgres
