#include "database/routines/item_routines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/schema_builder.h"
#include "platform/db/datetime.h"
#include "platform/db/routines.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/sqlite_engine.h"

using namespace nexor;
using db::Value;

namespace {

const db::DateTime kDiaCota = db::encodeDate(2024, 3, 15);

// Product 100 has a quota of 50 boxes today at company 1 (sold 8, 5 held by a campaign quota, 4 by
// a running FIFO campaign) and at company 2, split over regions 1 (20 + 5 reallocated, sold 22) and
// 2 (25, sold 3), open to sector 7 only.
class ItemRoutinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database::registerItemRoutines(db::RoutineRegistry::global());
    connection = std::dynamic_pointer_cast<db::sqlite::SqliteConnection>(db::sqlite::openTrusted(":memory:", "TESTE"));
    ASSERT_TRUE(connection);
    database::createSchema(*connection);
    sql("INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, PESO_BRUTO) VALUES (100, '100', 20.5), "
        "(101, '101', NULL)");
    sql("INSERT INTO NEXOR_VEN__PARAMETROS (CODIGO_EMPRESA, COTA_ESTOQUE_SEGMENTAR, FIFO_DESCONTAR_QTD_RESERVADA) "
        "VALUES (1, 'P', 1), (2, 'R', 0), (3, 'S', 0)");
    sql("INSERT INTO NEXOR_VEN__DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA, "
        "ID_CAMPANHA_FIFO) VALUES (1, 1, :D, NULL), (2, 2, :D, NULL), (3, 3, :D, NULL), (4, 1, :D - 1, NULL), "
        "(5, 1, :D, 9)",
        {{"D", kDiaCota}});
    sql("INSERT INTO NEXOR_VEN__DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_CAMPANHA, QUANTIDADE_VENDA) VALUES (10, 1, 100, 50, 5, 8), "
        "(20, 2, 100, 50, 0, 25), (30, 3, 100, 50, 0, 0), (40, 4, 100, 999, 0, 0), (50, 5, 100, 12, 0, 2)");
    sql("INSERT INTO NEXOR_VEN__DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_REGIAO_VENDA, "
        "QUANTIDADE_INICIAL, QUANTIDADE_REMANEJADA, VENDIDO) VALUES (20, 1, 20, 5, 22), (20, 2, 25, 0, 3), "
        "(30, 1, 25, 0, 6), (30, 2, 25, 0, 1)");
    sql("INSERT INTO NEXOR_VEN__DISPONIBILIDADE_SETOR (ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_SETOR_VENDA) "
        "VALUES (30, 7)");
    sql("INSERT INTO NEXOR_VEN__CAMPANHA_FIFO (ID_CAMPANHA_FIFO, CODIGO_EMPRESA, DATA_VIGENCIA_INICIAL, "
        "DATA_VIGENCIA_FINAL) VALUES (9, 1, :D - 2, :D + 2), (8, 1, :D - 9, :D - 3)",
        {{"D", kDiaCota}});
    sql("INSERT INTO NEXOR_VEN__CAMPANHA_FIFO_ITEM (ID_CAMPANHA_FIFO, SEQUENCIAL_PRODUTO, QUANTIDADE_DISPONIVEL) "
        "VALUES (9, 100, 4), (8, 100, 70)");
  }

  void sql(const std::string& text, const db::BindList& binds = {}) { connection->executeNative(text, binds); }

  Value chama(const char* nome, std::vector<Value> args) {
    db::CallContext ctx{*connection};
    return db::callFunction(ctx, nome, std::move(args));
  }

  std::shared_ptr<db::sqlite::SqliteConnection> connection;
};

TEST_F(ItemRoutinesTest, TheQuotaCountsTheShareTheCompanysSegmentationGives) {
  struct Caso {
    const char* nome;
    double empresa, regiao, setor, campanha;
    db::DateTime data;
    double disponivel;
  };
  const Caso casos[] = {
      {"by product: less sales, the campaign quota and the running campaign", 1, 0, 0, 0, kDiaCota, 50 - 8 - 5 - 4},
      {"a campaign's own day row", 1, 0, 0, 9, kDiaCota, 12 - 2},
      {"yesterday's row, less the campaign running then too", 1, 0, 0, 0, db::DateTime{kDiaCota.days - 1}, 999 - 4},
      {"no row for the day", 1, 0, 0, 0, db::DateTime{kDiaCota.days + 1}, 0},
      {"the region's own share, reallocation included", 2, 1, 0, 0, kDiaCota, 3},
      {"another region", 2, 2, 0, 0, kDiaCota, 22},
      {"a region without a share", 2, 3, 0, 0, kDiaCota, 0},
      {"no region: the quota less every region's sales", 2, 0, 0, 0, kDiaCota, 25},
      {"a sector the quota is open to", 3, 0, 7, 0, kDiaCota, 43},
      {"a sector it is not open to", 3, 0, 8, 0, kDiaCota, 0},
      {"a company without a quota", 4, 0, 0, 0, kDiaCota, 0},
  };
  for (const Caso& c : casos) {
    const Value v = chama("NEXOR_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA",
                          {Value(c.empresa), Value(100), Value(c.regiao), Value(c.setor),
                           Value(db::DateTime{c.data.days + 0.4}), Value(c.campanha)});
    EXPECT_DOUBLE_EQ(v.toFloat(), c.disponivel) << c.nome;
  }
  // A region sold beyond its share shows the shortage.
  sql("UPDATE NEXOR_VEN__DISPONIBILIDADE_REGIAO SET VENDIDO = 30 WHERE SEQUENCIAL_REGIAO_VENDA = 1 AND "
      "ID_DISPONIBILIDADE_PRODUTO = 20");
  EXPECT_DOUBLE_EQ(chama("NEXOR_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA",
                         {Value(2), Value(100), Value(1), Value(), Value(kDiaCota), Value(0)})
                       .toFloat(),
                   -5);
}

TEST_F(ItemRoutinesTest, GrossWeightIsTheBoxesTimesTheProductsGrossWeightElseTheNetWeight) {
  const char* f = "NEXOR_VEN.PESO_BRUTO_PRODUTO";
  EXPECT_DOUBLE_EQ(chama(f, {Value(100), Value(100), Value(0), Value(4)}).toFloat(), 82);
  EXPECT_DOUBLE_EQ(chama(f, {Value(101), Value(100), Value(0), Value(4)}).toFloat(), 100);
  EXPECT_DOUBLE_EQ(chama(f, {Value(100), Value(37.5), Value(0), Value(0)}).toFloat(), 37.5);
  EXPECT_TRUE(chama(f, {Value(101), Value(), Value(0), Value(4)}).isNull());
}

}  // namespace
