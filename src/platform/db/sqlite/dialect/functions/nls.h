#pragma once
// The session's NLS settings as the conversion functions use them, read at each call because
// NEXOR.SET_NLS_PARAMETERS may change them on a live connection.

#include <string>

#include "platform/db/connection.h"

namespace nexor::db::dialect {

struct Nls {
  char decimal = ',';
  char group = '.';
  std::string dateFormat = "DD/MM/YYYY HH24:MI:SS";
  std::string currency = "R$";

  // Defaults for a missing session or missing entries.
  static Nls of(const SessionState* session);
};

}  // namespace nexor::db::dialect
