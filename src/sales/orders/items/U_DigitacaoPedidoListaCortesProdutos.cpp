/*
 * Shows the cut items of the order's customer in two tabs, pending and discarded, and lets the
 * user discard or recover the ticked pending ones. Before each open, both queries bind the
 * header's customer and order, and whether "Meu Pedido" is chosen. Both reopen together on show
 * and on each filter click. Discard and recovery turn the grid's ticks into a TSelecaoCortes, load
 * the chosen items into IN-list 19 and run a database block outside any transaction. Alterado
 * starts false on each show and turns true after either block; recovery also checks credit through
 * Credito and then closes.
 */
#include "sales/orders/items/U_DigitacaoPedidoListaCortesProdutos.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <stdexcept>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/U_ClausulaIn.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/items/U_DigitacaoPedidoListaCortesProdutosSQL.h"

namespace {

// The IN-list key of the cuts marked in the list.
constexpr int ChaveCortes = 19;

using nexor::ui::SummaryKind;

// The list is cleared first, so it holds only this selection. For example, items 4 and 7 give list
// 19 exactly those two values.
void preencheClausulaIn(const std::vector<double>& Itens) {
  LimpaClausulaIn(ChaveCortes);
  for (double i : Itens) InsereClausulaIn(ChaveCortes, nexor::db::Value(i));
}

void formato(nexor::db::Dataset& d, const char* campo, const char* mascara) {
  // A field the query does not return is skipped, so both lists can share the mask calls.
  if (nexor::db::Field* f = d.findField(campo)) f->setDisplayFormat(mascara);
}

}  // namespace

TF_DigitacaoPedidoListaCortesProdutos::TF_DigitacaoPedidoListaCortesProdutos(nexor::db::Dataset& Cabecalho,
                                                                             ICreditoCortes& Credito, QWidget* parent)
    : TF_Single_Form5(parent, "F_DigitacaoPedidoListaCortesProdutos"),
      MainTable(Cabecalho),
      Credito(Credito),
      Q_Pendentes(Data_Base()),
      DS_Pendentes(&Q_Pendentes),
      Q_Descartados(Data_Base()),
      DS_Descartados(&Q_Descartados) {
  using namespace nexor::ui;
  setWindowTitle("Lista de Cortes de Produtos");
  btnRecuperar = speedButton(ToolBar1, "btnRecuperar", "&Recuperar", "Recuperar Produto");
  btnDescartar = speedButton(ToolBar1, "btnDescartar", "&Descartar", "Descartar Produto");
  // Taking B_Sair out and adding it back moves it after the two new buttons. The menu items go
  // before Sair1 in the same way.
  ToolBar1->layout()->removeWidget(B_Sair);
  ToolBar1->layout()->addWidget(B_Sair);
  Recuperar1 = menuItem(PopupMenu3, "Recuperar1", "Recuperar ");
  Descartar1 = menuItem(PopupMenu3, "Descartar1", "Descartar");
  PopupMenu3->insertAction(Sair1, Recuperar1);
  PopupMenu3->insertAction(Sair1, Descartar1);

  Q_Pendentes.setName("Q_Pendentes");
  Q_Pendentes.sql().setText(SQL_CortesPendentes);
  // The marks are the grid's; nothing of the list is ever written through it.
  Q_Pendentes.setCachedUpdates(true);
  Q_Pendentes.setUpdateObject(&UPD_Pendentes);
  Q_Pendentes.beforeOpen = [this](nexor::db::Dataset& d) { Q_PendentesBeforeOpen(d); };
  Q_Pendentes.afterOpen = [this](nexor::db::Dataset& d) { Q_PendentesAfterOpen(d); };
  Q_Descartados.setName("Q_Descartados");
  Q_Descartados.sql().setText(SQL_CortesDescartados);
  Q_Descartados.setCachedUpdates(true);
  Q_Descartados.beforeOpen = [this](nexor::db::Dataset& d) { Q_DescartadosBeforeOpen(d); };
  Q_Descartados.afterOpen = [this](nexor::db::Dataset& d) { Q_DescartadosAfterOpen(d); };

  rdgTipoFiltro = groupBox(this, "rdgTipoFiltro", "Filtro", Qt::Horizontal);
  rdgTipoFiltroItens = new QButtonGroup(this);
  rdgTipoFiltroItens->addButton(radioButton(rdgTipoFiltro, "rdgTipoFiltro_Todos", "Todos"), 0);
  rdgTipoFiltroItens->addButton(radioButton(rdgTipoFiltro, "rdgTipoFiltro_MeuPedido", "Meu Pedido"), 1);
  static_cast<QBoxLayout*>(rdgTipoFiltro->layout())->addStretch(1);
  rdgTipoFiltroItens->button(0)->setChecked(true);
  // Each radio click reopens both lists, with any failure caught by runGuarded.
  connect(rdgTipoFiltroItens, &QButtonGroup::idClicked, this,
          [this](int) { runGuarded([&] { rdgTipoFiltroClick(rdgTipoFiltro); }); });

  pgcCortes = pageControl(this, "pgcCortes");
  tabPendentes = tabSheet(pgcCortes, "tabPendentes", "Pendentes");
  tabDescartados = tabSheet(pgcCortes, "tabDescartados", "Descartados");
  criaPendentes();
  criaDescartados();

  btnRecuperar->onClick = [this](QObject* s) { btnRecuperarClick(s); };
  btnDescartar->onClick = [this](QObject* s) { btnDescartarClick(s); };
  Recuperar1->onClick = [this](QObject*) { btnRecuperar->click(); };
  Descartar1->onClick = [this](QObject*) { btnDescartar->click(); };
  onShow = [this](QObject* s) { FormShow(s); };
  resize(1460, 560);
}

TF_DigitacaoPedidoListaCortesProdutos::~TF_DigitacaoPedidoListaCortesProdutos() {
  // The grids follow the datasets: they go first.
  delete pgcCortes;
}

void TF_DigitacaoPedidoListaCortesProdutos::criaPendentes() {
  using namespace nexor::ui;
  pnlBotoes = panel(tabPendentes, "pnlBotoes", Qt::Horizontal);
  btnSelecionarTodos = speedButton(pnlBotoes, "btnSelecionarTodos", "Selecionar Todos", "Selecionar Todos");
  btnDesmarcarTodos = speedButton(pnlBotoes, "btnDesmarcarTodos", "Desmarcar Todos", "Desmarcar Todos");
  btnInverterSelecao = speedButton(pnlBotoes, "btnInverterSelecao", "Inverter Seleção", "Inverter Seleção");
  static_cast<QBoxLayout*>(pnlBotoes->layout())->addStretch(1);
  btnSelecionarTodos->onClick = [this](QObject* s) { btnSelecionarTodosClick(s); };
  btnDesmarcarTodos->onClick = [this](QObject* s) { btnDesmarcarTodosClick(s); };
  btnInverterSelecao->onClick = [this](QObject* s) { btnInverterSelecaoClick(s); };

  cxGridPendentes = make<BandedView>(tabPendentes, "cxGridPendentes");
  BandedView& v = *cxGridPendentes;
  v.setReadOnly(true);
  v.setKeyFieldNames("SEQUENCIAL_ITEM_PEDIDO");
  const int produto = v.addBand("");
  const int corte = v.addBand("Corte");
  const int valores = v.addBand("");
  const int estoque = v.addBand("Estoque Diponível");
  const int registro = v.addBand("");
  // The first column of a banded view starts after the tree's indentation: the check box needs
  // the room.
  v.addColumn(produto, "FLAG", "...", 48);
  v.addColumn(produto, "CODIGO_PRODUTO", "Código", 70);
  v.addColumn(produto, "DESCRICAO_PRODUTO", "Descrição", 230);
  v.addColumn(produto, "NUMERO_PEDIDO", "Pedido", 80);
  v.addColumn(corte, "QTDE_CORTE", "Qtde", 60);
  v.addColumn(corte, "PESO_CORTE", "KG", 80);
  v.addColumn(valores, "CODIGO_UNIDADE_MEDIDO", "Unid.", 45);
  v.addColumn(valores, "VALOR_UNITARIO", "Vlr. Unit.", 85);
  v.addColumn(valores, "VALOR_TOTAL_ITEM", "Vlr. Total Item", 100);
  v.addColumn(estoque, "DISPONIVEL_CAIXA", "Qtde", 60);
  v.addColumn(estoque, "DISPONIVEL_PESO", "KG", 85);
  v.addColumn(registro, "DATA_CORTE", "Data Corte", 130);
  v.addColumn(registro, "USUARIO_CORTE", "Usuário Corte", 95);
  // The item key stays in the view as a hidden, zero-width column; the view's key field names it.
  v.addColumn(registro, "SEQUENCIAL_ITEM_PEDIDO", "", 0).visible = false;
  v.addColumn(registro, "JUSTIFICATIVA_CORTE", "Justificativa Corte", 240);
  v.setCheckColumn("FLAG", {"1", "0"});
  // FLAG is client-only, so ticking never touches Q_Pendentes; the ticks are read back from the
  // grid.
  v.setClientOnly("FLAG");
  // Box counts are summed with no decimals and weights with three.
  for (const char* c : {"QTDE_CORTE", "DISPONIVEL_CAIXA"}) v.addSummary(c, SummaryKind::Sum, "###,##0");
  for (const char* c : {"PESO_CORTE", "DISPONIVEL_PESO"}) v.addSummary(c, SummaryKind::Sum, "###,##0.000");
  v.setDataSource(&DS_Pendentes);
}

void TF_DigitacaoPedidoListaCortesProdutos::criaDescartados() {
  using namespace nexor::ui;
  cxGridDescartes = make<BandedView>(tabDescartados, "cxGridDescartes");
  BandedView& v = *cxGridDescartes;
  v.setReadOnly(true);
  const int produto = v.addBand("");
  const int corte = v.addBand("Corte");
  const int descarte = v.addBand("");
  v.addColumn(produto, "CODIGO_PRODUTO", "Código", 70);
  v.addColumn(produto, "DESCRICAO_PRODUTO", "Descrição", 240);
  v.addColumn(produto, "NUMERO_PEDIDO", "Pedido", 80);
  v.addColumn(corte, "QTDE_CORTE", "Qtde", 60);
  v.addColumn(corte, "PESO_CORTE", "KG", 80);
  v.addColumn(descarte, "CODIGO_UNIDADE_MEDIDO", "Unid.", 45);
  v.addColumn(descarte, "VALOR_UNITARIO", "Vlr. Unit.", 85);
  v.addColumn(descarte, "DATA_DESCARTE", "Data Descarte", 130);
  v.addColumn(descarte, "USUARIO_DESCARTE", "Usuário Descarte", 110);
  v.addSummary("QTDE_CORTE", SummaryKind::Sum, "###,##0");
  v.addSummary("PESO_CORTE", SummaryKind::Sum, "###,##0.000");
  v.setDataSource(&DS_Descartados);
}

// --- datasets ------------------------------------------------------------------------------------

void TF_DigitacaoPedidoListaCortesProdutos::bindFiltro(nexor::db::Query& Q) {
  // If the header is closed or lacks a field, that parameter binds as 0.
  const nexor::db::Field* cliente = MainTable.active() ? MainTable.findField("CODIGO_CLIENTE") : nullptr;
  const nexor::db::Field* pedido = MainTable.active() ? MainTable.findField("SEQUENCIAL_PEDIDO") : nullptr;
  Q.paramByName("CODIGO_CLIENTE").setAsFloat(cliente ? numero(cliente->value()) : 0);
  Q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido ? numero(pedido->value()) : 0);
  // LISTA_PEDIDOS is 1 only while "Meu Pedido" (button id 1) is checked.
  Q.paramByName("LISTA_PEDIDOS").setAsFloat(rdgTipoFiltroItens->checkedId() == 1 ? 1 : 0);
}

void TF_DigitacaoPedidoListaCortesProdutos::Q_PendentesBeforeOpen(nexor::db::Dataset&) { bindFiltro(Q_Pendentes); }

void TF_DigitacaoPedidoListaCortesProdutos::Q_DescartadosBeforeOpen(nexor::db::Dataset&) { bindFiltro(Q_Descartados); }

void TF_DigitacaoPedidoListaCortesProdutos::Q_PendentesAfterOpen(nexor::db::Dataset& DataSet) {
  // The buttons, their menu items and the selection panel are enabled only when pending rows
  // exist. The click handlers' isEnabled checks therefore also stop the menu and the keyboard on
  // an empty list.
  const bool temLinhas = !DataSet.isEmpty();
  btnRecuperar->setEnabled(temLinhas);
  btnDescartar->setEnabled(temLinhas);
  Recuperar1->setEnabled(temLinhas);
  Descartar1->setEnabled(temLinhas);
  HabilitaControles(pnlBotoes, temLinhas);
  formato(DataSet, "VALOR_UNITARIO", "###,##0.0000");
  formato(DataSet, "VALOR_TOTAL_ITEM", "###,##0.00");
  formato(DataSet, "PESO_CORTE", "###,##0.000");
  formato(DataSet, "DISPONIVEL_PESO", "###,##0.000");
  formato(DataSet, "QTDE_CORTE", "###,##0");
  formato(DataSet, "DISPONIVEL_CAIXA", "###,##0");
  formato(DataSet, "DATA_CORTE", "dd/mm/yyyy hh:nn");
}

void TF_DigitacaoPedidoListaCortesProdutos::Q_DescartadosAfterOpen(nexor::db::Dataset& DataSet) {
  formato(DataSet, "VALOR_UNITARIO", "###,##0.0000");
  formato(DataSet, "PESO_CORTE", "###,##0.000");
  formato(DataSet, "QTDE_CORTE", "###,##0");
  formato(DataSet, "DATA_DESCARTE", "dd/mm/yyyy hh:nn");
}

void TF_DigitacaoPedidoListaCortesProdutos::reabreListas() {
  // Both queries reopen, so each runs its beforeOpen and binds the current header and filter
  // again.
  Q_Pendentes.close();
  Q_Pendentes.open();
  Q_Descartados.close();
  Q_Descartados.open();
}

// --- screen --------------------------------------------------------------------------------------

void TF_DigitacaoPedidoListaCortesProdutos::FormShow(QObject*) {
  // Each show starts unchanged on the pending tab, with fresh lists.
  Alterado = false;
  pgcCortes->setActivePage(tabPendentes);
  reabreListas();
}

void TF_DigitacaoPedidoListaCortesProdutos::rdgTipoFiltroClick(QObject*) { reabreListas(); }

void TF_DigitacaoPedidoListaCortesProdutos::marca(int Valor) {
  nexor::ui::BandedView& v = *cxGridPendentes;
  // -1 inverts each shown row's tick, 1 ticks and 0 unticks, over the rows the view shows in its
  // order.
  for (int r : v.recordsInViewOrder()) v.setChecked(r, "FLAG", Valor < 0 ? !v.isChecked(r, "FLAG") : Valor == 1);
}

void TF_DigitacaoPedidoListaCortesProdutos::btnSelecionarTodosClick(QObject*) { marca(1); }
void TF_DigitacaoPedidoListaCortesProdutos::btnDesmarcarTodosClick(QObject*) { marca(0); }
void TF_DigitacaoPedidoListaCortesProdutos::btnInverterSelecaoClick(QObject*) { marca(-1); }

TSelecaoCortes TF_DigitacaoPedidoListaCortesProdutos::selecao(bool SomenteRecuperaveis) {
  // SelecionaCortes reads the ticks by query row. Recovery loads s.Itens into the IN-list; discard
  // loads every ticked item in s.Marcados.
  const TSelecaoCortes s =
      SelecionaCortes(Q_Pendentes, [this](int r) { return cxGridPendentes->isChecked(r, "FLAG"); });
  preencheClausulaIn(SomenteRecuperaveis ? s.Itens : s.Marcados);
  return s;
}

// --- discard and recovery ------------------------------------------------------------------------

void TF_DigitacaoPedidoListaCortesProdutos::btnDescartarClick(QObject*) {
  if (!btnDescartar->isEnabled()) return;
  const TSelecaoCortes s = selecao(false);
  // A discard with nothing ticked is refused, and a "No" answer returns with nothing changed.
  if (s.Marcados.empty()) Recusa(MSG_SemItensDescarte);
  if (nexor::ui::messageDlg(MSG_ConfirmaDescarte, nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNo) !=
      nexor::ui::ModalResult::Yes)
    return;
  // The block commits: inside a save it would commit that save's half-written rows.
  if (Data_Base()->inTransaction()) throw std::logic_error("cuts are discarded outside any transaction");
  // No parameter is bound to this block; selecao has already filled IN-list 19 with the ticked
  // items.
  nexor::db::Query bloco(Data_Base());
  bloco.sql().setText(SQL_DescartaCortes);
  bloco.execSql();
  Alterado = true;
  // After a discard the form stays open and both tabs reload, so the items move from pending to
  // discarded on screen.
  reabreListas();
}

void TF_DigitacaoPedidoListaCortesProdutos::btnRecuperarClick(QObject*) {
  if (!btnRecuperar->isEnabled()) return;
  const TSelecaoCortes s = selecao(true);
  if (s.Marcados.empty()) Recusa(MSG_SemItensRecuperar);
  // Nothing the stock covers: saying so beats closing as if the cuts went into the order.
  if (s.Itens.empty()) Recusa(MSG_SemEstoqueRecuperar);
  // The ticked pending value goes to the credit check. A refusal shows its text as a warning and
  // throws Abort before any block runs.
  if (const TRecusaRegra recusa = VerificaCreditoRecuperacao(Credito, s.ValorPendente)) {
    nexor::ui::messageBox(recusa->Texto, MSG_TituloAdvertenciaCredito, nexor::ui::MessageKind::Warning,
                          nexor::ui::buttons::Ok);
    throw nexor::db::Abort();
  }
  if (Data_Base()->inTransaction()) throw std::logic_error("cuts are recovered outside any transaction");
  nexor::db::Query bloco(Data_Base());
  bloco.sql().setText(SQL_RecuperaCortes);
  bloco.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(numero(MainTable.fieldByName("SEQUENCIAL_PEDIDO").value()));
  bloco.paramByName("CODIGO_CLIENTE").setAsFloat(numero(MainTable.fieldByName("CODIGO_CLIENTE").value()));
  // LISTA_PEDIDOS is always 0 here, whatever filter is checked, unlike bindFiltro.
  bloco.paramByName("LISTA_PEDIDOS").setAsFloat(0);
  bloco.execSql();
  Alterado = true;
  // When some ticked items lacked stock, the count opens the message; for example, a SemEstoque of
  // 2 starts it with "2".
  if (s.SemEstoque() > 0)
    nexor::ui::messageDlg(std::to_string(s.SemEstoque()) + MSG_ItensSemEstoque, nexor::ui::MessageKind::Information,
                          nexor::ui::buttons::Ok);
  // Only the pending list reopens before the form closes; the discarded tab is not refreshed.
  Q_Pendentes.close();
  Q_Pendentes.open();
  close();
}
