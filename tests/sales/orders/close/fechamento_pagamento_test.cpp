// The payment link a close asks for, against the loopback checkout: once the database accepted the
// order, never for an order closed already, and a failing link closes nothing; the reopen of an
// order whose card was sent to the acquirer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoRegras.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePagamento.h"
#include "sales/orders/payment/pagamento_fixture.h"

namespace {

using nexor::ui::MessageKind;
using nexor::ui::ModalResult;
using V = std::vector<std::string>;

class FechamentoPagamentoTest : public nexor::test::EmCadaMotor<pagamento_testing::PagamentoTest> {
 protected:
  void SetUp() override {
    PagamentoTest::SetUp();
    nativo("UPDATE NEXOR_RH__FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 1 WHERE USERNAME = 'VENDAS'");
  }
  void detalhe(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& Script) {
    abreDetalheRelido(*lista, 101, Script);
  }
};

TEST_P(FechamentoPagamentoTest, TheCloseAsksForTheLinkOnceTheDatabaseAcceptsTheOrder) {
  // Refused by the database first: the acquirer is not asked.
  nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET ATIVA = 0");
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) { clica(d.B_FecharPedido); });
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros.front().find("está desativada"), std::string::npos);
  EXPECT_TRUE(chamadas().empty());
  EXPECT_EQ(pedido("FECHADO").toFloat(), 0);

  nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET ATIVA = 1");
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    clica(d.B_FecharPedido);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(erros.size(), 1u);
  EXPECT_EQ(chamadas(), V{"POST /api/links"});
  EXPECT_EQ(pedido("FECHADO").toFloat(), 1);
  EXPECT_EQ(pedido("CARTAO_SITUACAO").toText(), "P");
}

TEST_P(FechamentoPagamentoTest, AFailingLinkClosesNothing) {
  nativo("UPDATE NEXOR_VEN__PEDIDO SET REVALIDAR_PEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 101");
  api.fixa("POST /api/links", {500, R"({"message":"indisponível"})"});
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    clica(d.B_FecharPedido);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.B_FecharPedido->text(), "&Fechar");
  });
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros.front().rfind(MSG_ErroComunicarCielo, 0), 0u) << erros.front();
  EXPECT_EQ(pedido("FECHADO").toFloat(), 0);
  EXPECT_EQ(pedido("REVALIDAR_PEDIDO").toFloat(), 1);
}

TEST_P(FechamentoPagamentoTest, AnOrderTheManifestClosedOnSaveGetsOneLinkAndNoSecondQuestion) {
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    // The order went onto a load manifest after the detail read it.
    nativo("UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_ROMANEIO = 9 WHERE SEQUENCIAL_PEDIDO = 101");
    clica(d.B_Grava);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_TRUE(erros.empty()) << erros.front();
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(chamadas(), V{"POST /api/links"});
  EXPECT_EQ(pedido("FECHADO").toFloat(), 1);
}

TEST_P(FechamentoPagamentoTest, TheReopenReadsTheCardStatusTheCheckoutStored) {
  nativo("UPDATE NEXOR_VEN__PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = 101");
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    // The acquirer's answer arrived after the detail read the order.
    nativo("UPDATE NEXOR_VEN__PEDIDO SET CARTAO_SITUACAO = 'P' WHERE SEQUENCIAL_PEDIDO = 101");
    respostas.answer(ModalResult::Ok, MessageKind::Error, MSG_PreAutorizacaoEnviada);
    clica(d.B_FecharPedido);
    EXPECT_EQ(d.B_FecharPedido->text(), "&Reabrir");
  });
  EXPECT_TRUE(erros.empty()) << erros.front();
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(pedido("FECHADO").toFloat(), 1);
}

NEXOR_ON_EACH_ENGINE(FechamentoPagamentoTest);

}  // namespace
