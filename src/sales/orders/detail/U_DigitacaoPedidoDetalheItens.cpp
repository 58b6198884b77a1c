// The order detail's items: the items dataset with its events, the items grid, the price list and
// the minimum-price column, and the item buttons.

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>
#include <algorithm>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/C_TransacaoGravacao.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/db/rounding.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCores.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheItensSQL.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoGravacaoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoQuantidadesRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoRegras.h"

using nexor::db::DatasetState;
using nexor::db::FieldType;
using nexor::db::Value;

namespace {

// Refuses a new item when the header's SITUACAO_SINTEGRA is "B"; Q_Item_PedidoBeforeInsert raises
// it through Recusa as an error, before any default is filled.
const char* const MSG_ClienteBloqueadoSefaz =
    "Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz";
// Refuses a new item in negotiated-mix mode while the header's QUANTIDADE_PREVISTA is not above
// zero, so no item is priced without the quantity the mix price depends on.
const char* const MSG_SemQuantidadePrevista =
    "Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade Negociada por Pedido (Mix de "
    "Produtos) e não foi informado a Quantidade Prevista!";
// Text of pnlMensagemGrid, which the grid's cell style shows as soon as it paints a row whose unit
// price is under that row's PRECO_MINIMO_VALOR.
const char* const MSG_PrecoAbaixoMinimo = "* Preço unitário venda menor que o preço mínimo permitido";
const char* const MSG_DicaNumeroItens = "Base de calculo para variação de preços por unidade vendida";
// ExcluiItem refuses with this while the items dataset holds cached updates, so the delete's
// cancelUpdates on failure cannot also throw away other items' unsaved edits.
const char* const MSG_ItensPendentes =
    "Existem alterações não gravadas em outros itens. Grave-as antes de excluir este item.";
// Format of the PRECO_MINIMO text column, with four decimals like the display format AfterOpen
// gives VALOR_UNITARIO, so both prices read alike in the grid.
const char* const FMT_PrecoMinimo = "###,##0.0000";

// The hint of the "Nº Itens" column: shown once per row the mouse enters, hidden when it leaves
// the column or the grid.
class DicaColuna : public QObject {
 public:
  // Parented to the table so it lives and dies with it. The column comes as a function, so its
  // index is looked up again on every mouse move. Mouse tracking is switched on because otherwise
  // the viewport only gets MouseMove while a button is held.
  DicaColuna(QTableView* tabela, std::function<int()> coluna, QString texto)
      : QObject(tabela), tabela_(tabela), coluna_(std::move(coluna)), texto_(std::move(texto)) {
    tabela->viewport()->setMouseTracking(true);
    tabela->viewport()->installEventFilter(this);
  }

 protected:
  // Always returns false, so the viewport still gets every event and the grid's own selection and
  // scrolling are untouched. The hint is shown only when the row under the pointer changes: moving
  // inside one cell shows nothing more, and moving from row 3 to row 4 shows it again.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(event);
      // The filter sits on the viewport, so the event position is already in viewport coordinates,
      // which is what indexAt expects.
      const QModelIndex i = tabela_->indexAt(m->position().toPoint());
      if (i.isValid() && i.column() == coluna_()) {
        if (i.row() != linha_) {
          linha_ = i.row();
          QToolTip::showText(m->globalPosition().toPoint(), texto_, tabela_->viewport());
        }
        return false;
      }
      // The pointer is over another column or over no cell at all, so a shown hint is hidden and
      // the row is forgotten; coming back to the same row later shows it again.
      esconde();
    } else if (event->type() == QEvent::Leave) {
      esconde();
    }
    return false;
  }

 private:
  // Hides only when this filter showed a hint (linha_ at zero or above), so moving over other
  // columns does not keep calling hideText. Resetting to -1 makes the next entry into the column
  // count as a new row.
  void esconde() {
    if (linha_ >= 0) QToolTip::hideText();
    linha_ = -1;
  }
  QTableView* tabela_;
  std::function<int()> coluna_;
  QString texto_;
  // Row whose hint is showing; -1 while none is.
  int linha_ = -1;
};

}  // namespace

// --- section -------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::CriaItens() {
  using namespace nexor::ui;
  Q_Item_Pedido_.setName("Q_Item_Pedido");
  Q_Item_Pedido_.sql().setText(SQL_Item_Pedido);
  // With cached updates, posts and deletes stay in the dataset until applyUpdates runs the insert,
  // modify and delete statements set on UpdQ_Item_Pedido below; Q_Item_PedidoAfterPost and
  // ExcluiItem are where they are applied and then committed.
  Q_Item_Pedido_.setCachedUpdates(true);
  UpdQ_Item_Pedido.setInsertSql(SQL_InsereItemPedido);
  UpdQ_Item_Pedido.setModifySql(SQL_ModificaItemPedido);
  UpdQ_Item_Pedido.setDeleteSql(SQL_ExcluiItemPedido);
  Q_Item_Pedido_.setUpdateObject(&UpdQ_Item_Pedido);
  // These columns are read as floating values whatever type the statement returns, so numero and
  // the arithmetic on quantities, weights and totals get numbers.
  for (const char* f : {"QUANTIDADE",
                        "QUANTIDADE_ORIGINAL",
                        "VALOR_UNITARIO",
                        "VALOR_TOTAL",
                        "QUANTIDADE_PESO",
                        "PESO_ITEM",
                        "QUANTIDADE_ITEM",
                        "QUANTIDADE_ITEM_FATOR",
                        "VALOR_TOTAL_GERAL_PEDIDO",
                        "TOTAL_QUANTIDADE_ITEM",
                        "PESO_BRUTO",
                        "PESO_MEDIO",
                        "PESO_UNIDADE",
                        "QV",
                        "VALOR_TOTAL_FATURAMENTO",
                        "EXPEDIDO",
                        "NUM_LINHA",
                        "DESATIVAR_CONTRATO",
                        "EXPEDIDO_ITEM",
                        "QUANTIDADE_CORTE",
                        "TRAVA_QTDE_ITEM_REFATURADO",
                        "ID_CAMPANHA_FIFO",
                        "SEQUENCIAL_TABELA_PRECO_EFETIVA"})
    Q_Item_Pedido_.setFieldType(f, FieldType::Float);
  // The minimum price is shown, never written: the refresh fills it on every open.
  Q_Item_Pedido_.addClientField("PRECO_MINIMO", FieldType::Text, 20);
  // The numeric twin of PRECO_MINIMO: the cell style compares the unit price with this value, and
  // a null here means no check for the row.
  Q_Item_Pedido_.addClientField("PRECO_MINIMO_VALOR", FieldType::Float);
  // Each dataset event goes to the form's handler for it; AfterScroll drives the item buttons,
  // BeforePost the item checks, AfterPost the immediate save.
  Q_Item_Pedido_.beforeOpen = [this](nexor::db::Dataset& d) { Q_Item_PedidoBeforeOpen(d); };
  Q_Item_Pedido_.afterOpen = [this](nexor::db::Dataset& d) { Q_Item_PedidoAfterOpen(d); };
  Q_Item_Pedido_.beforeInsert = [this](nexor::db::Dataset& d) { Q_Item_PedidoBeforeInsert(d); };
  Q_Item_Pedido_.afterInsert = [this](nexor::db::Dataset& d) { Q_Item_PedidoAfterInsert(d); };
  Q_Item_Pedido_.beforePost = [this](nexor::db::Dataset& d) { Q_Item_PedidoBeforePost(d); };
  Q_Item_Pedido_.afterPost = [this](nexor::db::Dataset& d) { Q_Item_PedidoAfterPost(d); };
  Q_Item_Pedido_.beforeDelete = [this](nexor::db::Dataset& d) { Q_Item_PedidoBeforeDelete(d); };
  Q_Item_Pedido_.afterDelete = [this](nexor::db::Dataset& d) { Q_Item_PedidoAfterDelete(d); };
  Q_Item_Pedido_.afterScroll = [this](nexor::db::Dataset& d) { Q_Item_PedidoAfterScroll(d); };
  // Total weight of the order; ItemGravado reopens it after each saved item and its AfterOpen
  // writes the figure into lblPesoTotal.
  Q_Peso.setName("Q_Peso");
  Q_Peso.sql().setText(SQL_Peso);
  Q_Peso.setFieldType("PESO_BRUTO", FieldType::Float);
  Q_Peso.afterOpen = [this](nexor::db::Dataset& d) { Q_PesoAfterOpen(d); };
  // The price list query, reopened with new parameters by abrePrecoTabela for each item whose
  // minimum price or mix price is needed.
  Q_PPL_TABELA_PRECO.setName("Q_PPL_TABELA_PRECO");
  Q_PPL_TABELA_PRECO.sql().setText(SQL_PPL_TABELA_PRECO);

  PageControl1 = pageControl(this, "PageControl1");
  Tab_Produto = tabSheet(PageControl1, "Tab_Produto", "&Produtos");
  QFrame* topo = panel(Tab_Produto, "pnlProdutoTopo", Qt::Horizontal);
  label(topo, "lblDataEmbarque", "Previsão Embarque");
  DBDataEmbarque = make<DbDateEdit>(topo, "DBDataEmbarque");
  // Bound to the header's data source: the shipping date is a header column shown on the items
  // page.
  DBDataEmbarque->setDataSource(Contexto.DS_MainTable);
  DBDataEmbarque->setDataField("DATA_EMBARQUE");
  DBDataEmbarque->setMaximumWidth(100);
  ckbDistribuicaoRede = checkBox(topo, "ckbDistribuicaoRede", "Distribuição Rede");
  qobject_cast<QHBoxLayout*>(topo->layout())->addStretch();
  label(topo, "lblPeso", "Peso Total");
  lblPesoTotal = label(topo, "lblPesoTotal", "0,000");

  // The grid never edits: items are added, changed and deleted only through the buttons, the menu,
  // the shortcuts and the double click, which all go through the item form.
  GridItens = make<GridView>(Tab_Produto, "cxGridItens");
  GridItens->setDataSource(&DSQ_Item_Pedido);
  GridItens->setReadOnly(true);
  GridItens->addColumn("CODIGO_PRODUTO", "Produto", 70);
  GridItens->addColumn("NOME", "Descrição", 240);
  GridItens->addColumn("DATA_VALIDADE", "Validade", 80);
  GridItens->addColumn("QUANTIDADE_ITEM_FATOR", "Nº Itens", 70);
  GridItens->addColumn("QUANTIDADE_ITEM", "Quantidade", 80);
  GridItens->addColumn("PESO_ITEM", "Peso", 80);
  GridItens->addColumn("TIPO_UNIDADE_MEDIDA", "Und", 40);
  GridItens->addColumn("VALOR_UNITARIO", "Unitário", 90);
  GridItens->addColumn("PRECO_MINIMO", "Preço Mínimo", 90);
  GridItens->addColumn("VALOR_TOTAL", "Total", 100);
  GridItens->addColumn("QUANTIDADE_ORIGINAL", "Qtde Original", 90);
  GridItens->addColumn("QUANTIDADE_EXPEDIDO", "Unidade", 70);
  GridItens->addColumn("NUMERO_TABELA", "Código", 60);
  GridItens->addColumn("DESCRICAO_TABELA", "Tabela de Preço", 140);
  for (const char* f : {"SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO", "TOTAL_QUANTIDADE_ITEM", "SEQUENCIAL_LINHA",
                        "ID_CAMPANHA_FIFO", "SEQUENCIAL_TABELA_PRECO"}) {
    GridItens->addColumn(f);
    GridItens->setColumnVisible(f, false);
  }
  // Both columns start hidden; Q_Item_PedidoAfterOpen shows them only when the header's
  // VARIACAO_UNIDADE_VENDIDA is above zero.
  GridItens->setColumnVisible("QUANTIDADE_ITEM_FATOR", false);
  GridItens->setColumnVisible("PRECO_MINIMO", false);
  // The minimum price is kept as its shown text: it lines up with the other prices all the same.
  GridItens->model()->setColumnAlignment("PRECO_MINIMO", Qt::AlignRight);
  // The units of a re-invoiced kilo item belong to the item form.
  GridItens->setColumnVisible("QUANTIDADE_EXPEDIDO", false);
  // Footer totals over every loaded row, cancelled ones included, in each column's own format.
  GridItens->addSummary("PESO_ITEM", nexor::ui::SummaryKind::Sum, "###,##0.000");
  GridItens->addSummary("VALOR_TOTAL", nexor::ui::SummaryKind::Sum, "###,##0.00");
  GridItens->addSummary("QUANTIDADE_ORIGINAL", nexor::ui::SummaryKind::Sum, "###,##0.000");
  GridItens->addSummary("QUANTIDADE_ITEM_FATOR", nexor::ui::SummaryKind::Sum, ",##0");
  GridItens->setFooterVisible(true);
  // Values are read from the row being painted (valueAt with c.row), not from the dataset's
  // current record, so the scrolling done elsewhere does not change the colours.
  GridItens->onCellStyle() = [this](const nexor::ui::CellContext& c, nexor::ui::CellStyle& s) {
    const nexor::db::Dataset& d = Q_Item_Pedido_;
    if (c.row < 0 || !d.active()) return;
    // Colours are decided in order, each later rule overriding the earlier: black, then red for a
    // cancelled item or dark green for an item cut to zero, then white on dark blue when selected,
    // and last red for a price under the minimum, which wins even on a selected row.
    s.text = Qt::black;
    if (d.valueAt(c.row, d.fieldByName("ROTULO")).toText() == "CANCELADO") {
      s.text = Qt::red;
    } else if (numero(d.valueAt(c.row, d.fieldByName("QUANTIDADE"))) == 0 &&
               numero(d.valueAt(c.row, d.fieldByName("QUANTIDADE_CORTE"))) > 0) {
      s.text = QColor(Qt::darkGreen);
    }
    if (c.selected) {
      s.text = Qt::white;
      s.background = QColor(10, 36, 106);
    }
    // Compared as numbers, so prices of a thousand and more are checked too.
    if (vPERMITE_LIBERAR_PRECO_VENDA && d.state() == DatasetState::Browse) {
      const Value minimo = d.valueAt(c.row, d.fieldByName("PRECO_MINIMO_VALOR"));
      // A null minimum never colours the row; atualizaPrecoMinimoGrid leaves it null on a closed
      // order. With a unit price of 9.50 and a minimum of 10.0000 the row turns red and the panel
      // appears.
      if (!minimo.isNull() && numero(d.valueAt(c.row, d.fieldByName("VALOR_UNITARIO"))) < minimo.toFloat()) {
        s.text = Qt::red;
        pnlMensagemGrid->show();
      }
    }
  };
  // A double click does the same as the Modifica button.
  GridItens->onDblClick = [this](QObject* s) { cxGridItensDBTVDblClick(s); };
  // The column is looked up by field name on every mouse move, so the hint follows "Nº Itens"
  // wherever the model has it.
  new DicaColuna(
      GridItens->table(),
      [this] {
        const int logica = GridItens->model()->columnOf("QUANTIDADE_ITEM_FATOR");
        return logica;
      },
      MSG_DicaNumeroItens);

  // Hidden until the cell style finds a price under the minimum; atualizaPrecoMinimoGrid hides it
  // again on a variation table before refilling the minimums.
  pnlMensagemGrid = panel(Tab_Produto, "pnlMensagemGrid", Qt::Horizontal);
  QLabel* mensagem = label(pnlMensagemGrid, "lblMensagemGrid", MSG_PrecoAbaixoMinimo);
  mensagem->setStyleSheet("color: red");
  pnlMensagemGrid->hide();

  // The item buttons; their enabled state is set on every scroll by Q_Item_PedidoAfterScroll.
  Panel2 = panel(Tab_Produto, "Panel2", Qt::Horizontal);
  B_Adiciona = speedButton(Panel2, "B_Adiciona", "&Adiciona", "Inclui Itens Pedido");
  B_Altera = speedButton(Panel2, "B_Altera", "&Modifica", "Altera Itens Pedido");
  B_Exclui = speedButton(Panel2, "B_Exclui", "&Exclui", "Exclui Itens Pedido");
  btnListaCortesProdutos =
      speedButton(Panel2, "btnListaCortesProdutos", "Lista de Cortes de Produtos", "Lista de Cortes de Produtos");
  btnCortarProdutoPedido = speedButton(Panel2, "btnCortarProdutoPedido", "Cortar Produto", "Cortar Produto do Pedido");
  btnLiberarPrecoVenda = speedButton(Panel2, "btnLiberarPrecoVenda", "Liberar Preço", "Liberar Preço de Venda");
  qobject_cast<QHBoxLayout*>(Panel2->layout())->addStretch();
  B_Adiciona->onClick = [this](QObject* s) { B_AdicionaClick(s); };
  B_Altera->onClick = [this](QObject* s) { B_AlteraClick(s); };
  B_Exclui->onClick = [this](QObject* s) { B_ExcluiClick(s); };
  PageControl1->onChange = [this](QObject* s) { PageControl1Change(s); };
  // Needs Tab_Produto, Panel2 and the three item buttons already built: it inserts the mix group
  // box just before Panel2 and wires the menu to these buttons.
  CriaAdicaoItens();
}

// --- dataset events ------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeOpen(nexor::db::Dataset&) {
  // The parameter carries the order's index only when the company's country code is 5860; for any
  // other country the context's index is set to 0 and the parameter cleared before the items open.
  nexor::db::Param& indice = Q_Item_Pedido_.paramByName("V_INDICE_DOLAR");
  if (numero(RetornaConfiguracao("CODIGO_PAIS_EMPRESA")) != 5860) {
    Contexto.CodigoIndicePedido = 0;
    indice.clear();
  } else {
    indice.setValue(Value(Contexto.CodigoIndicePedido));
  }
}

// Display masks are set after every open; findField skips a column the statement does not return
// instead of failing.
void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterOpen(nexor::db::Dataset&) {
  auto formato = [this](const char* campo, const char* mascara) {
    if (nexor::db::Field* f = Q_Item_Pedido_.findField(campo)) f->setDisplayFormat(mascara);
  };
  formato("DESCONTO", "#,###,###,##0.00");
  formato("VALOR_UNITARIO", "###,##0.0000");
  formato("VALOR_UNITARIO_FATURAMENTO", "###,##0.0000");
  for (const char* f : {"PRECO_CUSTO", "PESO_MINIMO_EXPEDICAO", "VALOR_TOTAL_FATURAMENTO"}) formato(f, "###,##0.00");
  for (const char* f : {"QUANTIDADE_FATURAMENTO", "QUANTIDADE_AUXILIAR", "QUANTIDADE_EXPEDIDO", "PESO_ITEM"})
    formato(f, "###,###0.000");
  formato("QUANTIDADE_ITEM", "###,##0.#");
  formato("QUANTIDADE_ORIGINAL", "###,##0.000");
  // Totals get three decimals only for country 5860 when the order's index is that country's
  // MOEDA_ESTRANGEIRA1; otherwise two.
  const bool dolar = numero(RetornaConfiguracao("CODIGO_PAIS_EMPRESA")) == 5860 &&
                     numero(RetornaConfiguracao("MOEDA_ESTRANGEIRA1")) == Contexto.CodigoIndicePedido;
  formato("VALOR_TOTAL", dolar ? "###,###0.000" : "#,###,###,##0.00");
  formato("VALOR_TOTAL_GERAL_PEDIDO", dolar ? "###,##0.000" : "###,##0.00");
  // The remaining mix quantity is the expected quantity less the items' total rounded to whole
  // units, never below zero: 100 expected with 62.5 in items rounds to 62 and leaves 38. It is
  // written only while the header is being edited and has that column.
  if (Contexto.vExibirQtdeNegociadaMixProduto && Cabecalho("QUANTIDADE_PREVISTA").isNull() == false &&
      CabecalhoEditando() && MainTable->findField("RESTANTE_MIX_PRODUTO")) {
    const double total =
        Q_Item_Pedido_.isEmpty() ? 0 : numero(Q_Item_Pedido_.fieldByName("TOTAL_QUANTIDADE_ITEM").value());
    MainTable->fieldByName("RESTANTE_MIX_PRODUTO")
        .setValue(Value(std::max(0.0, numero(Cabecalho("QUANTIDADE_PREVISTA")) - nexor::db::roundHalfEven(total, 0))));
  }
  // The unit-variation tables price by the number of items.
  const bool variacao = numero(Cabecalho("VARIACAO_UNIDADE_VENDIDA")) > 0;
  // One switch for both columns: the number of items and the minimum price only matter on a
  // unit-variation table.
  GridItens->setColumnVisible("QUANTIDADE_ITEM_FATOR", variacao);
  GridItens->setColumnVisible("PRECO_MINIMO", variacao);
  // Refills every row's minimum price after each open, since the client columns are never fetched
  // from the database.
  atualizaPrecoMinimoGrid();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeInsert(nexor::db::Dataset&) {
  // Both checks run before the row exists, so a refused insert leaves the dataset as it was.
  if (Cabecalho("SITUACAO_SINTEGRA").toText() == "B") Recusa(MSG_ClienteBloqueadoSefaz, nexor::ui::MessageKind::Error);
  if (Contexto.vExibirQtdeNegociadaMixProduto && numero(Cabecalho("QUANTIDADE_PREVISTA")) <= 0)
    Recusa(MSG_SemQuantidadePrevista, nexor::ui::MessageKind::Error);
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterInsert(nexor::db::Dataset& d) {
  // The item's key comes from the sequence at insert time, before the item form fills anything, so
  // the distribution and export rows can refer to it.
  d.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setValue(Value(ProximoSequencial("nexor_ven.SQ_ITEM_PEDIDO")));
  d.fieldByName("SEQUENCIAL_PEDIDO").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
  d.fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("U");
  d.fieldByName("DESCONTO").setValue(Value(0));
  // Shipping mode "B" when the simplified manual expedition is on or the return-note panel is
  // shown, else "L".
  const bool manual = Contexto.ProcessoSimplificadoExpedicaoManual || nexor::ui::visibleFlag(pnlNotaDevolucao);
  d.fieldByName("MODO_EMBARQUE").setAsString(manual ? "B" : "L");
  d.fieldByName("PRECO_CUSTO").setValue(Value(0));
  d.fieldByName("DESATIVAR_CONTRATO").setValue(Value(0));
  // 1 only when CALCULO_FATURAMENTO is "METODO_J", else 0.
  d.fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA")
      .setValue(Value(RetornaConfiguracao("CALCULO_FATURAMENTO").toText() == "METODO_J" ? 1 : 0));
  // The figures as they stand now, for the checks of the new item.
  if (Credito.Q_Credito_Cliente.active()) {
    Credito.Q_Credito_Cliente.close();
    Credito.Q_Credito_Cliente.open();
  }
}

void TF_DigitacaoPedidoDetalhe::GravaComplementoItem() {
  // Only an order with DISTRIBUICAO_REDE equal to 1 gets a distribution row for the item; called
  // inside the save's transaction, after the item itself is applied.
  if (numero(Cabecalho("DISTRIBUICAO_REDE")) != 1) return;
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_DistribuicaoRedeItem);
  q.paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(Q_Item_Pedido_.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value());
  q.paramByName("SEQUENCIAL_PEDIDO").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
  q.execSql();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterPost(nexor::db::Dataset&) {
  // Decided now, while the item form still shows the stock it checked; ItemGravado shows the
  // warning after the save, and DescartaItemPendente drops it when the save fails.
  avisoEstoquePendente_ = AvisoEstoqueItem();
  // Inside a save (the item form's) the save writes the item and its distribution row, and then
  // tells whether it did (ItemGravado, DescartaItemPendente); a post of its own is written at
  // once, with its distribution row, or not at all.
  if (Data_Base()->inTransaction()) return;
  // The item and its distribution row are written in one transaction: a failure rolls both back,
  // drops the pending total and warning, and rethrows with the item still pending in the cache.
  if (Q_Item_Pedido_.updatesPending()) {
    try {
      TTransacaoGravacao transacao(*Data_Base());
      Q_Item_Pedido_.applyUpdates();
      GravaComplementoItem();
      transacao.Confirma();
    } catch (...) {
      DescartaItemPendente();
      throw;
    }
    // The cache is cleared only after the transaction is confirmed, so a failed commit leaves the
    // item pending instead of lost.
    Q_Item_Pedido_.commitUpdates();
  }
  // Runs even with nothing pending, so the header total, weight and credit are refreshed after
  // every post outside a transaction.
  ItemGravado();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeDelete(nexor::db::Dataset& d) {
  // Kept for the next item save, which receives it through TEstadoDetalheItem in
  // Q_Item_PedidoBeforePost.
  old_sequencial_produto = numero(d.fieldByName("SEQUENCIAL_PRODUTO").value());
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterDelete(nexor::db::Dataset&) {
  // The credit limit must be updated again after any delete.
  vExecutouAtualizacaoLimiteCredCliente = false;
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterScroll(nexor::db::Dataset&) {
  // Skipped while atualizaPrecoMinimoGrid walks every row, so the buttons are not recomputed once
  // per row of that loop.
  if (!Q_Item_Pedido_.active() || atualizandoPrecoMinimo_) return;
  TSituacaoItens s;
  s.Fechado = numero(Cabecalho("FECHADO")) == 1;
  s.Derivado = !Cabecalho("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
  s.CalculoFaturamento = RetornaConfiguracao("CALCULO_FATURAMENTO").toText();
  s.FormaFaturamento = RetornaConfiguracao("forma_faturamento").toText();
  s.Origem = Contexto.origem;
  s.CondicaoPedido = Cabecalho("CONDICAO_PEDIDO").toText();
  s.Refaturado = numero(Cabecalho("PEDIDO_REFATURADO")) == 1;
  s.LacreNulo = Cabecalho("NUMERO_LACRE").isNull();
  s.ModoEmbarque = numero(Cabecalho("MODO_EMBARQUE"));
  s.SituacaoPed = Cabecalho("SITUACAO_PED").toText();
  // Taken from the current row only: the item under the cursor decides whether it is in
  // expedition.
  s.EmExpedicao = !Q_Item_Pedido_.isEmpty() && numero(Q_Item_Pedido_.fieldByName("EXPEDIDO").value()) > 0;
  s.MixNegociado = Contexto.vExibirQtdeNegociadaMixProduto;
  s.TemItens = !Q_Item_Pedido_.isEmpty();
  const TEstadoBotoesItens e = EstadoBotoesItens(s);
  // The panel as a whole is set first, so any single button that EstadoBotoesItens defines
  // afterwards overrides it; states it leaves undefined keep whatever the control had.
  if (e.Panel2.Definido) HabilitaControles(Panel2, e.Panel2.Valor);
  const std::pair<const TEstado*, QWidget*> botoes[] = {{&e.Adiciona, B_Adiciona},
                                                        {&e.Altera, B_Altera},
                                                        {&e.Exclui, B_Exclui},
                                                        {&e.ListaCortes, btnListaCortesProdutos},
                                                        {&e.Cortar, btnCortarProdutoPedido}};
  for (const auto& [estado, botao] : botoes)
    if (estado->Definido) botao->setEnabled(estado->Valor);
  // Looked up by name; when the mix button does not exist or its state is undefined it is left
  // alone.
  if (auto* calcular = findChild<QWidget*>("btnCalcular"); calcular && e.Calcular.Definido)
    calcular->setEnabled(e.Calcular.Valor);
}

void TF_DigitacaoPedidoDetalhe::Q_PesoAfterOpen(nexor::db::Dataset& d) {
  // The first column of the weight query; an empty result shows 0,000.
  const double peso = d.isEmpty() ? 0 : numero(d.field(0).value());
  lblPesoTotal->setText(QString::fromStdString(nexor::db::formatFloat("#,###,###,##0.000", peso)));
}

// --- price list ----------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::abrePrecoTabela(const Value& TabelaPreco, const Value& Produto, const Value& Empresa,
                                                const Value& Cliente, const Value& CondicaoPagamento, const Value& Data,
                                                const Value& Linha, const Value& Regiao, const Value& Representante,
                                                const Value& EspecieCobranca, const Value& Secao, double Peso,
                                                double QuantidadePrevista, const Value& ItemPedido,
                                                const Value& CampanhaFIFO) {
  // Closes, sets every parameter and reopens, so each call replaces the last result; callers read
  // Q_PPL_TABELA_PRECO's current row right after.
  nexor::db::Query& q = Q_PPL_TABELA_PRECO;
  q.close();
  q.paramByName("SEQ_TABELA_PRECO").setValue(TabelaPreco);
  q.paramByName("SEQ_PRODUTO").setValue(Produto);
  q.paramByName("CODIGO_EMPRESA").setValue(Empresa);
  q.paramByName("CODIGO_CLIENTE").setValue(Cliente);
  q.paramByName("SEQ_CONDICAO_PAGAMENTO").setValue(CondicaoPagamento);
  // DATA is typed as a date-time before its value is set.
  q.paramByName("DATA").setDataType(FieldType::DateTime);
  q.paramByName("DATA").setValue(Data);
  q.paramByName("SEQUENCIAL_LINHA").setValue(Linha);
  q.paramByName("SEQUENCIAL_REGIAO_VENDA").setValue(Regiao);
  q.paramByName("CODIGO_REPRESENTANTE").setValue(Representante);
  q.paramByName("SEQ_ESPECIE_COBRANCA").setValue(EspecieCobranca);
  q.paramByName("ID_SECAO_COMERCIAL").setValue(Secao);
  q.paramByName("PESO").setAsFloat(Peso);
  q.paramByName("QUANTIDADE_PREVISTA").setAsFloat(QuantidadePrevista);
  q.paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(ItemPedido);
  q.paramByName("ID_CAMPANHA_FIFO").setValue(CampanhaFIFO);
  q.open();
}

void TF_DigitacaoPedidoDetalhe::atualizaPrecoMinimoGrid() {
  nexor::db::Dataset& d = Q_Item_Pedido_;
  // Nothing to fill while the items are closed, and nothing while a row is being inserted or
  // edited: the loop below moves the cursor over every row.
  if (!d.active()) return;
  if (d.state() != DatasetState::Browse) return;
  const std::string zero = nexor::db::formatFloat("0.0000", 0);
  // On a variation table the panel is hidden before the refill; the cell style shows it again if a
  // row is still under its new minimum.
  if (numero(Cabecalho("VARIACAO_UNIDADE_VENDIDA")) > 0) pnlMensagemGrid->hide();
  // An order counts as open while FECHADO is not above zero.
  const bool aberto = numero(Cabecalho("FECHADO")) <= 0;
  // Fim puts the cursor back on the bookmarked row, turns controls back on and clears the flag
  // when the method ends, including by an exception from the price query.
  const nexor::db::Bookmark onde = d.bookmark();
  atualizandoPrecoMinimo_ = true;
  d.disableControls();
  struct Fim {
    TF_DigitacaoPedidoDetalhe& f;
    nexor::db::Dataset& d;
    nexor::db::Bookmark onde;
    ~Fim() {
      if (!onde.empty() && d.bookmarkValid(onde)) d.gotoBookmark(onde);
      d.enableControls();
      f.atualizandoPrecoMinimo_ = false;
    }
  } fim{*this, d, onde};
  nexor::db::Field& precoMinimoValor = d.fieldByName("PRECO_MINIMO_VALOR");
  nexor::db::Field& texto = d.fieldByName("PRECO_MINIMO");
  for (d.first(); !d.eof(); d.next()) {
    // Every row first gets the zero text and a null value, so a closed order shows "0,0000" and is
    // never coloured red.
    texto.setValue(Value(zero));
    precoMinimoValor.clear();
    if (!aberto) continue;
    // In mix mode the price is asked for the larger of the expected quantity and the items' total:
    // 100 expected with 120 in items asks for 120. Otherwise the item's own number of items is
    // used.
    const double quantidade =
        Contexto.vExibirQtdeNegociadaMixProduto
            ? std::max(numero(Cabecalho("QUANTIDADE_PREVISTA")), numero(d.fieldByName("TOTAL_QUANTIDADE_ITEM").value()))
            : numero(d.fieldByName("QUANTIDADE_ITEM_FATOR").value());
    // The item's own price table when it has one, else the header's.
    const Value tabela = d.fieldByName("SEQUENCIAL_TABELA_PRECO").isNull()
                             ? Cabecalho("SEQUENCIAL_TABELA_PRECO")
                             : d.fieldByName("SEQUENCIAL_TABELA_PRECO").value();
    abrePrecoTabela(tabela, d.fieldByName("SEQUENCIAL_PRODUTO").value(), Cabecalho("CODIGO_EMPRESA"),
                    Cabecalho("CODIGO_CLIENTE"), Cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"), Cabecalho("DATA_EMISSAO"),
                    d.fieldByName("SEQUENCIAL_LINHA").value(), Cabecalho("SEQUENCIAL_REGIAO_VENDA"),
                    Cabecalho("CODIGO_REPRESENTANTE"), Cabecalho("ID_ESPECIE_COBRANCA"),
                    Cabecalho("ID_SECAO_COMERCIAL"), 0, quantidade, d.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value(),
                    d.fieldByName("ID_CAMPANHA_FIFO").value());
    // An empty price list result gives a minimum of 0.
    const double minimo =
        Q_PPL_TABELA_PRECO.isEmpty() ? 0 : numero(Q_PPL_TABELA_PRECO.fieldByName("PRECO_MINIMO").value());
    texto.setValue(Value(nexor::db::formatFloat(FMT_PrecoMinimo, minimo)));
    precoMinimoValor.setValue(Value(minimo));
  }
}

// --- item buttons --------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVDblClick(QObject*) { B_Altera->click(); }

// Deletes the current item with its export, expedition and distribution rows, and lowers the
// header total, all in one transaction.
void TF_DigitacaoPedidoDetalhe::ExcluiItem() {
  nexor::db::Query& itens = Q_Item_Pedido_;
  // A failure gives back exactly the deleted item only when nothing else is pending.
  if (itens.updatesPending()) Recusa(MSG_ItensPendentes);
  const Value item = itens.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value();
  const double valorItem = numero(itens.fieldByName("VALOR_TOTAL").value());
  // While the header is being edited its total is lowered and saved with the delete: a total of
  // 500 with an item of 120 is saved as 380.
  const bool cabecalho = CabecalhoEditando();
  nexor::db::Field* total = cabecalho ? MainTable->findField("VALOR_TOTAL") : nullptr;
  const Value totalAntes = total ? total->value() : Value();
  // Opened outside the try, so the catch below can undo it whatever step failed.
  TTransacaoGravacao transacao(*Data_Base());
  try {
    // The lowered total goes with the header's save, in the delete's transaction.
    if (cabecalho) {
      if (total) total->setValue(Value(numero(totalAntes) - valorItem));
      MainTable->post();
      MainTable->applyUpdates();
      OnCommit(false);
    }
    // The item's dependent rows go before the item itself.
    nexor::db::Query exportacao(Data_Base());
    exportacao.sql().setText(SQL_ExcluiExportacaoItem);
    exportacao.paramByName("sequencial_item_pedido").setValue(item);
    exportacao.execSql();
    ExcluiExpedicaoItem(item);
    nexor::db::Query distribuicao(Data_Base());
    distribuicao.sql().setText(SQL_ExcluiDistribuicaoRedeItem);
    distribuicao.paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(item);
    distribuicao.execSql();
    // The delete goes into the cache first and applyUpdates then runs the delete statement inside
    // the transaction.
    itens.deleteRecord();
    itens.applyUpdates();
    transacao.Confirma();
  } catch (...) {
    // On failure the transaction is undone, the cached delete is cancelled so the row comes back,
    // and the header returns to edit with its old total before the error is rethrown.
    transacao.Desfaz();
    itens.cancelUpdates();
    if (cabecalho) {
      if (MainTable->state() == DatasetState::Browse) MainTable->edit();
      if (total) total->setValue(totalAntes);
    }
    throw;
  }
  // Both caches are committed only after the transaction is confirmed.
  itens.commitUpdates();
  if (cabecalho) {
    MainTable->commitUpdates();
    // The header goes back into edit, as the form keeps it while the order is typed.
    MainTable->edit();
  }
  // The items are reread from the database and the payment condition and credit follow the new
  // total.
  ReabreItens();
  HabilitaCondicaoPagamento();
  AtualizaCreditoCliente();
}

// --- adding and changing items -------------------------------------------------------------------

namespace {

const char* const MSG_InformeQuantidadePrevista = "Por favor Informe a Quantidade Prevista, não pode ser 0";
const char* const MSG_CabecalhoDescartado =
    "Este pedido não pode mais ser alterado. As alterações do cabeçalho serão descartadas.";
const char* const MSG_EmExpedicao1 = "ATENÇÃO: O produto ";
const char* const MSG_EmExpedicao2 = " encontra-se em expedição! Não será possível realizar o corte de produtos.";
const char* const MSG_MixNaoAtingido =
    "ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar a quantidade prevista e "
    "prosseguir?\r\n(Obs: O Valor Unitário Mínimo será calculado com base na nova quantidade prevista).";

// The company the price list reads: the list's, else the order's.
Value empresaLista(const TContextoPedido& c, const Value& Pedido) {
  // Uses the list's company only when the context has an open, non-empty company query; a null
  // pointer, a closed query or no row fall back to the order's company.
  const nexor::db::Query* e = c.Q_Empresa;
  return e && e->active() && !e->isEmpty() ? e->fieldByName("CODIGO_EMPRESA").value() : Pedido;
}

// The item menu's shortcuts belong to the grid while it has the focus: the form's own "Ins" (a
// new order) does not take them.
class AtalhosItens : public QObject {
 public:
  // Parented to the grid and installed on it, so the shortcuts act only while the grid has the
  // focus.
  AtalhosItens(QWidget* grade, std::vector<std::pair<QKeySequence, nexor::ui::MenuItem*>> atalhos)
      : QObject(grade), atalhos_(std::move(atalhos)) {
    grade->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // A ShortcutOverride is accepted so the window's shortcut on the same key does not fire; the
    // following KeyPress then clicks the menu item, only when it is enabled, with any error
    // handled by runGuarded.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    const QKeySequence tecla(k->keyCombination());
    for (const auto& [atalho, item] : atalhos_) {
      if (atalho != tecla) continue;
      event->accept();
      if (event->type() == QEvent::KeyPress && item->isEnabled()) nexor::ui::runGuarded([&] { item->click(); });
      // Only the KeyPress is consumed; the override returns false after accepting, so Qt still
      // delivers the key to the grid as a KeyPress.
      return event->type() == QEvent::KeyPress;
    }
    return false;
  }

 private:
  std::vector<std::pair<QKeySequence, nexor::ui::MenuItem*>> atalhos_;
};

}  // namespace

void TF_DigitacaoPedidoDetalhe::CriaAdicaoItens() {
  using namespace nexor::ui;
  B_Adiciona->setToolTip("Inclui Itens Pedido");
  B_Altera->setToolTip("Altera Itens Pedido");
  B_Exclui->setToolTip("Exclui Itens Pedido");

  // The negotiated quantity of a mix order, above the item buttons.
  gbQtdeNegociadaMixProduto = groupBox(Tab_Produto, "gbQtdeNegociadaMixProduto",
                                       "Quantidade Negociada Por Pedido (Mix de Produtos)", Qt::Horizontal);
  // The group box is moved in the tab's layout to just before Panel2, so it sits above the item
  // buttons instead of after them.
  if (auto* pagina = qobject_cast<QBoxLayout*>(Tab_Produto->layout())) {
    pagina->removeWidget(gbQtdeNegociadaMixProduto);
    pagina->insertWidget(pagina->indexOf(Panel2), gbQtdeNegociadaMixProduto);
  }
  label(gbQtdeNegociadaMixProduto, "lblQuantidadePrevista", "Quantidade Prevista");
  edtQuantidadePrevista = make<DbEdit>(gbQtdeNegociadaMixProduto, "edtQuantidadePrevista");
  edtQuantidadePrevista->setDataSource(Contexto.DS_MainTable);
  edtQuantidadePrevista->setDataField("QUANTIDADE_PREVISTA");
  edtQuantidadePrevista->setMaximumWidth(100);
  label(gbQtdeNegociadaMixProduto, "lblRestanteMix", "Restante");
  DBTextRestanteMix = make<DbLabel>(gbQtdeNegociadaMixProduto, "DBTextRestanteMix");
  DBTextRestanteMix->setDataSource(Contexto.DS_MainTable);
  DBTextRestanteMix->setDataField("RESTANTE_MIX_PRODUTO");
  DBTextRestanteMix->setMinimumWidth(80);
  btnCalcular = speedButton(gbQtdeNegociadaMixProduto, "btnCalcular", "&Calcular",
                            "Calcula Preço Mínimo para os itens do pedido");
  qobject_cast<QHBoxLayout*>(gbQtdeNegociadaMixProduto->layout())->addStretch();
  // Hidden until atualizaControlesMixProduto finds a mix order.
  gbQtdeNegociadaMixProduto->hide();
  // edtQuantidadePrevistaExit always returns true, so leaving the field is never blocked.
  events(edtQuantidadePrevista).onExit = [this](QObject* s) { return edtQuantidadePrevistaExit(s); };
  btnCalcular->onClick = [this](QObject* s) { btnCalcularClick(s); };

  // The grid's menu.
  PopupMenu5 = new QMenu(this);
  PopupMenu5->setObjectName("PopupMenu5");
  Adiciona2 = menuItem(PopupMenu5, "Adiciona2", "&Adiciona\tIns");
  Modifica2 = menuItem(PopupMenu5, "Modifica2", "&Modifica\tCtrl+Enter");
  Exclui2 = menuItem(PopupMenu5, "Exclui2", "Exclui\tCtrl+Del");
  ListadeCortesdeProdutos1 = menuItem(PopupMenu5, "ListadeCortesdeProdutos1", "Lista de Cortes de Produtos");
  CortarProduto1 = menuItem(PopupMenu5, "CortarProduto1", "Cortar Produto");
  Adiciona2->onClick = [this](QObject*) { B_Adiciona->click(); };
  Exclui2->onClick = [this](QObject*) { B_Exclui->click(); };
  ListadeCortesdeProdutos1->onClick = [this](QObject*) { btnListaCortesProdutos->click(); };
  CortarProduto1->onClick = [this](QObject*) { btnCortarProdutoPedido->click(); };
  QWidget* grade = GridItens->table();
  grade->setContextMenuPolicy(Qt::CustomContextMenu);
  // Each time the menu opens it copies the enabled state of the buttons, so it never offers an
  // action the buttons refuse.
  QObject::connect(grade, &QWidget::customContextMenuRequested, PopupMenu5, [this, grade](const QPoint& p) {
    Adiciona2->setEnabled(B_Adiciona->isEnabled());
    Exclui2->setEnabled(B_Exclui->isEnabled());
    // The cut entries follow their buttons: shown only where the company cuts orders.
    for (auto [m, b] : {std::pair{ListadeCortesdeProdutos1, btnListaCortesProdutos},
                        std::pair{CortarProduto1, btnCortarProdutoPedido}}) {
      m->setVisible(nexor::ui::visibleFlag(b));
      m->setEnabled(b->isEnabled());
    }
    PopupMenu5->popup(grade->mapToGlobal(p));
  });
  // Ins adds, Ctrl+Del deletes and Ctrl+Enter is bound to Modifica2, taken from the grid before
  // the form sees them.
  new AtalhosItens(grade, {{QKeySequence(Qt::Key_Insert), Adiciona2},
                           {QKeySequence(Qt::ControlModifier | Qt::Key_Delete), Exclui2},
                           {QKeySequence(Qt::ControlModifier | Qt::Key_Return), Modifica2}});
}

void TF_DigitacaoPedidoDetalhe::CicloItem(const std::function<void()>& Corpo) {
  // Only one item cycle at a time: a second click while the item form is open does nothing.
  // btnCalcularClick uses the same flag.
  if (cicloItem_) return;
  cicloItem_ = true;
  // The clean-up frees the item form, clears the flag and rereads the items, after a normal end
  // and after a failure alike.
  auto fim = [this] {
    F_DigitacaoPedidoDetalheProduto.reset();
    cicloItem_ = false;
    ReabreItens();
  };
  try {
    // A new item form for every cycle, freed at its end.
    F_DigitacaoPedidoDetalheProduto = std::make_unique<TF_DigitacaoPedidoDetalheProduto>(Contexto, *this, this);
    Corpo();
  } catch (...) {
    // The error reaches the error form after the clean-up.
    nexor::ui::runGuarded(fim);
    throw;
  }
  fim();
}

void TF_DigitacaoPedidoDetalhe::GravaCabecalhoItem(bool ModificaItem, bool SeAlteravel) {
  // Nothing to save while the header is not being edited.
  if (!CabecalhoEditando()) return;
  modifica_item = ModificaItem;
  // With SeAlteravel false the header is always saved; with true it is saved only while
  // alterarPedido allows changes, and otherwise its typed changes are cancelled.
  if (!SeAlteravel || alterarPedido) {
    Grava();
  } else {
    // The order may no longer be changed: what was typed into the header is not lost unannounced.
    if (CabecalhoPedido.Alterado())
      nexor::ui::messageDlg(MSG_CabecalhoDescartado, nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
    MainTable->cancel();
  }
  // The header is always left in edit, whichever branch ran.
  MainTable->edit();
}

void TF_DigitacaoPedidoDetalhe::TravaClienteAgente() {
  // Client and agent stay locked while the order has any item, so the items' prices cannot be left
  // under another client.
  const bool temItens = Q_Item_Pedido_.active() && !Q_Item_Pedido_.isEmpty();
  for (QWidget* campo : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(DBEdit4)}) {
    campo->setEnabled(!temItens);
    ColoreCampo(campo, !temItens);
  }
  B_Cliente->setEnabled(!temItens);
  if (temItens) {
    b_representante->setEnabled(false);
    realiza_consulta = false;
  } else {
    // With items the representative is locked; without them it is free except under filter "E"
    // while the representative is typing, and types "S" and "G" are always free.
    b_representante->setEnabled(!(vFiltro_digitacao_pedido == "E" && vRepresentanteDigitando) ||
                                vTipoRepresentante == "S" || vTipoRepresentante == "G");
  }
}

void TF_DigitacaoPedidoDetalhe::B_AdicionaClick(QObject*) {
  // The expected quantity counts as a number: "0,000" is no quantity either.
  if (Contexto.vExibirQtdeNegociadaMixProduto &&
      (edtQuantidadePrevista->text().trimmed().isEmpty() || numero(Cabecalho("QUANTIDADE_PREVISTA")) <= 0)) {
    nexor::ui::messageDlg(MSG_InformeQuantidadePrevista, nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
    return;
  }
  Visualiza_Descontos();
  CicloItem([this] {
    // A disabled button ends the cycle without opening the form; the cycle still frees the form
    // and rereads the items.
    if (!B_Adiciona->isEnabled()) return;
    // The header is saved before a new item whether or not the order may still be changed.
    GravaCabecalhoItem(false, false);
    // Pending edits of other items are dropped before the new row is started.
    Q_Item_Pedido_.cancelUpdates();
    F_DigitacaoPedidoDetalheProduto->NovoRegistro(Q_Item_Pedido_);
  });
  TravaClienteAgente();
}

void TF_DigitacaoPedidoDetalhe::B_AlteraClick(QObject*) {
  // With no items there is nothing to change; only realiza_consulta is set.
  if (!Q_Item_Pedido_.active() || Q_Item_Pedido_.isEmpty()) {
    realiza_consulta = true;
    return;
  }
  realiza_consulta = false;
  CicloItem([this] {
    if (!B_Altera->isEnabled()) return;
    // The item keeps its row across the header's save.
    const Value item = Q_Item_Pedido_.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value();
    GravaCabecalhoItem(true, true);
    // The item is gone after the save: nothing is opened.
    if (!Q_Item_Pedido_.locate("SEQUENCIAL_ITEM_PEDIDO", item)) return;
    struct Fim {
      bool& m;
      ~Fim() { m = false; }
    } fim{modifica_item};
    modifica_item = true;
    F_DigitacaoPedidoDetalheProduto->AlteraRegistro(Q_Item_Pedido_);
  });
}

void TF_DigitacaoPedidoDetalhe::B_ExcluiClick(QObject*) {
  if (!Q_Item_Pedido_.active() || Q_Item_Pedido_.isEmpty()) {
    realiza_consulta = true;
    return;
  }
  realiza_consulta = false;
  CicloItem([this] {
    if (!B_Exclui->isEnabled()) return;
    // The delete runs only after a Yes to the confirmation.
    if (nexor::ui::messageDlg(siLang_F_DetailGrid5->message("IDS_0"), nexor::ui::MessageKind::Confirmation,
                              nexor::ui::buttons::YesNo) != nexor::ui::ModalResult::Yes)
      return;
    ExcluiItem();
  });
  TravaClienteAgente();
}

// Returns true when the item may be cut, that is when it has no row or no TEM_ITEM_LOTE above zero
// in expedition; otherwise shows which product is in expedition and returns false.
bool TF_DigitacaoPedidoDetalhe::verificaItemEmExpedicao(const std::string& Descricao, double Item) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_ItemEmExpedicao);
  q.paramByName("sequencial_item_pedido").setValue(Value(Item));
  q.open();
  if (q.isEmpty() || numero(q.fieldByName("TEM_ITEM_LOTE").value()) <= 0) return true;
  // The product as the statement names it: its code and description.
  const std::string produto = q.fieldByName("DESCRICAO").isNull() ? Descricao : q.fieldByName("DESCRICAO").asString();
  nexor::ui::messageDlg(MSG_EmExpedicao1 + produto + MSG_EmExpedicao2, nexor::ui::MessageKind::Information,
                        nexor::ui::buttons::Ok);
  return false;
}

// --- the item's save -----------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforePost(nexor::db::Dataset& d) {
  // The pending total and stock warning of any earlier post are dropped before this item is
  // checked.
  totalItemPendente_.reset();
  avisoEstoquePendente_ = false;
  TF_DigitacaoPedidoDetalheProduto* form = F_DigitacaoPedidoDetalheProduto.get();
  // A hidden item form counts as no form: the checks then run without its controls.
  if (form && !form->isVisible()) form = nullptr;
  const std::unique_ptr<IFormularioItem> formulario = form ? form->FormularioGravacao() : nullptr;
  TParametrosGravacaoItem p;
  p.limite_itens_pedido = limite_itens_pedido;
  p.v_codigo_pais_empresa = v_codigo_pais_empresa;
  p.v_total_itens_nota = v_total_itens_nota;
  p.vExigeInfPedidoCompraXML = vExigeInfPedidoCompraXML;
  p.vExigeInfQtdeAuxiliar = vExigeInfQtdeAuxiliar;
  p.sequencial_linha = sequencial_linha;
  p.Origem = Contexto.origem;
  p.MixNegociado = Contexto.vExibirQtdeNegociadaMixProduto;
  p.ExpedicaoManualSimplificada = Contexto.ProcessoSimplificadoExpedicaoManual;
  p.ItemPedidoAbaixoTabela = ParametroVenda("item_pedido_abaixo_tabela");
  p.Empresa = empresaLista(Contexto, Cabecalho("CODIGO_EMPRESA"));
  // The checks read and change this state; it is copied back into the form's fields right after.
  TEstadoDetalheItem estado{old_sequencial_produto, vExecutouAtualizacaoLimiteCredCliente, necessitaAprovacao};
  const TAbrePrecoTabela abre = [this](const TArgumentosPreco& a) -> const nexor::db::Dataset& {
    abrePrecoTabela(a.Tabela, a.Produto, a.Empresa, a.Cliente, a.Condicao, a.Data, a.Linha, a.Regiao, a.Representante,
                    a.Especie, a.Secao, a.Peso, a.Quantidade, a.Item, a.Campanha);
    return Q_PPL_TABELA_PRECO;
  };
  const TResultadoGravacaoItem r = ValidaGravacaoItem(d, CabecalhoPedido, p, estado, *this, formulario.get(), abre);
  old_sequencial_produto = estado.old_sequencial_produto;
  vExecutouAtualizacaoLimiteCredCliente = estado.vExecutouAtualizacaoLimiteCredCliente;
  necessitaAprovacao = estado.necessitaAprovacao;
  // Warnings are shown before the refusal, so they appear even when the item is refused.
  for (const TMensagemRegra& aviso : r.Avisos) nexor::ui::messageDlg(aviso.Texto, aviso.Tipo, nexor::ui::buttons::Ok);
  if (r.Recusa) {
    const TRecusaItem& x = *r.Recusa;
    // A silent refusal aborts the post with no message; an exception refusal raises a database
    // error with the text; any other shows the message, with its title when it has one, focuses
    // the control named and then aborts.
    if (x.Silenciosa) throw nexor::db::Abort();
    if (x.Excecao) throw nexor::db::Error(0, x.Texto);
    if (x.Titulo.empty()) {
      nexor::ui::messageDlg(x.Texto, x.Tipo, nexor::ui::buttons::Ok);
    } else {
      nexor::ui::messageBox(x.Texto, x.Titulo, x.Tipo, nexor::ui::buttons::Ok);
    }
    if (form) form->FocaRecusa(x.Foco);
    throw nexor::db::Abort();
  }
  // The change to the header total is applied only once the item is saved, by ItemGravado.
  totalItemPendente_ = r.Delta;
  // The quantity before this edit; 0 for a new item.
  quantidadeAntigaItem_ = d.state() == DatasetState::Edit ? numero(d.fieldByName("QUANTIDADE").oldValue()) : 0;
}

bool TF_DigitacaoPedidoDetalhe::AvisoEstoqueItem() const {
  const nexor::db::Dataset& item = Q_Item_Pedido_;
  const TF_DigitacaoPedidoDetalheProduto* form = F_DigitacaoPedidoDetalheProduto.get();
  TEntradaAvisoEstoque e;
  // The warning depends on the automatic cut, the shipping mode, whether the item is sold by
  // weight, the quantities old and new and, while the item form is shown, its available figures.
  e.CorteAutomatico = ParametroVenda("corte_automatico_pedido") == 1;
  e.ModoEmbarque = item.fieldByName("MODO_EMBARQUE").asString();
  e.FormularioAberto = form && form->isVisible();
  e.PorPeso = ItemPorPeso(item.fieldByName("TIPO_UNIDADE_MEDIDA").asString());
  if (e.FormularioAberto) {
    // The figures the form shows: the sales quota where it validates the stock, else the
    // commercial stock.
    const bool cota = nexor::ui::visibleFlag(form->gbEstoqueDisponibilidade);
    const nexor::db::Query& q = cota ? form->Q_Disponibilidade : form->Q_Estoque_venda;
    if (q.active() && !q.isEmpty()) {
      e.DisponivelCaixa = numero(q.fieldByName(cota ? "DISPONIVEL" : "DISPONIVEL_CAIXA").value());
      e.DisponivelPeso = numero(q.fieldByName("DISPONIVEL_PESO").value());
    }
  }
  e.ModificaItem = modifica_item;
  e.QuantidadeAntiga = quantidadeAntigaItem_;
  e.QuantidadeNova = numero(item.fieldByName("QUANTIDADE").value());
  return AvisoEstoqueInsuficiente(e);
}

void TF_DigitacaoPedidoDetalhe::ItemGravado() {
  // The delta is used once: reset before the header is touched, so a second call adds nothing.
  if (totalItemPendente_) {
    const double delta = *totalItemPendente_;
    totalItemPendente_.reset();
    if (nexor::db::Field* total = MainTable && MainTable->active() ? MainTable->findField("VALOR_TOTAL") : nullptr) {
      if (MainTable->state() == DatasetState::Browse) MainTable->edit();
      // Added to the header total and rounded to two decimals half to even: 380.00 plus 45.25
      // gives 425.25.
      total->setValue(Value(nexor::db::roundHalfEven(numero(total->value()) + delta, 2)));
    }
  }
  // The total weight is reread for the order.
  Q_Peso.close();
  Q_Peso.paramByName("SEQUENCIAL_PEDIDO").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
  Q_Peso.open();
  vExecutouAtualizacaoLimiteCredCliente = false;
  HabilitaCondicaoPagamento();
  AtualizaCreditoCliente();
  // The stock warning decided after the post is shown only now, once the item is written.
  if (avisoEstoquePendente_) {
    avisoEstoquePendente_ = false;
    nexor::ui::messageDlg(MSG_EstoqueInsuficiente, nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
  }
}

void TF_DigitacaoPedidoDetalhe::DescartaItemPendente() {
  // Called when a save fails: neither the total change nor the stock warning of the lost item is
  // applied.
  totalItemPendente_.reset();
  avisoEstoquePendente_ = false;
}

// --- negotiated mix ------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::atualizaControlesMixProduto() {
  // The mix controls are shown only for an order not derived from another and only in
  // negotiated-mix mode; otherwise the expected quantity counts as given.
  const bool visivel = Cabecalho("SEQUENCIAL_PEDIDO_ORIGEM").isNull() && Contexto.vExibirQtdeNegociadaMixProduto;
  gbQtdeNegociadaMixProduto->setVisible(visivel);
  const bool fechado = numero(Cabecalho("FECHADO")) == 1;
  if (visivel) {
    QuantidadePrevista_OK = numero(Cabecalho("QUANTIDADE_PREVISTA")) > 0;
    // Recalculation needs an open order with items; a closed order's expected quantity is
    // read-only and coloured as such.
    btnCalcular->setEnabled(!fechado && Q_Item_Pedido_.active() && !Q_Item_Pedido_.isEmpty());
    edtQuantidadePrevista->setReadOnly(fechado);
    ColoreCampo(edtQuantidadePrevista, !fechado);
  } else {
    QuantidadePrevista_OK = true;
  }
  // The close button becomes the reopen button on a closed order.
  B_FecharPedido->setText(fechado ? "&Reabrir" : "&Fechar");
}

bool TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit(QObject*) {
  // Outside mix mode, or with no header dataset, leaving the field does nothing.
  if (!Contexto.vExibirQtdeNegociadaMixProduto || !MainTable) return true;
  if (MainTable->state() == DatasetState::Browse) MainTable->edit();
  const double total = Q_Item_Pedido_.active() && !Q_Item_Pedido_.isEmpty()
                           ? numero(Q_Item_Pedido_.fieldByName("TOTAL_QUANTIDADE_ITEM").value())
                           : 0;
  const double prevista = numero(Cabecalho("QUANTIDADE_PREVISTA"));
  // The remaining quantity uses the same rounding as after an open: 50 expected with 49.5 in items
  // rounds to 50 and leaves 0; with 48.5 it rounds to 48 and leaves 2.
  if (nexor::db::Field* restante = MainTable->findField("RESTANTE_MIX_PRODUTO"))
    restante->setValue(Value(std::max(0.0, prevista - nexor::db::roundHalfEven(total, 0))));
  QuantidadePrevista_OK = prevista > 0;
  VerificaCabecalhoCompleto();
  // The minimum prices depend on the expected quantity, so they are refilled.
  atualizaPrecoMinimoGrid();
  return true;
}

void TF_DigitacaoPedidoDetalhe::btnCalcularClick(QObject*) {
  // Shares the flag with CicloItem, so it does nothing while an item cycle or another
  // recalculation runs.
  if (!btnCalcular->isEnabled() || cicloItem_) return;
  // One recalculation at a time: a click while it runs (a question is open) does nothing.
  cicloItem_ = true;
  struct Fim {
    bool& c;
    ~Fim() { c = false; }
  } fim{cicloItem_};
  nexor::db::Dataset& itens = Q_Item_Pedido_;
  const double totalItens =
      itens.active() && !itens.isEmpty() ? numero(itens.fieldByName("TOTAL_QUANTIDADE_ITEM").value()) : 0;
  // When the items fall short of the expected quantity, the user must agree to lower it to the
  // items' total: 100 expected with 80 in items becomes 80 with nothing remaining. A No ends the
  // recalculation.
  if (numero(Cabecalho("RESTANTE_MIX_PRODUTO")) > 0) {
    if (nexor::ui::messageDlg(MSG_MixNaoAtingido, nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNo) !=
        nexor::ui::ModalResult::Yes)
      return;
    if (CabecalhoEditando()) {
      GravaCabecalhoItem(true, true);
      MainTable->fieldByName("QUANTIDADE_PREVISTA").setValue(Value(nexor::db::roundHalfEven(totalItens, 0)));
      if (nexor::db::Field* restante = MainTable->findField("RESTANTE_MIX_PRODUTO")) restante->setValue(Value(0));
    }
  }
  // Saves the header, with any new expected quantity, when the order may still be changed.
  GravaCabecalhoItem(false, true);
  nexor::ui::runGuarded([&] { setActiveControl(GridItens); });
  // Pending item edits are dropped; the prices are written straight to the database below.
  itens.cancelUpdates();
  // Every item is repriced or none: a failure half-way leaves the order's prices as they were.
  {
    itens.disableControls();
    struct Liga {
      nexor::db::Dataset& d;
      // Controls are turned back on when the block ends, also when a statement fails.
      ~Liga() { d.enableControls(); }
    } liga{itens};
    TTransacaoGravacao transacao(*Data_Base());
    nexor::db::Query grava(Data_Base());
    grava.sql().setText(SQL_AtualizaPrecoMixItem);
    for (itens.first(); !itens.eof(); itens.next()) {
      // A cancelled item is no longer sold: its price stays as it was.
      if (itens.fieldByName("ROTULO").value().toText() == "CANCELADO") continue;
      abrePrecoTabela(Cabecalho("SEQUENCIAL_TABELA_PRECO"), itens.fieldByName("SEQUENCIAL_PRODUTO").value(),
                      empresaLista(Contexto, Cabecalho("CODIGO_EMPRESA")), Cabecalho("CODIGO_CLIENTE"),
                      Cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"), Cabecalho("DATA_EMISSAO"),
                      itens.fieldByName("SEQUENCIAL_LINHA").value(), Cabecalho("SEQUENCIAL_REGIAO_VENDA"),
                      Cabecalho("CODIGO_REPRESENTANTE"), Cabecalho("ID_ESPECIE_COBRANCA"),
                      Cabecalho("ID_SECAO_COMERCIAL"), 0, numero(itens.fieldByName("TOTAL_QUANTIDADE_ITEM").value()),
                      itens.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value(),
                      itens.fieldByName("ID_CAMPANHA_FIFO").value());
      const nexor::db::Query& lista = Q_PPL_TABELA_PRECO;
      // Items with no price list row or no minimum above zero keep their prices.
      if (lista.isEmpty() || numero(lista.fieldByName("PRECO_MINIMO").value()) <= 0) continue;
      grava.paramByName("PRECO_MINIMO").setValue(lista.fieldByName("PRECO_MINIMO").value());
      grava.paramByName("PESO_MINIMO_NEGOCIADO").setValue(lista.fieldByName("PESO_MINIMO_NEGOCIADO").value());
      grava.paramByName("PRECO_MINIMO_TABELA").setValue(lista.fieldByName("PRECO_MINIMO_TABELA").value());
      grava.paramByName("SEQUENCIAL_ITEM_PEDIDO").setValue(itens.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value());
      grava.execSql();
    }
    transacao.Confirma();
  }
  // The items are reread to get the new prices and the order's total.
  ReabreItens();
  // The order's total follows the new prices.
  if (nexor::db::Field* total = MainTable && CabecalhoEditando() ? MainTable->findField("VALOR_TOTAL") : nullptr)
    total->setValue(itens.isEmpty() ? Value(0) : itens.fieldByName("VALOR_TOTAL_GERAL_PEDIDO").value());
  // The client's credit follows the new total.
  AtualizaCreditoCliente();
}
