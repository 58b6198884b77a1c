/*
 * Each test starts from the order list's world, applies the save-rule setup, and then has precos()
 * write the price data through native SQL. The test files depend on these exact rows and numbers,
 * so a changed price, weight or date shifts their expected values.
 */
#pragma once
// The order items' world: the order list's fixture (tests/sales/orders/list/pedidos_fixture.h)
// with prices for table 10, price rules with a quantity break, a release for customer 500, the
// agent's commission and lines, and products 4 (2 kg a unit) and 5 (weighs nothing).

#include "sales/orders/list/pedidos_fixture.h"

namespace itens_testing {

class ItensTest : public pedidos_testing::PedidosTest {
 protected:
  explicit ItensTest(nexor::test::Sessao sessao = {}) : PedidosTest(std::move(sessao)) {}

  // The base SetUp must run first, because cadastroGravacao() and precos() write on top of its
  // rows.
  void SetUp() override {
    PedidosTest::SetUp();
    // Items are added to headers the save rules accept.
    cadastroGravacao();
    precos();
  }

  // Tests hand-pick item numbers from 1101 to 1301, below the 5000 the item sequence is set to.
  void precos() {
    nativo("UPDATE SYS__SEQUENCES SET LAST_NUMBER = 5000 WHERE NAME = 'NEXOR_VEN.SQ_ITEM_PEDIDO'");
    nativo("UPDATE NEXOR_VEN__TABELA_PRECO SET TIPO_PRECO = 'UN' WHERE SEQUENCIAL_TABELA_PRECO = 10");
    nativo(
        "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
        "CODIGO_UNIDADE_PESO, PESO_LIQUIDO, CODIGO_MATERIAL) VALUES (4, '1004', 'Fraldinha', 'KG', 'KG', 2, 40), "
        "(5, '1005', 'Embalagem', 'KG', 'KG', 0, 50)");
    // CODIGO_MATERIAL becomes SEQUENCIAL_PRODUTO × 10, which keeps product 4 at 40. Product 5 is
    // not in the list and keeps 50.
    nativo(
        "UPDATE NEXOR_VEN__PRODUTO SET SEQUENCIAL_LINHA = 1, CODIGO_MATERIAL = SEQUENCIAL_PRODUTO * 10, "
        "TIPO_UNIDADE_EXPEDICAO = 'P', FORMA_EXPEDICAO_PADRAO = 'L' WHERE SEQUENCIAL_PRODUTO IN (1, 2, 4)");
    nativo("UPDATE NEXOR_VEN__PRODUTO SET SEQUENCIAL_LINHA = 2 WHERE SEQUENCIAL_PRODUTO IN (3, 5)");
    nativo(
        "INSERT INTO NEXOR_VEN__LINHA_REPRESENTANTE (SEQUENCIAL_LINHA, CODIGO_REPRESENTANTE, DESCONTO) "
        "VALUES (1, 7, 0)");
    // Product 1 costs 20, with a break at 100 that takes 2 off. Product 5 gets no row, so it is
    // missing from table 10.
    nativo(
        "INSERT INTO NEXOR_VEN__ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "PRECO, FAIXA1, VLR_DESCONTO_FAIXA) VALUES (10, 1, 0, 20, 100, 2), (10, 2, 0, 150, NULL, NULL), "
        "(10, 3, 0, 1500.5, NULL, NULL), (10, 4, 0, 30, NULL, NULL)");
    // Rule 1 has no condition or minimum quantity. Rule 2 applies to condition 20 from quantity
    // 500. Rule 3 gives product 3 a minimum of 1200.
    nativo(
        "INSERT INTO NEXOR_VEN__PRECO (ID_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_CONDICAO_PAGAMENTO, QUANTIDADE_MINIMA, VENDA_LIBERADA, PRECO_MINIMO, PRECO_PROMOCAO, PRECO_FIFO, "
        "PRECO_MAXIMO, TABELA_PRECO_BASE, NUMERO_TABELA_BASE, SEQUENCIAL_PRODUTO_BASE) VALUES "
        "(1, 10, 1, NULL, NULL, 1, 18, 0, 17, 25, NULL, NULL, NULL), "
        "(2, 10, 1, 20, 500, 1, 16, 15.5, 17, 25, 11, '2', 4), "
        "(3, 10, 3, NULL, NULL, 1, 1200, 0, 0, 0, NULL, NULL, NULL)");
    // Dates come from hoje(). Customer 500's window spans yesterday to tomorrow; customer 600's
    // starts today, has no end, and carries VENDA_LIBERADA 0.
    nativo(
        "INSERT INTO NEXOR_VEN__LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_LIBERADO, DATA_VENCIMENTO, "
        "DATA_VENCIMENTO_FINAL, VENDA_LIBERADA) VALUES (1, 1, 500, 7, 10, 2, 140, " +
        std::to_string(hoje() - 1) + ", " + std::to_string(hoje() + 1) + ", NULL), (2, 1, 600, 7, 10, 2, 130, " +
        std::to_string(hoje()) + ", NULL, 0)");
    nativo("INSERT INTO NEXOR_VEN__FATOR (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, FATOR) VALUES (10, 2, 2)");
    nativo(
        "INSERT INTO NEXOR_VEN__COMISSAO (CODIGO_REPRESENTANTE, SEQUENCIAL_PRODUTO, SEQUENCIAL_TABELA_PRECO, "
        "COMISSAO) VALUES (7, 1, 10, 2.5)");
  }
};

}  // namespace itens_testing
