// The cut dialog and the list of cuts, offscreen, every question scripted: the refusals, the cut
// and recovery written or, when they fail, nothing written; the roads from the order detail.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/items/U_DigitacaoPedidoCorteProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoListaCortesProdutos.h"
#include "sales/orders/items/cortes_fixture.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "support/input.h"

namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// The detail's credit checks, answered by the test.
class CreditoTeste : public ICreditoCortes {
 public:
  // What UltrapassouLimiteCredito answers. The recovery-refusal test sets it to true so that the
  // credit check stops the recovery.
  bool Credito = false;
  // Stays at -1 until the credit check is called. After that it holds the value the check was
  // given, which the recovery test expects to be 375.
  double Pendente = -1;
  std::string TipoLimitePedido() override { return "P"; }
  // Records the value it was asked about and answers with Credito. The unnamed flag is ignored.
  bool UltrapassouLimiteCredito(double v, bool) override {
    Pendente = v;
    return Credito;
  }
  // The per-order and per-day checks never refuse here, so only Credito decides whether a recovery
  // stops for credit.
  bool UltrapassouLimitePedido(double) override { return false; }
  bool UltrapassouLimiteDia(double) override { return false; }
};

// EmCadaMotor parameterizes these tests over database engines. The instantiation is at the end of
// the file.
class CortesTelaTest : public nexor::test::EmCadaMotor<cortes_testing::CortesTest> {
 protected:
  void SetUp() override {
    CortesTest::SetUp();
    // Automatic cut is switched on for company 1 before any window opens, so every dialog below
    // sees it.
    nativo("UPDATE NEXOR_VEN__PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1 WHERE CODIGO_EMPRESA = 1");
    // A box item of order 101 typed as 5 and edited down to 3.
    item(1003, 101, 2, "U", 5, 150);
    // This raw update runs after the insert, so the item keeps 5 as typed while its current
    // quantity is 3. The refusal test cuts 4 of it, which is below 5 but above 3, and expects
    // MSG_CorteMaiorQuantidade.
    nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET QUANTIDADE = 3 WHERE SEQUENCIAL_ITEM_PEDIDO = 1003");
    // Every route in these tests starts from this order list. abreDetalhe opens order 101 from it,
    // and naLista builds the list of cuts on its MainTable.
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  void TearDown() override {
    // The order list window is destroyed before the base fixture tears down the data it was built
    // on.
    lista.reset();
    CortesTest::TearDown();
  }

  // The cut dialog on item `Item` of order 101 from the detail: `Script` fills it and clicks.
  void cortaNoDetalhe(int Item, std::function<void(TF_DigitacaoPedidoCorteProduto&)> Script) {
    // abreDetalhe's callback runs while the detail is modal. Inside it, the cut dialog's script is
    // registered before the button click that opens that dialog. Both callbacks return Cancel so
    // their windows close once the script is done.
    abreDetalhe(*lista, 101, [&](TF_DigitacaoPedidoDetalhe& d) {
      // The cut button acts on the detail's current item, so this locate decides which item the
      // dialog opens for.
      EXPECT_TRUE(d.Q_Item_Pedido_.locate("SEQUENCIAL_ITEM_PEDIDO", Value(Item)));
      respostas.modal("F_DigitacaoPedidoCorteProduto", [&](QWidget& w) {
        Script(static_cast<TF_DigitacaoPedidoCorteProduto&>(w));
        // Cancel only closes a dialog the script left open. Whether the cut happened is read
        // afterwards from the item's columns, not from this result.
        return ModalResult::Cancel;
      });
      // The click runs under runGuarded, so an error raised by the cut does not end the test. The
      // failing-cut test then finds that error in erros.
      nexor::ui::runGuarded([&] { d.btnCortarProdutoPedido->click(); });
      return ModalResult::Cancel;
    });
  }

  // Fills both fields without pressing anything. The dialog's checks run only when corta clicks or
  // a key triggers the cut.
  static void preenche(TF_DigitacaoPedidoCorteProduto& f, double Quantidade, const std::string& Justificativa) {
    f.nedtQtdeCortar->SetValue(Quantidade);
    f.mmJustificativa->setPlainText(QString::fromStdString(Justificativa));
  }
  static void corta(TF_DigitacaoPedidoCorteProduto& f) {
    nexor::ui::runGuarded([&] { f.btnCortarProduto->click(); });
  }

  // The list of cuts of order 101's header, with the test's credit checks.
  void naLista(std::function<void(TF_DigitacaoPedidoListaCortesProdutos&)> Script) {
    // The list of cuts is built on the order list's current row, so order 101 must be located
    // first. If it is missing, the ASSERT returns from naLista before anything opens.
    ASSERT_TRUE(lista->MainTable.locate("SEQUENCIAL_PEDIDO", Value(101)));
    // The test's credit checks are handed in here, so CreditoTeste decides every credit refusal
    // during a recovery.
    TF_DigitacaoPedidoListaCortesProdutos f(lista->MainTable, credito);
    respostas.modal("F_DigitacaoPedidoListaCortesProdutos", [&](QWidget&) {
      Script(f);
      return ModalResult::Cancel;
    });
    // showModal opens the dialog, which runs the registered script. The script's Cancel closes the
    // dialog unless a recovery already closed it.
    f.showModal();
  }

  static void marca(TF_DigitacaoPedidoListaCortesProdutos& f, int Item) {
    // locate moves Q_Pendentes onto the item, so currentRow is that item's grid row when FLAG is
    // ticked.
    ASSERT_TRUE(f.Q_Pendentes.locate("SEQUENCIAL_ITEM_PEDIDO", Value(Item)));
    f.cxGridPendentes->setChecked(f.Q_Pendentes.currentRow(), "FLAG", true);
  }

  std::unique_ptr<TF_DigitacaoPedido> lista;
  CreditoTeste credito;
};

// Item 1 holds 50, so cutting 51 goes past its original quantity. Item 1003 was typed as 5 and now
// holds 3, so cutting 4 goes past its current quantity. Every case must keep the dialog open and
// leave QUANTIDADE_CORTE null.
TEST_P(CortesTelaTest, EveryRefusalOfTheCutDialogLeavesTheItemAsItWas) {
  struct Caso {
    int Item;
    double Quantidade;
    const char* Justificativa;
    const char* Mensagem;
    MessageKind Tipo;
  };
  const Caso casos[] = {
      {1, 0, "Falta", MSG_QuantidadeCortarZero, MessageKind::Information},
      {1, 5, "", MSG_JustificativaVazia, MessageKind::Information},
      {1, 51, "Falta", MSG_CorteMaiorOriginal, MessageKind::Warning},
      {1003, 4, "Falta", MSG_CorteMaiorQuantidade, MessageKind::Warning},
  };
  for (const Caso& c : casos) {
    cortaNoDetalhe(c.Item, [&](TF_DigitacaoPedidoCorteProduto& f) {
      preenche(f, c.Quantidade, c.Justificativa);
      // The expected answer is queued before the click that raises the message, matching both its
      // kind and its text.
      respostas.answer(ModalResult::Ok, c.Tipo, c.Mensagem);
      corta(f);
      EXPECT_TRUE(f.isVisible()) << c.Mensagem;
      // Only the empty-justification case fits this condition. After that refusal the focus lands
      // on the justification; the zero-quantity case is left out.
      if (c.Tipo == MessageKind::Information && c.Quantidade > 0) {
        EXPECT_EQ(f.activeControl(), f.mmJustificativa);
      }
    });
    // Checked after each case, so a refusal that wrote the cut anyway fails on its own case.
    EXPECT_TRUE(doItem(c.Item, "QUANTIDADE_CORTE").isNull()) << c.Mensagem;
  }
  // Item 1 keeps its 50 after three refused cuts on it.
  EXPECT_DOUBLE_EQ(doItem(1, "QUANTIDADE").toFloat(), 50);
  // Every queued answer was used, so each case did raise its message.
  EXPECT_TRUE(respostas.done());
}

TEST_P(CortesTelaTest, CutFromTheDetailWritesTheItemAndTheDetailReadsItAgain) {
  // Customer 500 gets a limit of 1000, which the detail's credit panel shows as 1.000,00 when it
  // opens.
  nativo("INSERT INTO NEXOR_FIN__CREDITO_CLIENTE (CODIGO_CLIENTE, LIMITE_CREDITO) VALUES (500, 1000)");
  abreDetalhe(*lista, 101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.Q_Item_Pedido_.locate("SEQUENCIAL_ITEM_PEDIDO", Value(1)));
    EXPECT_EQ(d.dbLimiteCreditoC->text(), "1.000,00");
    respostas.modal("F_DigitacaoPedidoCorteProduto", [&](QWidget& w) {
      auto& f = static_cast<TF_DigitacaoPedidoCorteProduto&>(w);
      // The limit changes while the dialog is open, after the detail has read it. The 2.000,00
      // checked later can therefore only come from a read after the cut.
      nativo("UPDATE NEXOR_FIN__CREDITO_CLIENTE SET LIMITE_CREDITO = 2000");
      // A weight item shows its quantities with three decimals.
      EXPECT_EQ(f.edtQuantidadeOriginal->text().toStdString(), "50,000");
      preenche(f, 20.5, "Falta de\nestoque");
      corta(f);
      // A successful cut closes the dialog by itself.
      EXPECT_FALSE(f.isVisible());
      return ModalResult::Cancel;
    });
    nexor::ui::runGuarded([&] { d.btnCortarProdutoPedido->click(); });
    EXPECT_TRUE(d.Q_Item_Pedido_.locate("SEQUENCIAL_ITEM_PEDIDO", Value(1)));
    // 50 minus 20.5 leaves 29.5, read from the detail's own dataset, so the detail read the item
    // again after the dialog closed.
    EXPECT_DOUBLE_EQ(d.Q_Item_Pedido_.fieldByName("QUANTIDADE").asFloat(), 29.5);
    // The credit panel as the cut left the customer.
    EXPECT_EQ(d.dbLimiteCreditoC->text(), "2.000,00");
    return ModalResult::Cancel;
  });
  EXPECT_DOUBLE_EQ(doItem(1, "QUANTIDADE_CORTE").toFloat(), 20.5);
  // The line break typed in the justification is stored as a space.
  EXPECT_EQ(doItem(1, "JUSTIFICATIVA_CORTE").toText(), "Falta de estoque");
  // The cut is stamped with the session's user.
  EXPECT_EQ(doItem(1, "USUARIO_CORTE").toText(), "VENDAS");
  EXPECT_DOUBLE_EQ(doItem(1, "EXPEDIDO").toFloat(), 0);
  // Replication mode is off again once the cut is done.
  EXPECT_FALSE(conexao->session().replicationMode);
  EXPECT_TRUE(erros.empty());
}

TEST_P(CortesTelaTest, FailingCutWritesNothingAndSwitchesReplicationOff) {
  // A trigger on the cut's user column makes the update fail with this text. The cut therefore
  // reaches the database and is refused there.
  falhaAoGravar("FALHA_CORTE", "BEFORE UPDATE OF USUARIO_CORTE", "NEXOR_VEN__ITEM_PEDIDO", "ORA-20050: corte recusado");
  cortaNoDetalhe(1, [&](TF_DigitacaoPedidoCorteProduto& f) {
    preenche(f, 20, "Falta");
    corta(f);
    // A failed cut keeps the dialog open.
    EXPECT_TRUE(f.isVisible());
  });
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find("corte recusado"), std::string::npos);
  // Neither the quantity nor the cut columns change: both are written together or not at all.
  EXPECT_DOUBLE_EQ(doItem(1, "QUANTIDADE").toFloat(), 50);
  EXPECT_TRUE(doItem(1, "QUANTIDADE_CORTE").isNull());
  // Replication mode is switched off on the failure path too.
  EXPECT_FALSE(conexao->session().replicationMode);
}

TEST_P(CortesTelaTest, EnterCutsOnlyWhenItWasPressedInTheDialog) {
  cortaNoDetalhe(1, [&](TF_DigitacaoPedidoCorteProduto& f) {
    preenche(f, 10, "Falta");
    // activate and focus give the dialog real keyboard focus, which the key events below need.
    nexor::test::activate(f);
    nexor::test::focus(*f.mmJustificativa);
    ASSERT_EQ(QApplication::focusWidget(), f.mmJustificativa);
    // The release of an Enter that answered a message box elsewhere.
    QKeyEvent solto(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    // Only a release, with no matching press in the dialog, so it must not cut.
    QApplication::sendEvent(f.mmJustificativa, &solto);
    EXPECT_TRUE(f.isVisible());
    // Enter in the justification is no line break: it cuts.
    nexor::test::pressKey(*f.mmJustificativa, Qt::Key_Return, "\r");
    EXPECT_FALSE(f.isVisible());
  });
  // The cut holds the typed 10 and the justification as filled.
  EXPECT_DOUBLE_EQ(doItem(1, "QUANTIDADE_CORTE").toFloat(), 10);
  EXPECT_EQ(doItem(1, "JUSTIFICATIVA_CORTE").toText(), "Falta");
}

TEST_P(CortesTelaTest, TabLeavingTheFilledDialogCutsAsEnterDoes) {
  cortaNoDetalhe(1, [&](TF_DigitacaoPedidoCorteProduto& f) {
    preenche(f, 10, "Falta");
    nexor::test::activate(f);
    // The quantity field is where the focus starts; Tab moves off it.
    nexor::test::focus(*f.nedtQtdeCortar);
    // Tab moves the focus on its press: its release reaches the next control.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    // The press goes to the quantity field, and the focus moves on to the next control.
    QApplication::sendEvent(QApplication::focusWidget(), &tab);
    QKeyEvent solto(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, "\t");
    // focusWidget is read again, so the release goes to the control that now holds the focus. That
    // release is what cuts.
    QApplication::sendEvent(QApplication::focusWidget(), &solto);
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_DOUBLE_EQ(doItem(1, "QUANTIDADE_CORTE").toFloat(), 10);
}

TEST_P(CortesTelaTest, AnItemInShipmentIsNotCut) {
  // With the invoicing method that leaves the item buttons alone the button stays enabled.
  nativo("UPDATE NEXOR__CONFIG_NEXOR SET CALCULO_FATURAMENTO = 'METODO_C'");
  // A batch row for item 1 is what puts the item in shipment.
  nativo(
      "INSERT INTO NEXOR_VEN__ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE, PESO) "
      "VALUES (1, 1, 1, 10)");
  abreDetalhe(*lista, 101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.Q_Item_Pedido_.locate("SEQUENCIAL_ITEM_PEDIDO", Value(1)));
    // Only this information message is expected. No script for the cut dialog is registered, so
    // the dialog must not open.
    respostas.answer(ModalResult::Ok, MessageKind::Information,
                     "ATENÇÃO: O produto 1001 - Picanha encontra-se em expedição! Não será possível realizar o corte "
                     "de produtos.");
    nexor::ui::runGuarded([&] { d.btnCortarProdutoPedido->click(); });
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(respostas.done());
}

TEST_P(CortesTelaTest, DiscardAsksAndDiscardsOnlyTheMarkedCuts) {
  naLista([&](TF_DigitacaoPedidoListaCortesProdutos& f) {
    // Order 101's header lists three pending cuts.
    EXPECT_EQ(f.Q_Pendentes.recordCount(), 3);
    // A click with nothing marked only warns.
    respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_SemItensDescarte);
    nexor::ui::runGuarded([&] { f.btnDescartar->click(); });
    marca(f, 4012);
    // Answering No to the confirmation leaves the marked cut as it was.
    respostas.answer(ModalResult::No, MessageKind::Confirmation, MSG_ConfirmaDescarte);
    nexor::ui::runGuarded([&] { f.btnDescartar->click(); });
    EXPECT_TRUE(doItem(4012, "DATA_DESCARTE").isNull());
    // Answering Yes discards only 4012, the one cut marked.
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, MSG_ConfirmaDescarte);
    nexor::ui::runGuarded([&] { f.btnDescartar->click(); });
    // Both lists are read again; the marks are gone with the old rows.
    EXPECT_EQ(f.Q_Pendentes.recordCount(), 2);
    EXPECT_TRUE(f.Q_Descartados.locate("SEQUENCIAL_ITEM_PEDIDO", Value(4012)));
    EXPECT_TRUE(f.cxGridPendentes->checkedRecords("FLAG").empty());
  });
  // The discard is stamped with the session's user. 4011 was never marked and stays undiscarded.
  EXPECT_EQ(doItem(4012, "USUARIO_DESCARTE").toText(), "VENDAS");
  EXPECT_TRUE(doItem(4011, "DATA_DESCARTE").isNull());
  EXPECT_TRUE(respostas.done());
}

TEST_P(CortesTelaTest, SelectionButtonsWalkTheRowsTheGridShows) {
  naLista([&](TF_DigitacaoPedidoListaCortesProdutos& f) {
    // The filter leaves a single visible row, product 1002.
    f.cxGridPendentes->setColumnFilter("CODIGO_PRODUTO", {"1002"});
    // Select all ticks only the row the filter shows.
    f.btnSelecionarTodos->click();
    EXPECT_EQ(f.cxGridPendentes->checkedRecords("FLAG").size(), 1u);
    f.cxGridPendentes->clearColumnFilters();
    // With the filter cleared, inverting over all three rows turns the one ticked row into two.
    f.btnInverterSelecao->click();
    EXPECT_EQ(f.cxGridPendentes->checkedRecords("FLAG").size(), 2u);
    f.btnDesmarcarTodos->click();
    EXPECT_TRUE(f.cxGridPendentes->checkedRecords("FLAG").empty());
    // "Meu Pedido": order 101 has no cut, and nothing can be recovered or discarded.
    f.rdgTipoFiltroItens->button(1)->click();
    EXPECT_TRUE(f.Q_Pendentes.isEmpty());
    EXPECT_FALSE(f.btnRecuperar->isEnabled());
    EXPECT_FALSE(f.btnSelecionarTodos->isEnabled());
  });
}

TEST_P(CortesTelaTest, RecoveryRefusalsWriteNothingAndKeepTheListOpen) {
  // Stock is set so that cut 4012 has none and 4011 has some, as the cases below rely on.
  estoque(2, 0, 0);
  naLista([&](TF_DigitacaoPedidoListaCortesProdutos& f) {
    // First click, with nothing marked.
    respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_SemItensRecuperar);
    nexor::ui::runGuarded([&] { f.btnRecuperar->click(); });
    // Only a cut without stock: saying so instead of closing as if it went through.
    marca(f, 4012);
    respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_SemEstoqueRecuperar);
    nexor::ui::runGuarded([&] { f.btnRecuperar->click(); });
    // The customer's credit: the value of the marked cuts with stock.
    marca(f, 4011);
    // The credit check now refuses, so the recovery stops before anything is written.
    credito.Credito = true;
    respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_LimiteCredito);
    nexor::ui::runGuarded([&] { f.btnRecuperar->click(); });
    // Of the marked cuts only 4011 has stock, so 375 is the value of that cut alone.
    EXPECT_DOUBLE_EQ(credito.Pendente, 375);
    // A credit refusal leaves the list open.
    EXPECT_TRUE(f.isVisible());
  });
  // The last message shown carries the credit warning's caption.
  EXPECT_EQ(respostas.messages().back().caption, MSG_TituloAdvertenciaCredito);
  EXPECT_TRUE(doItem(4011, "QUANTIDADE_RESGATADA").isNull());
  // Item 1 keeps its 50: nothing was recovered.
  EXPECT_DOUBLE_EQ(doItem(1, "QUANTIDADE").toFloat(), 50);
  EXPECT_TRUE(respostas.done());
}

// A marked cut without stock is left out of a recovery that goes ahead with the others, and the
// user is told how many.
TEST_P(CortesTelaTest, ARecoveryTellsHowManyMarkedCutsTheStockLeftOut) {
  estoque(2, 0, 0);
  naLista([&](TF_DigitacaoPedidoListaCortesProdutos& f) {
    marca(f, 4011);
    marca(f, 4012);
    // The count of left-out cuts, 1, is put in front of the message text.
    respostas.answer(ModalResult::Ok, MessageKind::Information, std::string("1") + MSG_ItensSemEstoque);
    nexor::ui::runGuarded([&] { f.btnRecuperar->click(); });
    // The recovery goes ahead with the remaining cut and closes the list.
    EXPECT_FALSE(f.isVisible());
  });
  // 4011 recovered its 12.5; nothing is recorded for 4012.
  EXPECT_DOUBLE_EQ(doItem(4011, "QUANTIDADE_RESGATADA").toFloat(), 12.5);
  EXPECT_TRUE(doItem(4012, "QUANTIDADE_RESGATADA").isNull());
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty());
}

TEST_P(CortesTelaTest, RecoveryFromTheDetailFillsTheOrderAndClosesTheList) {
  // A limit of 1000 for customer 500. It is raised later to show when the detail reads it again.
  nativo("INSERT INTO NEXOR_FIN__CREDITO_CLIENTE (CODIGO_CLIENTE, LIMITE_CREDITO) VALUES (500, 1000)");
  abreDetalhe(*lista, 101, [&](TF_DigitacaoPedidoDetalhe& d) {
    respostas.modal("F_DigitacaoPedidoListaCortesProdutos", [&](QWidget& w) {
      auto& f = static_cast<TF_DigitacaoPedidoListaCortesProdutos&>(w);
      marca(f, 4011);
      marca(f, 4012);
      estoque(2, 0, 0);  // the stock of the boxes went meanwhile: the block reads it again
      nexor::ui::runGuarded([&] { f.btnRecuperar->click(); });
      // What the recovery's own checks read is already out of date when the list closes.
      nativo("UPDATE NEXOR_FIN__CREDITO_CLIENTE SET LIMITE_CREDITO = 3000");
      EXPECT_FALSE(f.isVisible());
      return ModalResult::Cancel;
    });
    nexor::ui::runGuarded([&] { d.btnListaCortesProdutos->click(); });
    EXPECT_TRUE(d.Q_Item_Pedido_.locate("SEQUENCIAL_ITEM_PEDIDO", Value(1)));
    // 50 plus the 12.5 recovered from 4011 gives 62.5 on item 1, read from the detail's own
    // dataset.
    EXPECT_DOUBLE_EQ(d.Q_Item_Pedido_.fieldByName("QUANTIDADE").asFloat(), 62.5);
    // The detail shows 3.000,00, a limit set after the recovery's own checks ran, so it reads the
    // credit again when the list closes.
    EXPECT_EQ(d.dbLimiteCreditoC->text(), "3.000,00");
    return ModalResult::Cancel;
  });
  EXPECT_DOUBLE_EQ(doItem(4011, "QUANTIDADE_RESGATADA").toFloat(), 12.5);
  EXPECT_TRUE(doItem(4012, "QUANTIDADE_RESGATADA").isNull());
  EXPECT_TRUE(erros.empty());
  EXPECT_TRUE(respostas.done());
}

// Instantiates the fixture's tests on each engine.
NEXOR_ON_EACH_ENGINE(CortesTelaTest);

}  // namespace
