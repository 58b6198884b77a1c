// ora_single: the value of a scalar subquery's only row, NULL without rows, ORA-01427 with more.
// SQLite alone would take the first row silently.

#include "platform/db/error.h"
#include "platform/db/sqlite/dialect/functions/registration.h"

namespace nexor::db::dialect {

namespace {

struct SingleRow {
  sqlite3_int64 rows;
  sqlite3_value* value;
};

void step(sqlite3_context* context, int, sqlite3_value** argv) noexcept {
  auto* state = static_cast<SingleRow*>(sqlite3_aggregate_context(context, sizeof(SingleRow)));
  if (!state) return sqlite3_result_error_nomem(context);
  if (++state->rows > 1) {
    sqlite3_value_free(state->value);
    state->value = nullptr;
    sqlite3_result_error(context, "ORA-01427: single-row subquery returns more than one row", -1);
    return;
  }
  state->value = sqlite3_value_dup(argv[0]);
  if (!state->value) sqlite3_result_error_nomem(context);
}

void finish(sqlite3_context* context) noexcept {
  auto* state = static_cast<SingleRow*>(sqlite3_aggregate_context(context, 0));
  if (!state || !state->value) return sqlite3_result_null(context);
  sqlite3_result_value(context, state->value);
  sqlite3_value_free(state->value);
  state->value = nullptr;
}

}  // namespace

void registerSingleRowAggregate(sqlite3* db, const SessionState* session) {
  int rc = sqlite3_create_function_v2(db, "ora_single", 1, SQLITE_UTF8, const_cast<SessionState*>(session), nullptr,
                                      step, finish, nullptr);
  if (rc != SQLITE_OK) throw Error(0, std::string("cannot register function ora_single: ") + sqlite3_errmsg(db));
}

}  // namespace nexor::db::dialect
