#include "platform/db/sqlite/connection_functions.h"

#include <string>

#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/db/sql_params.h"
#include "platform/db/sqlite/callback_guard.h"
#include "platform/db/sqlite/dialect/functions/oracle_functions.h"
#include "platform/db/sqlite/sequences.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/statement.h"

namespace nexor::db::sqlite {

namespace {

SqliteConnection& connectionOf(sqlite3_context* context) {
  return *static_cast<SqliteConnection*>(sqlite3_user_data(context));
}

// Runs a function body; a raised error fails the statement and reaches the caller unchanged.
template <typename Body>
void guarded(sqlite3_context* context, Body body) {
  if (const char* failure = failureOf(connectionOf(context), body)) sqlite3_result_error(context, failure, -1);
}

std::string textArg(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string();
}

void sysdate(sqlite3_context* context, int, sqlite3_value**) {
  guarded(context, [&] { sqlite3_result_double(context, connectionOf(context).statementTime().days); });
}

void user(sqlite3_context* context, int, sqlite3_value**) {
  guarded(context, [&] { resultValue(context, Value(connectionOf(context).session().user)); });
}

void uid(sqlite3_context* context, int, sqlite3_value**) {
  sqlite3_result_int64(context, connectionOf(context).session().uid);
}

void sysContext(sqlite3_context* context, int, sqlite3_value** argv) {
  guarded(context, [&] {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
      sqlite3_result_null(context);
      return;
    }
    // Contexts other than USERENV are application contexts, which this database defines none of.
    if (!sameName(textArg(argv[0]), "USERENV")) {
      sqlite3_result_null(context);
      return;
    }
    const SessionState& session = connectionOf(context).session();
    std::string parameter = upperAscii(textArg(argv[1]));
    const std::string* answer = nullptr;
    if (parameter == "SERVER_HOST") answer = &session.serverHost;
    if (parameter == "HOST") answer = &session.clientHost;
    if (parameter == "DB_NAME") answer = &session.databaseName;
    if (parameter == "OS_USER") answer = &session.osUser;
    if (parameter == "SESSION_USER") answer = &session.user;
    if (!answer) throw Error::oracle(2003, "invalid USERENV parameter");
    resultValue(context, Value(*answer));
  });
}

// ora_nextval(name) draws a number; ora_nextval(name, reference, statement) draws one per row of
// a statement that names the sequence several times.
void nextval(sqlite3_context* context, int argc, sqlite3_value** argv) {
  guarded(context, [&] {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) throw Error::oracle(2289, "sequence does not exist");
    SqliteConnection& connection = connectionOf(context);
    const std::string name = textArg(argv[0]);
    if (argc == 3)
      sqlite3_result_int64(context,
                           connection.nextValueOfRow(name, sqlite3_value_int(argv[1]), sqlite3_value_int64(argv[2])));
    else
      sqlite3_result_int64(context, nextValue(connection, name));
  });
}

void call(sqlite3_context* context, int argc, sqlite3_value** argv) {
  guarded(context, [&] {
    if (argc < 1) throw Error::oracle(909, "invalid number of arguments");
    // The name is a constant of the statement: its routine is found once per run, not per row.
    auto* routine = static_cast<const Routine*>(sqlite3_get_auxdata(context, 0));
    const bool found = routine != nullptr;
    if (!found) routine = RoutineRegistry::global().find(textArg(argv[0]));
    std::vector<Value> args;
    args.reserve(static_cast<std::size_t>(argc - 1));
    for (int i = 1; i < argc; ++i) {
      Value v = storedValue(argv[i]);
      std::size_t index = static_cast<std::size_t>(i - 1);
      if (routine && index < routine->params.size()) v = conformValue(std::move(v), routine->params[index].type);
      args.push_back(std::move(v));
    }
    SqliteConnection& connection = connectionOf(context);
    SqliteConnection::QueryCallScope scope(connection);
    CallContext callContext{connection, true};
    Value result = routine ? callFunction(callContext, *routine, std::move(args))
                           : callFunction(callContext, textArg(argv[0]), args);
    if (routine) result = conformValue(std::move(result), routine->returnType);
    resultValue(context, result);
    // Kept last: SQLite may drop the pointer at once.
    if (routine && !found) sqlite3_set_auxdata(context, 0, const_cast<Routine*>(routine), nullptr);
  });
}

}  // namespace

void registerConnectionFunctions(SqliteConnection& connection) {
  sqlite3* db = connection.handle();
  void* self = &connection;
  // Session values change with the session and SYSDATE with the statement: not deterministic.
  constexpr int session = SQLITE_UTF8 | SQLITE_INNOCUOUS;
  struct Entry {
    const char* name;
    int args;
    int flags;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
  };
  const Entry entries[] = {
      {"ora_sysdate", 0, session, sysdate},
      {"ora_user", 0, session, user},
      {"ora_uid", 0, session, uid},
      {"ora_sys_context", 2, session, sysContext},
      {"ora_nextval", 1, SQLITE_UTF8, nextval},
      {"ora_nextval", 3, SQLITE_UTF8, nextval},
      {"ora_call", -1, SQLITE_UTF8, call},
  };
  for (const Entry& e : entries)
    sqlite3_create_function_v2(db, e.name, e.args, e.flags, self, e.fn, nullptr, nullptr, nullptr);
  dialect::registerCaseAndLikeFunctions(db, &connection.session());
}

}  // namespace nexor::db::sqlite
