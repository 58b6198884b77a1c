#pragma once
// The shipping world of an order item: the order items' fixture (tests/sales/orders/items/
// itens_fixture.h) with company 1's cold store, its boxes and pallets of product 2 (the box
// product), a sales order and slaughter markets, and an export category with entry invoices.
//
// Stock of product 2, incubated 24 hours: pallet 100 (chamber 1, "Rua 1") holds boxes 1001 (4 days
// old), 1002 (3 days) and 1005 (made an hour ago: still incubating); pallet 101 ("Rua 2") boxes
// 1003 (3 days) and 1004 (2 days). Never offered: box 1006 on the separation chamber's pallet 102,
// 1007 in quarantine (103), 1008 shipped, 1009 on a closed pallet (104), 1010 on pallet 105 whose
// separation stands.
// Order 1101 (open) has item 1111: 3 units of product 2. Order 1201 is an indirect export (category
// 3): item 1211, 100 kg of product 1 (material 10). Entry invoices of material 10: 501 (nature
// 1501.01, 80 kg bought, 30 already exported on an issued invoice), 502 (2501, 50 kg), 503 (nature
// 1102: not for export) and 504 of material 20.

#include <string>

#include "sales/orders/items/itens_fixture.h"

namespace expedicao_testing {

class ExpedicaoTest : public itens_testing::ItensTest {
 protected:
  void SetUp() override {
    ItensTest::SetUp();
    estoque();
    pedidos();
    exportacao();
  }

  std::string dia(double dias) const { return std::to_string(agora.days + dias); }

  void estoque() {
    nativo("UPDATE NEXOR_RH__FUNCIONARIO SET VISUALIZA_CRITERIO_EXPEDICAO = 1, PERMITE_DESATIVAR_VALIDACAO = 1");
    nativo("UPDATE NEXOR_VEN__PARAMETROS SET ID_CAMARA_SEPARACAO = 2");
    nativo(
        "INSERT INTO NEXOR_MAT__ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME, ATIVO) VALUES "
        "(1, 1, 'Frigorífico', 1)");
    nativo(
        "INSERT INTO NEXOR_MAT__CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO, NAO_DISPONIVEL_VENDA) VALUES "
        "(1, 'C01', 'Câmara Fria 1', 0), (2, 'SEP', 'Separação', 0), (3, 'QUA', 'Quarentena', 1)");
    nativo(
        "INSERT INTO NEXOR_MAT__ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, CODIGO_ALMOXARIFADO, "
        "DESCRICAO) VALUES (10, 1, 1, 'Rua 1'), (11, 1, 1, 'Rua 2'), (20, 2, 1, 'Doca'), (30, 3, 1, 'Quarentena')");
    nativo(
        "INSERT INTO NEXOR_PCP__PALLET (ID_PALLET, ID_ENDERECO_ALMOXARIFADO, SITUACAO) VALUES (100, 10, 'I'), "
        "(101, 11, 'C'), (102, 20, 'I'), (103, 30, 'I'), (104, 10, 'F'), (105, 11, 'I')");
    nativo("INSERT INTO NEXOR_VEN__LOTE_SEPARACAO_OCORRENCIA (ID_PALLET, DATA_ESTORNO) VALUES (105, NULL), (101, 1)");
    nativo(
        "UPDATE NEXOR_VEN__PRODUTO SET PRINCIPAL = 1, TEMPO_INCUBACAO = 24, FORMA_MOVIMENTACAO = 'U' WHERE "
        "SEQUENCIAL_PRODUTO = 2");
    struct Caixa {
      int id, pallet;
      double idade;
      int expedido;
    };
    for (const Caixa& c :
         {Caixa{1001, 100, 4, 0}, Caixa{1002, 100, 3, 0}, Caixa{1005, 100, 1.0 / 24 / 2, 0}, Caixa{1003, 101, 3, 0},
          Caixa{1004, 101, 2, 0}, Caixa{1006, 102, 5, 0}, Caixa{1007, 103, 5, 0}, Caixa{1008, 100, 5, 1},
          Caixa{1009, 104, 5, 0}, Caixa{1010, 105, 5, 0}})
      nativo(
          "INSERT INTO NEXOR_PCP__LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, DATA_PRODUCAO, "
          "DATA_VALIDADE, ID_PALLET, ID_ENDERECO_ALMOXARIFADO, EXPEDIDO, CANCELADO, QUANTIDADE) VALUES (" +
          std::to_string(c.id) + ", 'CX-" + std::to_string(c.id) + "', 2, " + dia(-c.idade) + ", " + dia(30) + ", " +
          std::to_string(c.pallet) + ", NULL, " + std::to_string(c.expedido) + ", 0, 20)");
    nativo(
        "INSERT INTO NEXOR_VEN__ORDEM_VENDA (ID_ORDEM_VENDA, DESCRICAO) VALUES (1, 'Contrato Rede Sul'), (2, 'Outro')");
    nativo("INSERT INTO NEXOR_VEN__ORDEM_VENDA_ITEM (ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO) VALUES (1, 2), (2, 1)");
    nativo(
        "INSERT INTO NEXOR_PEC__DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, SIGLA, ATIVO) VALUES "
        "(1, 'Mercado Interno', 'MI', 1), (2, 'Halal', 'HAL', NULL), (3, 'China', 'CN', 0)");
  }

  void pedidos() {
    pedido(1101, "A", 0);
    item(1111, 1101, 2, "U", 3, 150);
  }

  void exportacao() {
    nativo(
        "INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, SUB_OPERACAO, "
        "VENDA_EXPORTACAO_INDIRETA) VALUES (3, 'Exportação Indireta', 1, 'EXP', 1)");
    pedido(1201, "A", 0);
    nativo("UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 3 WHERE SEQUENCIAL_PEDIDO = 1201");
    item(1211, 1201, 1, "P", 100, 20);
    nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET MODO_EMBARQUE = 'B' WHERE SEQUENCIAL_ITEM_PEDIDO = 1211");
    nativo("INSERT INTO NEXOR_MAT__FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (77, 'Trading Sul Ltda')");
    nativo(
        "INSERT INTO NEXOR_MAT__NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, ESPECIE, DATA_ENTRADA, "
        "CODIGO_FORNECEDOR) VALUES (501, 9001, '1', 'NFE', " +
        dia(-10) + ", 77), (502, 9002, '2', 'NFE', " + dia(-5) + ", 77), (503, 9003, '1', 'NFE', " + dia(-4) +
        ", 77), (504, 9004, '1', 'NFE', " + dia(-3) + ", 77)");
    nativo(
        "INSERT INTO NEXOR_MAT__ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE, "
        "CODIGO_UNIDADE_MEDIDA, CODIGO_NATUREZA_OPERACAO) VALUES (501, 10, 80, 'KG', 1501.01), "
        "(502, 10, 50, 'KG', 2501), (503, 10, 90, 'KG', 1102), (504, 20, 90, 'KG', 1501)");
    // Invoice 501 has 30 kg exported on an issued invoice and 5 on a cancelled one.
    nativo(
        "INSERT INTO NEXOR_MAT__NOTA_SAIDA (SEQUENCIAL_NOTA, SITUACAO, NUMERO_NOTA) VALUES (61, 'I', 7001), "
        "(62, 'C', 7002)");
    nativo(
        "INSERT INTO NEXOR_MAT__ITEM_NOTA_SERVICO (ID_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA) VALUES (71, 61), (72, 62)");
    nativo(
        "INSERT INTO NEXOR_MAT__ITEM_NOTA_EXPORTACAO (SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, ID_ITEM_NOTA_SERVICO, "
        "QUANTIDADE_EXPORTADA) VALUES (501, 10, 71, 30), (501, 10, 72, 5)");
    nativo("UPDATE SYS__SEQUENCES SET LAST_NUMBER = 100 WHERE NAME = 'NEXOR_VEN.SQ_ITEM_PEDIDO_EXPORTACAO'");
  }
};

}  // namespace expedicao_testing
