// Closing and reopening an order distributed over a chain's stores: the orders the close makes,
// what a later save of the header leaves of them, the reopen that undoes them, and the
// distribution routines failing half-way.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/db/routines.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoRegras.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/network/rede_fixture.h"

namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

class FechamentoRedeTest : public nexor::test::EmCadaMotor<rede_testing::RedeTest> {
 protected:
  void SetUp() override {
    RedeTest::SetUp();
    nativo("UPDATE NEXOR_RH__FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 1 WHERE USERNAME = 'VENDAS'");
    // Order 101 goes whole to stores 510 (30 kg and the 4 boxes) and 511 (20 kg).
    distribuicao(1, 1, {{1, {510, 30}}, {2, {511, 20}}});
    distribuicao(2, 16, {{1, {510, 4}}});
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  void TearDown() override {
    lista.reset();
    RedeTest::TearDown();
  }
  void detalhe(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& Script) {
    abreDetalheRelido(*lista, 101, Script);
  }
  double derivados() { return numero("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = 101"); }
  std::string texto(const std::string& Coluna) {
    const Value v = valor("SELECT " + Coluna + " FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101");
    return v.isNull() ? std::string() : v.toText();
  }

  std::unique_ptr<TF_DigitacaoPedido> lista;
};

TEST_P(FechamentoRedeTest, TheCloseButtonTellsWhatBecameOfTheDistribution) {
  // Waiting for approval: the stores' orders come with the approval.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'E' WHERE SEQUENCIAL_PEDIDO = 101");
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_DistribuicaoAguardaAprovacao);
    clica(d.B_FecharPedido);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(derivados(), 0);
  EXPECT_EQ(texto("FECHADO"), "1");

  // Approved: the stores get their orders and this one is cancelled.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'A', FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 101");
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    respostas.answer(ModalResult::Ok, MessageKind::Information, MSG_DistribuicaoGerada);
    clica(d.B_FecharPedido);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_TRUE(erros.empty()) << erros.front();
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(derivados(), 2);
  EXPECT_EQ(texto("SITUACAO"), "C");
  EXPECT_FALSE(texto("DATA_CANCELAMENTO").empty());
}

TEST_P(FechamentoRedeTest, ASaveThatClosesTellsWhatBecameOfTheDistributionToo) {
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'E' WHERE SEQUENCIAL_PEDIDO = 101");
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Fechar o pedido?");
    respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_DistribuicaoAguardaAprovacao);
    clica(d.B_Grava);
  });
  EXPECT_TRUE(erros.empty()) << erros.front();
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(texto("FECHADO"), "1");
}

TEST_P(FechamentoRedeTest, ASaveAfterTheCloseKeepsWhatTheCloseStoredAndTheReopenUndoesIt) {
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    // The close as the automatic one runs it: the detail stays open.
    ASSERT_TRUE(nexor::ui::runGuarded([&] { d.B_FecharPedidoClick(&d); }));
    EXPECT_EQ(d.B_FecharPedido->text(), "&Reabrir");
    EXPECT_TRUE(d.B_FecharPedido->isEnabled());
    EXPECT_EQ(d.MainTable->fieldByName("SITUACAO_PED").asString(), "Cancelado");
    // The header in memory read before the close: a save must not write its old cancellation back.
    ASSERT_TRUE(nexor::ui::runGuarded([&] { d.Grava(); }));
    d.MainTable->edit();
    EXPECT_EQ(texto("SITUACAO"), "C");
    EXPECT_FALSE(texto("DATA_CANCELAMENTO").empty());
    EXPECT_EQ(texto("FECHADO"), "1");
    EXPECT_EQ(derivados(), 2);

    clica(d.B_FecharPedido);
    EXPECT_EQ(d.B_FecharPedido->text(), "&Fechar");
    EXPECT_EQ(d.MainTable->fieldByName("SITUACAO").asString(), "A");
  });
  EXPECT_TRUE(erros.empty()) << erros.front();
  EXPECT_EQ(derivados(), 0);
  EXPECT_EQ(texto("SITUACAO"), "A");
  EXPECT_TRUE(texto("DATA_CANCELAMENTO").empty());
  EXPECT_EQ(texto("FECHADO"), "0");
  // The derived orders undone, the order goes back as it was before its close.
  EXPECT_NE(texto("REVALIDAR_PEDIDO"), "1");
}

TEST_P(FechamentoRedeTest, TheDistributionRoutinesFailingLeaveTheOrderAsItWas) {
  falhaNaRotina("NEXOR_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE", "falha na rede");
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    clica(d.B_FecharPedido);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.B_FecharPedido->text(), "&Fechar");
  });
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros.front().find("falha na rede"), std::string::npos);
  EXPECT_EQ(texto("FECHADO"), "0");
  EXPECT_EQ(texto("SITUACAO"), "A");
  EXPECT_EQ(derivados(), 0);

  semFalhasNasRotinas();
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    respostas.answer(ModalResult::Ok, MessageKind::Information, MSG_DistribuicaoGerada);
    clica(d.B_FecharPedido);
  });
  ASSERT_EQ(derivados(), 2);
  falhaNaRotina("NEXOR_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE", "falha ao desfazer");
  detalhe([&](TF_DigitacaoPedidoDetalhe& d) {
    clica(d.B_FecharPedido);
    EXPECT_EQ(d.B_FecharPedido->text(), "&Reabrir");
  });
  ASSERT_EQ(erros.size(), 2u);
  EXPECT_NE(erros.back().find("falha ao desfazer"), std::string::npos);
  EXPECT_EQ(texto("FECHADO"), "1");
  EXPECT_EQ(texto("SITUACAO"), "C");
  EXPECT_EQ(derivados(), 2);
  EXPECT_FALSE(conexao->inTransaction());
}

NEXOR_ON_EACH_ENGINE(FechamentoRedeTest);

}  // namespace
