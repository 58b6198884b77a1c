/*
 * Checks two item routines, a product's available quota on a day and a product's gross weight, by
 * calling each as a SELECT over DUAL on every engine. The fixture registers the routines and then
 * seeds products, per-company parameters and day rows with their product, region and sector
 * shares. It also seeds FIFO campaigns, all dated around one fixed day. Each case binds company,
 * region, sector, day and campaign and compares the number returned. The segmentation letter in
 * each company's parameters decides which share the quota counts.
 */
#include "database/routines/item_routines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "support/engine_database.h"
#include "support/server_test_support.h"

using namespace nexor;
using db::Value;

namespace {

// Every seeded day row and campaign window sits relative to this date through the :D bind, so
// cases can step a day before or after it.
const db::DateTime kDiaCota = db::encodeDate(2024, 3, 15);

// Product 100 has a quota of 50 boxes today at company 1 (sold 8, 5 held by a campaign quota, 4 by
// a running FIFO campaign) and at company 2, split over regions 1 (20 + 5 reallocated, sold 22) and
// 2 (25, sold 3), open to sector 7 only. On both engines, through Oracle SQL.
class ItemRoutinesTest : public test::OnEachEngine {
 protected:
  void SetUp() override {
    // Registered on the global registry ahead of the base setup and of the seeding below.
    database::registerItemRoutines(db::RoutineRegistry::global());
    test::OnEachEngine::SetUp();
    // When the base skips this engine, nothing is seeded and the test body does not run.
    if (IsSkipped()) return;
    const std::vector<std::string> linhas = {
        "INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, PESO_BRUTO) VALUES (100, '100', 20.5)",
        "INSERT INTO NEXOR_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, PESO_BRUTO) VALUES (101, '101', NULL)",
        "INSERT INTO NEXOR_VEN.PARAMETROS (CODIGO_EMPRESA, COTA_ESTOQUE_SEGMENTAR, FIFO_DESCONTAR_QTD_RESERVADA) "
        "VALUES (1, 'P', 1)",
        "INSERT INTO NEXOR_VEN.PARAMETROS (CODIGO_EMPRESA, COTA_ESTOQUE_SEGMENTAR, FIFO_DESCONTAR_QTD_RESERVADA) "
        "VALUES (2, 'R', 0)",
        "INSERT INTO NEXOR_VEN.PARAMETROS (CODIGO_EMPRESA, COTA_ESTOQUE_SEGMENTAR, FIFO_DESCONTAR_QTD_RESERVADA) "
        "VALUES (3, 'S', 0)",
    };
    for (const std::string& linha : linhas) sql(linha);
    // Day rows as id, company, day, FIFO campaign: row 4 is company 1 on the day before, row 5 is
    // company 1's own row for campaign 9.
    for (const char* venda :
         {"1, 1, :D, NULL", "2, 2, :D, NULL", "3, 3, :D, NULL", "4, 1, :D - 1, NULL", "5, 1, :D, 9"})
      sql(std::string("INSERT INTO NEXOR_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA, "
                      "ID_CAMPANHA_FIFO) VALUES (") +
              venda + ")",
          {{"D", kDiaCota}});
    // Product shares as id, day row, product, quantity, campaign quantity, sold: share 10 leaves
    // company 1 today 50 - 8 - 5 = 37 before the running campaign's 4 comes off.
    for (const char* produto : {"10, 1, 100, 50, 5, 8", "20, 2, 100, 50, 0, 25", "30, 3, 100, 50, 0, 0",
                                "40, 4, 100, 999, 0, 0", "50, 5, 100, 12, 0, 2"})
      sql(std::string("INSERT INTO NEXOR_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, "
                      "ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_CAMPANHA, "
                      "QUANTIDADE_VENDA) VALUES (") +
          produto + ")");
    // Region shares of shares 20 and 30 as initial, reallocated, sold; region 1 of share 20 leaves
    // 20 + 5 - 22 = 3.
    for (const char* regiao : {"20, 1, 20, 5, 22", "20, 2, 25, 0, 3", "30, 1, 25, 0, 6", "30, 2, 25, 0, 1"})
      sql(std::string("INSERT INTO NEXOR_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_PRODUTO, "
                      "SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL, QUANTIDADE_REMANEJADA, VENDIDO) VALUES (") +
          regiao + ")");
    // Only sector 7 is listed for share 30, so company 3 asked for sector 8 expects 0.
    sql("INSERT INTO NEXOR_VEN.DISPONIBILIDADE_SETOR (ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_SETOR_VENDA) "
        "VALUES (30, 7)");
    // Campaign 9 runs from two days before to two days after, covering today and yesterday;
    // campaign 8 ended three days before, so its 70 boxes never come off.
    for (const char* campanha : {"9, 1, :D - 2, :D + 2", "8, 1, :D - 9, :D - 3"})
      sql(std::string("INSERT INTO NEXOR_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, CODIGO_EMPRESA, DATA_VIGENCIA_INICIAL, "
                      "DATA_VIGENCIA_FINAL) VALUES (") +
              campanha + ")",
          {{"D", kDiaCota}});
    for (const char* item : {"9, 100, 4", "8, 100, 70"})
      sql(std::string("INSERT INTO NEXOR_VEN.CAMPANHA_FIFO_ITEM (ID_CAMPANHA_FIFO, SEQUENCIAL_PRODUTO, "
                      "QUANTIDADE_DISPONIVEL) VALUES (") +
          item + ")");
  }

  void sql(const std::string& text, const db::BindList& binds = {}) { connection().execute(text, binds); }

  Value chama(const std::string& chamada, const db::BindList& binds) {
    // Wraps the call as a select-list expression over DUAL and returns its single cell; rows.at
    // throws if no row comes back.
    return connection().execute("SELECT " + chamada + " X FROM DUAL", binds).rows.at(0).at(0);
  }
};
NEXOR_ON_EACH_ENGINE(ItemRoutinesTest);

TEST_P(ItemRoutinesTest, TheQuotaCountsTheShareTheCompanysSegmentationGives) {
  struct Caso {
    const char* nome;
    double empresa, regiao, setor, campanha;
    db::DateTime data;
    double disponivel;
  };
  // Company 3 with sector 7 expects 50 less both regions' sales, 50 - 6 - 1 = 43; company 2 with
  // no region expects 50 - (22 + 3) = 25.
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
  const std::string cota = "NEXOR_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA(:E, 100, :R, :S, :D, :C)";
  for (const Caso& c : casos) {
    const Value v = chama(
        cota,
        {{"E", c.empresa}, {"R", c.regiao}, {"S", c.setor}, {"D", db::DateTime{c.data.days + 0.4}}, {"C", c.campanha}});
    EXPECT_DOUBLE_EQ(v.toFloat(), c.disponivel) << c.nome;
  }
  // A region sold beyond its share shows the shortage.
  sql("UPDATE NEXOR_VEN.DISPONIBILIDADE_REGIAO SET VENDIDO = 30 WHERE SEQUENCIAL_REGIAO_VENDA = 1 AND "
      "ID_DISPONIBILIDADE_PRODUTO = 20");
  EXPECT_DOUBLE_EQ(
      chama(cota, {{"E", 2}, {"R", 1}, {"S", Value(), db::FieldType::Float}, {"D", kDiaCota}, {"C", 0}}).toFloat(), -5);
}

TEST_P(ItemRoutinesTest, GrossWeightIsTheBoxesTimesTheProductsGrossWeightElseTheNetWeight) {
  // Arguments are product, net weight, a fixed 0 and the number of boxes.
  const std::string f = "NEXOR_VEN.PESO_BRUTO_PRODUTO(:P, :PESO, 0, :Q)";
  auto bruto = [&](int produto, const Value& peso, int quantidade) {
    return chama(f, {{"P", produto}, {"PESO", peso, db::FieldType::Float}, {"Q", quantidade}});
  };
  // Product 100 weighs 20.5 gross per box: 4 x 20.5 = 82.
  EXPECT_DOUBLE_EQ(bruto(100, 100, 4).toFloat(), 82);
  // Product 101 has no gross weight, so the net weight 100 comes back.
  EXPECT_DOUBLE_EQ(bruto(101, 100, 4).toFloat(), 100);
  // Zero boxes gives back the net weight instead of 0 x 20.5.
  EXPECT_DOUBLE_EQ(bruto(100, 37.5, 0).toFloat(), 37.5);
  // A null net weight with no gross weight to use gives null.
  EXPECT_TRUE(bruto(101, Value(), 4).isNull());
}

}  // namespace
