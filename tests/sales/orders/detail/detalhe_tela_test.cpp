// The order detail on the order list's fixture, offscreen, every question scripted.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/U_Login_Confirmacao.h"
#include "framework/U_MotivoSintegra.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/items/itens_fixture.h"
#include "sales/orders/list/U_DigitacaoPedido.h"

namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Each test gets order 110 below the minimum and the order list shown, on the session its subclass
// picks. The list is destroyed before the base fixture tears down.
class DetalheBase : public itens_testing::ItensTest {
 protected:
  explicit DetalheBase(nexor::test::Sessao sessao = {}) : ItensTest(std::move(sessao)) {}

  void SetUp() override {
    ItensTest::SetUp();
    // An order below the agent's minimum (100) for the species: 5 x 10.
    pedido(110, "A", 0);
    item(20, 110, 1, "P", 5, 10);
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  void TearDown() override {
    lista.reset();
    ItensTest::TearDown();
  }

  // Opens the detail of `Pedido` on the list's record; `Script` runs while it is shown.
  void abre(int Pedido, std::function<ModalResult(TF_DigitacaoPedidoDetalhe&)> Script) {
    // The opening sequence itself belongs to the fixture's abreDetalhe. `Script`'s result is what
    // the detail returns when it closes.
    abreDetalhe(*lista, Pedido, std::move(Script));
  }

  double numero(const std::string& consulta) {
    auto r = sql(consulta);
    // Gives -1 for no row or a null value, so a COUNT(*) of 0 is still told apart from a missing
    // row.
    return r.rows.empty() || r.rows[0][0].isNull() ? -1 : r.rows[0][0].toFloat();
  }
  std::string texto(const std::string& consulta) {
    auto r = sql(consulta);
    // Gives an empty string when the query returns no row.
    return r.rows.empty() ? std::string() : r.rows[0][0].toText();
  }

  std::unique_ptr<TF_DigitacaoPedido> lista;
};

using DetalheTest = nexor::test::EmCadaMotor<DetalheBase>;

// While shown, the detail registers itself in the list's Contexto and clears that on close. It
// reads order 101 with its one item worth 500.
TEST_P(DetalheTest, ShowBindsToTheListAndRegistersWhileItLives) {
  bool visto = false;
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    visto = true;
    EXPECT_EQ(lista->Contexto.Detalhe(), &d);
    EXPECT_EQ(d.Ativacoes, 1);
    EXPECT_FALSE(d.sair);
    EXPECT_EQ(d.DBNumeroPedido->text(), "101");
    EXPECT_EQ(d.DBEdit4->text(), "800");
    // An existing order keeps its customer and agent.
    EXPECT_FALSE(d.DBEdit4->isEnabled());
    EXPECT_FALSE(d.DBEdit1->isEnabled());
    EXPECT_EQ(d.Q_Item_Pedido().recordCount(), 1);
    EXPECT_DOUBLE_EQ(d.VALOR_TOTAL_GERAL_PEDIDO(), 500);
    // Observation groups without configuration: only the order's and the shipping's.
    EXPECT_FALSE(d.gbObservacaoCorpoNota->isVisibleTo(&d));
    EXPECT_TRUE(d.gbObservacaoPedido->isVisibleTo(&d));
    EXPECT_FALSE(d.PageControl1->pageVisible(d.Tab_Exp));
    // An agent without discounts and a customer without any: no discount page.
    EXPECT_FALSE(d.PageControl1->pageVisible(d.TabSheet1));
    EXPECT_TRUE(d.CheckBox1->isChecked());
    EXPECT_TRUE(d.Visivel("Tab_LocalEntrega"));
    // No re-delivery: the history page stays hidden; without the freight parameter its controls too.
    EXPECT_FALSE(d.PageControlEntrega->pageVisible(d.TabHistoricoReentrega));
    EXPECT_TRUE(d.chkCobrarFrete->isHidden());
    EXPECT_EQ(d.B_FecharPedido->text(), "&Fechar");
    EXPECT_TRUE(d.B_FecharPedido->isEnabled());
    EXPECT_EQ(d.Texto("DBEdit4"), "800");
    // Activation does not run again when the form becomes active again.
    QEvent ativa(QEvent::ActivationChange);
    QApplication::sendEvent(&d, &ativa);
    EXPECT_EQ(d.Ativacoes, 1);
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-77");
    // The observation is edited on the list's Q_Observacoes, not the detail. The checks after the
    // form closes show that the detail's save writes it too.
    lista->Q_Observacoes.fieldByName("OBSERVACAO_PEDIDO").setAsString("entregar cedo");
    respostas.answer(ModalResult::No, MessageKind::Confirmation, "Fechar o pedido?");
    d.B_Grava->click();
    return ModalResult::Ok;
  });
  EXPECT_TRUE(visto);
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(lista->Contexto.Detalhe(), nullptr);
  EXPECT_EQ(texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "PC-77");
  EXPECT_EQ(texto("SELECT OBSERVACAO_PEDIDO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "entregar cedo");
}

// The trigger makes the item update fail after the header update. The whole save is undone:
// PEDIDO_CLIENTE stays empty in the database, the quantity stays 50, and no transaction is left
// open.
TEST_P(DetalheTest, SaveWithAFaultInTheMiddleLeavesNothingWritten) {
  falhaAoGravar("falha_item", "BEFORE UPDATE", "NEXOR_VEN__ITEM_PEDIDO", "falha");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-1");
    d.Q_Item_Pedido().edit();
    d.Q_Item_Pedido().fieldByName("QUANTIDADE").setValue(Value(60));
    d.Q_Item_Pedido().post();
    EXPECT_FALSE(nexor::ui::runGuarded([&] { d.Grava(); }));
    // The failed save keeps the item change pending and the header in Edit, so the user's input is
    // not lost. The items are cancelled here so only the header question comes on close.
    EXPECT_TRUE(d.Q_Item_Pedido().updatesPending());
    EXPECT_EQ(d.MainTable->state(), nexor::db::DatasetState::Edit);
    d.Q_Item_Pedido().cancelUpdates();
    // The header change the failed save kept is still pending: closing asks, and the user drops it.
    respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gravar o registro?");
    d.close();
    EXPECT_FALSE(d.isVisible());
    return ModalResult::Cancel;
  });
  EXPECT_EQ(erros.size(), 1u);
  EXPECT_TRUE(texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101").empty());
  EXPECT_EQ(numero("SELECT QUANTIDADE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1"), 50);
  EXPECT_FALSE(conexao->inTransaction());
}

// A lock error raised during the order's update is reported with the order number and an
// explanation. The header stays in Edit with "PC-1".
TEST_P(DetalheTest, ASaveAnotherWorkstationBlocksSaysWhichOrderAndKeepsTheEdits) {
  falhaAoGravar("ocupado", "BEFORE UPDATE", "NEXOR_VEN__PEDIDO",
                "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-1");
    EXPECT_FALSE(nexor::ui::runGuarded([&] { d.Grava(); }));
    EXPECT_EQ(d.MainTable->state(), nexor::db::DatasetState::Edit);
    EXPECT_EQ(d.MainTable->fieldByName("PEDIDO_CLIENTE").asString(), "PC-1");
    respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gravar o registro?");
    d.close();
    return ModalResult::Cancel;
  });
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find("ORA-00054: O pedido 101 não foi gravado: outra estação de trabalho está gravando no banco "
                          "de dados agora. O que você digitou continua na tela: grave de novo em alguns instantes."),
            std::string::npos)
      << erros[0];
  EXPECT_FALSE(conexao->inTransaction());
}

// Another workstation on the same database, in the middle of its own save of the same order.
class DetalheOutraEstacaoTest : public DetalheTest {
 protected:
  // emArquivo puts the session on a file, so outraConexao can reach the same database as a
  // separate workstation.
  DetalheOutraEstacaoTest() : DetalheTest(nexor::test::Sessao{.emArquivo = true}) {}
};

TEST_P(DetalheOutraEstacaoTest, ASaveWhileAnotherWorkstationWritesSaysSoAtOnceAndARetryGoesThrough) {
  // The other connection keeps an uncommitted update of order 101 until it rolls back inside the
  // script.
  auto outra = outraConexao();
  outra->startTransaction();
  outra->execute("UPDATE NEXOR_VEN.PEDIDO SET OBSERVACAO_PEDIDO = 'outra' WHERE SEQUENCIAL_PEDIDO = 101");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-1");
    EXPECT_FALSE(nexor::ui::runGuarded([&] { d.Grava(); }));
    EXPECT_EQ(d.MainTable->state(), nexor::db::DatasetState::Edit);
    // The blocked save leaves no transaction open, so once the other side rolls back, the retry
    // starts clean and succeeds.
    EXPECT_FALSE(conexao->inTransaction());
    outra->rollback();
    EXPECT_TRUE(nexor::ui::runGuarded([&] { d.Grava(); }));
    d.close();
    return ModalResult::Ok;
  });
  ASSERT_EQ(erros.size(), 1u);
  // Position 0 requires the friendly text to begin the report, not to be appended after the raw
  // engine message.
  EXPECT_EQ(erros[0].find("ORA-00054: O pedido 101 não foi gravado: outra estação de trabalho está gravando no banco "
                          "de dados agora. O que você digitou continua na tela: grave de novo em alguns instantes."),
            0u)
      << erros[0];
  EXPECT_EQ(texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "PC-1");
}

// The row changes in the database after the form read it. The save is refused as changed by
// another workstation, the freight typed stays on screen, and the other workstation's "PC-OUTRA"
// is not overwritten.
TEST_P(DetalheTest, ASaveAfterAnotherWorkstationChangedTheOrderIsRefusedAndKeepsTheEdits) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // Another workstation saved the order while this one had it open.
    sql("UPDATE NEXOR_VEN.PEDIDO SET PEDIDO_CLIENTE = 'PC-OUTRA' WHERE SEQUENCIAL_PEDIDO = 101");
    d.MainTable->fieldByName("VALOR_FRETE").setValue(Value(12));
    EXPECT_FALSE(nexor::ui::runGuarded([&] { d.Grava(); }));
    EXPECT_EQ(d.MainTable->state(), nexor::db::DatasetState::Edit);
    EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_FRETE").asFloat(), 12);
    respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gravar o registro?");
    d.close();
    return ModalResult::Cancel;
  });
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros.front().find("alterado ou excluído em outra estação"), std::string::npos) << erros.front();
  EXPECT_EQ(texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "PC-OUTRA");
  EXPECT_FALSE(conexao->inTransaction());
}

TEST_P(DetalheTest, ARetryAfterAFailedCommitWritesEveryEditedField) {
  // A deferred key that the order's update breaks while the flag row exists: the save's COMMIT
  // fails, as a full disk makes it fail, after every statement of the save ran.
  semeia();
  nativo("CREATE TABLE falha_pai (id INTEGER PRIMARY KEY)");
  nativo("CREATE TABLE falha_filho (pai INTEGER REFERENCES falha_pai (id) DEFERRABLE INITIALLY DEFERRED)");
  nativo("CREATE TABLE falha_uma_vez (n INTEGER)");
  nativo("INSERT INTO falha_uma_vez VALUES (1)");
  // When noServidor() holds, the trigger calls a plpgsql function. Otherwise a single trigger uses
  // a WHEN clause over the flag table.
  if (noServidor()) {
    nativo(
        "CREATE FUNCTION falha_commit() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN IF EXISTS (SELECT 1 FROM "
        "falha_uma_vez) THEN INSERT INTO falha_filho VALUES (1); END IF; RETURN NULL; END $f$");
    nativo(
        "CREATE TRIGGER falha_commit AFTER UPDATE ON NEXOR_VEN__PEDIDO FOR EACH ROW EXECUTE FUNCTION falha_commit()");
  } else {
    nativo(
        "CREATE TRIGGER falha_commit AFTER UPDATE ON NEXOR_VEN__PEDIDO WHEN EXISTS (SELECT 1 FROM falha_uma_vez) "
        "BEGIN INSERT INTO falha_filho VALUES (1); END");
  }
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-9");
    lista->Q_Observacoes.fieldByName("OBSERVACAO_PEDIDO").setAsString("ligar antes");
    d.Q_Item_Pedido().edit();
    d.Q_Item_Pedido().fieldByName("QUANTIDADE").setValue(Value(60));
    d.Q_Item_Pedido().post();
    EXPECT_FALSE(nexor::ui::runGuarded([&] { d.Grava(); }));
    // After the failed commit no transaction is left open and the observation edit is still
    // pending. Deleting the flag row lets the retry write the header, the observation and the
    // quantity 60.
    EXPECT_FALSE(conexao->inTransaction());
    EXPECT_TRUE(lista->Q_Observacoes.updatesPending());
    nativo("DELETE FROM falha_uma_vez");
    EXPECT_TRUE(nexor::ui::runGuarded([&] { d.Grava(); }));
    EXPECT_FALSE(lista->Q_Observacoes.updatesPending());
    return ModalResult::Cancel;
  });
  EXPECT_EQ(erros.size(), 1u);
  EXPECT_EQ(texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "PC-9");
  EXPECT_EQ(texto("SELECT OBSERVACAO_PEDIDO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "ligar antes");
  EXPECT_EQ(numero("SELECT QUANTIDADE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1"), 60);
}

// Order 110 (50 against 100) is refused on save and the form stays, with permiteFechar down. On
// close, Ok keeps the user typing. Cancel closes, deletes the order's items at once, and leaves
// the header as stored, so the "PC-2" typed never reaches the database.
TEST_P(DetalheTest, SaveBelowTheMinimumIsRefusedAndClosingMayGiveTheItemsUp) {
  abre(110, [&](TF_DigitacaoPedidoDetalhe& d) {
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-2");
    respostas.answer(ModalResult::Ok, MessageKind::Error, "abaixo do valor mínimo ( 100,00 ) para a Espécie");
    nexor::ui::runGuarded([&] { d.B_Grava->click(); });
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.permiteFechar);
    // Closing: the user keeps typing, then gives the order up.
    respostas.answer(ModalResult::Ok, MessageKind::Error, "Deseja continuar digitando o pedido?");
    d.close();
    EXPECT_TRUE(d.isVisible());
    respostas.answer(ModalResult::Cancel, MessageKind::Error, "Deseja continuar digitando o pedido?");
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(conexao->inTransaction());
    EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 110"), 0);
    EXPECT_EQ(d.Q_Item_Pedido().recordCount(), 0);
    EXPECT_FALSE(d.Q_Item_Pedido().updatesPending());
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  // The items went at once; the header stays as it was stored.
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 110"), 0);
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 110"), 1);
  EXPECT_TRUE(texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 110").empty());
  EXPECT_FALSE(conexao->inTransaction());
}

// Item 22 (10 x 10) is marked CANCELADO, so the total is 50 rather than 150, which is still below
// the minimum. The list is searched again so order 111 is in it.
TEST_P(DetalheTest, ACancelledItemDoesNotCountTowardsTheMinimum) {
  // 5 x 10 sold and 10 x 10 cancelled: 50 against the species' minimum of 100.
  pedido(111, "A", 0);
  item(21, 111, 1, "P", 5, 10);
  item(22, 111, 1, "P", 10, 10);
  nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET ROTULO = 'CANCELADO' WHERE SEQUENCIAL_ITEM_PEDIDO = 22");
  lista->B_LocalizaClick(lista.get());
  abre(111, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_DOUBLE_EQ(d.VALOR_TOTAL_GERAL_PEDIDO(), 50);
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-3");
    respostas.answer(ModalResult::Ok, MessageKind::Error, "abaixo do valor mínimo ( 100,00 ) para a Espécie");
    nexor::ui::runGuarded([&] { d.B_Grava->click(); });
    EXPECT_TRUE(d.isVisible());
    // Closing asks the same: the user gives the order's items up.
    respostas.answer(ModalResult::Cancel, MessageKind::Error, "Deseja continuar digitando o pedido?");
    d.close();
    EXPECT_FALSE(d.isVisible());
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 111").empty());
}

// With alterarPedido false, B_Altera opens the item form, scripted here to cancel. With nothing
// typed no message comes. After "PC-9" is typed, an information message announces the drop and
// PEDIDO_CLIENTE returns to null. The database keeps nothing either.
TEST_P(DetalheTest, HeaderChangesAnOrderCanNoLongerTakeAreAnnouncedBeforeTheyAreDropped) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    d.alterarPedido = false;
    auto itemCancelado = [&] {
      respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
        static_cast<TF_DetailGrid5&>(w).MainTable->cancel();
        return ModalResult::Cancel;
      });
    };
    // Nothing typed: nothing to announce.
    itemCancelado();
    nexor::ui::runGuarded([&] { d.B_Altera->click(); });
    EXPECT_TRUE(respostas.messages().empty());
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-9");
    respostas.answer(ModalResult::Ok, MessageKind::Information, "As alterações do cabeçalho serão descartadas");
    itemCancelado();
    nexor::ui::runGuarded([&] { d.B_Altera->click(); });
    EXPECT_TRUE(respostas.done());
    EXPECT_TRUE(d.MainTable->fieldByName("PEDIDO_CLIENTE").isNull());
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_TRUE(texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101").empty());
}

// No item is started for a customer the registry blocked, nor, with a negotiated mix, before the
// expected quantity: an error says why and the items stay as they were.
TEST_P(DetalheTest, ANewItemIsRefusedForABlockedCustomerOrAMixWithoutItsExpectedQuantity) {
  // Each case sets the order's SITUACAO_SINTEGRA and a zero QUANTIDADE_PREVISTA, then searches the
  // list again so the detail reads them.
  struct Caso {
    const char* nome;
    const char* sintegra;
    bool mix;
    const char* mensagem;
  };
  for (const Caso& c : {Caso{"blocked by the registry", "B", false, "O Cliente está com a Situação Bloqueado na Sefaz"},
                        Caso{"mix without expected quantity", "N", true, "Quantidade Negociada por Pedido"}}) {
    nativo(std::string("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO_SINTEGRA = '") + c.sintegra +
           "', QUANTIDADE_PREVISTA = 0 WHERE SEQUENCIAL_PEDIDO = 101");
    lista->B_LocalizaClick(lista.get());
    abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
      d.Contexto.vExibirQtdeNegociadaMixProduto = c.mix;
      const int itens = d.Q_Item_Pedido_.recordCount();
      respostas.answer(ModalResult::Ok, MessageKind::Error, c.mensagem);
      // The refused insert leaves the item query in Browse with the same record count, so no empty
      // item row is left behind.
      EXPECT_FALSE(nexor::ui::runGuarded([&] { d.Q_Item_Pedido_.insert(); })) << c.nome;
      EXPECT_EQ(d.Q_Item_Pedido_.state(), nexor::db::DatasetState::Browse) << c.nome;
      EXPECT_EQ(d.Q_Item_Pedido_.recordCount(), itens) << c.nome;
      // The mix flag is reset and the header cancelled so the form closes without further
      // questions and the next case starts clean.
      d.Contexto.vExibirQtdeNegociadaMixProduto = false;
      if (d.MainTable->state() != nexor::db::DatasetState::Browse) d.MainTable->cancel();
      return ModalResult::Cancel;
    });
    EXPECT_TRUE(respostas.done()) << c.nome;
  }
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// An order a transfer order generated is shown only: everything is locked but Sair, and the user
// is told why.
TEST_P(DetalheTest, AnOrderOfATransferOrderOpensLockedButForSair) {
  // A transfer-order row pointing at order 101 is what makes the detail open it for viewing only.
  nativo("INSERT INTO NEXOR_PCP__ORDEM_TRANSFERENCIA (TRANSF_SEQUENCIAL_PEDIDO) VALUES (101)");
  ASSERT_TRUE(lista->MainTable.locate("SEQUENCIAL_PEDIDO", Value(101)));
  auto detalhe = std::make_unique<TF_DigitacaoPedidoDetalhe>(lista->Contexto, lista.get());
  bool visto = false;
  // The notice comes as the form shows, before the user can act.
  respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget& w) {
    auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(w);
    visto = true;
    EXPECT_TRUE(d.B_Sair->isEnabled());
    for (QWidget* c : std::initializer_list<QWidget*>{d.B_Grava, d.B_FecharPedido, d.B_Adiciona, d.CheckBox1})
      EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // Text fields are shown read-only.
    EXPECT_TRUE(d.DBEdit3->isReadOnly());
    EXPECT_TRUE(d.DBEdit4->isReadOnly());
    return ModalResult::Cancel;
  });
  // The notice is queued before AlteraRegistro because it is shown as the form opens, before the
  // modal script runs.
  respostas.answer(ModalResult::Ok, MessageKind::Information, "Ordem de Transferência. Somente é permitido visualizar");
  nexor::ui::runGuarded([&] { detalhe->AlteraRegistro(lista->MainTable); });
  EXPECT_TRUE(visto);
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(DetalheTest, ANewItemReadsTheCreditFiguresAgain) {
  nativo("INSERT INTO NEXOR_FIN__CREDITO_CLIENTE (CODIGO_CLIENTE, LIMITE_CREDITO) VALUES (500, 1000)");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // The limit is re-read when an item insert starts: 1000 becomes 2500 after the update, shown
    // with "." for thousands and "," for decimals.
    EXPECT_EQ(d.dbLimiteCreditoC->text(), "1.000,00");
    nativo("UPDATE NEXOR_FIN__CREDITO_CLIENTE SET LIMITE_CREDITO = 2500");
    d.Q_Item_Pedido().insert();
    EXPECT_EQ(d.dbLimiteCreditoC->text(), "2.500,00");
    d.Q_Item_Pedido().cancel();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(DetalheTest, SuframaDiscountWhileTheRegistrationIsInForce) {
  // Customer 500's state gets 7% of Suframa discount on category 1.
  nativo("INSERT INTO NEXOR_MAT__ESTADO (UF, CODIGO_REGIAO_UF) VALUES ('SP', 'SE')");
  nativo(
      "INSERT INTO NEXOR_VEN__ITEM_GRUPO_ICMS (CODIGO_GRUPO_ICMS, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REGIAO_UF, "
      "DESCONTO_SUFRAMA) VALUES (1, 1, 'SE', 7)");
  struct Caso {
    const char* nome;
    std::optional<double> validade;
    bool vigente;
  };
  // The discount page shows while the Suframa registration is in force: valid next week or without
  // an expiry date. A registration that expired yesterday hides it. In force, the field shows 7
  // from region 'SE' and category 1, read-only.
  for (const Caso& c : {Caso{"valid until next week", hoje() + 7, true}, Caso{"expired yesterday", hoje() - 1, false},
                        Caso{"no expiry date", std::nullopt, true}}) {
    sql("UPDATE NEXOR_FIN.CLIENTE SET SUFRAMA = '200123456', DATA_VALIDADE_SUFRAMA = :VALIDADE WHERE "
        "CODIGO_CLIENTE = 500",
        {{"VALIDADE", c.validade ? Value(nexor::db::DateTime{*c.validade}) : Value(), nexor::db::FieldType::DateTime}});
    abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
      EXPECT_EQ(d.PageControl1->pageVisible(d.TabSheet1), c.vigente) << c.nome;
      if (c.vigente) {
        auto* campo = d.TabSheet1->findChild<QWidget*>("DBEdit2");
        EXPECT_TRUE(campo && campo->isVisibleTo(d.TabSheet1)) << c.nome;
        EXPECT_FALSE(campo && campo->isEnabled()) << c.nome;
        EXPECT_TRUE(d.TabSheet1->findChild<QWidget*>("Label34")->isVisibleTo(d.TabSheet1)) << c.nome;
        EXPECT_EQ(d.TabSheet1->findChild<QLabel*>("Label14")->text(), "Desconto Promocional");
        EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("DESCONTO_PROMOCIONAL").asFloat(), 7) << c.nome;
      }
      // The header is cancelled and put back in Edit before the form closes.
      d.MainTable->cancel();
      d.MainTable->edit();
      return ModalResult::Cancel;
    });
  }
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// Without LIBERA_PEDIDO_SEM_SINTEGRA the button only warns. With it, a cancelled supervisor login
// leaves the button enabled and the situation 'N'. No occurrence is written and the database keeps
// 'N'.
TEST_P(DetalheTest, EnablingRefusesWithoutTheRightAndWhenTheSupervisorGivesUp) {
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = 101");
  lista->B_LocalizaClick(lista.get());
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.btnHabilitaPedido->isEnabled());
    respostas.answer(ModalResult::Ok, MessageKind::Warning, "Usuário sem permissão para Habilitar o Pedido");
    nexor::ui::runGuarded([&] { d.btnHabilitaPedido->click(); });
    nativo("UPDATE NEXOR_RH__FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'VENDAS'");
    respostas.modal("F_Login_Confirmacao", [](QWidget&) { return ModalResult::Cancel; });
    nexor::ui::runGuarded([&] { d.btnHabilitaPedido->click(); });
    EXPECT_TRUE(d.btnHabilitaPedido->isEnabled());
    EXPECT_EQ(d.MainTable->fieldByName("SITUACAO_SINTEGRA").asString(), "N");
    d.MainTable->cancel();
    return ModalResult::Cancel;
  });
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_FIN.OCORRENCIA_CLIENTE"), 0);
  EXPECT_EQ(texto("SELECT SITUACAO_SINTEGRA FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "N");
}

// An order the registry blocked, or already enabled or released, is not enabled again: the button
// says why, with the registry's text, and asks for no supervisor.
TEST_P(DetalheTest, EnablingRefusesAnOrderTheRegistryBlockedOrThatIsEnabledAlready) {
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = 101");
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'VENDAS'");
  lista->B_LocalizaClick(lista.get());
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // Each situation is set on the record and its label text typed, and each is refused with that
    // label in the message. The field keeps the value set, and no supervisor form is scripted
    // because none may open.
    for (const char* situacao : {"B", "H", "F"}) {
      if (d.MainTable->state() == nexor::db::DatasetState::Browse) d.MainTable->edit();
      d.MainTable->fieldByName("SITUACAO_SINTEGRA").setAsString(situacao);
      d.txtSituacaoConsultaSefaz->setText(QString("SITUAÇÃO ") + situacao);
      respostas.answer(
          ModalResult::Ok, MessageKind::Warning,
          std::string("Não é possivel Habilitar o pedido por que o pedido esta com a situação: SITUAÇÃO ") + situacao);
      nexor::ui::runGuarded([&] { d.btnHabilitaPedido->click(); });
      EXPECT_EQ(d.MainTable->fieldByName("SITUACAO_SINTEGRA").asString(), situacao);
    }
    d.MainTable->cancel();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_FIN.OCORRENCIA_CLIENTE"), 0);
}

}  // namespace

namespace {

// A supervisor who holds the right confirms, and gives a reason; with `falhaGravacao` the order's
// save fails after the occurrence row was written.
class HabilitaTest : public nexor::test::EmCadaMotorECaso<DetalheBase, bool> {};

// The supervisor login is confirmed and the reason typed. When the case is false, the save writes
// the occurrence and situation 'F', and the button turns off with the label "HABILITADO PELO
// USUÁRIO". When true, the order's update fails and the occurrence row is undone with it.
TEST_P(HabilitaTest, EnablingSavesTheOccurrenceWithTheOrderOrNothing) {
  const bool falha = caso();
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = 101");
  nativo("UPDATE NEXOR_RH__FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'VENDAS'");
  if (falha) falhaAoGravar("falha_pedido", "BEFORE UPDATE", "NEXOR_VEN__PEDIDO", "falha");
  lista->B_LocalizaClick(lista.get());
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    respostas.modal("F_Login_Confirmacao", [](QWidget& w) {
      static_cast<TF_Login_Confirmacao&>(w).conectou = true;
      return ModalResult::Ok;
    });
    respostas.modal("F_MotivoSintegra", [](QWidget& w) {
      auto& m = static_cast<TF_MotivoSintegra&>(w);
      m.Memo1->setPlainText("cliente conhecido");
      m.ok = true;
      return ModalResult::Ok;
    });
    EXPECT_EQ(nexor::ui::runGuarded([&] { d.btnHabilitaPedido->click(); }), !falha);
    EXPECT_EQ(d.btnHabilitaPedido->isEnabled(), falha);
    EXPECT_EQ(d.txtSituacaoConsultaSefaz->text() == "HABILITADO PELO USUÁRIO", !falha);
    if (d.MainTable->state() != nexor::db::DatasetState::Browse) d.MainTable->cancel();
    // After the failed save its changes are still pending: closing asks, and the user drops them.
    if (falha) respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gravar o registro?");
    return ModalResult::Cancel;
  });
  EXPECT_EQ(erros.size(), falha ? 1u : 0u);
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_FIN.OCORRENCIA_CLIENTE WHERE HISTORICO = 'cliente conhecido' AND "
                   "CODIGO_CLIENTE = 500"),
            falha ? 0 : 1);
  EXPECT_EQ(texto("SELECT SITUACAO_SINTEGRA FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), falha ? "N" : "F");
  EXPECT_FALSE(conexao->inTransaction());
}

// Runs HabilitaTest for each engine with both save outcomes.
NEXOR_ON_EACH_ENGINE_AND_CASE(SaveOutcome, HabilitaTest, ::testing::Bool());

}  // namespace

namespace {

// Only one of order 101's bulletins reaches the history, the one with a delivery-control row,
// showing the reason as "code - description" and manifest 77.
TEST_P(DetalheTest, PagesShowTheReDeliveryHistoryAndTheSignedCommissionTotal) {
  nativo("UPDATE NEXOR_VEN__PEDIDO SET REENTREGA = 1 WHERE SEQUENCIAL_PEDIDO = 101");
  nativo("INSERT INTO NEXOR_VEN__MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO, DESCRICAO) VALUES (3, 'Avaria')");
  nativo(
      "INSERT INTO NEXOR_VEN__BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO, "
      "CODIGO_MOTIVO_DEVOLUCAO) VALUES (1, 101, 'R', 3), (2, 101, 'D', 3), (3, 102, 'R', 3)");
  nativo(
      "INSERT INTO NEXOR_VEN__CONTROLE_PEDIDO_ENTREGAS (SEQUENCIAL_PEDIDO, ID_BOLETIM_OCORRENCIA_DEV, "
      "SEQUENCIAL_ROMANEIO_REENTREGA, USUARIO) VALUES (101, 1, 77, 'EXPEDICAO')");
  nativo(
      "INSERT INTO NEXOR_FIN__ESPECIE_COMISSAO (ID_ESPECIE_COMISSAO, DESCRICAO) VALUES (1, 'Venda'), (2, 'Estorno')");
  nativo(
      "INSERT INTO NEXOR_FIN__CONTA_CORRENTE_AGENTE (ID_CONTA_CORRENTE_AGENTE, SEQUENCIAL_PEDIDO, OPERACAO, "
      "ID_ESPECIE_COMISSAO, VALOR_BASE, ALIQUOTA_COMISSAO, VALOR_COMISSAO) VALUES (1, 101, 'C', 1, 1000, 3, 30), "
      "(2, 101, 'D', 2, 100, 3, 4.5), (3, 102, 'C', 1, 200, 3, 6)");
  lista->B_LocalizaClick(lista.get());
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.PageControlEntrega->pageVisible(d.TabHistoricoReentrega));
    EXPECT_TRUE(d.cxGridHistoricoReentrega->isEnabled());
    EXPECT_EQ(d.Q_HistoricoReentrega.recordCount(), 1);
    EXPECT_EQ(d.Q_HistoricoReentrega.fieldByName("MOTIVO").asString(), "3 - Avaria");
    EXPECT_EQ(d.Q_HistoricoReentrega.fieldByName("SEQUENCIAL_ROMANEIO_REENTREGA").asInteger(), 77);
    // The commissions are read when the user turns to their page.
    EXPECT_FALSE(d.Q_ItemComissao.active());
    d.PageControl1->setCurrentWidget(d.tabComissao);
    EXPECT_EQ(d.Q_ItemComissao.recordCount(), 2);
    EXPECT_EQ(d.cxGridComissao->footerText("VALOR_COMISSAO"), "25,50");
    d.MainTable->cancel();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(DetalheTest, FreightAndCreditRequestFollowTheParametersAndTheUsersRights) {
  struct Caso {
    int utilizaFrete, visualizaFrete, ativaCredito;
    std::optional<int> solicita;
    bool frete, credito, solicitar;
  };
  // Freight controls show only when both UTILIZA_FRETE_PEDIDO and VISUALIZA_FRETE_PEDIDO are 1.
  // The credit button shows with ATIVAR_CONTROLE_ANALI_CREDITO on, and is enabled only with a
  // permission row set to 1. A 0 or a missing row disables it and changes the tooltip.
  const Caso casos[] = {
      {1, 1, 1, 1, true, true, true}, {1, 0, 1, 0, false, true, false}, {0, 1, 0, std::nullopt, false, false, false}};
  for (const Caso& c : casos) {
    nativo("UPDATE NEXOR_VEN__PARAMETROS SET UTILIZA_FRETE_PEDIDO = " + std::to_string(c.utilizaFrete) +
           ", ATIVAR_CONTROLE_ANALI_CREDITO = " + std::to_string(c.ativaCredito) + " WHERE CODIGO_EMPRESA = 1");
    nativo("UPDATE NEXOR_RH__FUNCIONARIO SET VISUALIZA_FRETE_PEDIDO = " + std::to_string(c.visualizaFrete) +
           " WHERE USERNAME = 'VENDAS'");
    nativo("DELETE FROM NEXOR_VEN__PERMISSAO_ANALISE_CREDITO");
    if (c.solicita)
      nativo(
          "INSERT INTO NEXOR_VEN__PERMISSAO_ANALISE_CREDITO (CODIGO_EMPRESA, USUARIO, SOLICITAR_CREDITO) VALUES "
          "(1, 'VENDAS', " +
          std::to_string(*c.solicita) + ")");
    // The list's parameters are reopened so the detail opened next reads the values just written.
    lista->Q_Parametros.close();
    lista->Q_Parametros.open();
    abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
      // The trace encodes the three switches as digits, for example 101 for the second case.
      SCOPED_TRACE(c.utilizaFrete * 100 + c.visualizaFrete * 10 + c.ativaCredito);
      EXPECT_EQ(!d.chkCobrarFrete->isHidden(), c.frete);
      EXPECT_EQ(!d.edtValorFrete->isHidden(), c.frete);
      EXPECT_EQ(d.B_SolicitaCredito->isVisibleTo(&d), c.credito);
      EXPECT_EQ(d.B_SolicitaCredito->isEnabled(), c.solicitar);
      EXPECT_EQ(d.B_SolicitaCredito->toolTip(),
                c.solicitar ? "Criar Solicitação de Crédito" : "Você não possui permissão para Solicitar Crédito!");
      d.MainTable->cancel();
      return ModalResult::Cancel;
    });
  }
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// A seller with the right asks for credit from the order: the request opens on the order's
// customer, from the order, and the customer cannot be changed there.
TEST_P(DetalheTest, TheCreditRequestOpensOnTheOrdersCustomer) {
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1 WHERE CODIGO_EMPRESA = 1");
  nativo(
      "INSERT INTO NEXOR_VEN__PERMISSAO_ANALISE_CREDITO (CODIGO_EMPRESA, USUARIO, SOLICITAR_CREDITO) VALUES (1, "
      "'VENDAS', 1)");
  lista->Q_Parametros.close();
  lista->Q_Parametros.open();
  bool pedido = false;
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // The request form must open on customer 500 with origin "PD" and the code field disabled.
    respostas.modal("F_Solicita_Alteracao_Limite_Credito_Detalhe", [&](QWidget& w) {
      auto& f = static_cast<TF_Solicita_Alteracao_Limite_Credito_Detalhe&>(w);
      pedido = true;
      EXPECT_EQ(f.MainTable->fieldByName("CODIGO_CLIENTE").asInteger(), 500);
      EXPECT_EQ(f.MainTable->fieldByName("ORIGEM").asString(), "PD");
      EXPECT_FALSE(f.DBE_Codigo->isEnabled());
      f.MainTable->cancel();
      return ModalResult::Cancel;
    });
    nexor::ui::runGuarded([&] { d.B_SolicitaCredito->click(); });
    d.MainTable->cancel();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(pedido);
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// Opening an order whose charging species is not authorised — for the customer when it has species
// of its own (listed under its customer code, not its entity's), else for the agent — says so and
// takes the user to the species.
TEST_P(DetalheTest, OpeningAnOrderWithASpeciesNotAuthorisedGivesTheSpeciesBack) {
  nativo("INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (31, 'Cheque', 'CH')");
  struct Caso {
    const char* nome;
    std::vector<std::string> preparo;
    bool autorizada;
  };
  // The cases build on each other. The customer's own species list, once it exists, excludes the
  // order's species 30. In the third case both the customer's list and the agent's species 30 link
  // are gone, so species 30 is again refused.
  const Caso casos[] = {
      {"the agent's", {}, true},
      {"not the customer's own",
       {"INSERT INTO NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (500, 31)"},
       false},
      {"not the agent's",
       {"DELETE FROM NEXOR_FIN__ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = 500",
        "DELETE FROM NEXOR_FIN__ESPECIE_COBRANCA_REPRES WHERE CODIGO_REPRESENTANTE = 7"},
       false},
  };
  for (const Caso& c : casos) {
    const bool autorizada = c.autorizada;
    for (const std::string& comando : c.preparo) nativo(comando);
    lista->B_LocalizaClick(lista.get());
    ASSERT_TRUE(lista->MainTable.locate("SEQUENCIAL_PEDIDO", Value(101)));
    auto detalhe = std::make_unique<TF_DigitacaoPedidoDetalhe>(lista->Contexto, lista.get());
    respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget& w) {
      auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(w);
      // On a refusal the focus is placed on DBEdit11, the species field. Otherwise the focus is
      // elsewhere.
      EXPECT_EQ(d.activeControl() == d.DBEdit11, !autorizada);
      d.MainTable->cancel();
      return ModalResult::Cancel;
    });
    // The refusal comes as the form shows, before the user can act.
    if (!autorizada)
      respostas.answer(ModalResult::Ok, MessageKind::Error,
                       "Essa Espécie Cobrança não é autorizada para este Cliente!");
    nexor::ui::runGuarded([&] { detalhe->AlteraRegistro(lista->MainTable); });
    EXPECT_TRUE(respostas.done()) << c.nome;
  }
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(DetalheTest, ClosingAsksForThePurchaseOrderNumberAndForUnsavedChanges) {
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    // With vExigeInfPedidoCompraXML set, closing refuses "S/N" as a customer order number and
    // keeps the form open.
    d.vExigeInfPedidoCompraXML = 1;
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("S/N");
    respostas.answer(ModalResult::Ok, MessageKind::Error, "obrigatório informar o Pedido Cliente");
    d.close();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.permiteFechar);
    // With the number the form closes; the change is not dropped silently.
    d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("OC-4411");
    // Answering Yes saves "OC-4411" as the form closes.
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Deseja gravar o registro?");
    d.close();
    EXPECT_FALSE(d.isVisible());
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_TRUE(respostas.done());
  EXPECT_EQ(texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"), "OC-4411");
}

TEST_P(DetalheTest, CloseButtonChecksTheMinimumBeforeTheCloseSequence) {
  // An order below the minimum never reaches the close sequence; one above it does, after being
  // saved, with the close flag up while it runs.
  struct Caso {
    int pedido;
    bool fecha;
  };
  // Order 110 is refused before fechaPedido runs and nothing is saved. Order 101 is saved as
  // "PC-101" and fechaPedido runs once with FechandoPedido up, which is down again once the click
  // returns.
  for (const Caso c : {Caso{110, false}, Caso{101, true}}) {
    ASSERT_TRUE(lista->MainTable.locate("SEQUENCIAL_PEDIDO", Value(c.pedido)));
    auto d = std::make_unique<TF_DigitacaoPedidoDetalhe>(lista->Contexto, lista.get());
    int fechamentos = 0;
    d->fechaPedido = [&] {
      ++fechamentos;
      EXPECT_TRUE(d->FechandoPedido);
    };
    respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget&) {
      EXPECT_TRUE(d->B_FecharPedido->isEnabled());
      d->MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("PC-" + std::to_string(c.pedido));
      if (!c.fecha) respostas.answer(ModalResult::Ok, MessageKind::Error, "abaixo do valor mínimo");
      nexor::ui::runGuarded([&] { d->B_FecharPedido->click(); });
      EXPECT_FALSE(d->FechandoPedido);
      // Leaves without the closing's own minimum question.
      d->especie_pagamento_cliente = 1;
      if (d->MainTable->state() != nexor::db::DatasetState::Browse) d->MainTable->cancel();
      return ModalResult::Cancel;
    });
    nexor::ui::runGuarded([&] { d->AlteraRegistro(lista->MainTable); });
    EXPECT_EQ(fechamentos, c.fecha ? 1 : 0);
    EXPECT_EQ(
        texto("SELECT PEDIDO_CLIENTE FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(c.pedido)),
        c.fecha ? "PC-101" : "");
  }
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(DetalheTest, AnOpenOrderThatReachedAManifestIsClosedWhenTheFormCloses) {
  // An open order with SEQUENCIAL_ROMANEIO set runs fechaPedido once when its form closes, without
  // any button.
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SEQUENCIAL_ROMANEIO = 9 WHERE SEQUENCIAL_PEDIDO = 101");
  ASSERT_TRUE(lista->MainTable.locate("SEQUENCIAL_PEDIDO", Value(101)));
  auto d = std::make_unique<TF_DigitacaoPedidoDetalhe>(lista->Contexto, lista.get());
  int fechamentos = 0;
  d->fechaPedido = [&] { ++fechamentos; };
  respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget&) {
    d->close();
    EXPECT_FALSE(d->isVisible());
    return ModalResult::Cancel;
  });
  nexor::ui::runGuarded([&] { d->AlteraRegistro(lista->MainTable); });
  EXPECT_EQ(fechamentos, 1);
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

}  // namespace

namespace {

// In sales-team mode a new order takes the connected agent and his one team among the user's
// teams; only a supervisor or manager may pick another agent.
class EquipeTest : public nexor::test::EmCadaMotorECaso<DetalheBase, const char*> {};

TEST_P(EquipeTest, NewOrderTakesTheConnectedAgentAndHisOneTeam) {
  const std::string tipo = caso();
  // Only agent types "S" and "G" leave the agent free to change. The cases run "R" and "S".
  const bool livre = tipo == "S" || tipo == "G";
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E'");
  nativo("UPDATE NEXOR_FIN__REPRESENTANTE SET TIPO_AGENTE = '" + tipo +
         "', VENDA_PADRAO = 'N' WHERE "
         "CODIGO_REPRESENTANTE = 7");
  // The membership is deleted before the insert, so the row exists exactly once whatever the
  // fixture had.
  nativo("DELETE FROM NEXOR_VEN__EQUIPE_VENDA_MEMBRO WHERE ID_EQUIPE_VENDA = 50 AND CODIGO_REPRESENTANTE = 7");
  nativo("INSERT INTO NEXOR_VEN__EQUIPE_VENDA_MEMBRO (ID_EQUIPE_VENDA, CODIGO_REPRESENTANTE) VALUES (50, 7)");
  auto d = std::make_unique<TF_DigitacaoPedidoDetalhe>(lista->Contexto, lista.get());
  bool visto = false;
  respostas.modal("F_DigitacaoPedidoDetalhe", [&](QWidget&) {
    visto = true;
    EXPECT_TRUE(d->Panel_EquipeVenda->isVisibleTo(d.get()));
    EXPECT_EQ(d->MainTable->fieldByName("CODIGO_REPRESENTANTE").asInteger(), 7);
    EXPECT_EQ(d->MainTable->fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").asInteger(), 700);
    EXPECT_EQ(d->MainTable->fieldByName("CODIGO_EQUIPE_VENDA").asString(), "5");
    EXPECT_EQ(d->DBEdit1->readOnly(), !livre);
    EXPECT_EQ(d->b_representante->isEnabled(), livre);
    EXPECT_TRUE(d->DBEdit4->isEnabled());
    // A new order hides the discounts; the header-complete flags start down.
    EXPECT_FALSE(d->PageControl1->pageVisible(d->TabSheet1));
    EXPECT_FALSE(d->Agente_OK);
    d->MainTable->cancel();
    return ModalResult::Cancel;
  });
  // NovoRegistro builds a new order, and the form fills the connected agent 7 (entity 700) and the
  // code of his team.
  nexor::ui::runGuarded([&] { d->NovoRegistro(lista->MainTable); });
  EXPECT_TRUE(visto);
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

NEXOR_ON_EACH_ENGINE_AND_CASE(TipoAgente, EquipeTest, ::testing::Values("R", "S"));

// The item grid keeps the re-invoicing units out of sight, and its minimum price, kept as the text
// it shows, lines up to the right with the other prices.
TEST_P(DetalheTest, TheItemGridHidesTheUnitsAndAlignsTheMinimumPriceWithThePrices) {
  bool visto = false;
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    visto = true;
    EXPECT_FALSE(d.GridItens->columnVisible("QUANTIDADE_EXPEDIDO"));
    nexor::ui::DatasetModel& m = *d.GridItens->model();
    EXPECT_GT(m.rowCount(), 0);
    for (const char* campo : {"PRECO_MINIMO", "VALOR_UNITARIO"}) {
      const int coluna = m.columnOf(campo);
      // A missing column is reported and skipped, so the other field is still checked.
      if (coluna < 0) {
        ADD_FAILURE() << campo << " has no column";
        continue;
      }
      // Only the horizontal part of the alignment is compared. The vertical part may be anything.
      EXPECT_EQ(Qt::Alignment(m.data(m.index(0, coluna), Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                Qt::AlignRight)
          << campo;
    }
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(visto);
}

TEST_P(DetalheTest, ShowOfAnExistingOrderReadsItsIndexCategoryPagesDiscountsAndLimitLabel) {
  struct Caso {
    const char* nome;
    bool configurado;
    bool dolar;  // the order's currency is the company's first foreign one
  };
  // The category reserves invoice numbers, which only a 5860 company uses.
  nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET UTILIZA_NUMERACAO_NF_RESERVADA = 1");
  for (const Caso& c :
       {Caso{"plain", false, false}, Caso{"configured", true, true}, Caso{"another currency", true, false}}) {
    if (c.configurado && c.dolar) {
      // A 5860 company pricing table 1 in dollars; an export category that issues a remittance
      // invoice; an agent with a promotional discount; a customer limited per day.
      nativo(
          "UPDATE NEXOR__CONFIG_NEXOR SET CODIGO_PAIS_EMPRESA = 5860, MOEDA_ESTRANGEIRA1 = 9, UTILIZA_TABELA_PRECO = "
          "1");
      nativo("INSERT INTO NEXOR_FIN__INDICE (CODIGO_INDICE, DESCRICAO, CIFRA) VALUES (9, 'Dólar', 'US$')");
      nativo(
          "UPDATE NEXOR_VEN__TABELA_PRECO SET CODIGO_INDICE = 9, TIPO_PRECO = 'CO' WHERE SEQUENCIAL_TABELA_PRECO = 10");
      nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET SUB_OPERACAO = 'EXP', GERAR_NOTA_REMESSA = 1");
      nativo("UPDATE NEXOR_FIN__REPRESENTANTE SET DESCONTO_PROMOCIONAL = 1 WHERE CODIGO_REPRESENTANTE = 7");
      nativo("UPDATE NEXOR_FIN__CLIENTE SET TIPO_LIMITE_PEDIDO = 'D' WHERE CODIGO_CLIENTE = 500");
      lista->B_LocalizaClick(lista.get());
    }
    // MOEDA_ESTRANGEIRA1 becomes 8 while the table stays on index 9. The order keeps index 9 and
    // the configured pages, but its totals go back to two decimals because 9 is no longer the
    // first foreign currency.
    if (c.configurado && !c.dolar) {
      nativo("UPDATE NEXOR__CONFIG_NEXOR SET MOEDA_ESTRANGEIRA1 = 8");
      lista->B_LocalizaClick(lista.get());
    }
    bool visto = false;
    abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
      visto = true;
      // The index is known before the items open: their totals take the currency's format.
      EXPECT_EQ(lista->Contexto.CodigoIndicePedido, c.configurado ? 9 : 0) << c.nome;
      EXPECT_EQ(d.Q_Item_Pedido().fieldByName("VALOR_TOTAL").displayFormat(),
                c.dolar ? "###,###0.000" : "#,###,###,##0.00")
          << c.nome;
      EXPECT_EQ(d.Q_Item_Pedido().fieldByName("VALOR_TOTAL_GERAL_PEDIDO").displayFormat(),
                c.dolar ? "###,##0.000" : "###,##0.00")
          << c.nome;
      EXPECT_EQ(!d.pnlNumeroReservado->isHidden(), c.configurado) << c.nome;
      EXPECT_EQ(d.ValidaTabelaPreco(), c.configurado) << c.nome;
      // The table's price type reaches the item pricing through the order's record.
      EXPECT_EQ(d.CabecalhoPedido.Campo("TIPO_PRECO").toText(), c.configurado ? "CO" : "UN") << c.nome;
      EXPECT_EQ(d.PageControl1->pageVisible(d.Tab_Exp), c.configurado) << c.nome;
      EXPECT_EQ(d.PageControl1->pageVisible(d.tabRemessaContaOrdem), c.configurado) << c.nome;
      EXPECT_EQ(d.PageControl1->pageVisible(d.TabSheet1), c.configurado) << c.nome;
      // TIPO_LIMITE_PEDIDO 'D' turns the label into a per-day limit.
      EXPECT_EQ(d.Label20->text(), c.configurado ? "Limite p/ Dia" : "Limite p/ Pedido") << c.nome;
      // Showing an order whose terms need nothing changes nothing in it; the agent without a special
      // discount takes the order's away, and closing asks about it.
      if (!c.configurado) {
        EXPECT_FALSE(d.CabecalhoPedido.Alterado());
      } else {
        // The agent's promotional discount sets DESCONTO_ESPECIAL to 0 as the form shows. That
        // makes the header changed, so the close asks about saving, and the answer No drops it.
        EXPECT_EQ(d.CabecalhoPedido.Campo("DESCONTO_ESPECIAL").toFloat(), 0);
        respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gravar o registro?");
      }
      return ModalResult::Cancel;
    });
    EXPECT_TRUE(visto) << c.nome;
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  }
}

// Runs DetalheTest on each engine.
NEXOR_ON_EACH_ENGINE(DetalheTest);
// Runs the second-workstation test on each engine with a file session.
NEXOR_ON_EACH_ENGINE(DetalheOutraEstacaoTest);

}  // namespace
