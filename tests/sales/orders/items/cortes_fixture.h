#pragma once
// The cuts of customer 500 on the order list's fixture (tests/sales/orders/list/pedidos_fixture.h):
// invoiced order 401 holds a weight cut of 12,5 kg at 2 kg a unit (item 4011), a cut of 10 boxes of
// 20 kg (4012), a cut of a product without stock (4013), a discarded cut (4014) and a cut of 8 kg
// of which 3 were recovered (4015); order 402 of customer 600 a cut of 5 kg (4021). Today's stock of
// company 1: 50 units (400 kg) of product 1, 6 boxes (120 kg) of product 2, nothing of product 3.
// The current order is 101 (open, customer 500, an item of 50 kg of product 1).

#include <string>

#include "sales/orders/list/pedidos_fixture.h"

namespace cortes_testing {

class CortesTest : public pedidos_testing::PedidosTest {
 protected:
  void SetUp() override {
    PedidosTest::SetUp();
    nativo("UPDATE NEXOR_VEN__PRODUTO SET CODIGO_MATERIAL = SEQUENCIAL_PRODUTO * 10");
    nativo("UPDATE SYS__SEQUENCES SET LAST_NUMBER = 5000 WHERE NAME = 'NEXOR_VEN.SQ_ITEM_PEDIDO'");
    estoque(1, 50, 400);
    estoque(2, 6, 120);
    pedido(401, "F", 1);
    pedido(402, "F", 1, 600);
    corte(4011, 401, 1, "P", 12.5, 30, 2);
    corte(4012, 401, 2, "U", 10, 150);
    corte(4013, 401, 3, "U", 4, 80);
    corte(4014, 401, 2, "U", 3, 150);
    nativo(
        "UPDATE NEXOR_VEN__ITEM_PEDIDO SET DATA_DESCARTE = DATA_CORTE, USUARIO_DESCARTE = 'GERENTE' WHERE "
        "SEQUENCIAL_ITEM_PEDIDO = 4014");
    corte(4015, 401, 1, "P", 8, 30, 2);
    nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET QUANTIDADE_RESGATADA = 3 WHERE SEQUENCIAL_ITEM_PEDIDO = 4015");
    corte(4021, 402, 1, "P", 5, 30, 2);
  }

  // Today's stock of company 1 in warehouse 1.
  void estoque(int Produto, double Quantidade, double Peso) {
    nativo("DELETE FROM NEXOR_MAT__SALDO WHERE SEQUENCIAL_PRODUTO = " + std::to_string(Produto));
    sql("INSERT INTO NEXOR_MAT.SALDO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, SEQUENCIAL_PRODUTO, DATA, "
        "QUANTIDADE_ESTOQUE, PESO_ESTOQUE) VALUES (1, 1, :M, :P, TRUNC(SYSDATE), :Q, :K)",
        {{"M", nexor::db::Value(Produto * 10)},
         {"P", nexor::db::Value(Produto)},
         {"Q", nexor::db::Value(Quantidade)},
         {"K", nexor::db::Value(Peso)}});
  }

  // An item cut whole: quantity 0, the original and the cut `Corte`, cut two days ago by VENDAS; its
  // table price is 5 above its price.
  void corte(int Item, int Pedido, int Produto, const std::string& Tipo, double Corte, double Valor,
             std::optional<double> PesoMedio = {}) {
    item(Item, Pedido, Produto, Tipo, Corte, Valor, 0, std::nullopt, std::nullopt, PesoMedio);
    sql("UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE = 0, QUANTIDADE_CORTE = QUANTIDADE, DATA_CORTE = SYSDATE - 2 + "
        ":I / 100000, USUARIO_CORTE = 'VENDAS', JUSTIFICATIVA_CORTE = 'Falta de estoque', MODO_EMBARQUE = 'L', "
        "VALOR_UNITARIO_TABELA = VALOR_UNITARIO + 5 WHERE "
        "SEQUENCIAL_ITEM_PEDIDO = :I",
        {{"I", nexor::db::Value(Item)}});
  }

  // One column of an item.
  nexor::db::Value doItem(int Item, const std::string& Coluna) {
    return valor("SELECT " + Coluna + " FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
                 {{"I", nexor::db::Value(Item)}});
  }
};

}  // namespace cortes_testing
