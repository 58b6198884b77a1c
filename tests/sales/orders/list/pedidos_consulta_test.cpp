// The order query on the fixture: the status of each order, the figures per branch, who sees
// which order, and the item query.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/U_FuncoesGlobais.h"
#include "framework/U_ClausulaIn.h"
#include "sales/orders/list/U_DigitacaoPedidoRegras.h"
#include "sales/orders/list/U_DigitacaoPedidoSQL.h"
#include "tests/sales/orders/list/pedidos_fixture.h"

namespace {

using nexor::db::Value;

class ConsultaPedidosTest : public nexor::test::EmCadaMotor<pedidos_testing::PedidosTest> {
 protected:
  // The list's query for company 1 and today, no filters.
  std::unique_ptr<nexor::db::Query> consulta(double empresa = 1, int somenteAguardando = 0,
                                             const std::string& filtroSituacao = {}) {
    auto q = std::make_unique<nexor::db::Query>(Data_Base());
    q->sql().setText(SQL_MainTable());
    DefineTiposMainTable(*q);
    for (const char* marcador : {"/*FILTRO_DATA*/", "/*FILTRO_PEDIDO*/", "/*FILTRO_ROMANEIO*/", "/*FILTRO*/"})
      SubstituiTextoSQL(*q, marcador, "");
    SubstituiTextoSQL(*q, "/*FILTRO_SITUACAO*/", filtroSituacao);
    q->paramByName("DATA").setAsDateTime(nexor::db::DateTime{hoje()});
    q->paramByName("DATA_FINAL").setAsDateTime(nexor::db::DateTime{hoje()});
    q->paramByName("REGIAO_VENDA").setAsFloat(0);
    q->paramByName("CODIGO_EQUIPE_VENDA").setAsFloat(0);
    q->paramByName("CODIGO_EMPRESA").setAsFloat(empresa);
    q->paramByName("SOMENTE_AGUARDANDO_LIBERACAO").setAsFloat(somenteAguardando);
    q->paramByName("CONSULTA").setAsFloat(0);
    q->open();
    return q;
  }

  std::map<int, std::string> situacoes(nexor::db::Query& q) {
    std::map<int, std::string> r;
    for (q.first(); !q.eof(); q.next())
      r[static_cast<int>(q.fieldByName("SEQUENCIAL_PEDIDO").asFloat())] = q.fieldByName("SITUACAO_PED").asString();
    return r;
  }
};

TEST_P(ConsultaPedidosTest, EachOrderGetsItsStatusAndTheUserSeesOnlyHisTeamOrders) {
  auto q = consulta();
  const std::map<int, std::string> esperado = {
      {101, "Incompleto"}, {102, "Pendente"}, {103, "Aprovado"},  {104, "Expedido"}, {105, "Em Expedição"},
      {106, "Cancelado"},  {107, "Faturado"}, {108, "Reprovado"}, {109, "Pendente"}, {201, "Aprovado"}};
  EXPECT_EQ(situacoes(*q), esperado);
}

TEST_P(ConsultaPedidosTest, NewestOrderNumberFirstByText) {
  pedido(99, "A", 0);
  auto q = consulta();
  std::vector<std::string> numeros;
  for (q->first(); !q->eof(); q->next()) numeros.push_back(q->fieldByName("NUMERO_PEDIDO").asString());
  ASSERT_FALSE(numeros.empty());
  // "99" sorts before "202" as text.
  EXPECT_EQ(numeros.front(), "99");
  EXPECT_EQ(numeros.back(), "101");
}

TEST_P(ConsultaPedidosTest, RegionBranchRoundsItemsAndWeighsByStockWeightTeamBranchDoesNot) {
  auto q = consulta();
  ASSERT_TRUE(q->locate("SEQUENCIAL_PEDIDO", Value(103)));
  // 3 x 10.5 kg x 12.345 = 388.8675, rounded per item; plus 2 boxes x 100.
  EXPECT_DOUBLE_EQ(q->fieldByName("VALOR_TOTAL").asFloat(), 388.87 + 200);
  EXPECT_DOUBLE_EQ(q->fieldByName("PESO").asFloat(), 31.5 + 40);
  EXPECT_EQ(q->fieldByName("QUANTIA_ITENS").asInteger(), 2);
  EXPECT_EQ(q->fieldByName("CONDICAO_PEDIDO").asString(), "ABERTO");
  EXPECT_EQ(q->fieldByName("SITUACAO_PEDIDO").asString(), "C");
  EXPECT_DOUBLE_EQ(q->fieldByName("TOTAL_DESCONTOS").asFloat(), 2.0);
  EXPECT_EQ(q->fieldByName("NOME_CLIENTE").asString(), "Casa Silva");
  EXPECT_EQ(q->fieldByName("TIPO_PESSOA").asString(), "Jurídica");
  EXPECT_TRUE(q->fieldByName("CODIGO_EQUIPE_VENDA").isNull());
  ASSERT_TRUE(q->locate("SEQUENCIAL_PEDIDO", Value(201)));
  // The same items by the product's net weight, unrounded.
  EXPECT_NEAR(q->fieldByName("VALOR_TOTAL").asFloat(), 3 * 10 * 12.345 + 200, 1e-9);
  EXPECT_EQ(q->fieldByName("CODIGO_EQUIPE_VENDA").asInteger(), 5);
  EXPECT_EQ(q->fieldByName("DESCRICAO_EQUIPE_VENDA").asString(), "Equipe Sul");
  // The window totals cover every listed order.
  EXPECT_EQ(q->fieldByName("TOTAL_PEDIDO").asInteger(), 10);
}

TEST_P(ConsultaPedidosTest, TypesOfEchoedAndComputedColumns) {
  auto q = consulta();
  q->first();
  EXPECT_EQ(q->fieldByName("DATA").dataType(), nexor::db::FieldType::DateTime);
  EXPECT_EQ(q->fieldByName("DATA_CRIACAO_TRATADA").dataType(), nexor::db::FieldType::DateTime);
  EXPECT_DOUBLE_EQ(q->fieldByName("DATA_CRIACAO_TRATADA").asDateTime().days, hoje() + 0.5);
}

TEST_P(ConsultaPedidosTest, TheTotalsCountEveryOrderOfThePeriodWhateverTheStatusBoxesShow) {
  auto todos = consulta();
  double valor = 0, peso = 0;
  for (todos->first(); !todos->eof(); todos->next()) {
    valor += todos->fieldByName("VALOR_TOTAL").asFloat();
    peso += todos->fieldByName("PESO").asFloat();
  }
  std::vector<bool> marcados(SituacoesPedido().size(), false);
  marcados[0] = true;
  auto filtrados = consulta(1, 0, FiltroSituacao(marcados));
  ASSERT_FALSE(filtrados->isEmpty());
  ASSERT_LT(filtrados->recordCount(), todos->recordCount());
  for (filtrados->first(); !filtrados->eof(); filtrados->next()) {
    EXPECT_EQ(filtrados->fieldByName("SITUACAO_PED").asString(), SituacoesPedido()[0]);
    EXPECT_EQ(filtrados->fieldByName("TOTAL_PEDIDO").asInteger(), todos->recordCount());
    EXPECT_NEAR(filtrados->fieldByName("VALOR_TOTAL_GERAL").asFloat(), valor, 1e-6);
    EXPECT_NEAR(filtrados->fieldByName("TOTAL_PESO").asFloat(), peso, 1e-6);
  }
}

TEST_P(ConsultaPedidosTest, AnInvoicedOrderIsListedOnceWithItsLatestInvoice) {
  auto q = consulta();
  int vezes = 0;
  for (q->first(); !q->eof(); q->next())
    if (q->fieldByName("SEQUENCIAL_PEDIDO").asInteger() == 107) {
      ++vezes;
      EXPECT_EQ(q->fieldByName("NR_NF").asInteger(), 901);
      EXPECT_EQ(q->fieldByName("SITUACAO_NF").asString(), "Autorizada");
      EXPECT_EQ(q->fieldByName("CONDICAO_PEDIDO").asString(), "FATURADO");
    }
  EXPECT_EQ(vezes, 1);
}

TEST_P(ConsultaPedidosTest, TheRegionBranchFollowsTheUsersVisibility) {
  // Only the user's regions, and only what the user typed or sells.
  nativo(
      "UPDATE NEXOR_RH__FUNCIONARIO SET VISUALIZAR_PEDIDOS = 0, VISUALIZA_PEDIDOS_USUARIO = 1 "
      "WHERE USERNAME = 'VENDAS'");
  EXPECT_EQ(situacoes(*consulta()).size(), 1u);  // the team order only
  nativo("INSERT INTO NEXOR_FIN__REGIAO_USUARIO (USUARIO, SEQUENCIAL_REGIAO_VENDA) VALUES ('VENDAS', 40)");
  EXPECT_EQ(situacoes(*consulta()).size(), 10u);
  nativo("UPDATE NEXOR_VEN__PEDIDO SET USUARIO_DIGITACAO = 'OUTRO' WHERE SEQUENCIAL_PEDIDO = 101");
  nativo("UPDATE NEXOR_FIN__REPRESENTANTE SET ID_ENTIDADE = 80");
  // 101 was typed by another user for an agent who is not the user's entity.
  EXPECT_FALSE(situacoes(*consulta()).count(101));
}

TEST_P(ConsultaPedidosTest, WaitingForPriceReleaseCountsItemsBelowTheTableWithoutRelease) {
  nativo(
      "INSERT INTO NEXOR_VEN__ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
      "SEQUENCIAL_CONDICAO_PAGAMENTO, PRECO) VALUES (10, 1, 0, 12)");
  auto q = consulta(1, 1);
  ASSERT_TRUE(q->locate("SEQUENCIAL_PEDIDO", Value(101)));
  EXPECT_EQ(q->fieldByName("QTDE_AGUARDANDO_LIBERACAO").asInteger(), 1);
  // A release at the sold price covers the item it names.
  sql("INSERT INTO NEXOR_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
      "SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, SEQUENCIAL_ITEM_PEDIDO, PRECO_LIBERADO, DATA_VENCIMENTO) VALUES "
      "(1, 1, 500, 10, 1, 1, 10, :D)",
      {{"D", Value(nexor::db::DateTime{hoje()}), nexor::db::FieldType::DateTime}});
  auto r = consulta(1, 1);
  EXPECT_FALSE(r->locate("SEQUENCIAL_PEDIDO", Value(101)));
  EXPECT_TRUE(r->locate("SEQUENCIAL_PEDIDO", Value(102)));  // only items of 102 remain below the table
}

TEST_P(ConsultaPedidosTest, ThePeriodTakesWholeDaysOfTheChosenDate) {
  // The period runs from 10/06 to 12/06, bound with times of day that count for nothing. 101 to
  // 108 are emitted and invoiced at the given days; 109 keeps today's emission and no invoicing.
  const double d10 = hoje() - 5, d12 = hoje() - 3;
  const struct {
    int Pedido;
    double Emissao;
    std::optional<double> Faturamento;
  } pedidos[] = {
      {101, d10 + 0.3, std::nullopt},    // the first day, in the morning
      {102, d12 + 0.999, std::nullopt},  // the last day, just before midnight
      {103, d10 - 0.001, d10},           // emitted the evening before, invoiced the first day
      {104, d12 + 1, d12 + 0.75},        // emitted the day after, invoiced the last evening
      {105, d10 - 1, d12 + 1},           // invoiced the day after
      {106, d12, d10 - 0.25},            // invoiced the day before
  };
  for (const auto& p : pedidos)
    sql("UPDATE NEXOR_VEN.PEDIDO SET DATA_EMISSAO = :E, DATA_FATURAMENTO = :F WHERE SEQUENCIAL_PEDIDO = :P",
        {{"E", Value(nexor::db::DateTime{p.Emissao}), nexor::db::FieldType::DateTime},
         {"F", p.Faturamento ? Value(nexor::db::DateTime{*p.Faturamento}) : Value(), nexor::db::FieldType::DateTime},
         {"P", Value(p.Pedido)}});
  sql("UPDATE NEXOR_VEN.PEDIDO SET DATA_FATURAMENTO = :F WHERE SEQUENCIAL_PEDIDO IN (107, 108)",
      {{"F", Value(nexor::db::DateTime{d12 + 0.5}), nexor::db::FieldType::DateTime}});

  const struct {
    Value TipoData;
    std::set<int> Pedidos;
  } casos[] = {
      {Value(0), {101, 102, 106}},       // by emission
      {Value(1), {103, 104, 107, 108}},  // by invoicing: a missing invoicing date never falls in it
      {Value(), {103, 104, 107, 108}},   // no date type searches by invoicing
  };
  for (const auto& c : casos) {
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_MainTable());
    DefineTiposMainTable(q);
    SubstituiTextoSQL(q, "/*FILTRO_DATA*/", SQL_FiltroData);
    for (const char* marcador : {"/*FILTRO_PEDIDO*/", "/*FILTRO_ROMANEIO*/", "/*FILTRO*/", "/*FILTRO_SITUACAO*/"})
      SubstituiTextoSQL(q, marcador, "");
    q.paramByName("DATA").setAsDateTime(nexor::db::DateTime{d10 + 0.6});
    q.paramByName("DATA_FINAL").setAsDateTime(nexor::db::DateTime{d12 + 0.2});
    q.paramByName("TIPO_DATA").setDataType(nexor::db::FieldType::Integer);
    q.paramByName("TIPO_DATA").setValue(c.TipoData);
    for (const char* p : {"REGIAO_VENDA", "CODIGO_EQUIPE_VENDA", "SOMENTE_AGUARDANDO_LIBERACAO", "CONSULTA"})
      q.paramByName(p).setAsFloat(0);
    q.paramByName("CODIGO_EMPRESA").setAsFloat(1);
    q.open();
    std::set<int> listados;
    for (q.first(); !q.eof(); q.next()) {
      const int pedido = q.fieldByName("SEQUENCIAL_PEDIDO").asInteger();
      listados.insert(pedido);
      // The invoice columns of an order in the period are those of its latest invoice.
      if (pedido == 107) {
        EXPECT_EQ(q.fieldByName("NR_NF").asInteger(), 901);
      }
    }
    EXPECT_EQ(listados, c.Pedidos) << (c.TipoData.isNull() ? "NULL" : c.TipoData.toText());
  }
}

TEST_P(ConsultaPedidosTest, ItemQueryLoadsTheItemsOfTheListedOrders) {
  LimpaClausulaIn(2);
  InsereClausulaIn(2, Value(103));
  InsereClausulaIn(2, Value(105));
  nexor::db::Query itens(Data_Base());
  itens.sql().setText(SQL_ItemPedido);
  SubstituiTextoSQL(itens, "/*FILTRO*/", SQL_FiltroItensClausulaIn);
  itens.paramByName("CODIGO_EMPRESA").setAsFloat(1);
  itens.open();
  EXPECT_EQ(itens.recordCount(), 4);
  ASSERT_TRUE(itens.locate("SEQUENCIAL_ITEM_PEDIDO", Value(3)));
  EXPECT_EQ(itens.fieldByName("TIPO_UNIDADE").asString(), "Und");
  EXPECT_DOUBLE_EQ(itens.fieldByName("VALOR_TOTAL").asFloat(), 388.87);
  EXPECT_DOUBLE_EQ(itens.fieldByName("PESO_LIQUIDO").asFloat(), 31.5);
  ASSERT_TRUE(itens.locate("SEQUENCIAL_ITEM_PEDIDO", Value(6)));
  // Shipped weight items count their weighed quantity.
  EXPECT_DOUBLE_EQ(itens.fieldByName("VALOR_TOTAL").asFloat(), 210);
  EXPECT_EQ(itens.fieldByName("TIPO_UNIDADE").asString(), "Peso");
}

NEXOR_ON_EACH_ENGINE(ConsultaPedidosTest);

}  // namespace
