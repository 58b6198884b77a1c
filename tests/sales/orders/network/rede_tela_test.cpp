// The distribution page of the order detail and the store choice dialog, offscreen, every
// question scripted.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <functional>
#include <memory>

#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/network/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "sales/orders/network/rede_fixture.h"

namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Each test opens the order list and then the detail of order 101 through it. TearDown destroys
// the list before the base teardown.
class RedeTelaTest : public nexor::test::EmCadaMotor<rede_testing::RedeTest> {
 protected:
  void SetUp() override {
    RedeTest::SetUp();
    lista = std::make_unique<TF_DigitacaoPedido>();
    lista->show();
  }
  void TearDown() override {
    lista.reset();
    RedeTest::TearDown();
  }
  // The script runs inside the open detail. Any edit still pending is then cancelled, so closing
  // posts nothing the script did not post itself. The page writes rows as it goes, so they can be
  // checked after the detail closes.
  void abre(int Pedido, std::function<void(TF_DigitacaoPedidoDetalhe&)> Script) {
    abreDetalhe(*lista, Pedido, [&](TF_DigitacaoPedidoDetalhe& d) {
      Script(d);
      if (d.MainTable->state() != nexor::db::DatasetState::Browse) d.MainTable->cancel();
      d.close();
      return ModalResult::Cancel;
    });
  }
  // The page made active, as a click on its tab does.
  void mostraPagina(TF_DigitacaoPedidoDetalhe& d) {
    // Setting the active page does not run the change handler, so the handler is called directly,
    // as a tab click would call it.
    d.PageControl1->setActivePage(d.tabDistribuicaoRede);
    nexor::ui::runGuarded([&] { d.PageControl1Change(d.PageControl1); });
  }
  // The quantity typed into slot n of the grid's row `linha`, through its cell.
  bool digita(TF_DigitacaoPedidoDetalhe& d, int linha, int n, const QString& texto) {
    nexor::ui::BandedView& g = *d.cxGridDistribuicaoRede;
    // This finds the cell for slot n in the row's record through the grouping model and makes it
    // the current cell before editing.
    const QModelIndex celula =
        g.grouping()->indexOfRecord(linha, g.model()->columnOf("QUANTIDADE_" + std::to_string(n)));
    g.tree()->setCurrentIndex(celula);
    bool ok = false;
    // The result is setData's own: false when the value is refused.
    nexor::ui::runGuarded([&] { ok = g.grouping()->setData(celula, texto, Qt::EditRole); });
    return ok;
  }
  // The store dialog of `d`'s order; `Script` ticks and confirms.
  void destinos(TF_DigitacaoPedidoDetalhe& d, std::function<void(TF_DigitacaoPedidoDetalhesRedeLojas&)> Script) {
    // This registers the script to run when the dialog with that name is shown modally, and the
    // dialog then returns Cancel.
    respostas.modal("F_DigitacaoPedidoDetalhesRedeLojas", [&](QWidget& w) {
      Script(static_cast<TF_DigitacaoPedidoDetalhesRedeLojas&>(w));
      return ModalResult::Cancel;
    });
    nexor::ui::runGuarded([&] { d.btnDestinos->click(); });
  }
  // Ticks (or unticks) a store in the dialog, as a click does.
  static bool marca(TF_DigitacaoPedidoDetalhesRedeLojas& f, int Loja, bool Marcado) {
    auto& q = f.Q_RedesLojas;
    for (int r = 0; r < q.recordCount(); ++r) {
      // The dataset record index is used as the grid model's row, so the two orders must match.
      if (q.valueAt(r, q.fieldByName("CODIGO_CLIENTE")).toFloat() != Loja) continue;
      auto* m = f.cxGridRedesLojasDBTV->model();
      return m->setData(m->index(r, m->columnOf("SELECIONADO")), Marcado ? Qt::Checked : Qt::Unchecked,
                        Qt::CheckStateRole);
    }
    ADD_FAILURE() << "store " << Loja << " not listed";
    return false;
  }
  std::unique_ptr<TF_DigitacaoPedido> lista;
};

TEST_P(RedeTelaTest, ThePageMakesRowsCopiesTheOrdersSlotsAndShowsOneColumnPerStore) {
  // The stores of slots 2 and 5 were chosen before item 16 was added.
  distribuicao(900, 1, {{2, {510, 20}}, {5, {511, -1}}});
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    EXPECT_TRUE(d.PageControl1->pageVisible(d.tabDistribuicaoRede));
    mostraPagina(d);
    nexor::ui::BandedView& g = *d.cxGridDistribuicaoRede;
    EXPECT_EQ(d.Q_ItemDistribuicaoRede.recordCount(), 2);
    std::vector<int> mostradas;
    for (int n = 1; n <= 50; ++n)
      if (g.columnVisible("QUANTIDADE_" + std::to_string(n))) mostradas.push_back(n);
    EXPECT_EQ(mostradas, (std::vector<int>{2, 5}));
    // The caption is the store code and the fantasy name cut to 11 characters: "Silva Centro Sul"
    // becomes "Silva Centr".
    EXPECT_EQ(g.columnCaption("QUANTIDADE_2"), "510\nSilva Centr");
    EXPECT_EQ(g.visibleBandCaptions(), QStringList{"Distribuição"});
    EXPECT_EQ(g.bandWidth(0), 531);
    // Two stores at 80 each would be 160, but each column keeps a minimum of 100, so the band is
    // 200.
    EXPECT_EQ(g.bandWidth(1), 200) << "asked 80 a store, the columns keep their minimum of 100";
    // Totals show a decimal comma and three places.
    EXPECT_EQ(g.cellText(0, "TOTAL_DISTRIBUIDO"), "20,000");
    EXPECT_EQ(g.cellText(1, "QUANTIDADE_ITEM"), "4");
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  // The row made for item 16 copies the order's stores into slots 2 and 5, with no quantity.
  EXPECT_EQ(slot(16, 2), std::make_pair(510.0, -1.0)) << "the new item's row takes the order's stores";
  EXPECT_EQ(slot(16, 5), std::make_pair(511.0, -1.0));
  EXPECT_EQ(slot(1, 2), std::make_pair(510.0, 20.0));
}

TEST_P(RedeTelaTest, ACancelledOrderGetsItsRowsButNoStores) {
  distribuicao(900, 1, {{3, {510, 5}}});
  nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 101");
  lista = std::make_unique<TF_DigitacaoPedido>();
  lista->show();
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) { mostraPagina(d); });
  // (-1, -1) rather than (-2, -2) means the row for item 16 exists but holds no store.
  EXPECT_EQ(slot(16, 3), std::make_pair(-1.0, -1.0));
  EXPECT_EQ(slot(1, 3), std::make_pair(510.0, 5.0));
}

TEST_P(RedeTelaTest, AnOrderWithoutItemsShowsNoStoreColumn) {
  distribuicao(900, 1, {{2, {510, 20}}});
  nativo("DELETE FROM NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE");
  nativo("DELETE FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 101");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    mostraPagina(d);
    nexor::ui::BandedView& g = *d.cxGridDistribuicaoRede;
    EXPECT_TRUE(d.Q_ItemDistribuicaoRede.isEmpty());
    // With no items, the stores' band is hidden and no distribution row is made.
    EXPECT_FALSE(g.band(1).visible);
    for (int n = 1; n <= 50; ++n) EXPECT_FALSE(g.columnVisible("QUANTIDADE_" + std::to_string(n))) << n;
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE"), 0);
}

TEST_P(RedeTelaTest, ARowAboveALoweredItemQuantityIsRefusedAtPostAndStaysInEditing) {
  distribuicao(900, 1, {{1, {510, 20}}, {2, {511, 10}}});
  // The item went down to 25 kg after its quantities were distributed.
  nativo("UPDATE NEXOR_VEN__ITEM_PEDIDO SET QUANTIDADE = 25 WHERE SEQUENCIAL_ITEM_PEDIDO = 1");
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    mostraPagina(d);
    auto& q = d.Q_ItemDistribuicaoRede;
    ASSERT_TRUE(q.locate("SEQUENCIAL_ITEM_PEDIDO", Value(1)));
    q.edit();
    q.fieldByName("QUANTIDADE_2").setValue(Value(6));
    respostas.answer(ModalResult::Ok, MessageKind::Error, "não pode ultrapassar a quantidade do pedido");
    // 20 + 6 = 26 is more than the 25 kg left, so the post is aborted after the error message and
    // the record stays in editing.
    EXPECT_THROW(q.post(), nexor::db::Abort);
    EXPECT_TRUE(respostas.done());
    EXPECT_EQ(q.state(), nexor::db::DatasetState::Edit);
    q.fieldByName("QUANTIDADE_2").setValue(Value(5));
    // 20 + 5 = 25 equals the item's quantity and is accepted.
    q.post();
    EXPECT_DOUBLE_EQ(q.fieldByName("TOTAL_DISTRIBUIDO").asFloat(), 25);
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(slot(1, 2), std::make_pair(511.0, 5.0));
}

TEST_P(RedeTelaTest, AQuantityUpToTheItemsIsWrittenAtOnceAndOneThousandthMoreIsRefused) {
  distribuicao(900, 1, {{1, {510, 20}}, {2, {511, -1}}});
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    mostraPagina(d);
    // 20 + 30 = 50 equals the 50 kg.
    EXPECT_TRUE(digita(d, 0, 2, "30"));
    respostas.answer(ModalResult::Ok, MessageKind::Error, "não pode ultrapassar a quantidade do pedido");
    // 30 + 20.001 = 50.001 is more than 50 by one thousandth, so it is refused.
    EXPECT_FALSE(digita(d, 0, 1, "20,001"));
    // An empty cell clears slot 1, which leaves a total of 30.
    EXPECT_TRUE(digita(d, 0, 1, ""));
    EXPECT_EQ(d.cxGridDistribuicaoRede->cellText(0, "TOTAL_DISTRIBUIDO"), "30,000");
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(slot(1, 2), std::make_pair(511.0, 30.0));
  EXPECT_EQ(slot(1, 1), std::make_pair(510.0, -1.0)) << "a cleared cell";
}

TEST_P(RedeTelaTest, NewStoresTakeFreeSlotsAndAFreedSlotGivesItsQuantityBack) {
  // Slot 2 holds 510 with 20 kg; 511 and 512 are ticked, 510 unticked, in one confirmation.
  distribuicao(900, 1, {{2, {510, 20}}});
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    destinos(d, [&](TF_DigitacaoPedidoDetalhesRedeLojas& f) {
      EXPECT_EQ(f.windowTitle(), "Redes Lojas");
      ASSERT_EQ(f.Q_RedesLojas.recordCount(), 6) << "the head and its five stores";
      EXPECT_EQ(f.Q_RedesLojas.fieldByName("CODIGO_CLIENTE").asFloat(), 510) << "slot holders first";
      // Before any clicks, only 510 holds a slot.
      EXPECT_EQ(f.qtdeAdicionada, 1);
      EXPECT_TRUE(marca(f, 511, true));
      EXPECT_TRUE(marca(f, 512, true)) << "its latest row unblocked it";
      EXPECT_TRUE(marca(f, 510, false));
      // Ticking two stores and unticking one: 1 + 2 - 1 = 2.
      EXPECT_EQ(f.qtdeAdicionada, 2);
      f.B_Adicionar->click();
    });
    EXPECT_EQ(d.Q_ItemDistribuicaoRede.recordCount(), 2);
    EXPECT_TRUE(d.cxGridDistribuicaoRede->columnVisible("QUANTIDADE_1"));
    EXPECT_TRUE(d.cxGridDistribuicaoRede->columnVisible("QUANTIDADE_2"));
    EXPECT_EQ(d.cxGridDistribuicaoRede->cellText(0, "TOTAL_DISTRIBUIDO"), "0,000");
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  for (int item : {1, 16}) {
    EXPECT_EQ(slot(item, 1), std::make_pair(511.0, -1.0)) << item;
    // 511 takes the lowest free slot, 1. Slot 2, freed by unticking 510, goes to 512, and 510's 20
    // kg is not carried over.
    EXPECT_EQ(slot(item, 2), std::make_pair(512.0, -1.0)) << "the freed slot, without 510's quantity";
    EXPECT_EQ(slot(item, 50), std::make_pair(-1.0, -1.0));
  }
}

TEST_P(RedeTelaTest, BlockedStoresAreRefusedAndLeavingOrUntickingEverythingDoWhatTheySay) {
  distribuicao(900, 1, {{1, {514, 10}}, {2, {510, 5}}});
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    destinos(d, [&](TF_DigitacaoPedidoDetalhesRedeLojas& f) {
      auto& q = f.Q_RedesLojas;
      q.first();
      EXPECT_EQ(q.fieldByName("CODIGO_CLIENTE").asFloat(), 514);
      // Two rows on the same day: the higher id, 'B', decides the state.
      EXPECT_EQ(q.fieldByName("DESCRICAO_SIT_CLIENTE").asString(), "Bloqueado") << "the highest id of its day";
      auto* grade = f.cxGridRedesLojasDBTV->model();
      EXPECT_EQ(grade->data(grade->index(0, grade->columnOf("CGC")), Qt::DisplayRole).toString(), "12.345.678/0006-00");
      nexor::ui::CellContext c;
      c.row = 0;
      nexor::ui::CellStyle s;
      // The style handler paints a blocked store's row in red.
      f.cxGridRedesLojasDBTV->onCellStyle()(c, s);
      EXPECT_EQ(s.text, QColor(Qt::red));
      EXPECT_TRUE(marca(f, 514, false)) << "unticking a blocked store is allowed";
      respostas.answer(ModalResult::Ok, MessageKind::Error, "O Cliente está Bloqueado");
      // Ticking 514 again is refused with the blocked message, and the count stays 1 (store 510).
      EXPECT_FALSE(marca(f, 514, true));
      EXPECT_EQ(f.qtdeAdicionada, 1);
      EXPECT_TRUE(marca(f, 511, true));
      f.B_Sair->click();
    });
  });
  EXPECT_EQ(slot(1, 1), std::make_pair(514.0, 10.0)) << "Sair writes nothing";
  EXPECT_EQ(slot(1, 3), std::make_pair(-1.0, -1.0));

  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    destinos(d, [&](TF_DigitacaoPedidoDetalhesRedeLojas& f) {
      EXPECT_TRUE(marca(f, 514, false));
      EXPECT_TRUE(marca(f, 510, false));
      // With no store left ticked, confirming deletes the distribution rows.
      f.B_Adicionar->click();
    });
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(numero("SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE CODIGO_CLIENTE_1 IS NOT NULL OR "
                   "QUANTIDADE_1 IS NOT NULL OR CODIGO_CLIENTE_2 IS NOT NULL"),
            0)
      << "no store left: the rows went, and the page made empty ones again";
}

TEST_P(RedeTelaTest, ASlotOfAStoreThatLeftTheChainCountsAndStays) {
  nativo(
      "INSERT INTO NEXOR_FIN__CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA) VALUES (1001, 'Antiga', 'Antiga')");
  distribuicao(900, 1, {{1, {1001, 7}}, {2, {510, 5}}});
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    destinos(d, [&](TF_DigitacaoPedidoDetalhesRedeLojas& f) {
      // Store 1001 has no CGC_MATRIZ, so it is not in the chain's list.
      EXPECT_EQ(f.Q_RedesLojas.recordCount(), 6) << "store 1001 is not listed";
      EXPECT_EQ(f.qtdeAdicionada, 2) << "its slot is held all the same";
      EXPECT_TRUE(marca(f, 510, false));
      EXPECT_EQ(f.qtdeAdicionada, 1);
      f.B_Adicionar->click();
    });
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  // Store 1001 still holds slot 1, so the distribution is not deleted and only 510's slot is
  // freed.
  EXPECT_EQ(slot(1, 1), std::make_pair(1001.0, 7.0)) << "every listed store unticked: the unlisted one stays";
  EXPECT_EQ(slot(1, 2), std::make_pair(-1.0, -1.0));
}

TEST_P(RedeTelaTest, TheFiftyFirstStoreIsRefused) {
  std::vector<std::pair<int, std::pair<int, double>>> ocupados;
  std::string lojas;
  for (int n = 1; n <= 50; ++n) {
    // Stores 1001 to 1050 fill all 50 slots.
    ocupados.push_back({n, {1000 + n, -1}});
    lojas += std::string(n > 1 ? ", " : "") + "(" + std::to_string(1000 + n) + ", 'Loja " + std::to_string(n) +
             "', '12345678000199')";
  }
  nativo("INSERT INTO NEXOR_FIN__CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC_MATRIZ) VALUES " + lojas);
  distribuicao(900, 1, ocupados);
  abre(101, [&](TF_DigitacaoPedidoDetalhe& d) {
    destinos(d, [&](TF_DigitacaoPedidoDetalhesRedeLojas& f) {
      EXPECT_EQ(f.qtdeAdicionada, 50);
      respostas.answer(ModalResult::Ok, MessageKind::Error, "apenas 50 Lojas");
      EXPECT_FALSE(marca(f, 510, true));
      EXPECT_TRUE(marca(f, 1001, false));
      // Unticking 1001 frees slot 1, the lowest, and 510 takes it.
      EXPECT_TRUE(marca(f, 510, true)) << "unticking one makes room";
      f.B_Adicionar->click();
    });
  });
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_EQ(slot(1, 1), std::make_pair(510.0, -1.0));
}

NEXOR_ON_EACH_ENGINE(RedeTelaTest);

}  // namespace
