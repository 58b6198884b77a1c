#pragma once
// A connection on an in-memory database with the few tables the block tests touch, and helpers to
// run blocks and read rows. The statements are plain SQLite on the mapped table names, so the
// runner is tested on its own, without the Oracle rewriter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dialect/plsql/block_runner.h"
#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/db/sqlite/sqlite_engine.h"
#include "platform/db/sqlite/statement_translator.h"

namespace nexor::db::dialect::testing {

class BlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sqlite::setBlockRunner(runBlock);
    db = sqlite::openTrusted(":memory:", "tester");
    sql("CREATE TABLE NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO NUMBER CONSTRAINT PK_PEDIDO PRIMARY KEY, "
        "SITUACAO VARCHAR2(1), FECHADO NUMBER, ORDEM_CARREGAMENTO NUMBER, SEQUENCIAL_ROMANEIO NUMBER)");
    sql("CREATE TABLE NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO NUMBER PRIMARY KEY, SEQUENCIAL_PEDIDO NUMBER, "
        "QUANTIDADE NUMBER, OBSERVACAO VARCHAR2(5))");
    sql("CREATE TABLE NEXOR__LOG (ID INTEGER PRIMARY KEY, TEXTO VARCHAR2(100))");
  }

  Result sql(const std::string& text, const BindList& binds = {}) { return db->execute(text, binds); }
  Result block(const std::string& text, const BindList& binds = {}) { return runBlock(*db, text, binds); }

  // The error a block raises; fails the test when it raises none.
  Error blockError(const std::string& text, const BindList& binds = {}) {
    try {
      block(text, binds);
    } catch (const Error& error) {
      return error;
    }
    ADD_FAILURE() << "no error from: " << text;
    return Error(0, "");
  }

  std::vector<std::string> logTexts() {
    std::vector<std::string> out;
    for (const auto& row : sql("SELECT TEXTO FROM NEXOR__LOG ORDER BY ID").rows) out.push_back(row[0].toText());
    return out;
  }

  std::int64_t count(const std::string& table) { return sql("SELECT COUNT(*) FROM " + table).rows[0][0].toInteger(); }

  static const Value* output(const Result& result, const std::string& name) {
    for (const auto& bind : result.outputs)
      if (bind.name == name) return &bind.value;
    return nullptr;
  }

  static std::string firstLine(const std::string& message) { return message.substr(0, message.find('\n')); }

  std::shared_ptr<Connection> db;
};

}  // namespace nexor::db::dialect::testing
