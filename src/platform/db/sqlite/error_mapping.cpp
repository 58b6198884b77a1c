#include "platform/db/sqlite/error_mapping.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "platform/db/sql_params.h"
#include "platform/db/sqlite/object_names.h"
#include "platform/db/sqlite/sql_text.h"

namespace nexor::db::sqlite {

namespace {

std::string afterColon(const std::string& message) {
  std::size_t at = message.find(": ");
  return at == std::string::npos ? std::string() : message.substr(at + 2);
}

// "T.A, T.B" -> table T, columns {A, B}
void splitColumns(const std::string& list, std::string& table, std::vector<std::string>& columns) {
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t comma = list.find(", ", start);
    std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::size_t dot = item.rfind('.');
    if (dot != std::string::npos) {
      table = item.substr(0, dot);
      columns.push_back(upperAscii(item.substr(dot + 1)));
    }
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
}

bool sameColumns(std::vector<std::string> a, std::vector<std::string> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

// A name for a constraint the DDL left unnamed, in the style of Oracle's generated ones.
std::string generatedName(const std::string& table, const std::vector<std::string>& columns) {
  std::string name = "SYS_C_" + objectOfMapped(table);
  for (const auto& c : columns) name += "_" + c;
  return name;
}

Error uniqueError(const std::string& message, const Catalog& catalog, std::string_view sql) {
  std::string detail = afterColon(message);
  std::string table;
  std::vector<std::string> columns;
  std::string name;
  if (detail.rfind("index '", 0) == 0) {
    name = upperAscii(detail.substr(7, detail.size() - 8));
  } else {
    splitColumns(detail, table, columns);
  }
  if (name.empty() && !table.empty()) {
    if (const CatalogObject* object = catalog.find(table)) {
      for (const auto& c : object->constraints) {
        bool keyKind = c.kind == ConstraintKind::PrimaryKey || c.kind == ConstraintKind::Unique;
        if (keyKind && !c.name.empty() && sameColumns(c.columns, columns)) name = c.name;
      }
      for (const auto& index : object->uniqueIndexes)
        if (name.empty() && sameColumns(index.columns, columns)) name = index.name;
    }
    if (name.empty()) name = generatedName(table, columns);
  }
  if (table.empty()) table = writtenTable(sql);
  std::string schema = table.empty() ? "SYS" : schemaOfMapped(table);
  return Error::oracle(1, "unique constraint (" + schema + "." + name + ") violated");
}

Error notNullError(const std::string& message, std::string_view sql) {
  std::string table;
  std::vector<std::string> columns;
  splitColumns(afterColon(message), table, columns);
  std::string column = columns.empty() ? std::string() : columns.front();
  std::string target = "(\"" + schemaOfMapped(table) + "\".\"" + objectOfMapped(table) + "\".\"" + column + "\")";
  if (firstKeyword(sql) == "UPDATE") return Error::oracle(1407, "cannot update " + target + " to NULL");
  return Error::oracle(1400, "cannot insert NULL into " + target);
}

}  // namespace

std::optional<Error> fileFailure(int extendedCode, std::string_view database) {
  const std::string file =
      database.empty() || database == ":memory:" ? std::string("em memória") : std::string(database);
  const std::string engineCode = " [sqlite " + std::to_string(extendedCode) + "]";
  switch (extendedCode & 0xff) {
    case SQLITE_READONLY:
      return Error::oracle(16000, "O banco de dados " + file +
                                      " está aberto só para leitura: a alteração não foi gravada. Para alterar "
                                      "dados, peça permissão de escrita no arquivo e na sua pasta." +
                                      engineCode);
    case SQLITE_FULL:
      return Error::oracle(1653, "Não há espaço no disco para gravar no banco de dados " + file +
                                     ": a alteração não foi gravada. Libere espaço no disco e tente de novo." +
                                     engineCode);
    case SQLITE_CANTOPEN:
      return Error::oracle(1157, "O banco de dados " + file +
                                     " não pode ser aberto: verifique se o arquivo e a sua pasta existem e podem ser "
                                     "lidos e gravados." +
                                     engineCode);
    default:
      return std::nullopt;
  }
}

Error mapSqliteError(int extendedCode, const std::string& message, const FailedStatement& statement) {
  if (int code = oracleCodeOf(message)) return Error(code, message);
  switch (extendedCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return uniqueError(message, statement.catalog, statement.sql);
    case SQLITE_CONSTRAINT_NOTNULL:
      return notNullError(message, statement.sql);
    case SQLITE_CONSTRAINT_FOREIGNKEY: {
      bool parentSide = firstKeyword(statement.sql) == "DELETE";
      std::string name = statement.brokenForeignKey ? statement.brokenForeignKey(parentSide) : std::string();
      return Error::oracle(parentSide ? 2292 : 2291, "integrity constraint (" + name + ") violated - " +
                                                         (parentSide ? "child record found" : "parent key not found"));
    }
    case SQLITE_CONSTRAINT_CHECK: {
      std::string table = writtenTable(statement.sql);
      std::string schema = table.empty() ? "SYS" : schemaOfMapped(table);
      return Error::oracle(2290, "check constraint (" + schema + "." + upperAscii(afterColon(message)) + ") violated");
    }
    default:
      break;
  }
  switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Error::oracle(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    case SQLITE_ERROR:
      if (message.rfind("no such table: ", 0) == 0) return Error::oracle(942, "table or view does not exist");
      // What SQLite cannot nest: calls within calls, CASE within CASE, a few dozen levels deep.
      if (message == "parser stack overflow" || message.rfind("Expression tree is too large", 0) == 0)
        return Error::oracle(3095, "expression level is too deep");
      if (message == "integer overflow") return Error::oracle(1426, "numeric overflow");
      if (message.rfind("no such savepoint: ", 0) == 0) return unknownSavepoint(upperAscii(message.substr(19)));
      if (message.rfind("no such column: ", 0) == 0) {
        // Appended rather than "\"" + temporary: GCC 12 at -O2 warns falsely (-Wrestrict) on that form.
        std::string text(1, '"');
        text.append(upperAscii(message.substr(16))).append("\": invalid identifier");
        return Error::oracle(904, text);
      }
      break;
    default:
      break;
  }
  if (auto error = fileFailure(extendedCode, statement.database)) return *error;
  return Error::oracle(
      600, "internal error code, arguments: [sqlite " + std::to_string(extendedCode) + "], [" + message + "]");
}

}  // namespace nexor::db::sqlite
