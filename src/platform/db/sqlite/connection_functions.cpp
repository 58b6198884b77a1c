#include "platform/db/sqlite/connection_functions.h"

#include <QString>
#include <string>

#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/db/sql_params.h"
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
  try {
    body();
  } catch (const std::exception& e) {
    connectionOf(context).setPendingError(std::current_exception());
    sqlite3_result_error(context, e.what(), -1);
  } catch (...) {
    connectionOf(context).setPendingError(std::current_exception());
    sqlite3_result_error(context, "unknown failure in a SQL function", -1);
  }
}

std::string textArg(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string();
}

void sysdate(sqlite3_context* context, int, sqlite3_value**) {
  guarded(context, [&] { sqlite3_result_double(context, connectionOf(context).statementTime().days); });
}

void user(sqlite3_context* context, int, sqlite3_value**) {
  resultValue(context, Value(connectionOf(context).session().user));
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
    std::string name = textArg(argv[0]);
    const Routine* routine = RoutineRegistry::global().find(name);
    std::vector<Value> args;
    for (int i = 1; i < argc; ++i) {
      Value v = storedValue(argv[i]);
      std::size_t index = static_cast<std::size_t>(i - 1);
      if (routine && index < routine->params.size()) v = conformValue(std::move(v), routine->params[index].type);
      args.push_back(std::move(v));
    }
    SqliteConnection& connection = connectionOf(context);
    SqliteConnection::QueryCallScope scope(connection);
    CallContext callContext{connection, true};
    Value result = callFunction(callContext, name, args);
    if (routine) result = conformValue(std::move(result), routine->returnType);
    resultValue(context, result);
  });
}

std::u32string decodeUtf8(const char* text) { return QString::fromUtf8(text).toStdU32String(); }

bool likeMatch(const std::u32string& v, const std::u32string& p, char32_t escape) {
  // Greedy match with backtracking to the last `%`: linear in practice, quadratic at worst.
  std::size_t vi = 0, pi = 0;
  std::size_t starP = std::u32string::npos, starV = 0;
  while (vi < v.size()) {
    if (pi < p.size()) {
      char32_t pc = p[pi];
      if (escape && pc == escape) {
        if (pi + 1 >= p.size() || (p[pi + 1] != U'%' && p[pi + 1] != U'_' && p[pi + 1] != escape))
          throw Error::oracle(1424, "missing or illegal character following the escape character");
        if (v[vi] == p[pi + 1]) {
          pi += 2;
          ++vi;
          continue;
        }
      } else if (pc == U'%') {
        starP = ++pi;
        starV = vi;
        continue;
      } else if (pc == U'_' || pc == v[vi]) {
        ++pi;
        ++vi;
        continue;
      }
    }
    if (starP == std::u32string::npos) return false;
    pi = starP;
    vi = ++starV;
  }
  while (pi < p.size() && p[pi] == U'%') ++pi;
  if (pi < p.size() && escape && p[pi] == escape)
    if (pi + 1 >= p.size() || (p[pi + 1] != U'%' && p[pi + 1] != U'_' && p[pi + 1] != escape))
      throw Error::oracle(1424, "missing or illegal character following the escape character");
  return pi == p.size();
}

void like(sqlite3_context* context, int argc, sqlite3_value** argv) {
  guarded(context, [&] {
    // SQLite calls like(pattern, value[, escape]) for "value LIKE pattern".
    for (int i = 0; i < 2; ++i)
      if (sqlite3_value_type(argv[i]) == SQLITE_NULL || sqlite3_value_bytes(argv[i]) == 0) {
        sqlite3_result_null(context);
        return;
      }
    char32_t escape = 0;
    if (argc == 3) {
      if (sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
      }
      std::u32string e = decodeUtf8(textArg(argv[2]).c_str());
      if (e.size() != 1) throw Error::oracle(1425, "escape character must be character string of length 1");
      escape = e[0];
    }
    bool match = oracleLike(textArg(argv[1]).c_str(), textArg(argv[0]).c_str(), escape);
    sqlite3_result_int(context, match ? 1 : 0);
  });
}

template <bool Upper>
void changeCase(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  QString text = QString::fromUtf8(textArg(argv[0]));
  QByteArray out = (Upper ? text.toUpper() : text.toLower()).toUtf8();
  sqlite3_result_text64(context, out.constData(), static_cast<sqlite3_uint64>(out.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

}  // namespace

bool oracleLike(const char* value, const char* pattern, char32_t escape) {
  return likeMatch(decodeUtf8(value), decodeUtf8(pattern), escape);
}

void registerConnectionFunctions(SqliteConnection& connection) {
  sqlite3* db = connection.handle();
  void* self = &connection;
  constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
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
      {"like", 2, pure, like},
      {"like", 3, pure, like},
      {"upper", 1, pure, changeCase<true>},
      {"lower", 1, pure, changeCase<false>},
  };
  for (const Entry& e : entries)
    sqlite3_create_function_v2(db, e.name, e.args, e.flags, self, e.fn, nullptr, nullptr, nullptr);
}

}  // namespace nexor::db::sqlite
