// The distribution's statements on the fixture, as the dialect runs them.

#include <gtest/gtest.h>

#include "platform/db/query.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalheDistribuicaoRedeSQL.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalhesRedeLojasSQL.h"
#include "sales/orders/network/rede_fixture.h"

namespace {

using nexor::db::Value;

// Each test runs on the fixture's data for order 101, once per engine that NEXOR_ON_EACH_ENGINE
// registers at the end of the file.
class RedeConsultaTest : public nexor::test::EmCadaMotor<rede_testing::RedeTest> {};

TEST_P(RedeConsultaTest, TheItemsWithTheirFiftySlotsAndAWeighedItemWithoutAnyWeight) {
  // Product 9 is sold by the kilogram but has a net weight of 0, so its item's units cannot be
  // worked out by dividing by the weight.
  nativo(
      "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
      "PESO_LIQUIDO) VALUES (9, '1009', 'Sem peso', 'KG', 0)");
  item(17, 101, 9, "P", 3, 1);
  // Item 1 gets 20 in slot 2 (store 510) and 5.5 in slot 50 (store 511), so the total is 25.5.
  // Using slot 50 shows that the last column is read too.
  distribuicao(900, 1, {{2, {510, 20}}, {50, {511, 5.5}}});
  // The query gives one row per item of order 101: items 1, 16 and 17, in that order.
  auto r = sql(SQL_ItemDistribuicaoRede(), {{"SEQUENCIAL_PEDIDO", Value(101)}});
  ASSERT_EQ(r.rows.size(), 3u);
  // This finds a column's index by its name. An unknown name records a failure and returns 0, so
  // the rest of the test still runs.
  auto col = [&](const char* nome) {
    for (std::size_t i = 0; i < r.columns.size(); ++i)
      if (r.columns[i].name == nome) return i;
    ADD_FAILURE() << nome;
    return std::size_t{0};
  };
  // This pins the total at 174 columns, so adding or dropping any column in the query makes the
  // test fail.
  EXPECT_EQ(r.columns.size(), 1u + 50 + 15 + 50 + 50 + 1 + 2 + 2 + 3);
  EXPECT_EQ(r.rows[0][col("TOTAL_DISTRIBUIDO")].toFloat(), 25.5);
  // The per-slot names come from the store held in that slot: slot 50 holds 511 (fantasy name) and
  // slot 2 holds 510 (company name).
  EXPECT_EQ(r.rows[0][col("NOME_FANTASIA_50")].toText(), "Silva Bairro");
  EXPECT_EQ(r.rows[0][col("RAZAO_SOCIAL_2")].toText(), "Silva Loja Centro");
  // Units are quantity divided by the product's net weight: 50 kg / 1 kg = 50.
  EXPECT_EQ(r.rows[0][col("QUANTIDADE_ITEM")].toFloat(), 50) << "50 kg of a 1 kg product";
  EXPECT_EQ(r.rows[1][col("TIPO_UNIDADE_MEDIDA")].toText(), "UN");
  EXPECT_EQ(r.rows[1][col("PESO_ITEM")].toFloat(), 80) << "4 boxes of 20 kg";
  // Item 16 has no distribution row, but it still gets a row through the join, with a null id.
  EXPECT_TRUE(r.rows[1][col("ID_PEDIDO_DISTRIBUICAO_REDE")].isNull()) << "an item without its row still shows";
  EXPECT_TRUE(r.rows[2][col("QUANTIDADE_ITEM")].isNull()) << "no weight: no units, and no division by zero";
  EXPECT_EQ(r.rows[2][col("TOTAL_DISTRIBUIDO")].toFloat(), 0);

  // This returns each occupied slot of the order as (store, slot), ordered by slot: (510, 2), then
  // slot 50.
  auto ocupados = sql(SQL_LocalizaColuna(), {{"SEQUENCIAL_PEDIDO", Value(101)}});
  ASSERT_EQ(ocupados.rows.size(), 2u);
  EXPECT_EQ(ocupados.rows[0][0].toFloat(), 510);
  EXPECT_EQ(ocupados.rows[0][1].toFloat(), 2);
  EXPECT_EQ(ocupados.rows[1][1].toFloat(), 50);
}

TEST_P(RedeConsultaTest, TheChainsStoresSlotHoldersFirstWithTheirLatestBlocking) {
  // A quantity of -1 becomes NULL, so both slots hold a store with no quantity.
  distribuicao(900, 1, {{4, {513, -1}}, {9, {511, -1}}});
  auto r = sql(SQL_RedesLojas(), {{"SEQUENCIAL_PEDIDO", Value(101)}});
  ASSERT_EQ(r.rows.size(), 6u);
  // Stores that hold a slot come first, in slot order: 513 (slot 4) before 511 (slot 9). Column 0
  // is 1 only for them.
  EXPECT_EQ(r.rows[0][4].toFloat(), 513);
  EXPECT_EQ(r.rows[1][4].toFloat(), 511);
  EXPECT_EQ(r.rows[0][0].toFloat(), 1);
  EXPECT_EQ(r.rows[2][0].toFloat(), 0);
  EXPECT_EQ(r.rows[0][2].toFloat(), 2) << "QTDE_ADICIONADA on every row";
  // The others by company name: Casa de Carnes, then the stores.
  EXPECT_EQ(r.rows[2][4].toFloat(), 500);
  // Column 8 is the store's latest blocking state. Store 514 has two rows on the same day, and the
  // higher id (4, 'B') wins. Store 512's later 'D' unblocks it, and stores with no history read
  // 'D'.
  for (const auto& row : r.rows) {
    const double loja = row[4].toFloat();
    EXPECT_EQ(row[8].toText(), loja == 514 ? "B" : "D") << loja;
  }
  // No chain: the customer's own number heads none.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET CODIGO_CLIENTE = 600 WHERE SEQUENCIAL_PEDIDO = 101");
  EXPECT_TRUE(sql(SQL_RedesLojas(), {{"SEQUENCIAL_PEDIDO", Value(101)}}).rows.empty());
}

NEXOR_ON_EACH_ENGINE(RedeConsultaTest);

}  // namespace
