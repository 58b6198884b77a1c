// The item form's shipping and export pages with their dialogs, offscreen, every question
// scripted: what is written when, and that nothing is half-written.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/U_FuncoesGlobais.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheReservaPallet.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/shipping/expedicao_fixture.h"

namespace {

using nexor::db::DatasetState;
using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;
using Produto = TF_DigitacaoPedidoDetalheProduto;

// Runs each test on the order list form, over the shipping fixture. Scripts reach the item form
// through the list and the order detail, answers to dialogs are queued through respostas, and
// errors raised meanwhile collect in erros.
class ExpedicaoTelaTest : public nexor::test::EmCadaMotor<expedicao_testing::ExpedicaoTest> {
 protected:
  // The list form is built after the base fixture has written its rows, and it lives for the whole
  // test.
  void SetUp() override {
    ExpedicaoTest::SetUp();
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  // The form is destroyed before the base teardown runs, so no widget outlives the fixture.
  void TearDown() override {
    lista.reset();
    ExpedicaoTest::TearDown();
  }

  // Item `Item` of order `Pedido` in the item form; `Script` acts on it and leaves it closed or
  // clean (the runner closes what is left open).
  void abreItem(int Pedido, int Item, std::function<void(Produto&)> Script) {
    // Opens order Pedido's detail, places it on the item, and lets B_Altera open the item form,
    // whose modal handler runs Script; returning Cancel from both handlers leaves any closing to
    // the runner.
    abreDetalhe(*lista, Pedido, [&](TF_DigitacaoPedidoDetalhe& d) {
      EXPECT_TRUE(d.Q_Item_Pedido_.locate("SEQUENCIAL_ITEM_PEDIDO", Value(Item)));
      respostas.modal("F_DigitacaoPedidoDetalheProduto", [&](QWidget& w) {
        Script(static_cast<Produto&>(w));
        return ModalResult::Cancel;
      });
      d.B_Altera->click();
      d.close();
      return ModalResult::Cancel;
    });
    // Every scripted opening must end with no collected error and no open transaction: a refused
    // save may leave the form open, but never half a write.
    EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
    EXPECT_FALSE(conexao->inTransaction());
  }

  // The picker behind `Botao` ticks the rows whose `Campo` is one of `Chaves` and reserves them,
  // answering its question; `Antes` acts on it first, `Mensagens` queues what follows the answer.
  template <class Picker>
  void reservaPelo(nexor::ui::SpeedButton* Botao, const char* Nome, std::vector<double> Chaves, const char* Campo,
                   std::function<void(Picker&)> Antes, std::function<void()> Mensagens) {
    // The handler copies the keys and callbacks; it runs once the button opens the picker.
    respostas.modal(Nome, [=, this](QWidget& w) {
      auto& p = static_cast<Picker&>(w);
      // Keys are whole ids, so the exact float comparison ticks a row only on its own id; an empty
      // Chaves ticks nothing.
      for (int r = 0; r < p.Q_Selecao.recordCount(); ++r)
        for (double c : Chaves)
          if (p.Q_Selecao.valueAt(r, p.Q_Selecao.fieldByName(Campo)).toFloat() == c)
            p.grd_Selecao->setChecked(r, "SELECIONADO", true);
      if (Antes) Antes(p);
      // This is queued before Mensagens, so the reservation's confirmation is answered first and
      // the warnings queued by Mensagens come after it.
      respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "na reserva?");
      if (Mensagens) Mensagens();
      // A refusal raises; guarding it lets the handler still return, and the picker is left with
      // Cancel either way.
      nexor::ui::runGuarded([&] { p.B_Grava->click(); });
      return ModalResult::Cancel;
    });
    Botao->click();
  }
  void reservaCaixas(Produto& f, std::vector<double> Caixas,
                     std::function<void(TCF_DigitacaoPedidoDetalheReserva&)> Antes = {},
                     std::function<void()> Mensagens = {}) {
    // Box reservations go through the box picker, keyed by box id.
    reservaPelo<TCF_DigitacaoPedidoDetalheReserva>(f.btnReservaCaixa, "F_DigitacaoPedidoDetalheReservaCaixa",
                                                   std::move(Caixas), "ID_LOTE_ENTRADA", std::move(Antes),
                                                   std::move(Mensagens));
  }
  // Queues an Ok for the next warning matching Texto.
  void aviso(const std::string& Texto) { respostas.answer(ModalResult::Ok, MessageKind::Warning, Texto); }

  // Reads the first column of the first row as a number, or -1 when there is no row or the value
  // is null.
  double numero(const std::string& consulta) {
    auto r = sql(consulta);
    return r.rows.empty() || r.rows[0][0].isNull() ? -1 : r.rows[0][0].toFloat();
  }
  // Counts only what is stored for item 1111; reservations held by the form appear here only after
  // the item's save.
  double reservasCaixa() {
    return numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_RESERVA_CAIXA WHERE SEQUENCIAL_ITEM_PEDIDO = 1111");
  }

  std::unique_ptr<TF_DigitacaoPedido> lista;
};

TEST_P(ExpedicaoTelaTest, ReservedBoxesAreWrittenByTheItemsSaveAndDroppedWhenLeftWithoutSaving) {
  // Three units: total and missing both read "03". Choosing 1001 and 1003 lowers the missing to
  // "01" but stores nothing.
  abreItem(1101, 1111, [&](Produto& f) {
    EXPECT_EQ(f.lblTotalDoITemValor->text(), "03");
    EXPECT_EQ(f.lblFaltamValor->text(), "03");
    int oferecidas = -1;
    reservaCaixas(f, {1001, 1003},
                  [&](TCF_DigitacaoPedidoDetalheReserva& p) { oferecidas = p.Q_Selecao.recordCount(); });
    // The fixture's free, incubated boxes of product 2 are 1001 to 1004.
    EXPECT_EQ(oferecidas, 4);
    EXPECT_EQ(f.Q_ReservaCaixa.recordCount(), 2);
    EXPECT_EQ(f.lblFaltamValor->text(), "01");
    EXPECT_EQ(reservasCaixa(), 0);
    // The picker leaves out what the item holds unsaved.
    reservaCaixas(f, {}, [&](TCF_DigitacaoPedidoDetalheReserva& p) { oferecidas = p.Q_Selecao.recordCount(); });
    EXPECT_EQ(oferecidas, 2);
    // Leaving: the unsaved reservations are changes of the item.
    respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gravar o registro?");
    // After the No queued just above, leaving drops both held reservations.
    f.B_Sair->click();
    EXPECT_FALSE(f.isVisible());
  });
  // Nothing from the first opening reached the table.
  EXPECT_EQ(reservasCaixa(), 0);

  abreItem(1101, 1111, [&](Produto& f) {
    EXPECT_EQ(f.Q_ReservaCaixa.recordCount(), 0);
    reservaCaixas(f, {1002});
    // The item's own save writes the held box.
    f.B_Grava->click();
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(reservasCaixa(), 1);
  // The reservation stores the user who made it, VENDAS here.
  EXPECT_EQ(sql("SELECT USUARIO_RESERVA, ID_LOTE_ENTRADA FROM NEXOR_VEN.ITEM_RESERVA_CAIXA").rows[0][0].toText(),
            "VENDAS");

  // Read back with its key, a reservation can be deleted: with the next save.
  abreItem(1101, 1111, [&](Produto& f) {
    ASSERT_EQ(f.Q_ReservaCaixa.recordCount(), 1);
    EXPECT_EQ(f.lblFaltamValor->text(), "02");
    // The deletion is confirmed and raises the missing back to "03", yet the row stays stored
    // until the item is saved.
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Deseja excluir a Caixa da reserva?");
    f.btnExcluiReservaCaixa->click();
    EXPECT_EQ(f.lblFaltamValor->text(), "03");
    EXPECT_EQ(reservasCaixa(), 1);
    f.B_Grava->click();
  });
  EXPECT_EQ(reservasCaixa(), 0);
}

TEST_P(ExpedicaoTelaTest, AReservationThatOverBooksIsRefusedWithItsMessageAndWritesNothing) {
  // Three ways of over-reserving, each refused without adding to the form or the table.
  abreItem(1101, 1111, [&](Produto& f) {
    // Four boxes for an item of three.
    reservaCaixas(f, {1001, 1002, 1003, 1004}, {}, [&] {
      // Queued after the confirmation: four boxes against three units.
      aviso("A reserva ultrapassa a quantidade do ítem! Quantidade reservada: 4, quantidade do ítem: 3.");
    });
    EXPECT_EQ(f.Q_ReservaCaixa.recordCount(), 0);
    // Another user took box 1001 after the picker listed it.
    reservaCaixas(
        f, {1001},
        [&](TCF_DigitacaoPedidoDetalheReserva&) {
          // This runs after the picker listed its rows and before its save, with item 4 taking the
          // box.
          nativo(
              "INSERT INTO NEXOR_VEN__ITEM_RESERVA_CAIXA (SEQUENCIAL_ITEM_PEDIDO, ID_LOTE_ENTRADA) VALUES (4, 1001)");
        },
        [&] { aviso("A caixa CX-1001 não está mais disponível"); });
    EXPECT_EQ(f.Q_ReservaCaixa.recordCount(), 0);
    // And one takes 1002 after this item chose it: the save refuses and writes nothing, item included.
    reservaCaixas(f, {1002});
    ASSERT_EQ(f.Q_ReservaCaixa.recordCount(), 1);
    // Now the box is taken while this item holds it, and the item's quantity changes too, so the
    // save has both to write.
    nativo("INSERT INTO NEXOR_VEN__ITEM_RESERVA_CAIXA (SEQUENCIAL_ITEM_PEDIDO, ID_LOTE_ENTRADA) VALUES (4, 1002)");
    f.MainTable->fieldByName("QUANTIDADE").setValue(Value(2));
    aviso("A caixa 1002 não está mais disponível");
    // The save raises and reports failure. The form stays open, outside any transaction, still
    // holding the box and the item in Edit, so nothing is lost for another try.
    EXPECT_FALSE(nexor::ui::runGuarded([&] { f.B_Grava->click(); }));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(conexao->inTransaction());
    EXPECT_EQ(f.Q_ReservaCaixa.recordCount(), 1);
    EXPECT_EQ(f.MainTable->state(), DatasetState::Edit);
    respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gravar o registro?");
    f.B_Sair->click();
  });
  // Neither the reservation nor the quantity change from 3 to 2 was stored.
  EXPECT_EQ(reservasCaixa(), 0);
  EXPECT_EQ(numero("SELECT QUANTIDADE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1111"), 3);
}

// Pallet 100 offers its two free boxes (1001 and 1002, while 1005 still incubates) and pallet 101
// its two (1003 and 1004).
TEST_P(ExpedicaoTelaTest, TickedPalletsCoverWhatIsMissingAndTheirOfferIsChecked) {
  // A third pallet with one box, left free.
  nativo("INSERT INTO NEXOR_PCP__PALLET (ID_PALLET, ID_ENDERECO_ALMOXARIFADO, SITUACAO) VALUES (106, 10, 'I')");
  // The date goes as a bound DateTime parameter. Box 1011, six days old, is the only box on pallet
  // 106, which nobody ticks.
  sql("INSERT INTO NEXOR_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, DATA_PRODUCAO, "
      "ID_PALLET, "
      "EXPEDIDO, CANCELADO) VALUES (1011, 'CX-1011', 2, :FEITA, 106, 0, 0)",
      {{"FEITA", Value(nexor::db::DateTime{agora.days - 6}), nexor::db::FieldType::DateTime}});
  abreItem(1101, 1111, [&](Produto& f) {
    auto pallets = [&](std::function<void(TF_DigitacaoPedidoDetalheReservaPallet&)> Antes,
                       std::function<void()> Mensagens) {
      reservaPelo<TF_DigitacaoPedidoDetalheReservaPallet>(f.btnReservaPallet, "F_DigitacaoPedidoDetalheReservaPallet",
                                                          {100, 101}, "ID_PALLET", std::move(Antes),
                                                          std::move(Mensagens));
    };
    // An offer above what the pallet holds is refused, whatever put it in the cell.
    pallets(
        [](TF_DigitacaoPedidoDetalheReservaPallet& p) {
          ASSERT_TRUE(p.Q_Selecao.locate("ID_PALLET", Value(100)));
          // recNo counts from 1 and the grid's rows from 0.
          p.grd_Selecao->model()->setClientValue(p.Q_Selecao.recNo() - 1, "QUANTIDADE", Value(5));
        },
        [&] { aviso("no máximo a quantidade disponível (2)"); });
    EXPECT_EQ(f.Q_ReservaPallet.recordCount(), 0);
    // 3 missing: the first pallet's 2, then 1 of the second.
    pallets({}, {});
    // With 3 missing, the offers {2, 2} give 2 of pallet 100 and 1 of pallet 101.
    ASSERT_EQ(f.Q_ReservaPallet.recordCount(), 2);
    EXPECT_DOUBLE_EQ(f.TotalReserva(), 3);
    EXPECT_EQ(f.lblFaltamValor->text(), "0");
    f.B_Grava->click();
  });
  // The save wrote each pallet's own share.
  auto r = sql("SELECT ID_PALLET, QUANTIDADE_RESERVADA FROM NEXOR_VEN.ITEM_RESERVA_PALLET ORDER BY ID_PALLET");
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0][1].toFloat(), 2);
  EXPECT_EQ(r.rows[1][1].toFloat(), 1);
  // Nothing missing: ticked pallets would book more than the item.
  abreItem(1101, 1111, [&](Produto& f) {
    EXPECT_EQ(f.lblFaltamValor->text(), "0");
    // A single box on top of three reserved units is refused as over-booking.
    reservaCaixas(f, {1011}, {}, [&] { aviso("A reserva ultrapassa a quantidade do ítem!"); });
    EXPECT_EQ(f.Q_ReservaCaixa.recordCount(), 0);
  });
}

TEST_P(ExpedicaoTelaTest, AFailingSaveWritesNoneOfTheItemsReservationsAndKeepsThemForTheNextTry) {
  // Every insert into the pallet reservations raises with "pallet preso" until semFalha removes
  // the trigger.
  falhaAoGravar("falha_pallet", "BEFORE INSERT", "NEXOR_VEN__ITEM_RESERVA_PALLET", "pallet preso");
  auto salvo = [&] {
    return numero(
        "SELECT NVL(PERMITE_CARREGAR_PRODUCAO_DIA, 0) FROM NEXOR_VEN.ITEM_PEDIDO WHERE "
        "SEQUENCIAL_ITEM_PEDIDO = 1111");
  };
  auto pallets = [&] { return numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_RESERVA_PALLET"); };
  abreItem(1101, 1111, [&](Produto& f) {
    reservaCaixas(f, {1001});
    reservaPelo<TF_DigitacaoPedidoDetalheReservaPallet>(f.btnReservaPallet, "F_DigitacaoPedidoDetalheReservaPallet",
                                                        {101}, "ID_PALLET", {}, {});
    ASSERT_EQ(f.Q_ReservaPallet.recordCount(), 1);
    // An item field change joins the save, so its rollback can be checked too.
    f.MainTable->fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA").setValue(Value(1));
    EXPECT_FALSE(nexor::ui::runGuarded([&] { f.B_Grava->click(); }));
    // The trigger's error is the only one collected; clearing it lets abreItem's check for no
    // errors hold.
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_NE(erros[0].find("pallet preso"), std::string::npos);
    erros.clear();
    EXPECT_FALSE(conexao->inTransaction());
    // Nothing of the attempt is stored: not the item's field, the box or the pallet.
    EXPECT_EQ(salvo(), 0);
    EXPECT_EQ(reservasCaixa(), 0);
    EXPECT_EQ(pallets(), 0);
    // The form keeps the item and both reservations, with the missing still "0", ready for a
    // retry.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Q_ReservaCaixa.recordCount(), 1);
    EXPECT_EQ(f.Q_ReservaPallet.recordCount(), 1);
    EXPECT_EQ(f.lblFaltamValor->text(), "0");
    semFalha("falha_pallet", "NEXOR_VEN__ITEM_RESERVA_PALLET");
    // With the trigger gone, the same save writes everything.
    f.B_Grava->click();
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(salvo(), 1);
  EXPECT_EQ(reservasCaixa(), 1);
  // Pallet 101's share is 2: box 1001 covers one of the three units, leaving two.
  EXPECT_EQ(numero("SELECT QUANTIDADE_RESERVADA FROM NEXOR_VEN.ITEM_RESERVA_PALLET WHERE ID_PALLET = 101"), 2);
}

TEST_P(ExpedicaoTelaTest, DeletingAnItemTakesItsCriteriaAndReservationsAndNoOtherItems) {
  // Deleting item 1111 from the order detail must remove its rows from the three tables and keep
  // item 1112's.
  item(1112, 1101, 2, "U", 5, 150);
  for (int i : {1111, 1112}) {
    const std::string item = std::to_string(i);
    nativo(
        "INSERT INTO NEXOR_VEN__CRITERIO_EXPEDICAO (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE, "
        "CRITERIO) VALUES (" +
        item + ", " + item + ", 1, 'P')");
    nativo("INSERT INTO NEXOR_VEN__ITEM_RESERVA_CAIXA (SEQUENCIAL_ITEM_PEDIDO, ID_LOTE_ENTRADA) VALUES (" + item +
           ", " + (i == 1111 ? "1001" : "1002") + ")");
    nativo(
        "INSERT INTO NEXOR_VEN__ITEM_RESERVA_PALLET (SEQUENCIAL_ITEM_PEDIDO, ID_PALLET, QUANTIDADE_RESERVADA) "
        "VALUES (" +
        item + ", 101, 1)");
  }
  abreDetalhe(*lista, 1101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.Q_Item_Pedido_.locate("SEQUENCIAL_ITEM_PEDIDO", Value(1111)));
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Deseja excluir registro?");
    d.B_Exclui->click();
    d.close();
    return ModalResult::Cancel;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  // After the deletion each table holds only item 1112's row.
  for (const char* tabela : {"CRITERIO_EXPEDICAO", "ITEM_RESERVA_CAIXA", "ITEM_RESERVA_PALLET"}) {
    auto r = sql(std::string("SELECT SEQUENCIAL_ITEM_PEDIDO FROM NEXOR_VEN.") + tabela);
    ASSERT_EQ(r.rows.size(), 1u) << tabela;
    EXPECT_EQ(r.rows[0][0].toFloat(), 1112) << tabela;
  }
}

TEST_P(ExpedicaoTelaTest, ACriterionIsAddedAfterTheItemIsStoredAndCountsItsUnits) {
  // An item without criteria starts in production-date mode, open to change, with nothing to edit.
  abreItem(1101, 1111, [&](Produto& f) {
    EXPECT_TRUE(f.RBDataProducao->isChecked());
    EXPECT_TRUE(f.RBDataProducao->isEnabled());
    EXPECT_FALSE(f.B_Altera->isEnabled());
    f.MainTable->fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA").setValue(Value(1));
    respostas.modal("F_DigitacaoPedidoDetalheProdutoCriterioExpedicao", [&](QWidget& w) {
      auto& c = static_cast<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao&>(w);
      // The criterion dialog edits the item form's Q_CriterioExpedicao.
      nexor::db::Query& q = f.Q_CriterioExpedicao;
      EXPECT_EQ(q.fieldByName("DATA_INICIAL").value().toFloat(), hoje());
      EXPECT_EQ(q.fieldByName("DATA_FINAL").value().toFloat(), hoje());
      EXPECT_FALSE(nexor::ui::visibleFlag(c.pnlNumeroLote));
      // Saved before its criterion: the item's change is stored already.
      EXPECT_EQ(numero("SELECT PERMITE_CARREGAR_PRODUCAO_DIA FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO "
                       "= 1111"),
                1);
      q.fieldByName("DATA_INICIAL").setValue(Value(nexor::db::DateTime{hoje() + 1}));
      // A start after the end is refused with an information message, and the dialog stays open.
      respostas.answer(ModalResult::Ok, MessageKind::Information, "Data Inicial Deve Ser Menor Que a Data Final");
      EXPECT_FALSE(nexor::ui::runGuarded([&] { c.B_Grava->click(); }));
      q.fieldByName("DATA_INICIAL").setValue(Value(nexor::db::DateTime{hoje() - 5}));
      q.fieldByName("QUANTIDADE").setValue(Value(4));
      respostas.answer(ModalResult::Ok, MessageKind::Warning,
                       "Quantidade do critério(4) deve ser menor ou igual a quantidade do Pedido(3)!!");
      // Four exceeds the item's three units.
      EXPECT_FALSE(nexor::ui::runGuarded([&] { c.B_Grava->click(); }));
      EXPECT_TRUE(c.isVisible());
      // A batch number typed in date mode is not kept: the stored row has it null.
      q.fieldByName("NUMERO_LOTE").setAsString("L-1");
      q.fieldByName("QUANTIDADE").setValue(Value(3));
      c.B_Grava->click();
      return ModalResult::Ok;
    });
    f.B_Adiciona->click();
    // With a criterion stored the mode is locked, editing is enabled, and the item is back in Edit
    // for more changes.
    EXPECT_EQ(f.Q_CriterioExpedicao.recordCount(), 1);
    EXPECT_FALSE(f.RBDataProducao->isEnabled());
    EXPECT_TRUE(f.RBDataProducao->isChecked());
    EXPECT_TRUE(f.B_Altera->isEnabled());
    EXPECT_EQ(f.MainTable->state(), DatasetState::Edit);
  });
  auto r =
      sql("SELECT CRITERIO, DATA_INICIAL, DATA_FINAL, NUMERO_LOTE, QUANTIDADE, USUARIO_CRIACAO FROM "
          "NEXOR_VEN.CRITERIO_EXPEDICAO WHERE SEQUENCIAL_ITEM_PEDIDO = 1111");
  ASSERT_EQ(r.rows.size(), 1u);
  // Stored: mode P, dates from five days ago to today, no batch, 3 units and the creating user.
  EXPECT_EQ(r.rows[0][0].toText(), "P");
  EXPECT_EQ(r.rows[0][1].toFloat(), hoje() - 5);
  EXPECT_EQ(r.rows[0][2].toFloat(), hoje());
  EXPECT_TRUE(r.rows[0][3].isNull());
  EXPECT_EQ(r.rows[0][4].toFloat(), 3);
  EXPECT_EQ(r.rows[0][5].toText(), "VENDAS");
}

TEST_P(ExpedicaoTelaTest, CampaignAndAutomaticCriteriaAreRefusedAndTheModeDoesNotCarryOver) {
  // An automatic batch criterion is protected from change and deletion; another item of the same
  // order starts in the default mode.
  nativo(
      "INSERT INTO NEXOR_VEN__CRITERIO_EXPEDICAO (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, NUMERO_LOTE, "
      "QUANTIDADE, CRITERIO, AUTOMATICO) VALUES (1, 1111, 'L-9', 2, 'L', 1)");
  item(1112, 1101, 2, "U", 5, 150);
  abreItem(1101, 1111, [&](Produto& f) {
    // A batch criterion: neither date mode, the batch shown instead of the dates.
    EXPECT_FALSE(f.RBDataProducao->isChecked());
    EXPECT_FALSE(f.RbDataValidade->isChecked());
    EXPECT_FALSE(f.RBDataProducao->isEnabled());
    // Each refusal raises after its warning.
    respostas.answer(ModalResult::Yes, MessageKind::Warning, "não será possível Alterar !");
    EXPECT_FALSE(nexor::ui::runGuarded([&] { f.B_Altera->click(); }));
    respostas.answer(ModalResult::Yes, MessageKind::Warning, "não será possível Excluir !");
    EXPECT_FALSE(nexor::ui::runGuarded([&] { f.B_Exclui->click(); }));
  });
  abreItem(1101, 1112, [&](Produto& f) {
    // Item 1112 has no criterion, so it gets the production-date mode back, enabled.
    EXPECT_TRUE(f.RBDataProducao->isChecked());
    EXPECT_TRUE(f.RBDataProducao->isEnabled());
    // An item of a FIFO campaign gets its criteria from the campaign.
    f.MainTable->fieldByName("ID_CAMPANHA_FIFO").setValue(Value(1));
    respostas.answer(ModalResult::Yes, MessageKind::Warning, "Para a campanha FIFO");
    EXPECT_FALSE(nexor::ui::runGuarded([&] { f.B_Adiciona->click(); }));
    f.MainTable->fieldByName("ID_CAMPANHA_FIFO").setValue(Value(0));
  });
  // The only stored criterion is still the automatic one inserted above.
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.CRITERIO_EXPEDICAO"), 1);
}

TEST_P(ExpedicaoTelaTest, SalesOrderAndSlaughterMarketFollowTheirRows) {
  // With classification CCO set on product 2, the slaughter market field shows, and so does the
  // panel for turning the order check off.
  nativo("UPDATE NEXOR_VEN__PRODUTO SET TIPO_CLASSIFICACAO = 'CCO' WHERE SEQUENCIAL_PRODUTO = 2");
  abreItem(1101, 1111, [&](Produto& f) {
    EXPECT_TRUE(nexor::ui::visibleFlag(f.dbedtDestinoAbate));
    EXPECT_TRUE(nexor::ui::visibleFlag(f.pnlDesativarValidacaoOrdemVenda));
    nexor::db::Query& i = *f.MainTable;
    i.fieldByName("ID_ORDEM_VENDA").setValue(Value(1));
    // Leaving the order field looks up the order's description.
    f.DBEdit9Exit(f.DBEdit9);
    EXPECT_EQ(i.fieldByName("DESCRICAO_ORDEM_VENDA").asString(), "Contrato Rede Sul");
    // This checkbox, stored as DESATIVAR_CONTRATO as the last query shows, clears the order and
    // its description and locks both the order field and its button.
    f.DBCheckBox2->click();
    EXPECT_TRUE(i.fieldByName("ID_ORDEM_VENDA").isNull());
    EXPECT_TRUE(i.fieldByName("DESCRICAO_ORDEM_VENDA").isNull());
    EXPECT_FALSE(f.DBEdit9->isEnabled());
    EXPECT_FALSE(f.b_OrdemVenda->isEnabled());
    // An active market (a null flag counts as active); an inactive one is refused and cleared.
    i.fieldByName("ID_DESTINO_ABATE").setValue(Value(2));
    // Market 2 has a null active flag, which counts as active, and its description is filled in.
    EXPECT_TRUE(f.dbedtDestinoAbateExit(f.dbedtDestinoAbate));
    EXPECT_EQ(i.fieldByName("DESCRICAO_DESTINO_ABATE").asString(), "Halal");
    i.fieldByName("ID_DESTINO_ABATE").setValue(Value(3));
    aviso("Destino Abate não cadastrado ou inativo!");
    // Market 3 is inactive, so it is warned of, the exit raises and the id is cleared.
    EXPECT_FALSE(nexor::ui::runGuarded([&] { f.dbedtDestinoAbateExit(f.dbedtDestinoAbate); }));
    EXPECT_TRUE(i.fieldByName("ID_DESTINO_ABATE").isNull());
    f.B_Grava->click();
  });
  // The save stores the checkbox as 1 and no order, which NVL turns into -1.
  EXPECT_EQ(numero("SELECT DESATIVAR_CONTRATO FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1111"), 1);
  EXPECT_EQ(numero("SELECT NVL(ID_ORDEM_VENDA, -1) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1111"),
            -1);
}

// Adds the export line editor to the shipping form tests.
class ExportacaoTelaTest : public ExpedicaoTelaTest {
 protected:
  // A new line of invoice `Nota` through the line editor; `Mensagens` queues what its checks say.
  void novaLinha(Produto& f, int Nota, double Quantidade, const char* Re, std::function<void()> Mensagens = {}) {
    // The editor works on the item form's Q_ItemPedidoExportacao. The invoice field's exit runs
    // before the save, so its lookup warning comes before the save's error, the order in which
    // Mensagens must queue them. An editor still open after its save holds a refused line, which
    // is cancelled so the query does not stay in insert.
    respostas.modal("F_DigitacaoPedidoDetalheProdutoExportacao", [&f, Nota, Quantidade, Re, Mensagens](QWidget& w) {
      auto& e = static_cast<TF_DigitacaoPedidoDetalheProdutoExportacao&>(w);
      nexor::db::Query& l = f.Q_ItemPedidoExportacao;
      // A null Re leaves the R.E. empty, so its refusal can be tested.
      if (Re) l.fieldByName("NUMERO_RE").setAsString(Re);
      l.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(Value(Nota));
      l.fieldByName("QUANTIDADE_EXPORTADA").setValue(Value(Quantidade));
      if (Mensagens) Mensagens();
      nexor::ui::runGuarded([&] { e.DBEditnotaExit(e.DBEditnota); });
      nexor::ui::runGuarded([&] { e.B_Grava->click(); });
      if (e.isVisible()) l.cancel();
      return ModalResult::Cancel;
    });
    f.btnincluiNEEXP->click();
  }
  // Counts every stored line of any item; the line editor's save stores a line at once, without
  // the item's save.
  double linhas() { return numero("SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO_EXPORTACAO"); }
};

TEST_P(ExportacaoTelaTest, TheLinesShowWholeDatesSuppliersAndRENumbers) {
  abreItem(1201, 1211, [&](Produto& f) {
    // A long R.E. number checks that each cell's text fits its column.
    novaLinha(f, 501, 50, "24/1001036-001");
    ASSERT_EQ(f.Q_ItemPedidoExportacao.recordCount(), 1);
    f.PageControl1->setActivePage(f.TabSheetExport);
    // Lets the grid lay itself out before any sizes are read.
    QApplication::processEvents();
    QTableView* t = f.cxGridExportacao->table();
    // Each column shows its whole text, and the grid, whose columns fit its width, never gets
    // narrower than all of them need.
    int precisa = 0;
    for (int c = 0; c < t->model()->columnCount(); ++c) {
      const QString titulo = t->model()->headerData(c, Qt::Horizontal).toString();
      const QString texto = t->model()->index(0, c).data().toString();
      // Each column needs the larger of its text's and its title's advance, plus 6, and the grid's
      // minimum width must hold the sum of these.
      const int largura = t->fontMetrics().horizontalAdvance(texto) + 6;
      EXPECT_GE(t->horizontalHeader()->sectionSize(c), largura) << titulo.toStdString() << ": " << texto.toStdString();
      precisa += std::max(largura, t->fontMetrics().horizontalAdvance(titulo) + 6);
    }
    EXPECT_GE(f.cxGridExportacao->minimumWidth(), precisa);
    // This is for the runner's close: 50 of 100 kg do not add up, so leaving asks, and Yes lets it
    // go.
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Deseja sair mesmo assim?");
  });
}

TEST_P(ExportacaoTelaTest, AnUnbalancedExportKeepsTheItemFromBeingSavedButNeverTheUserInTheForm) {
  // Kilo item 1211 has 100 kg to cover. Its lines are stored by their editor as they are added,
  // and the item's save is refused while they fall short.
  abreItem(1201, 1211, [&](Produto& f) {
    ASSERT_TRUE(f.PageControl1->pageVisible(f.TabSheetExport));
    ASSERT_TRUE(nexor::ui::visibleFlag(f.GroupBoxExp));
    EXPECT_EQ(f.lblQuantExpt->text(), "100,000");
    EXPECT_EQ(f.lblpesoexpr->text(), "Quilos");
    EXPECT_FALSE(f.AdrockDBRadioGroup2->isEnabled());
    novaLinha(f, 501, 50, "RE-1");
    EXPECT_EQ(f.Q_ItemPedidoExportacao.recordCount(), 1);
    // The supplier shows as its code and name.
    EXPECT_EQ(f.Q_ItemPedidoExportacao.fieldByName("FORNECEDOR").asString(), "77-Trading Sul Ltda");
    EXPECT_EQ(f.cxGridExportacao->footerText("QUANTIDADE_EXPORTADA"), " 50,000");
    // Saving is refused while the lines do not add up.
    respostas.answer(
        ModalResult::Ok, MessageKind::Error,
        "está menor que a quantidade do item do Pedido! Quantidade exportada:50, Quantidade do pedido:100.");
    // The line is stored, but the item's save is refused because 50 of 100 kg are covered.
    EXPECT_FALSE(nexor::ui::runGuarded([&] { f.B_Grava->click(); }));
    EXPECT_TRUE(f.isVisible());
    // Leaving with a change: "Yes" is the save, refused; "No" leaves without it.
    f.MainTable->fieldByName("QUANTIDADE").setValue(Value(90));
    // Yes on leaving runs the save, which is refused quoting the changed quantity 90, so the form
    // stays open.
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Deseja gravar o registro?");
    respostas.answer(ModalResult::Ok, MessageKind::Error, "Quantidade do pedido:90.");
    f.B_Sair->click();
    EXPECT_TRUE(f.isVisible());
    respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja gravar o registro?");
    f.B_Sair->click();
    EXPECT_FALSE(f.isVisible());
  });
  // The quantity change was never stored.
  EXPECT_EQ(numero("SELECT QUANTIDADE FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 1211"), 100);
  abreItem(1201, 1211, [&](Produto& f) {
    // Nothing to save, the stored lines still short: said, and the person chooses.
    respostas.answer(ModalResult::No, MessageKind::Confirmation, "Deseja sair mesmo assim?");
    f.B_Sair->click();
    EXPECT_TRUE(f.isVisible());
    // The 50 of invoice 502 completes the 100, so the save passes and closes the form.
    novaLinha(f, 502, 50, "RE-2");
    f.B_Grava->click();
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(linhas(), 2);
  EXPECT_EQ(numero("SELECT SUM(QUANTIDADE_EXPORTADA) FROM NEXOR_VEN.ITEM_PEDIDO_EXPORTACAO WHERE "
                   "SEQUENCIAL_ITEM_PEDIDO = 1211"),
            100);
}

TEST_P(ExportacaoTelaTest, AUnitItemExportsItsWeightAndLookingAtThePageWritesNothing) {
  // Four chickens of 10 kg (the product's net weight: the item has no average yet).
  item(1212, 1201, 3, "U", 4, 30);
  nativo("UPDATE NEXOR_VEN__PRODUTO SET SEQUENCIAL_LINHA = 1 WHERE SEQUENCIAL_PRODUTO = 3");
  nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET MODO_EMBARQUE = 'B' WHERE SEQUENCIAL_ITEM_PEDIDO = 1212");
  abreItem(1201, 1212, [&](Produto& f) {
    f.PageControl1->setCurrentWidget(f.TabSheetExport);
    EXPECT_EQ(f.lblpesoexpr->text(), "Unidade");
    EXPECT_EQ(f.lblQuantExpt->text(), "40,000");
    // Leaving the page and coming back must not change the item.
    f.PageControl1->setCurrentIndex(0);
    f.PageControl1->setCurrentWidget(f.TabSheetExport);
    // Nothing changed: leaving asks only about the lines that do not add up.
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Deseja sair mesmo assim?");
    // Without changes only the short-lines question comes, and Yes leaves.
    f.B_Sair->click();
    EXPECT_FALSE(f.isVisible());
  });
  auto r =
      sql("SELECT PESO_MEDIO_ESTOQUE, MODO_EMBARQUE, QUANTIDADE FROM NEXOR_VEN.ITEM_PEDIDO WHERE "
          "SEQUENCIAL_ITEM_PEDIDO = 1212");
  // Opening the page stored no average weight and left the boarding mode and the quantity as they
  // were.
  EXPECT_TRUE(r.rows[0][0].isNull());
  EXPECT_EQ(r.rows[0][1].toText(), "B");
  EXPECT_EQ(r.rows[0][2].toFloat(), 4);
}

TEST_P(ExportacaoTelaTest, ALineMeetsTheLookupsConditionsHoweverItsInvoiceWasGiven) {
  // Each refused line is cancelled in its editor, so no line is stored until one passes.
  abreItem(1201, 1211, [&](Produto& f) {
    // The R.E. first.
    novaLinha(f, 501, 10, nullptr,
              [&] { respostas.answer(ModalResult::Ok, MessageKind::Error, "Número Registro de Exportação (R.E.)"); });
    // A purchase not for export, another material's invoice: not this item's.
    for (int nota : {503, 504})
      novaLinha(f, nota, 10, "RE-1", [&] {
        // An invoice the lookup does not offer is warned of on leaving its field and refused again
        // by the save.
        respostas.answer(ModalResult::Ok, MessageKind::Warning, "nota não encontrada no sistema");
        respostas.answer(ModalResult::Ok, MessageKind::Error, "nota não encontrada no sistema");
      });
    // No more than its balance: 80 bought, 30 exported already.
    novaLinha(f, 501, 51, "RE-1", [&] {
      // Invoice 501 had 80 bought less 30 on the issued invoice; the cancelled invoice's 5 do not
      // count, so 51 exceeds the balance of 50.
      respostas.answer(ModalResult::Ok, MessageKind::Error, "maior que o saldo da nota de entrada (50)");
    });
    EXPECT_EQ(linhas(), 0);
    novaLinha(f, 501, 50, "RE-1");
    EXPECT_EQ(linhas(), 1);
    // The same invoice twice on one item.
    novaLinha(f, 501, 1, "RE-2", [&] {
      // Invoice 501 is already this item's, so the lookup no longer finds it.
      respostas.answer(ModalResult::Ok, MessageKind::Warning, "nota não encontrada no sistema");
      respostas.answer(ModalResult::Ok, MessageKind::Error, "nota não encontrada no sistema");
    });
    EXPECT_EQ(linhas(), 1);
    // With 50 of 100 kg covered, leaving asks, and Yes leaves.
    respostas.answer(ModalResult::Yes, MessageKind::Confirmation, "Deseja sair mesmo assim?");
    f.B_Sair->click();
  });
}

// Each fixture runs on every database engine.
NEXOR_ON_EACH_ENGINE(ExpedicaoTelaTest);
NEXOR_ON_EACH_ENGINE(ExportacaoTelaTest);

}  // namespace
