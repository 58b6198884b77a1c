// Saving, closing and reopening an order from the detail, offscreen, every question scripted: each
// road on a fixture order, the closed-twice case, and faults injected in the middle of a close or a
// reopen.

#include <gtest/gtest.h>

#include <string>

#include "platform/db/routines.h"
#include "sales/orders/close/fechamento_fixture.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoRegras.h"

namespace {

using nexor::db::DatasetState;
using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Every test is a TEST_P instantiated by NEXOR_ON_EACH_ENGINE at the end, so each one runs once
// per engine. The helpers detalhe, clica, nativo, coluna, respostas and erros come from
// FechamentoTest.
class FechamentoTelaTest : public nexor::test::EmCadaMotor<fechamento_testing::FechamentoTest> {
 protected:
  // Adds nothing to the fixture: orders 101 and 102 and their items are not created here, and each
  // test adjusts them with nativo before it opens the detail.
  void SetUp() override { FechamentoTest::SetUp(); }

  // Item 1 of order 101 to `Quantidade` kg at 10, as the item form leaves it, posted from the grid.
  void mudaQuantidade(TF_DigitacaoPedidoDetalhe& d, double Quantidade) {
    nexor::db::Dataset& itens = d.Q_Item_Pedido();
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed locate marks the test
    // failed while the caller's lambda goes on with its next step.
    ASSERT_TRUE(itens.locate("SEQUENCIAL_ITEM_PEDIDO", Value(1)));
    itens.edit();
    itens.fieldByName("QUANTIDADE").setValue(Value(Quantidade));
    // The total is set by hand at a price of 10, as the item form would set it: 60 kg gives 600,
    // which the first test then expects on the header's VALOR_TOTAL once the item is posted.
    itens.fieldByName("VALOR_TOTAL").setValue(Value(Quantidade * 10));
    // runGuarded catches what the item's post throws and reports it as false, so a refused post
    // fails this assertion instead of escaping the detail's lambda.
    ASSERT_TRUE(nexor::ui::runGuarded([&] { itens.post(); }));
  }
};

TEST_P(FechamentoTelaTest, AChangedItemIsSavedAndTheSaveKeepsTheOrderOpenOnNo) {
  // Order 101 as the fixture leaves it is open, so the caption offers the close and the order may
  // be changed.
  detalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_EQ(d.B_FecharPedido->text(), "&Fechar");
    EXPECT_TRUE(d.B_FecharPedido->isEnabled());
    EXPECT_TRUE(d.alterarPedido);
    mudaQuantidade(d, 60);
    // The header total is 60 × 10 = 600 right after the item post, before the header is saved.
    EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 600);
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-60");
    // The save asks whether to close the order, and No keeps it open; done() afterwards proves the
    // question was asked exactly as scripted.
    respostas.answer(ModalResult::No, MessageKind::Confirmation, MSG_FecharPedido);
    clica(d.B_Grava);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(primeiroErro(), "");
  EXPECT_TRUE(respostas.done());
  // No to the question, so FECHADO stays 0 while the typed customer order number and the posted
  // quantity are both stored.
  EXPECT_EQ(coluna(101, "FECHADO").toFloat(), 0);
  EXPECT_EQ(coluna(101, "PEDIDO_CLIENTE").toText(), "PC-60");
  EXPECT_EQ(valor("SELECT QUANTIDADE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1").toFloat(), 60);
}

TEST_P(FechamentoTelaTest, ClosingTheFormAfterAnItemAsksOnlyAboutWhatTheUserTyped) {
  // The order's total follows the stored items: it is nothing to save.
  detalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // Only the item changes here and the header reports no change of its own, so closing the form
    // asks nothing: no answer is scripted, and done() below would catch a question.
    mudaQuantidade(d, 60);
    EXPECT_FALSE(d.CabecalhoComAlteracoes());
    d.close();
    EXPECT_FALSE(d.isVisible());
  });
  // A typed field still is.
  detalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    mudaQuantidade(d, 70);
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-70");
    // The typed field makes the close ask to save. No drops the header change but not the item,
    // which its own post already stored.
    respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gravar o registro?");
    d.close();
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(primeiroErro(), "");
  EXPECT_TRUE(respostas.done());
  // 70 comes from the second visit: the item post wrote it whatever the answer about the header
  // was.
  EXPECT_EQ(valor("SELECT QUANTIDADE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1").toFloat(), 70);
  // The No left PEDIDO_CLIENTE as stored, which is null on this order.
  EXPECT_TRUE(coluna(101, "PEDIDO_CLIENTE").isNull());
}

TEST_P(FechamentoTelaTest, TheSaveClosesTheOrderOnYes) {
  detalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-1");
    // Yes to the question asked by the save, so that same save then closes the order.
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, MSG_FecharPedido);
    clica(d.B_Grava);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(primeiroErro(), "");
  EXPECT_EQ(coluna(101, "FECHADO").toFloat(), 1);
  // After the close, REVALIDAR_PEDIDO reads 0.
  EXPECT_EQ(coluna(101, "REVALIDAR_PEDIDO").toFloat(), 0);
  EXPECT_EQ(coluna(101, "PEDIDO_CLIENTE").toText(), "PC-1");
}

TEST_P(FechamentoTelaTest, TheCloseButtonClosesTheOrderAndTheDetail) {
  // Marks the order as to be revalidated, so the check at the end shows the close clearing it.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET REVALIDAR_PEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 101");
  detalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // The close button asks no question, as done() below confirms: it closes the order and hides
    // the detail at once.
    clica(d.B_FecharPedido);
    EXPECT_FALSE(d.isVisible());
    // The form object still lives inside the lambda after hiding, so its closed state can be read:
    // the caption now offers the reopen and editing is off.
    EXPECT_EQ(d.B_FecharPedido->text(), "&Reabrir");
    EXPECT_FALSE(d.alterarPedido);
    EXPECT_FALSE(d.btnLiberarPrecoVenda->isEnabled());
  });
  EXPECT_EQ(primeiroErro(), "");
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(coluna(101, "FECHADO").toFloat(), 1);
  EXPECT_EQ(coluna(101, "REVALIDAR_PEDIDO").toFloat(), 0);
}

TEST_P(FechamentoTelaTest, AnOrderClosedMeanwhileIsNotClosedAgainNorAskedAbout) {
  detalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // Another screen closed it after the detail read it; the block would clear the flag below.
    nativo("UPDATE NEXOR_VEN__PEDIDO SET FECHADO = 1, REVALIDAR_PEDIDO = 7 WHERE SEQUENCIAL_PEDIDO = 101");
    // Typing a field makes the save run, while the header still holds FECHADO 0 as it was read.
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-2");
    // Nothing is scripted for a close question, because an order the database already holds closed
    // must not be asked about.
    clica(d.B_Grava);
    EXPECT_FALSE(d.isVisible());
  });
  detalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // A new detail reads the stored FECHADO 1 and offers the reopen.
    EXPECT_EQ(d.B_FecharPedido->text(), "&Reabrir");
    nativo("UPDATE NEXOR_VEN__PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = 101");
  });
  // A header still showing it open: its close only takes the stored state.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 101");
  detalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    nativo("UPDATE NEXOR_VEN__PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = 101");
    // The detail read the order open and the row was closed behind it. Calling the handler
    // directly must only adopt the stored close: the caption becomes Reabrir, FECHADO reads 1, and
    // the detail stays visible, unlike a close it performs itself.
    d.B_FecharPedidoClick(&d);
    EXPECT_EQ(d.B_FecharPedido->text(), "&Reabrir");
    EXPECT_EQ(d.MainTable->fieldByName("FECHADO").asFloat(), 1);
    EXPECT_TRUE(d.isVisible());
  });
  EXPECT_EQ(primeiroErro(), "");
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(coluna(101, "PEDIDO_CLIENTE").toText(), "PC-2");
  // REVALIDAR_PEDIDO is still 7 after all three visits, so no close wrote the order; only
  // PEDIDO_CLIENTE came from the save.
  EXPECT_EQ(coluna(101, "REVALIDAR_PEDIDO").toFloat(), 7);
}

TEST_P(FechamentoTelaTest, TheReopenOpensTheOrderToBeValidatedAgain) {
  // Whatever the billing method says of the item buttons, the reopened order gets back what the
  // closed one took: METODO_C leaves them to the form's state.
  for (const char* metodo : {"METODO_M", "METODO_C"}) {
    SCOPED_TRACE(metodo);
    nativo(std::string("UPDATE NEXOR__CONFIG_NEXOR SET CALCULO_FATURAMENTO = '") + metodo + "'");
    nativo("UPDATE NEXOR_VEN__PEDIDO SET FECHADO = 1, REVALIDAR_PEDIDO = NULL WHERE SEQUENCIAL_PEDIDO = 102");
    detalhe(102, [&](TF_DigitacaoPedidoDetalhe& d) {
      EXPECT_EQ(d.B_FecharPedido->text(), "&Reabrir");
      // While the order is closed the item buttons are off. After the reopen every listed control
      // must be enabled, whichever method is set.
      EXPECT_FALSE(d.B_Adiciona->isEnabled());
      clica(d.B_FecharPedido);
      // Unlike a close, the reopen keeps the detail on screen for editing.
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.B_FecharPedido->text(), "&Fechar");
      for (QWidget* w : {static_cast<QWidget*>(d.B_Adiciona), static_cast<QWidget*>(d.B_Exclui),
                         static_cast<QWidget*>(d.btnLiberarPrecoVenda), static_cast<QWidget*>(d.B_Grava)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
      EXPECT_TRUE(d.alterarPedido);
      EXPECT_EQ(d.MainTable->fieldByName("SITUACAO_PED").asString(), "Incompleto");
      // What the reopen stored is nothing to ask about.
      d.close();
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(primeiroErro(), "");
    EXPECT_TRUE(respostas.done());
    EXPECT_EQ(coluna(102, "FECHADO").toFloat(), 0);
    // The reopen stores FECHADO 0 and turns REVALIDAR_PEDIDO from null into 1.
    EXPECT_EQ(coluna(102, "REVALIDAR_PEDIDO").toFloat(), 1);
  }
}

TEST_P(FechamentoTelaTest, AReopenRefusedLeavesTheOrderClosedAndSaysSo) {
  // The refusal shows its message and leaves the order as it was, caption included; `Mensagem`
  // empty: the order is reopened.
  auto reabre = [&](const std::string& Mensagem, MessageKind Tipo) {
    detalhe(102, [&](TF_DigitacaoPedidoDetalhe& d) {
      if (!Mensagem.empty()) respostas.answer(ModalResult::Ok, Tipo, Mensagem);
      clica(d.B_FecharPedido);
      EXPECT_EQ(d.B_FecharPedido->text(), Mensagem.empty() ? "&Fechar" : "&Reabrir");
      EXPECT_EQ(coluna(102, "FECHADO").toFloat(), Mensagem.empty() ? 0 : 1) << Mensagem;
      // Cancelling the header's edit lets the detail be left without a save question, so only the
      // scripted message is consumed.
      d.MainTable->cancel();
    });
    EXPECT_TRUE(respostas.done());
  };
  // With the right off for every employee row, the reopen is refused with a warning.
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 0");
  reabre(MSG_SemPermissaoReabrir, MessageKind::Warning);
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET PERMITE_REABRIR_PEDIDO = 1");
  // Manifest 9 gets both a plate and a seal number, and order 102 is then put on it.
  nativo(
      "INSERT INTO NEXOR_VEN__ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PLACA_VEICULO, NUMERO_LACRE) VALUES (9, "
      "1, "
      "'ABC1D23', 'L-9')");
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_ROMANEIO = 9 WHERE SEQUENCIAL_PEDIDO = 102");
  // A manifest with a seal refuses the reopen with an error that names order 102.
  reabre("Operação não permitida! O Pedido 102 já teve seu romaneio encerrado ao receber o lacre.", MessageKind::Error);
  // A plate alone: the load is still being prepared. Leaving the detail closes the order again, as
  // any open order on a manifest.
  nativo("UPDATE NEXOR_VEN__ROMANEIO SET NUMERO_LACRE = NULL WHERE SEQUENCIAL_ROMANEIO = 9");
  // An empty message means no answer is scripted and the reopen goes through, so the check inside
  // the lambda sees FECHADO 0.
  reabre("", MessageKind::Warning);
  // Read after the detail was left, FECHADO is 1 again.
  EXPECT_EQ(coluna(102, "FECHADO").toFloat(), 1);
  EXPECT_EQ(primeiroErro(), "");
}

TEST_P(FechamentoTelaTest, AReopenThatFailsHalfWayWritesNeitherTheReopenNorTheRevalidation) {
  // The fault is keyed on the update of FECHADO with NEW.FECHADO = 0, so it hits only a write that
  // reopens. Its text is what the reported error must contain.
  falhaAoGravar("falha_reabertura", "BEFORE UPDATE OF FECHADO", "NEXOR_VEN__PEDIDO", "falha ao reabrir",
                "NEW.FECHADO = 0");
  detalhe(102, [&](TF_DigitacaoPedidoDetalhe& d) {
    clica(d.B_FecharPedido);
    // The form keeps showing the order closed, in both the caption and the field.
    EXPECT_EQ(d.B_FecharPedido->text(), "&Reabrir");
    EXPECT_EQ(d.MainTable->fieldByName("FECHADO").asFloat(), 1);
  });
  // Exactly one error is reported, and it is the injected one.
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros.front().find("falha ao reabrir"), std::string::npos);
  EXPECT_EQ(coluna(102, "FECHADO").toFloat(), 1);
  // REVALIDAR_PEDIDO stays null although a successful reopen sets it to 1, and no transaction is
  // left open: both writes were undone together.
  EXPECT_TRUE(coluna(102, "REVALIDAR_PEDIDO").isNull());
  EXPECT_FALSE(conexao->inTransaction());
}

TEST_P(FechamentoTelaTest, ARefusalOfTheValidationLeavesTheOrderOpenWithWhatWasSavedBeforeIt) {
  // Set to 1 so the end can show that the failed close left it untouched.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET REVALIDAR_PEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = 101");
  // The header's save rules check the category only when it changes; the database checks it always.
  nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET ATIVA = 0 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1");
  detalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-3");
    // The close saves the typed PEDIDO_CLIENTE and then fails on the inactive category, which the
    // database reports as the single error.
    clica(d.B_FecharPedido);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.B_FecharPedido->text(), "&Fechar");
    // The header goes back to editing with FechandoPedido reset, so the user can correct it and
    // retry from the same form.
    EXPECT_EQ(d.MainTable->state(), DatasetState::Edit);
    EXPECT_FALSE(d.FechandoPedido);
  });
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros.front().find("ORA-20001: Categoria de pedido 1 - Venda está desativada."), std::string::npos);
  EXPECT_EQ(coluna(101, "FECHADO").toFloat(), 0);
  EXPECT_EQ(coluna(101, "REVALIDAR_PEDIDO").toFloat(), 1);
  // PC-3 is stored though the order stays open: the header save that came before the refusal is
  // kept, while FECHADO and REVALIDAR_PEDIDO are unchanged.
  EXPECT_EQ(coluna(101, "PEDIDO_CLIENTE").toText(), "PC-3");
}

TEST_P(FechamentoTelaTest, ACloseRefusedByTheFormWritesNothingOfTheClose) {
  // Price table 10 becomes 'P' with VARIACAO_UNIDADE_VENDIDA 1, and order 101 expects 100, so the
  // close must check the items against that figure.
  nativo(
      "UPDATE NEXOR_VEN__TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1 WHERE "
      "SEQUENCIAL_TABELA_PRECO = 10");
  nativo("UPDATE NEXOR_VEN__PEDIDO SET QUANTIDADE_PREVISTA = 100 WHERE SEQUENCIAL_PEDIDO = 101");
  // Each refusal is a scripted message of the given kind. Afterwards the detail still offers the
  // close, FECHADO is 0 and QUANTIDADE_PREVISTA is still 100.
  auto recusa = [&](const char* Mensagem, MessageKind Tipo) {
    detalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
      respostas.answer(ModalResult::Ok, Tipo, Mensagem);
      clica(d.B_FecharPedido);
      EXPECT_EQ(d.B_FecharPedido->text(), "&Fechar");
    });
    EXPECT_TRUE(respostas.done());
    EXPECT_EQ(coluna(101, "FECHADO").toFloat(), 0);
    EXPECT_EQ(coluna(101, "QUANTIDADE_PREVISTA").toFloat(), 100);
  };
  // A mix order whose items total 99.6 of the 100 expected.
  nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET QUANTIDADE = 99.6 WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
  // Items of 99.6 against 100 expected, with variation 1, are refused as not reaching the expected
  // quantity.
  recusa(MSG_QuantidadePrevistaNaoAtingida, MessageKind::Error);
  // With no items at all, the refusal is the warning about having none.
  nativo("DELETE FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101");
  recusa(MSG_SemItens, MessageKind::Warning);
  EXPECT_EQ(primeiroErro(), "");
}

TEST_P(FechamentoTelaTest, AMixOrderKeepsItsItemsTotalOnceClosedAndNothingOfItWhenTheCloseFails) {
  // Skipped where noServidor() holds; the other engines run it.
  if (noServidor()) GTEST_SKIP() << nexor::test::kFalhaSoNoArquivo;
  nativo(
      "UPDATE NEXOR_VEN__TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1 WHERE "
      "SEQUENCIAL_TABELA_PRECO = 10");
  // 99 is expected against items of 100.4 on the same 'P' price table.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET QUANTIDADE_PREVISTA = 99 WHERE SEQUENCIAL_PEDIDO = 101");
  nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET QUANTIDADE = 100.4 WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
  // The distribution routine fails after the order was marked closed.
  nexor::db::setRoutineFault(*conexao, "NEXOR_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE", "falha na rede");
  detalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // The mix box shows, so the detail took price table 10 as 'P'.
    ASSERT_TRUE(d.gbQtdeNegociadaMixProduto->isVisibleTo(&d));
    // The close fails in the distribution routine. The detail stays open with the close still
    // offered, and the edit is then cancelled so leaving asks nothing.
    clica(d.B_FecharPedido);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.B_FecharPedido->text(), "&Fechar");
    d.MainTable->cancel();
  });
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros.front().find("falha na rede"), std::string::npos);
  // FECHADO is 0 and QUANTIDADE_PREVISTA is still 99, so the close's writes were undone and no
  // transaction remains.
  EXPECT_EQ(coluna(101, "FECHADO").toFloat(), 0);
  EXPECT_EQ(coluna(101, "QUANTIDADE_PREVISTA").toFloat(), 99);
  EXPECT_FALSE(conexao->inTransaction());

  // With the fault removed, the same close succeeds and hides the detail.
  nexor::db::clearRoutineFaults(*conexao);
  detalhe(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    clica(d.B_FecharPedido);
    EXPECT_FALSE(d.isVisible());
  });
  // No error is added beyond the first one.
  EXPECT_EQ(erros.size(), 1u);
  EXPECT_EQ(coluna(101, "FECHADO").toFloat(), 1);
  // The order is closed, and QUANTIDADE_PREVISTA goes from 99 to 100 with items of 100.4.
  EXPECT_EQ(coluna(101, "QUANTIDADE_PREVISTA").toFloat(), 100);
}

// Instantiates every TEST_P above once per engine.
NEXOR_ON_EACH_ENGINE(FechamentoTelaTest);

}  // namespace
