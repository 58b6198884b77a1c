// The items query and the price routines on the items' fixture.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/U_DataModule_Library.h"
#include "platform/db/query.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheItensSQL.h"
#include "sales/orders/items/itens_fixture.h"

namespace {

using nexor::db::Value;

// Runs each test on the items' fixture. The helpers below add a cancelled item, open the items
// query for one order, and read numeric columns.
class ItensConsultaTest : public nexor::test::EmCadaMotor<itens_testing::ItensTest> {
 protected:
  // Adds a weight item of product 1 (quantity 10 at 10) through the inherited item(), then sets
  // its ROTULO to 'CANCELADO'. The tests expect such rows to be listed by the query but left out
  // of the order totals.
  void itemCancelado(int seq, int pedido) {
    item(seq, pedido, 1, "P", 10, 10);
    nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET ROTULO = 'CANCELADO' WHERE SEQUENCIAL_ITEM_PEDIDO = " +
           std::to_string(seq));
  }
  // V_INDICE_DOLAR gets only a Float type and no value, so the query opens with that parameter
  // unset.
  void abre(nexor::db::Query& q, int pedido) {
    q.sql().setText(SQL_Item_Pedido);
    q.paramByName("SEQUENCIAL_PEDIDO").setValue(Value(pedido));
    q.paramByName("V_INDICE_DOLAR").setDataType(nexor::db::FieldType::Float);
    q.open();
  }
  // A null reads as -1, which no expected column holds, so a null fails the check instead of
  // passing as 0.
  static double n(const nexor::db::Query& q, const char* campo) {
    const Value v = q.fieldByName(campo).value();
    return v.isNull() ? -1 : v.toFloat();
  }
};

TEST_P(ItensConsultaTest, ComputedColumnsFollowTheShippedAndUnitBranches) {
  pedido(1001, "A", 0);
  // seq, product, type, q, vu, shipped, qp, qe, pme; then value, weight, quantity, factor.
  struct Caso {
    int seq, produto;
    const char* tipo;
    double q, vu;
    int expedido;
    std::optional<double> qp, qe, pme;
    double valor, peso, quantidade, fator;
  };
  // Traced cases: 1101 weighs 3 × 9.5 = 28.5 and is worth 28.5 × 12 = 342. 1104 is 0.5 kg of
  // product 4 at 2 kg a unit, which gives factor 0.25, but the quantity is raised to 1. Once
  // shipped, 1106 uses the weighed 25.5 (25.5 × 12 = 306) and its 2 counted units. 1109 counted 0,
  // so it keeps the ordered 4, which gives factor 4 × 2 = 8.
  const Caso casos[] = {
      {1101, 3, "U", 3, 12, 0, {}, {}, 9.5, 342, 28.5, 3, 3},      // unit of a kg product, its average
      {1102, 3, "U", 2, 5, 0, {}, {}, {}, 100, 20, 2, 2},          // no average: the net weight
      {1103, 2, "U", 2, 100, 0, {}, {}, {}, 200, 40, 2, 4},        // box, the table's factor 2
      {1104, 4, "P", 0.5, 10, 0, {}, {}, {}, 5, 0.5, 1, 0.25},     // never below one unit
      {1105, 4, "P", 5, 10, 0, {}, {}, {}, 50, 5, 2.5, 2.5},       // kilos into units
      {1106, 3, "U", 3, 12, 1, 25.5, 2, {}, 306, 25.5, 2, 2},      // shipped: the weighed kilos
      {1107, 3, "U", 3, 2, 1, 0, {}, {}, 60, 30, 3, 3},            // shipped, not weighed: q x net
      {1108, 2, "U", 4, 10, 1, {}, 3, {}, 30, 80, 3, 6},           // shipped boxes
      {1109, 2, "U", 4, 10, 1, {}, 0, {}, 40, 80, 4, 8},           // shipped, none counted yet
      {1110, 1, "P", 20, 10, 1, 19.5, {}, {}, 195, 19.5, 20, 20},  // shipped kilos
  };
  // Sums the expected values to 1328. The cancelled item added after the loop is not included.
  double soma = 0;
  for (const Caso& c : casos) {
    item(c.seq, 1001, c.produto, c.tipo, c.q, c.vu, c.expedido, c.qp, c.qe, c.pme);
    soma += c.valor;
  }
  itemCancelado(1111, 1001);
  nexor::db::Query q(Data_Base());
  abre(q, 1001);
  ASSERT_EQ(q.recordCount(), 11);
  // NUM_LINHA is expected to count from 0 in the order the cases were inserted, which is also
  // ascending sequence order, so the cases must stay listed that way.
  int linha = 0;
  for (const Caso& c : casos) {
    ASSERT_TRUE(q.locate("SEQUENCIAL_ITEM_PEDIDO", Value(c.seq)));
    EXPECT_DOUBLE_EQ(n(q, "VALOR_TOTAL"), c.valor) << c.seq;
    EXPECT_DOUBLE_EQ(n(q, "PESO_ITEM"), c.peso) << c.seq;
    EXPECT_DOUBLE_EQ(n(q, "QUANTIDADE_ITEM"), c.quantidade) << c.seq;
    EXPECT_DOUBLE_EQ(n(q, "QUANTIDADE_ITEM_FATOR"), c.fator) << c.seq;
    EXPECT_EQ(n(q, "NUM_LINHA"), linha++) << c.seq;
    EXPECT_EQ(q.fieldByName("TIPO_UNIDADE_MEDIDA").asString(), std::string(c.tipo) == "U" ? "UN" : "KG");
  }
  // The cancelled item is listed but counts in no sum.
  EXPECT_DOUBLE_EQ(n(q, "VALOR_TOTAL_GERAL_PEDIDO"), soma);
  // TOTAL_QUANTIDADE_ITEM sums the factors, not the quantities: 50.75 here. Like the grand total
  // above, it is read from the row the cursor was last moved to (1110).
  double fatores = 0;
  for (const Caso& c : casos) fatores += c.fator;
  EXPECT_DOUBLE_EQ(n(q, "TOTAL_QUANTIDADE_ITEM"), fatores);
}

TEST_P(ItensConsultaTest, AnOrderOfCancelledItemsTotalsNothingAndAWeightlessProductStillOpens) {
  pedido(1002, "A", 0);
  itemCancelado(1201, 1002);
  itemCancelado(1202, 1002);
  nexor::db::Query q(Data_Base());
  abre(q, 1002);
  // Both cancelled rows are listed, yet both totals come out as 0 rather than null, because n()
  // would turn a null into -1.
  EXPECT_EQ(q.recordCount(), 2);
  EXPECT_DOUBLE_EQ(n(q, "VALOR_TOTAL_GERAL_PEDIDO"), 0);
  EXPECT_DOUBLE_EQ(n(q, "TOTAL_QUANTIDADE_ITEM"), 0);

  // A weight item of a product that weighs nothing counts one unit and has no factor.
  pedido(1003, "A", 0);
  // Product 5 has net weight 0. Its value is 3 × 10 = 30, the quantity falls back to 1, and the
  // factor is null, which is checked directly because n() would report -1.
  item(1301, 1003, 5, "P", 3, 10);
  nexor::db::Query r(Data_Base());
  abre(r, 1003);
  ASSERT_EQ(r.recordCount(), 1);
  EXPECT_DOUBLE_EQ(n(r, "VALOR_TOTAL"), 30);
  EXPECT_DOUBLE_EQ(n(r, "QUANTIDADE_ITEM"), 1);
  EXPECT_TRUE(r.fieldByName("QUANTIDADE_ITEM_FATOR").isNull());

  // SQL_Peso on the all-cancelled order 1002 gives 0 in its first column.
  nexor::db::Query peso(Data_Base());
  peso.sql().setText(SQL_Peso);
  peso.paramByName("SEQUENCIAL_PEDIDO").setValue(Value(1002));
  peso.open();
  EXPECT_DOUBLE_EQ(peso.field(0).asFloat(), 0);
}

class PrecoTabelaTest : public nexor::test::EmCadaMotor<itens_testing::ItensTest> {
 protected:
  // table, product, customer, condition, weight, expected quantity, item, campaign.
  nexor::db::Result ppl(Value produto, Value cliente, double peso, Value campanha = Value(0),
                        Value condicao = Value(20)) {
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_PPL_TABELA_PRECO);
    const Value args[] = {Value(10), produto,   Value(1), cliente,   condicao, Value(nexor::db::DateTime{hoje()}),
                          Value(1),  Value(40), Value(7), Value(30), Value(),  Value(peso),
                          Value(0),  Value(),   campanha};
    const char* nomes[] = {"SEQ_TABELA_PRECO",       "SEQ_PRODUTO",
                           "CODIGO_EMPRESA",         "CODIGO_CLIENTE",
                           "SEQ_CONDICAO_PAGAMENTO", "DATA",
                           "SEQUENCIAL_LINHA",       "SEQUENCIAL_REGIAO_VENDA",
                           "CODIGO_REPRESENTANTE",   "SEQ_ESPECIE_COBRANCA",
                           "ID_SECAO_COMERCIAL",     "PESO",
                           "QUANTIDADE_PREVISTA",    "SEQUENCIAL_ITEM_PEDIDO",
                           "ID_CAMPANHA_FIFO"};
    // The count 15 must match both arrays. Index 5 is DATA and is typed DateTime; every other
    // parameter, null ones included, is typed Float before its value is set.
    for (int i = 0; i < 15; ++i) {
      if (i == 5)
        q.paramByName(nomes[i]).setDataType(nexor::db::FieldType::DateTime);
      else
        q.paramByName(nomes[i]).setDataType(nexor::db::FieldType::Float);
      q.paramByName(nomes[i]).setValue(args[i]);
    }
    q.open();
    nexor::db::Result r;
    // Column names are taken once, on the first row, so an empty result has no columns either.
    for (q.first(); !q.eof(); q.next()) {
      std::vector<Value> linha;
      for (int i = 0; i < q.fieldCount(); ++i) linha.push_back(q.field(i).value());
      r.rows.push_back(linha);
      if (r.columns.empty())
        for (int i = 0; i < q.fieldCount(); ++i)
          r.columns.push_back({q.field(i).fieldName(), q.field(i).dataType(), 0});
    }
    return r;
  }
  // Reads the first row and returns -1 for a null. An unknown name records a failure; an empty
  // result throws from at(0).
  static double col(const nexor::db::Result& r, const std::string& nome) {
    for (std::size_t i = 0; i < r.columns.size(); ++i)
      if (r.columns[i].name == nome) return r.rows.at(0)[i].isNull() ? -1 : r.rows.at(0)[i].toFloat();
    ADD_FAILURE() << nome;
    return -1;
  }
};

TEST_P(PrecoTabelaTest, EveryCallerCaseIsReachableFromTheTables) {
  // Product 5 has no ITEM_PRECO row for table 10, so no row comes back.
  EXPECT_TRUE(ppl(Value(5), Value(500), 1).rows.empty());  // not in the table
  // Weight 50 is below both the break at 100 and rule 2's minimum of 500, so rule 1 supplies min
  // 18 and max 25, and the list price stays 20.
  auto r = ppl(Value(1), Value(500), 50);
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.columns.size(), 14u);
  EXPECT_DOUBLE_EQ(col(r, "PRECO_TABELA"), 20);
  EXPECT_DOUBLE_EQ(col(r, "PRECO_MINIMO"), 18);
  EXPECT_DOUBLE_EQ(col(r, "PRECO_MAXIMO"), 25);
  EXPECT_DOUBLE_EQ(col(r, "PRECO_FIFO"), 0);  // no campaign, no FIFO price
  EXPECT_DOUBLE_EQ(col(r, "TABELA_PRECO_BASE"), 0);
  EXPECT_DOUBLE_EQ(col(r, "VENDA_LIBERADA"), 1);
  EXPECT_DOUBLE_EQ(col(r, "PRECO_LIBERADO"), 0);
  // The quantity break from 100 lowers the list price by 2.
  EXPECT_DOUBLE_EQ(col(ppl(Value(1), Value(500), 150), "PRECO_TABELA"), 18);
  // Campaign 3 brings out rule 1's PRECO_FIFO of 17.
  EXPECT_DOUBLE_EQ(col(ppl(Value(1), Value(500), 50, Value(3)), "PRECO_FIFO"), 17);
  // From 500 the condition's own rule: promotion and a base table.
  r = ppl(Value(1), Value(500), 600);
  EXPECT_DOUBLE_EQ(col(r, "PRECO_PROMOCAO"), 15.5);
  EXPECT_DOUBLE_EQ(col(r, "TABELA_PRECO_BASE"), 11);
  EXPECT_DOUBLE_EQ(col(r, "SEQUENCIAL_PRODUTO_BASE"), 4);
  // Condition 21 misses rule 2, so the promotion falls back to rule 1's 0.
  EXPECT_DOUBLE_EQ(col(ppl(Value(1), Value(500), 600, Value(0), Value(21)), "PRECO_PROMOCAO"), 0);
  // Releases: the customer's, on its day; another customer's may close the sale.
  r = ppl(Value(2), Value(500), 10);
  // Customer 500's release of 140 runs from yesterday to tomorrow, while the list price stays the
  // table's 150.
  EXPECT_DOUBLE_EQ(col(r, "PRECO_LIBERADO"), 140);
  EXPECT_DOUBLE_EQ(col(r, "PRECO_TABELA"), 150);
  r = ppl(Value(2), Value(600), 10);
  EXPECT_DOUBLE_EQ(col(r, "PRECO_LIBERADO"), 130);
  EXPECT_DOUBLE_EQ(col(r, "VENDA_LIBERADA"), 0);
}

// Calls the package functions directly. The minimum comes from rule 1 for product 1 and rule 3 for
// product 3, the unit price comes from ITEM_PRECO, and the commission comes from the only
// commission row, product 1.
TEST_P(PrecoTabelaTest, MinimumTableAndCommissionFunctions) {
  const std::string d = std::to_string(hoje());
  EXPECT_DOUBLE_EQ(valor("SELECT NEXOR_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(10, 1, 1, 500, 20, :D, 1, 40) FROM DUAL",
                         {{"D", Value(nexor::db::DateTime{hoje()}), nexor::db::FieldType::DateTime}})
                       .toFloat(),
                   18);
  EXPECT_DOUBLE_EQ(valor("SELECT NEXOR_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(10, 3, 1, 500, 20, :D, 1, 40, 7) FROM DUAL",
                         {{"D", Value(nexor::db::DateTime{hoje()}), nexor::db::FieldType::DateTime}})
                       .toFloat(),
                   1200);
  EXPECT_DOUBLE_EQ(
      valor("SELECT NEXOR_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA(10, 2, 1, 20, 500, 40) FROM DUAL").toFloat(), 150);
  EXPECT_DOUBLE_EQ(valor("SELECT NEXOR_VEN.PKG_PEDIDO.COMISSAO(101, 1, 10) FROM DUAL").toFloat(), 2.5);
  // Product 2 has no commission row, and the result is null rather than 0.
  EXPECT_TRUE(valor("SELECT NEXOR_VEN.PKG_PEDIDO.COMISSAO(101, 2, 10) FROM DUAL").isNull());
}

// TEST_P cases run only once their suite is instantiated; these lines do that for both fixtures.
NEXOR_ON_EACH_ENGINE(ItensConsultaTest);
NEXOR_ON_EACH_ENGINE(PrecoTabelaTest);

}  // namespace
