#pragma once
// Closing and reopening orders: the order items' world (tests/sales/orders/items/itens_fixture.h),
// where open order 101 (approved, one item of 50 kg at 10) is ready to close and order 102 (waiting
// for approval) is closed, the user may reopen orders, and the detail is opened from the order list.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/items/itens_fixture.h"
#include "sales/orders/list/U_DigitacaoPedido.h"

namespace fechamento_testing {

class FechamentoTest : public itens_testing::ItensTest {
 protected:
  void SetUp() override {
    ItensTest::SetUp();
    nativo("UPDATE NEXOR_RH__FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 1 WHERE USERNAME = 'VENDAS'");
    // The agent's table, which the header's save rules check while the order has no items.
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES "
        "(10, 7)");
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  void TearDown() override {
    lista.reset();
    ItensTest::TearDown();
  }

  void detalhe(int Pedido, const std::function<void(TF_DigitacaoPedidoDetalhe&)>& Script) {
    abreDetalheRelido(*lista, Pedido, Script);
  }

  nexor::db::Value coluna(int Pedido, const std::string& Coluna) {
    return valor("SELECT " + Coluna + " FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(Pedido));
  }
  std::string primeiroErro() const { return erros.empty() ? std::string() : erros.front(); }

  std::unique_ptr<TF_DigitacaoPedido> lista;
};

}  // namespace fechamento_testing
