// The figures of the stock screen's queries on a small fixture: each column's rule shows (stock,
// reservations up to the delivery date, the day's production, blocked stock, the two available
// figures, the day's quota and its sales) per company and basis, and the order items behind a
// product row, also where the user chose another company's warehouse.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "consulta_estoque_fixture.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendas.h"

namespace estoque_testing {
namespace {

using nexor::db::Value;

class ConsultaEstoqueConsulta : public nexor::test::EmCadaMotor<EstoqueTest> {
 protected:
  void SetUp() override {
    EstoqueTest::SetUp();
    // Product 1 in warehouse 10: 50 boxes / 500 kg, 5 / 50 produced today, 2 / 20 blocked, 3 / 30
    // still to be produced today.
    saldo(1, 10, 100, 1, 50, 500, 5, 50, 2, 20, 3, 30);
    // Product 2 in warehouse 11, no orders: 8 boxes / 160 kg, 1 box blocked.
    saldo(1, 11, 101, 2, 8, 160, 0, 0, 1, 20, 0, 0);
    // Order 1 delivers within the horizon (today + 30), order 2 after it: only the first reserves.
    pedido(1, 1, "A", -1, 2, 1, "P", 100, 10, 100, 15);
    pedido(2, 1, "E", -1, 40, 1, "P", 40, 4, 40, 15);
    // An order of company 2, which the user may not see, for the same product.
    pedido(3, 2, "A", -1, 2, 1, "P", 70, 7, 70, 15, 600);
    saldo(2, 20, 100, 1, 30, 300, 0, 0, 0, 0, 0, 0);
  }

  // The figures of the product row of `codigo` in `empresa`, by column name.
  std::map<std::string, double> linha(TF_ConsultaEstoqueVendas& tela, const std::string& codigo, int empresa) {
    std::map<std::string, double> figuras;
    if (!tela.Q_Consulta.locate("CODIGO_PRODUTO;CODIGO_EMPRESA", {Value(codigo), Value(empresa)})) return figuras;
    for (int i = 0; i < tela.Q_Consulta.fieldCount(); ++i) {
      const nexor::db::Field& f = tela.Q_Consulta.field(i);
      if (f.value().isNumber()) figuras[f.fieldName()] = f.asFloat();
    }
    return figuras;
  }
};

TEST_P(ConsultaEstoqueConsulta, PhysicalBasisSumsStockReservationsUpToTheDateProductionAndBlockedPerCompany) {
  auto tela = abre();
  ASSERT_TRUE(tela->Q_Consulta.active());
  const auto p1 = linha(*tela, "1001", 1);
  ASSERT_FALSE(p1.empty()) << "product 1 of company 1 is listed";
  const std::map<std::string, double> esperado = {
      {"ESTOQUE_PESO", 500},
      {"ESTOQUE_CAIXA", 50},
      {"PEDIDO_PESO", 100},  // order 1 only: order 2 delivers after the horizon
      {"PEDIDO_CAIXA", 10},
      {"PRODUCAO_DIA_PESO", 50},
      {"PRODUCAO_DIA_CAIXA", 5},
      {"PESO_BLOQUEADO", 20},
      {"QUANTIDADE_BLOQUEADA", 2},
      {"DISPONIVEL_PESO", 330},  // 500 - 50 produced today - 100 reserved - 20 blocked
      {"DISPONIVEL_CAIXA", 33},
      {"DISPONIVEL_PESO_PRODUCAO", 410},  // 500 + 30 still to be produced - 100 - 20
      {"DISPONIVEL_CAIXA_PRODUCAO", 41},
      {"COTA_CAIXA", 0},
      {"COTA_PESO", 0},
      {"PRECO_MEDIO", 0},
  };
  for (const auto& [campo, valor] : esperado) EXPECT_DOUBLE_EQ(p1.at(campo), valor) << campo;
  EXPECT_EQ(tela->Q_Consulta.fieldByName("UNIDADE_MEDIDA").asString(), "KG");

  const auto p2 = linha(*tela, "1002", 1);
  ASSERT_FALSE(p2.empty()) << "a product of a chosen warehouse without orders";
  EXPECT_DOUBLE_EQ(p2.at("ESTOQUE_CAIXA"), 8);
  EXPECT_DOUBLE_EQ(p2.at("PEDIDO_CAIXA"), 0);
  EXPECT_DOUBLE_EQ(p2.at("DISPONIVEL_CAIXA"), 7);
  EXPECT_EQ(tela->Q_Consulta.fieldByName("UNIDADE_MEDIDA").asString(), "CX") << "the box unit without a weight unit";

  EXPECT_TRUE(linha(*tela, "1001", 2).empty()) << "company 2 is not permitted to the user";
  EXPECT_EQ(tela->Q_Consulta.recordCount(), 2);
}

TEST_P(ConsultaEstoqueConsulta, ANewlyEnteredItemLowersTheAvailableStockAndItsCancellationGivesItBack) {
  // An order entered as the order screens write it: the header, then its item of 3 boxes of 20 kg.
  sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, DATA_EMISSAO, "
      "DATA_ENTREGA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO, USUARIO_DIGITACAO) "
      "VALUES (9, '9', 1, 'A', TRUNC(SYSDATE), TRUNC(SYSDATE) + 1, 500, 7, 1, 'VENDAS')");
  sql("INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
      "QUANTIDADE_ORIGINAL, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, EXPEDIDO, VALOR_UNITARIO, ID_CAMPANHA_FIFO) "
      "VALUES (9, 9, 2, 3, 3, 'U', 'L', 0, 90, 0)");
  auto tela = abre();
  auto p2 = linha(*tela, "1002", 1);
  EXPECT_DOUBLE_EQ(p2.at("PEDIDO_CAIXA"), 3);
  EXPECT_DOUBLE_EQ(p2.at("PEDIDO_PESO"), 60);
  EXPECT_DOUBLE_EQ(p2.at("DISPONIVEL_CAIXA"), 4);  // 8 - 1 blocked - 3 reserved

  sql("UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 9");
  tela->B_LocalizaClick(tela->B_Localiza);
  p2 = linha(*tela, "1002", 1);
  EXPECT_DOUBLE_EQ(p2.at("DISPONIVEL_CAIXA"), 7);
}

TEST_P(ConsultaEstoqueConsulta, LaterDeliveryDateCountsTheLaterOrdersToo) {
  auto tela = abre();
  tela->cxDataEntrega->setDate(tela->cxDataEntrega->date().addDays(20));
  tela->B_LocalizaClick(tela->B_Localiza);
  const auto p1 = linha(*tela, "1001", 1);
  EXPECT_DOUBLE_EQ(p1.at("PEDIDO_CAIXA"), 14);
  EXPECT_DOUBLE_EQ(p1.at("DISPONIVEL_CAIXA"), 29);
}

TEST_P(ConsultaEstoqueConsulta, EmptyWarehouseMemoListsOnlyProductsWithReservations) {
  auto tela = abre();
  tela->Memo1->setPlainText("  ");
  tela->B_LocalizaClick(tela->B_Localiza);
  const auto chave1 = sql("SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 1").rows;
  ASSERT_EQ(chave1.size(), 1u);
  EXPECT_EQ(chave1[0][0].toFloat(), 0);
  EXPECT_FALSE(linha(*tela, "1001", 1).empty()) << "reserved: listed whatever the warehouses";
  EXPECT_TRUE(linha(*tela, "1002", 1).empty()) << "no reservation and no chosen warehouse";
}

TEST_P(ConsultaEstoqueConsulta, MemoListsEachKnownWarehouseOnceAndSkipsUnknownCodes) {
  auto tela = abre();
  tela->Memo1->setPlainText("11\n 11 \n999\n10");
  tela->PreencheAlmoxarifados(1);
  const auto linhas = sql("SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO").rows;
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_DOUBLE_EQ(linhas[0][0].toFloat(), 10);
  EXPECT_DOUBLE_EQ(linhas[1][0].toFloat(), 11);
}

TEST_P(ConsultaEstoqueConsulta, MemoLineThatIsNoNumberIsToldNamingTheFieldAndKeepsTheGrid) {
  auto tela = abre();
  const int antes = tela->Q_Consulta.recordCount();
  tela->Memo1->setPlainText("10\nCâmara");
  respostas.answer(ModalResult::Ok, MessageKind::Warning,
                   "'Câmara' não é um número válido para o campo Código Almoxarifado.");
  EXPECT_THROW(tela->B_LocalizaClick(tela->B_Localiza), nexor::db::Abort);
  EXPECT_TRUE(tela->Q_Consulta.active());
  EXPECT_EQ(tela->Q_Consulta.recordCount(), antes);
  // The lookup reads the same lines, and a code is a whole number.
  tela->Memo1->setPlainText("2.5");
  respostas.answer(ModalResult::Ok, MessageKind::Warning,
                   "'2,5' não é um número inteiro válido para o campo Código Almoxarifado.");
  EXPECT_THROW(tela->b_AlmoxarifadoClick(tela->b_Almoxarifado), nexor::db::Abort);
  EXPECT_TRUE(respostas.done());
}

TEST_P(ConsultaEstoqueConsulta, OrderItemsFollowTheFocusedProductWithQuantitiesAndTotals) {
  auto tela = abre();
  ASSERT_TRUE(tela->Q_Consulta.locate("CODIGO_PRODUTO", Value("1001")));
  auto& d = tela->Q_ConsultaDetalhe;
  ASSERT_TRUE(d.active());
  ASSERT_EQ(d.recordCount(), 1) << "order 2 delivers after the horizon, order 3 is another company's";
  EXPECT_EQ(d.fieldByName("NUMERO_PEDIDO").asString(), "1");
  EXPECT_EQ(d.fieldByName("RAZAO_SOCIAL_CLIENTE").asString(), "Casa Silva");
  EXPECT_EQ(d.fieldByName("RAZAO_SOCIAL_REPRESENTANTE").asString(), "Agente Sete");
  EXPECT_EQ(d.fieldByName("SITUACAO").asString(), "Aprovado");
  EXPECT_EQ(d.fieldByName("CHAVE").asString(), "1-1-1");
  EXPECT_DOUBLE_EQ(d.fieldByName("QUANTIDADE_PEDIDO_PESO").asFloat(), 100);
  // A weight item in boxes: 100 kg over the reservation's 10 kg a box.
  EXPECT_DOUBLE_EQ(d.fieldByName("QUANTIDADE_PEDIDO_CAIXA").asFloat(), 10);
  EXPECT_DOUBLE_EQ(d.fieldByName("QUANTIDADE_PEDIDO_CAIXA_TOTAL").asFloat(), 10);
  EXPECT_DOUBLE_EQ(d.fieldByName("QUANTIDADE_PEDIDO_PESO_TOTAL").asFloat(), 100);
  EXPECT_DOUBLE_EQ(d.fieldByName("VALOR_TOTAL").asFloat(), 1500);
  EXPECT_DOUBLE_EQ(d.fieldByName("VALIDA_COTA_ESTOQUE").asFloat(), 1);
  EXPECT_TRUE(d.fieldByName("PESO_CORTE_NULO").isNull()) << "no cut";
  EXPECT_EQ(d.fieldByName("QUANTIDADE_PEDIDO_PESO").displayText(), "100,000");
  EXPECT_EQ(d.fieldByName("VALOR_TOTAL").displayText(), "1.500,00");

  ASSERT_TRUE(tela->Q_Consulta.locate("CODIGO_PRODUTO", Value("1002")));
  EXPECT_TRUE(d.isEmpty()) << "the items follow the focused product";
}

TEST_P(ConsultaEstoqueConsulta, AnotherCompanysWarehouseInTheMemoShowsNoneOfThatCompanysOrders) {
  auto tela = abre();
  tela->Memo1->setPlainText("10\n20");
  tela->B_LocalizaClick(tela->B_Localiza);
  ASSERT_TRUE(tela->Q_Consulta.locate("CODIGO_PRODUTO;CODIGO_EMPRESA", {Value("1001"), Value(1)}));
  auto& d = tela->Q_ConsultaDetalhe;
  for (d.first(); !d.eof(); d.next())
    EXPECT_NE(d.fieldByName("CODIGO_EMPRESA").asInteger(), 2) << "order " << d.fieldByName("NUMERO_PEDIDO").asString();
  EXPECT_EQ(d.recordCount(), 1);
  EXPECT_TRUE(linha(*tela, "1001", 2).empty());
}

class ConsultaEstoqueCota : public ConsultaEstoqueConsulta {
 protected:
  void SetUp() override {
    ConsultaEstoqueConsulta::SetUp();
    if (IsSkipped()) return;
    nativo("UPDATE NEXOR_RH__FUNCIONARIO SET BASE_ESTOQUE_COMERCIAL = 'C'");
    sql("INSERT INTO NEXOR_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA) VALUES (1, 1, "
        "TRUNC(SYSDATE))");
    sql("INSERT INTO NEXOR_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, DATA) VALUES (2, 1, "
        "TRUNC(SYSDATE) - 1)");
    // Today's quota of product 1: 40 boxes / 400 kg, 5 / 50 held for the campaign, 8 / 80 sold.
    sql("INSERT INTO NEXOR_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, QUANTIDADE_CAMPANHA, PESO_CAMPANHA, QUANTIDADE_VENDA, PESO_VENDA) "
        "VALUES (11, 1, 1, 40, 400, 5, 50, 8, 80)");
    // Yesterday's quota is not read by a company that validates by the day.
    sql("INSERT INTO NEXOR_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, ID_DISPONIBILIDADE_VENDA, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (12, 2, 2, 99, 990)");
    // Today's order: 20 kg at 15,00 and 2 boxes of 20 kg at 12,00 the kg.
    pedido(4, 1, "A", 0, 1, 1, "P", 20, 2, 20, 15);
    sql("INSERT INTO NEXOR_VEN.DISPONIBILIDADE_VENDIDA (ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_ITEM_PEDIDO) VALUES "
        "(11, 4)");
  }
};

TEST_P(ConsultaEstoqueCota, CommercialBasisShowsTheDaysQuotaWhatWasSoldAndTheAveragePrice) {
  auto tela = abre();
  ASSERT_EQ(tela->BaseSelecionada(), TBaseEstoque::Comercial);
  const auto p1 = linha(*tela, "1001", 1);
  ASSERT_FALSE(p1.empty());
  const std::map<std::string, double> esperado = {
      {"COTA_CAIXA", 40},
      {"COTA_PESO", 400},
      {"COTA_CAIXA_CAMPANHA", 5},
      {"COTA_PESO_CAMPANHA", 50},
      {"COTA_CAIXA_VENDA", 8},
      {"COTA_PESO_VENDA", 80},
      {"COTA_CAIXA_DISPONIVEL", 27},  // 40 - (8 sold + 5 for the campaign)
      {"COTA_PESO_DISPONIVEL", 320},
      {"PRECO_MEDIO", 15},  // today's order: 300,00 over 20 kg
      {"ESTOQUE_CAIXA", 0},
      {"PEDIDO_CAIXA", 0},
  };
  for (const auto& [campo, valor] : esperado) EXPECT_DOUBLE_EQ(p1.at(campo), valor) << campo;
  EXPECT_TRUE(linha(*tela, "1002", 1).empty()) << "yesterday's quota";

  // The order items of the quota row are those sold from it.
  auto& d = tela->Q_ConsultaDetalhe;
  ASSERT_EQ(d.recordCount(), 1);
  EXPECT_EQ(d.fieldByName("NUMERO_PEDIDO").asString(), "4");
  EXPECT_EQ(d.fieldByName("CHAVE").asString(), "4-4");
  EXPECT_DOUBLE_EQ(d.fieldByName("QUANTIDADE_PEDIDO_PESO").asFloat(), 20);
  // Kilos are counted in volumes by the product's weight, as the physical basis does, not as volumes.
  EXPECT_DOUBLE_EQ(d.fieldByName("QUANTIDADE_PEDIDO_CAIXA").asFloat(), 2) << "20 kg of a 10 kg product";
}

TEST_P(ConsultaEstoqueCota, LatestAvailabilityCompanyReadsItsLastQuotaDay) {
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET TIPO_VALIDACAO_COTA = 'U' WHERE CODIGO_EMPRESA = 1");
  nativo("DELETE FROM NEXOR_VEN__DISPONIBILIDADE_PRODUTO WHERE ID_DISPONIBILIDADE_VENDA = 1");
  nativo("DELETE FROM NEXOR_VEN__DISPONIBILIDADE_VENDA WHERE ID_DISPONIBILIDADE_VENDA = 1");
  auto tela = abre();
  const auto p2 = linha(*tela, "1002", 1);
  ASSERT_FALSE(p2.empty()) << "yesterday is the latest day with a quota";
  EXPECT_DOUBLE_EQ(p2.at("COTA_CAIXA"), 99);
}

NEXOR_ON_EACH_ENGINE(ConsultaEstoqueConsulta);
NEXOR_ON_EACH_ENGINE(ConsultaEstoqueCota);

}  // namespace
}  // namespace estoque_testing
