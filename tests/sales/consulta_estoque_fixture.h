#pragma once
// The stock screen's world in miniature: the library on a copy of the real schema with the server's
// clock fixed and the session's company set (tests/support/library_fixture.h), and the master data
// below.
//
// Company 1 (the user's) has warehouses 10 and 11, company 2 (not permitted to the user)
// warehouse 20. Family "Bovinos", line 10 "Cortes"; products 1 "1001" (material 100 in warehouse
// 10, sold by weight) and 2 "1002" (material 101 in warehouse 11, sold by the box) of company 1,
// product 3 "2001" (material 200 in warehouse 20).

#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "platform/db/datetime.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendas.h"
#include "support/application.h"
#include "support/library_fixture.h"

namespace estoque_testing {

inline QApplication& aplicacao() { return nexor::test::application(); }

class EstoqueTest : public nexor::test::LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    cadastro();
  }

  // Opens the screen as the host does: the show sets the defaults and runs the first search.
  std::unique_ptr<TF_ConsultaEstoqueVendas> abre() {
    auto tela = std::make_unique<TF_ConsultaEstoqueVendas>();
    tela->show();
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
    return tela;
  }

  // Day numbers relative to the fixed today.
  nexor::db::DateTime dia(int deslocamento) const { return nexor::db::DateTime{std::floor(agora.days) + deslocamento}; }

  // The master data every case shares; figures are added by each case.
  void cadastro() {
    nativo(
        "INSERT INTO NEXOR_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES (1, 'Frigorífico', "
        "'FRIG'), (2, 'Distribuidora', 'DIST')");
    nativo("INSERT INTO NEXOR__EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('VENDAS', 1)");
    nativo("INSERT INTO NEXOR__CONFIG_NEXOR (ESTOQUE_AUTOMATICO, ESTOQUE_ON_LINE) VALUES (1, 0)");
    nativo(
        "INSERT INTO NEXOR_RH__FUNCIONARIO (USERNAME, BASE_ESTOQUE_COMERCIAL, VERIFICA_ESTOQUE) VALUES "
        "('VENDAS', 'F', 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__PARAMETROS (CODIGO_EMPRESA, CORTE_AUTOMATICO_PEDIDO, COTA_ESTOQUE_SEGMENTAR, "
        "TIPO_VALIDACAO_COTA, FIFO_DESCONTAR_QTD_RESERVADA) VALUES (1, 1, 'P', 'D', 0), (2, 0, 'R', 'D', 0)");
    nativo(
        "INSERT INTO NEXOR_MAT__ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME, ATIVO) VALUES "
        "(10, 1, 'Câmara 1', 1), (11, 1, 'Câmara 2', 1), (20, 2, 'Depósito', 1)");
    nativo("INSERT INTO NEXOR_MAT__FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (1, 'Bovinos')");
    nativo("INSERT INTO NEXOR_VEN__LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES (1, 10, 'Cortes')");
    nativo(
        "INSERT INTO NEXOR_MAT__MATERIAL (CODIGO_MATERIAL, TIPO_MATERIAL, CODIGO_ALMOXARIFADO, SITUACAO, "
        "CODIGO_FAMILIA) VALUES (100, 'P', 10, 'D', 1), (101, 'P', 11, 'D', 1), (200, 'P', 20, 'D', 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, "
        "SEQUENCIAL_LINHA, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, PESO_LIQUIDO, PRINCIPAL) VALUES "
        "(1, '1001', 'Picanha', 100, 1, 'KG', 'KG', 10, 1), (2, '1002', 'Costela', 101, 1, 'CX', NULL, 20, 1), "
        "(3, '2001', 'Acém', 200, 1, 'KG', 'KG', 10, 1)");
    nativo("INSERT INTO NEXOR_MAT__ESTADO (UF, CODIGO_REGIAO_UF) VALUES ('SP', 'SE')");
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CIDADE, UF) VALUES "
        "(500, 'Casa de Carnes Silva Ltda', 'Casa Silva', 'Campinas', 'SP'), "
        "(600, 'Mercado Outro Ltda', 'Mercado Outro', 'Santos', 'SP')");
    nativo("INSERT INTO NEXOR_FIN__REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (7, 'Agente Sete')");
  }

  // A day's balance of a product in a warehouse: boxes and kg of stock, production of the day,
  // blocked, still to be produced.
  void saldo(int empresa, int almoxarifado, int material, int produto, double caixas, double peso, double caixasDia,
             double pesoDia, double caixasBloq, double pesoBloq, double caixasProd, double pesoProd) {
    sql("INSERT INTO NEXOR_MAT.SALDO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, DATA, "
        "QUANTIDADE_ESTOQUE, PESO_ESTOQUE, QUANTIDADE_RESERVADA, PESO_RESERVADO, QUANTIDADE_BLOQUEADA, PESO_BLOQUEADO, "
        "QUANTIDADE_DIA, PESO_DIA, QUANTIDADE_PRODUCAO, PESO_PRODUCAO) VALUES (:E, :A, :M, :P, TRUNC(SYSDATE), :QE, "
        ":PE, 0, 0, :QB, :PB, :QD, :PD, :QP, :PP)",
        {{"E", empresa},
         {"A", almoxarifado},
         {"M", material},
         {"P", produto},
         {"QE", caixas},
         {"PE", peso},
         {"QB", caixasBloq},
         {"PB", pesoBloq},
         {"QD", caixasDia},
         {"PD", pesoDia},
         {"QP", caixasProd},
         {"PP", pesoProd}});
  }

  // An open order of one item that reserves its product; `tipo` 'P' (kg) or 'U' (boxes).
  void pedido(int sequencial, int empresa, const std::string& situacao, int emissao, int entrega, int produto,
              const std::string& tipo, double quantidade, double caixas, double peso, double valor, int cliente = 500) {
    sql("INSERT INTO NEXOR_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, DATA_EMISSAO, "
        "DATA_ENTREGA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO, USUARIO_DIGITACAO, EXPEDIDO, "
        "ID_EQUIPE_VENDA) VALUES (:S, :N, :E, :SIT, TRUNC(SYSDATE) + :EM, TRUNC(SYSDATE) + :EN, :C, 7, 1, 'VENDAS', 0, "
        "NULL)",
        {{"S", sequencial},
         {"N", std::to_string(sequencial)},
         {"E", empresa},
         {"SIT", situacao},
         {"EM", emissao},
         {"EN", entrega},
         {"C", cliente}});
    sql("INSERT INTO NEXOR_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
        "QUANTIDADE_ORIGINAL, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, EXPEDIDO, VALOR_UNITARIO, VALOR_UNITARIO_TABELA, "
        "ID_CAMPANHA_FIFO) VALUES (:S, :S, :P, :Q, :Q, :T, 'L', 0, :V, :V, 0)",
        {{"S", sequencial}, {"P", produto}, {"Q", quantidade}, {"T", tipo}, {"V", valor}});
    // The item's reservation came with it; the test's figures replace what the product's weights give.
    sql("UPDATE NEXOR_VEN.ESTOQUE_RESERVADO SET QUANTIDADE_RESERVADA = :QC, QUANTIDADE_RESERVADA_PESO = :QP "
        "WHERE SEQUENCIAL_ITEM_PEDIDO = :S",
        {{"S", sequencial}, {"QC", caixas}, {"QP", peso}});
  }
};

}  // namespace estoque_testing
