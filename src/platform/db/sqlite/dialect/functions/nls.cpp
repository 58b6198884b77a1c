#include "platform/db/sqlite/dialect/functions/nls.h"

namespace nexor::db::dialect {

Nls Nls::of(const SessionState* session) {
  Nls nls;
  if (!session) return nls;
  if (auto it = session->nls.find("NLS_NUMERIC_CHARACTERS"); it != session->nls.end() && it->second.size() == 2) {
    nls.decimal = it->second[0];
    nls.group = it->second[1];
  }
  if (auto it = session->nls.find("NLS_DATE_FORMAT"); it != session->nls.end() && !it->second.empty())
    nls.dateFormat = it->second;
  if (auto it = session->nls.find("NLS_CURRENCY"); it != session->nls.end()) nls.currency = it->second;
  return nls;
}

}  // namespace nexor::db::dialect
