#pragma once
// The price releases' world: the order list's fixture (tests/sales/orders/list/pedidos_fixture.h:
// customer 500 of entity code 800, agent 7 of entity code 700, condition 20 "28", products 1001
// to 1003, companies 1 and 2) with every entity active, condition 20 the customer situation's, and
//   table 10 "1" priced by condition ('CA'): product 1 at 20,00 (cost 12,00), condition 20 listed;
//   table 11 "2" of a single price ('UN'): product 1 at 25,00;
//   table 12 "3" of a single price whose price varies with the quantity sold: product 1 at 30,00;
//   table 13 "4" of company 2 ('UN'): product 1 at 40,00;
// and the session user's percentage band of 0 to 10 %. The release list `lista` is created hidden
// on company 1, as the order detail creates it.

#include <memory>
#include <string>

#include "platform/db/value.h"
#include "sales/orders/list/pedidos_fixture.h"
#include "sales/orders/prices/U_LiberacaoPreco.h"
#include "sales/orders/prices/U_LiberacaoPrecoDetalhe.h"

namespace liberacao_testing {

class LiberacaoTest : public pedidos_testing::PedidosTest {
 protected:
  void SetUp() override {
    PedidosTest::SetUp();
    precos();
    lista = std::make_unique<TF_LiberacaoPreco>();
    lista->SelecionaEmpresa(nexor::db::Value(1));
    lista->B_LocalizaClick(nullptr);
  }
  void TearDown() override {
    lista.reset();
    PedidosTest::TearDown();
  }

  void precos() {
    nativo("UPDATE NEXOR_VEN__ENTIDADE SET ATIVA = 1, FANTASIA = NOME");
    nativo("UPDATE NEXOR_VEN__TABELA_PRECO SET TIPO_PRECO = 'CA', CANCELADO = 0 WHERE SEQUENCIAL_TABELA_PRECO = 10");
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, "
        "VARIACAO_UNIDADE_VENDIDA, CODIGO_EMPRESA, CANCELADO) VALUES (11, '2', 'Preço único', 'UN', 0, 1, 0), "
        "(12, '3', 'Por quantidade', 'UN', 1, 1, 0), (13, '4', 'Filial', 'UN', 0, 2, 0)");
    nativo(
        "INSERT INTO NEXOR_VEN__ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_CONDICAO_PAGAMENTO, PRECO, PRECO_CUSTO) VALUES (10, 1, 20, 20, 12), (11, 1, 0, 25, 0), "
        "(12, 1, 0, 30, 0), (13, 1, 0, 40, 0)");
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) "
        "VALUES (10, 20)");
    nativo(
        "INSERT INTO NEXOR_FIN__CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "PRINCIPAL) VALUES (1, 20, 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) VALUES (21, 35, '35 dias')");
    nativo(
        "INSERT INTO NEXOR_VEN__FAIXA_LIBERACAO_PRECO (ID_FAIXA_LIBERACAO_PRECO, PERCENTUAL_MINIMO, "
        "PERCENTUAL_MAXIMO, TIPO_FAIXA) VALUES (1, 0, 10, 'P')");
    nativo(
        "INSERT INTO NEXOR_VEN__FAIXA_LIBERACAO_PRECO_USER (ID_FAIXA_LIBERACAO_PRECO, USUARIO) VALUES (1, 'VENDAS')");
  }

  // A stored release of customer 500, agent 7, table 10, condition 20 and product 1.
  void liberacao(int Id, double Preco, double Anterior, nexor::db::DateTime Data, const nexor::db::Value& Item = {}) {
    sql("INSERT INTO NEXOR_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, "
        "PRECO_ANTERIOR, PRECO_LIBERADO, DATA_VENCIMENTO, SEQUENCIAL_ITEM_PEDIDO, USUARIO, VENDA_LIBERADA, REDE) "
        "VALUES (:I, 1, 500, 7, 10, 20, 1, :A, :P, :D, :IT, 'OUTRO', 0, 0)",
        {{"I", nexor::db::Value(Id)},
         {"A", nexor::db::Value(Anterior)},
         {"P", nexor::db::Value(Preco)},
         {"D", nexor::db::Value(Data), nexor::db::FieldType::DateTime},
         {"IT", Item, nexor::db::FieldType::Float}});
  }

  nexor::db::Value coluna(const std::string& Coluna, int Id) {
    return valor("SELECT " + Coluna + " FROM NEXOR_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = :I",
                 {{"I", nexor::db::Value(Id)}});
  }

  std::unique_ptr<TF_LiberacaoPreco> lista;
};

}  // namespace liberacao_testing
