#pragma once
// Oracle's built-in SQL functions on a SQLite connection, under the names the rewriter prints:
//   conversions  ora_num ora_text ora_date ora_to_char ora_to_char_date ora_to_number ora_to_date
//   text         ora_concat ora_like ora_like_upper ora_upper ora_lower ora_nvl ora_substr ora_instr
//                ora_length ora_trim ora_ltrim ora_rtrim ora_replace ora_chr ora_lpad ora_rpad
//   numbers      ora_div ora_round ora_trunc ora_mod ora_power ora_floor ora_ceil ora_sign ora_abs
//                ora_greatest ora_least
//   dates        ora_round_date ora_trunc_date ora_add_months ora_last_day ora_months_between
//   stores       ora_store_number(x, p, s, 'S.T.C') ora_store_text(x, n, 'S.T.C') ora_store_date(x)
//   aggregate    ora_single
// and like/upper/lower overridden with Oracle's rules (case-sensitive LIKE on characters, Unicode
// case mapping), so plain SQL on the connection agrees with the rewritten SQL.
// Dates are REAL day numbers; a DATE operand must reach text through ora_to_char_date, because at
// run time a day number cannot be told from a number. Errors are "ORA-nnnnn: text" error texts
// (see oracle_error_text.h). The session is read at each call for its NLS settings and must
// outlive the connection.

#include <sqlite3.h>

#include "platform/db/connection.h"

namespace nexor::db::dialect {

// Throws nexor::db::Error when SQLite refuses a registration.
void registerOracleFunctions(sqlite3* db, const SessionState* session);
// Only like, upper and lower with Oracle's rules: what every connection has before the dialect.
void registerCaseAndLikeFunctions(sqlite3* db, const SessionState* session);

}  // namespace nexor::db::dialect
