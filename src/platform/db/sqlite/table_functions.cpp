#include "platform/db/sqlite/table_functions.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/sqlite/callback_guard.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/statement.h"

namespace nexor::db::sqlite {

namespace {

struct ModuleData {
  SqliteConnection* connection;
  std::string routineName;
};

struct FunctionTable : sqlite3_vtab {
  ModuleData* data = nullptr;
  int columnCount = 0;
  std::vector<RoutineParam> params;
};

struct FunctionCursor : sqlite3_vtab_cursor {
  TableRows rows;
  std::vector<Value> args;
  std::size_t row = 0;
};

std::string quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void setError(sqlite3_vtab* table, const char* message) {
  sqlite3_free(table->zErrMsg);
  table->zErrMsg = sqlite3_mprintf("%s", message);
}

int connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char** error) {
  auto* data = static_cast<ModuleData*>(aux);
  int rc = SQLITE_OK;
  const char* failure = failureOf(*data->connection, [&] {
    const Routine* routine = RoutineRegistry::global().find(data->routineName);
    if (!routine || routine->kind != RoutineKind::TableFunction) {
      *error = sqlite3_mprintf("ORA-00904: \"%s\": invalid identifier", data->routineName.c_str());
      rc = SQLITE_ERROR;
      return;
    }
    std::string ddl = "CREATE TABLE x(";
    for (std::size_t i = 0; i < routine->columns.size(); ++i)
      ddl += (i ? ", " : "") + quoted(routine->columns[i].name) + " " + declaredTypeOf(routine->columns[i]);
    // Argument columns get names of their own: a parameter may share its name with a result column.
    for (std::size_t i = 0; i < routine->params.size(); ++i)
      ddl += (routine->columns.empty() && i == 0 ? "" : ", ") + quoted("ARG$" + std::to_string(i + 1)) + " HIDDEN";
    ddl += ")";
    rc = sqlite3_declare_vtab(db, ddl.c_str());
    if (rc != SQLITE_OK) return;
    sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
    auto table = std::make_unique<FunctionTable>();
    table->data = data;
    table->columnCount = static_cast<int>(routine->columns.size());
    table->params = routine->params;
    *out = table.release();
  });
  if (!failure) return rc;
  *error = sqlite3_mprintf("%s", failure);
  return SQLITE_ERROR;
}

int disconnect(sqlite3_vtab* table) {
  delete static_cast<FunctionTable*>(table);
  return SQLITE_OK;
}

int planIndex(FunctionTable* table, sqlite3_index_info* info) {
  const int paramCount = static_cast<int>(table->params.size());
  std::vector<int> constraintOf(static_cast<std::size_t>(paramCount), -1);
  std::vector<bool> written(static_cast<std::size_t>(paramCount), false);
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    int param = c.iColumn - table->columnCount;
    if (param < 0 || param >= paramCount || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
    written[static_cast<std::size_t>(param)] = true;
    if (!c.usable) continue;
    if (constraintOf[static_cast<std::size_t>(param)] < 0) constraintOf[static_cast<std::size_t>(param)] = i;
  }
  int next = 1;
  int mask = 0;
  for (int p = 0; p < paramCount; ++p) {
    int c = constraintOf[static_cast<std::size_t>(p)];
    if (c < 0) {
      // No plan may run the function before every argument it has no default for is known, nor
      // with the default in place of an argument the call gives from a table not read yet: the
      // rows would be the default's, filtered by the argument.
      if (!table->params[static_cast<std::size_t>(p)].hasDefault || written[static_cast<std::size_t>(p)])
        return SQLITE_CONSTRAINT;
      continue;
    }
    info->aConstraintUsage[c].argvIndex = next++;
    info->aConstraintUsage[c].omit = 1;
    if (p < 31) mask |= 1 << p;
  }
  info->idxNum = mask;
  info->estimatedCost = 100;
  info->estimatedRows = 100;
  return SQLITE_OK;
}

int bestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info) {
  auto* table = static_cast<FunctionTable*>(vtab);
  int rc = SQLITE_OK;
  const char* failure = failureOf(*table->data->connection, [&] { rc = planIndex(table, info); });
  if (!failure) return rc;
  setError(vtab, failure);
  return SQLITE_ERROR;
}

int open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
  *out = new (std::nothrow) FunctionCursor();
  return *out ? SQLITE_OK : SQLITE_NOMEM;
}

int close(sqlite3_vtab_cursor* cursor) {
  delete static_cast<FunctionCursor*>(cursor);
  return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor* base, int idxNum, const char*, int argc, sqlite3_value** argv) {
  auto* cursor = static_cast<FunctionCursor*>(base);
  auto* table = static_cast<FunctionTable*>(base->pVtab);
  SqliteConnection& connection = *table->data->connection;
  const char* failure = failureOf(connection, [&] {
    cursor->rows = TableRows();
    cursor->args.clear();
    cursor->row = 0;
    int next = 0;
    for (std::size_t p = 0; p < table->params.size(); ++p) {
      const RoutineParam& param = table->params[p];
      bool given = p < 31 ? (idxNum & (1 << p)) != 0 : next < argc;
      if (given && next < argc)
        cursor->args.push_back(conformValue(storedValue(argv[next++]), param.type));
      else
        cursor->args.push_back(param.defaultValue);
    }
    SqliteConnection::QueryCallScope scope(connection);
    CallContext context{connection, true};
    cursor->rows = callTableFunction(context, table->data->routineName, cursor->args);
  });
  if (!failure) return SQLITE_OK;
  setError(base->pVtab, failure);
  return SQLITE_ERROR;
}

int nextRow(sqlite3_vtab_cursor* base) {
  ++static_cast<FunctionCursor*>(base)->row;
  return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* base) {
  auto* cursor = static_cast<FunctionCursor*>(base);
  return cursor->row >= cursor->rows.size();
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int i) {
  auto* cursor = static_cast<FunctionCursor*>(base);
  auto* table = static_cast<FunctionTable*>(base->pVtab);
  const char* failure = failureOf(*table->data->connection, [&] {
    if (i >= table->columnCount) {
      std::size_t arg = static_cast<std::size_t>(i - table->columnCount);
      resultValue(context, arg < cursor->args.size() ? cursor->args[arg] : Value());
      return;
    }
    const auto row = cursor->rows[cursor->row];
    if (static_cast<std::size_t>(i) < row.size())
      resultValue(context, row[static_cast<std::size_t>(i)]);
    else
      sqlite3_result_null(context);
  });
  if (!failure) return SQLITE_OK;
  sqlite3_result_error(context, failure, -1);
  return SQLITE_ERROR;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* out) {
  *out = static_cast<sqlite3_int64>(static_cast<FunctionCursor*>(base)->row + 1);
  return SQLITE_OK;
}

sqlite3_module makeModule() {
  sqlite3_module m;
  std::memset(&m, 0, sizeof m);
  m.iVersion = 1;
  m.xCreate = nullptr;  // eponymous only: never CREATE VIRTUAL TABLE
  m.xConnect = connect;
  m.xBestIndex = bestIndex;
  m.xDisconnect = disconnect;
  m.xDestroy = disconnect;
  m.xOpen = open;
  m.xClose = close;
  m.xFilter = filter;
  m.xNext = nextRow;
  m.xEof = eof;
  m.xColumn = column;
  m.xRowid = rowid;
  return m;
}

const sqlite3_module functionModule = makeModule();

}  // namespace

std::string declaredTypeOf(const ColumnInfo& column) {
  switch (column.type) {
    case FieldType::Integer:
    case FieldType::Float:
      return "NUMBER";
    case FieldType::Text:
      return column.size > 0 ? "VARCHAR2(" + std::to_string(column.size) + ")" : "VARCHAR2";
    case FieldType::DateTime:
      return "DATE";
    case FieldType::Blob:
      return "BLOB";
    case FieldType::Unknown:
      break;
  }
  return "";
}

bool registerTableFunction(SqliteConnection& connection, const Routine& routine, const std::string& mappedName) {
  if (routine.kind != RoutineKind::TableFunction) return false;
  auto* data = new ModuleData{&connection, routine.name};
  int rc = sqlite3_create_module_v2(connection.handle(), mappedName.c_str(), &functionModule, data,
                                    [](void* p) { delete static_cast<ModuleData*>(p); });
  return rc == SQLITE_OK;
}

}  // namespace nexor::db::sqlite
