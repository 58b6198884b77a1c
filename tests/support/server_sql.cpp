#include "support/server_sql.h"

#include <regex>

#include "database/postgres/server_schema.h"

namespace nexor::test {

std::string serverSql(const std::string& embeddedSql) {
  static const std::regex mapped("\\b[A-Za-z][A-Za-z0-9_]*?__[A-Za-z0-9_]+\\b");
  std::string out;
  auto last = embeddedSql.cbegin();
  for (std::sregex_iterator it(embeddedSql.begin(), embeddedSql.end(), mapped), end; it != end; ++it) {
    out.append(last, (*it)[0].first);
    out += database::postgres::serverObjectName(it->str());
    last = (*it)[0].second;
  }
  out.append(last, embeddedSql.cend());
  return out;
}

}  // namespace nexor::test
