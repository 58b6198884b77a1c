// The statements of the cut dialog and the list of cuts on the cuts' fixture: the lists' figures,
// the discard, and the recovery with what it puts into the current order.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/U_ClausulaIn.h"
#include "platform/db/routines.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoCorteProdutoSQL.h"
#include "sales/orders/items/U_DigitacaoPedidoListaCortesProdutosSQL.h"
#include "sales/orders/items/cortes_fixture.h"

namespace {

using nexor::db::Value;

struct TLinha {
  Value Qtde, Kg, Unidade, Total, Caixa, Peso;
};

class CortesConsultaTest : public nexor::test::EmCadaMotor<cortes_testing::CortesTest> {
 protected:
  // The pending list by item: QTDE_CORTE, PESO_CORTE, CODIGO_UNIDADE_MEDIDO, VALOR_TOTAL_ITEM and
  // the stock, for customer `Cliente` (0: all) and every order or only order 101.
  std::map<int, TLinha> pendentes(double Cliente = 500, int ListaPedidos = 0, std::vector<int>* Ordem = nullptr) {
    auto q = AbreConsulta(SQL_CortesPendentes, {{"CODIGO_CLIENTE", Value(Cliente)},
                                                {"LISTA_PEDIDOS", Value(ListaPedidos)},
                                                {"SEQUENCIAL_PEDIDO", Value(101)}});
    std::map<int, TLinha> linhas;
    for (q->first(); !q->eof(); q->next()) {
      const int item = static_cast<int>(q->fieldByName("SEQUENCIAL_ITEM_PEDIDO").asFloat());
      if (Ordem) Ordem->push_back(item);
      linhas[item] = {q->fieldByName("QTDE_CORTE").value(),
                      q->fieldByName("PESO_CORTE").value(),
                      q->fieldByName("CODIGO_UNIDADE_MEDIDO").value(),
                      q->fieldByName("VALOR_TOTAL_ITEM").value(),
                      q->fieldByName("DISPONIVEL_CAIXA").value(),
                      q->fieldByName("DISPONIVEL_PESO").value()};
    }
    return linhas;
  }

  void recupera(const std::vector<double>& Itens, int Pedido = 101) {
    LimpaClausulaIn(19);
    for (double i : Itens) InsereClausulaIn(19, Value(i));
    sql(SQL_RecuperaCortes,
        {{"SEQUENCIAL_PEDIDO", Value(Pedido)}, {"CODIGO_CLIENTE", Value(500)}, {"LISTA_PEDIDOS", Value(0)}});
  }

  double numero(const Value& v) { return v.isNull() ? -1 : v.toFloat(); }
};

TEST_P(CortesConsultaTest, PendingListFiguresInBothUnitsWithTheStockOfToday) {
  std::vector<int> ordem;
  const auto l = pendentes(500, 0, &ordem);
  // The product without stock and the discarded cut are not listed; by product code, then date.
  EXPECT_EQ(ordem, (std::vector<int>{4011, 4015, 4012}));
  // 12,5 kg at 2 kg a unit is 6,25 units, which count as 7.
  EXPECT_DOUBLE_EQ(l.at(4011).Kg.toFloat(), 12.5);
  EXPECT_DOUBLE_EQ(l.at(4011).Qtde.toFloat(), 7);
  EXPECT_EQ(l.at(4011).Unidade.toText(), "KG");
  EXPECT_DOUBLE_EQ(l.at(4011).Total.toFloat(), 375);  // a product sold by the kilo: kg x price
  EXPECT_DOUBLE_EQ(l.at(4011).Caixa.toFloat(), 50);
  EXPECT_DOUBLE_EQ(l.at(4011).Peso.toFloat(), 400);
  // A box item converts with the product's net weight; a product sold by the box: boxes x price.
  EXPECT_DOUBLE_EQ(l.at(4012).Qtde.toFloat(), 10);
  EXPECT_DOUBLE_EQ(l.at(4012).Kg.toFloat(), 200);
  EXPECT_EQ(l.at(4012).Unidade.toText(), "UN");
  EXPECT_DOUBLE_EQ(l.at(4012).Total.toFloat(), 1500);
  // What was recovered is no longer pending: 8 kg cut, 3 recovered.
  EXPECT_DOUBLE_EQ(l.at(4015).Kg.toFloat(), 5);
  EXPECT_DOUBLE_EQ(l.at(4015).Qtde.toFloat(), 3);
}

TEST_P(CortesConsultaTest, CustomerAndOrderFiltersOfThePendingList) {
  EXPECT_EQ(pendentes(0).count(4021), 1u);  // customer 0: every customer
  EXPECT_EQ(pendentes(500).count(4021), 0u);
  EXPECT_TRUE(pendentes(500, 1).empty());  // "Meu Pedido": order 101 has no cut
  corte(1001, 101, 2, "U", 2, 150);
  EXPECT_EQ(pendentes(500, 1).size(), 1u);
}

TEST_P(CortesConsultaTest, AnItemWithoutAverageWeightStillOpensTheList) {
  nativo("UPDATE NEXOR_VEN__PRODUTO SET PESO_LIQUIDO = 0 WHERE SEQUENCIAL_PRODUTO = 1");
  nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET PESO_MEDIO_ESTOQUE = 0 WHERE SEQUENCIAL_ITEM_PEDIDO = 4011");
  const auto l = pendentes();
  EXPECT_TRUE(l.at(4011).Qtde.isNull());
  EXPECT_DOUBLE_EQ(l.at(4011).Kg.toFloat(), 12.5);
}

TEST_P(CortesConsultaTest, DiscardedCutsLeaveThePendingListForTheDiscardedOne) {
  InsereClausulaIn(19, Value(4012));
  sql(SQL_DescartaCortes);
  EXPECT_EQ(pendentes().count(4012), 0u);
  auto q =
      AbreConsulta(SQL_CortesDescartados,
                   {{"CODIGO_CLIENTE", Value(500)}, {"LISTA_PEDIDOS", Value(0)}, {"SEQUENCIAL_PEDIDO", Value(101)}});
  std::vector<std::string> itens;
  for (q->first(); !q->eof(); q->next())
    itens.push_back(q->fieldByName("SEQUENCIAL_ITEM_PEDIDO").asString() + " " +
                    q->fieldByName("USUARIO_DESCARTE").asString());
  // The newest discard first.
  EXPECT_EQ(itens, (std::vector<std::string>{"4012 VENDAS", "4014 GERENTE"}));
}

TEST_P(CortesConsultaTest, RecoveryPutsWhatTheStockCoversAndRecordsTheSame) {
  // 10 boxes cut, 6 in stock: 6 go into the order's new item and 6 are recorded; 4 stay pending.
  recupera({4012});
  auto novo = AbreConsulta(
      "SELECT SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE, QUANTIDADE_ORIGINAL, VALOR_UNITARIO, VALOR_UNITARIO_TABELA, "
      "TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101 "
      "AND SEQUENCIAL_PRODUTO = 2");
  ASSERT_EQ(novo->recordCount(), 1);
  EXPECT_DOUBLE_EQ(novo->fieldByName("QUANTIDADE").asFloat(), 6);
  EXPECT_DOUBLE_EQ(novo->fieldByName("QUANTIDADE_ORIGINAL").asFloat(), 6);  // it can be cut itself
  EXPECT_DOUBLE_EQ(novo->fieldByName("VALOR_UNITARIO").asFloat(), 150);
  EXPECT_DOUBLE_EQ(novo->fieldByName("VALOR_UNITARIO_TABELA").asFloat(), 155);
  EXPECT_EQ(novo->fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "U");
  EXPECT_EQ(novo->fieldByName("MODO_EMBARQUE").asString(), "L");
  EXPECT_DOUBLE_EQ(doItem(4012, "QUANTIDADE_RESGATADA").toFloat(), 6);
  EXPECT_DOUBLE_EQ(pendentes().at(4012).Qtde.toFloat(), 4);
  // A second recovery with stock enough adds the 4 boxes left to the same item and ends the cut.
  estoque(2, 10, 200);
  recupera({4012});
  EXPECT_DOUBLE_EQ(numero(valor("SELECT SUM(QUANTIDADE) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101 "
                                "AND SEQUENCIAL_PRODUTO = 2")),
                   10);
  EXPECT_EQ(pendentes().count(4012), 0u);
  EXPECT_FALSE(conexao->session().replicationMode);
}

TEST_P(CortesConsultaTest, WeightCutGoesIntoOneItemOfTheProductInItsUnit) {
  // Order 101 has two items of product 1: the first takes the cut, the other is left as it is.
  item(1002, 101, 1, "U", 3, 10);
  const double antes = doItem(1, "QUANTIDADE").toFloat();
  recupera({4011});
  EXPECT_DOUBLE_EQ(doItem(1, "QUANTIDADE").toFloat(), antes + 12.5);
  EXPECT_DOUBLE_EQ(doItem(1002, "QUANTIDADE").toFloat(), 3);
  // Recorded in kilograms, as the cut: it is recovered for good.
  EXPECT_DOUBLE_EQ(doItem(4011, "QUANTIDADE_RESGATADA").toFloat(), 12.5);
  EXPECT_EQ(pendentes().count(4011), 0u);
  // Into a unit item the same cut counts 7 units.
  nativo("DELETE FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
  nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET QUANTIDADE_RESGATADA = 0 WHERE SEQUENCIAL_ITEM_PEDIDO = 4011");
  recupera({4011});
  EXPECT_DOUBLE_EQ(doItem(1002, "QUANTIDADE").toFloat(), 10);
}

TEST_P(CortesConsultaTest, FailingRecoveryWritesNothingAndSwitchesReplicationOff) {
  // The second cut's record fails: the first cut's item and record go too.
  falhaAoGravar("FALHA_RESGATE", "BEFORE UPDATE OF QUANTIDADE_RESGATADA", "NEXOR_VEN__ITEM_PEDIDO",
                "ORA-20050: resgate recusado", "NEW.SEQUENCIAL_ITEM_PEDIDO = 4012");
  const double antes = doItem(1, "QUANTIDADE").toFloat();
  const long long itens = conta("NEXOR_VEN__ITEM_PEDIDO");
  EXPECT_THROW(recupera({4011, 4012}), nexor::db::Error);
  EXPECT_DOUBLE_EQ(doItem(1, "QUANTIDADE").toFloat(), antes);
  EXPECT_DOUBLE_EQ(numero(doItem(4011, "QUANTIDADE_RESGATADA")), -1);
  EXPECT_EQ(conta("NEXOR_VEN__ITEM_PEDIDO"), itens);
  EXPECT_FALSE(conexao->session().replicationMode);
}

TEST_P(CortesConsultaTest, ANewCutKeepsWhatWasRecovered) {
  sql(SQL_CortaProduto, {{"QUANTIDADE", Value(0)},
                         {"SEQUENCIAL_ITEM_PEDIDO", Value(4015)},
                         {"QUANTIDADE_CORTE", Value(10)},
                         {"JUSTIFICATIVA_CORTE", Value("Outra falta")}});
  EXPECT_DOUBLE_EQ(doItem(4015, "QUANTIDADE_RESGATADA").toFloat(), 3);
  EXPECT_DOUBLE_EQ(pendentes().at(4015).Kg.toFloat(), 7);
  EXPECT_EQ(doItem(4015, "USUARIO_CORTE").toText(), "VENDAS");
  EXPECT_DOUBLE_EQ(doItem(4015, "EXPEDIDO").toFloat(), 1);
}

NEXOR_ON_EACH_ENGINE(CortesConsultaTest);

}  // namespace
