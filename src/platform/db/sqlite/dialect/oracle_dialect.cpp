#include "platform/db/sqlite/dialect/oracle_dialect.h"

#include <map>
#include <memory>
#include <string>

#include "platform/db/dialect/catalog.h"
#include "platform/db/dialect/dialect_switch.h"
#include "platform/db/dialect/plsql/block_runner.h"
#include "platform/db/dialect/printer/printer.h"
#include "platform/db/dialect/rewriter.h"
#include "platform/db/routines.h"
#include "platform/db/sql_params.h"
#include "platform/db/sqlite/catalog.h"
#include "platform/db/sqlite/dialect/functions/oracle_functions.h"
#include "platform/db/sqlite/dialect/sqlite_printer.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/statement_translator.h"

namespace nexor::db::dialect {

namespace {

// The rewriter's view of the engine's catalog. Converted objects are kept until the connection
// reports a schema change (before a statement, never during one), so the pointers the rewriter
// holds while it rewrites stay valid.
class EngineCatalog : public Catalog {
 public:
  explicit EngineCatalog(const sqlite::Catalog& engine) : engine_(engine) {}

  const CatalogObject* findObject(std::string_view name) const override {
    std::string key = upperAscii(name);
    auto it = converted_.find(key);
    if (it != converted_.end()) return it->second.get();
    const sqlite::CatalogObject* source = engine_.find(key);
    // Only Oracle names resolve: a mapped name typed in Oracle SQL is no table of Oracle's.
    std::unique_ptr<CatalogObject> object;
    if (source && sameName(source->name, key)) object = convert(*source);
    return converted_.emplace(key, std::move(object)).first->second.get();
  }

  bool hasSequence(std::string_view name) const override { return engine_.hasSequence(name); }

  const Routine* findRoutine(std::string_view fullName) const override {
    return RoutineRegistry::global().find(fullName);
  }

  void forget() const { converted_.clear(); }

 private:
  static std::unique_ptr<CatalogObject> convert(const sqlite::CatalogObject& source) {
    auto object = std::make_unique<CatalogObject>();
    object->name = source.name;
    object->mappedName = source.mappedName;
    object->kind = source.kind == sqlite::ObjectKind::View ? ObjectKind::View : ObjectKind::Table;
    for (const auto& c : source.columns) {
      CatalogColumn column;
      column.name = c.name;
      // A column declared with a type Oracle would not have (a view's expression) is a number
      // when SQLite says so, else text.
      if (auto type = parseOracleType(c.declaredType)) {
        column.type = *type;
      } else if (c.type == FieldType::Float || c.type == FieldType::Integer) {
        column.type.kind = OracleType::Kind::Number;
      } else if (c.type == FieldType::DateTime) {
        column.type.kind = OracleType::Kind::Date;
      } else if (c.type == FieldType::Blob) {
        column.type.kind = OracleType::Kind::Blob;
      } else {
        column.type.kind = OracleType::Kind::Varchar2;
        column.type.size = 4000;
      }
      column.nullable = !c.notNull;
      object->columns.push_back(std::move(column));
    }
    for (const auto& k : source.constraints)
      if (!k.name.empty()) object->constraints.push_back(k.name);
    for (const auto& k : source.uniqueIndexes)
      if (!k.name.empty()) object->constraints.push_back(k.name);
    return object;
  }

  const sqlite::Catalog& engine_;
  mutable std::map<std::string, std::unique_ptr<CatalogObject>> converted_;
};

// The engine's text of a savepoint statement, the name quoted as the printer quotes names.
std::string savepointSql(const SavepointStatement& savepoint) {
  switch (savepoint.action) {
    case SavepointAction::Set:
      return "SAVEPOINT " + quote(savepoint.name);
    case SavepointAction::RollbackTo:
      return "ROLLBACK TO " + quote(savepoint.name);
    case SavepointAction::Release:
      return "RELEASE " + quote(savepoint.name);
  }
  return {};
}

class OracleTranslator : public sqlite::StatementTranslator {
 public:
  explicit OracleTranslator(const sqlite::Catalog& catalog) : catalog_(catalog), rewriter_(catalog_, printer_) {}

  sqlite::TranslatedStatement translate(std::string_view text, const std::vector<sqlite::BindType>& binds) override {
    std::vector<BindSpec> specs;
    specs.reserve(binds.size());
    for (const auto& b : binds) specs.push_back(BindSpec{b.name, b.type});
    return engineStatement(rewriter_.rewrite(text, specs));
  }

  void schemaChanged() override {
    catalog_.forget();
    rewriter_.clear();
  }

 private:
  EngineCatalog catalog_;
  SqlitePrinter printer_;
  Rewriter rewriter_;
};

}  // namespace

sqlite::TranslatedStatement engineStatement(Rewrite rewrite) {
  sqlite::TranslatedStatement out;
  switch (rewrite.kind) {
    case StatementKind::Query:
      out.kind = sqlite::StatementKind::Query;
      out.columns = std::move(rewrite.columns);
      break;
    case StatementKind::Dml:
      out.kind = sqlite::StatementKind::Dml;
      break;
    case StatementKind::Block:
      out.kind = sqlite::StatementKind::Block;
      break;
    case StatementKind::NoOp:
      out.kind = sqlite::StatementKind::NoOp;
      return out;
    case StatementKind::Commit:
      out.kind = sqlite::StatementKind::Commit;
      return out;
    case StatementKind::Rollback:
      out.kind = sqlite::StatementKind::Rollback;
      return out;
    case StatementKind::Savepoint:
      out.kind = sqlite::StatementKind::Savepoint;
      out.sql = savepointSql(rewrite.savepoint);
      out.savepoint = rewrite.savepoint.name;
      out.setsSavepoint = rewrite.savepoint.action == SavepointAction::Set;
      return out;
  }
  out.sql = std::move(rewrite.sql);
  out.bindNames = std::move(rewrite.bindNames);
  return out;
}

void installOracleDialect() {
  sqlite::setTranslatorFactory(
      [](const sqlite::Catalog& catalog) { return std::make_unique<OracleTranslator>(catalog); });
  sqlite::setBlockRunner(runBlock);
  sqlite::setConnectionSetup([](sqlite::SqliteConnection& connection) {
    registerOracleFunctions(connection.handle(), &connection.session());
  });
  setOracleDialectInstalled(true);
}

void uninstallOracleDialect() {
  sqlite::setTranslatorFactory(nullptr);
  sqlite::setBlockRunner(nullptr);
  sqlite::setConnectionSetup(nullptr);
  setOracleDialectInstalled(false);
}

}  // namespace nexor::db::dialect
