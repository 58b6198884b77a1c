/*
 * Edits one order item, the current row of the detail's items dataset, through controls bound to
 * Detalhe.DSQ_Item_Pedido. The constructor lays out the tabs and wires the events. FormShow reads
 * the price-table permission, the quantities, the commission's visibility and the pages'
 * visibility, then applies the control states that EstadoControlesItem derives from the order and
 * the item. Leaving the product code runs that product's checks and fills its fields, its price
 * and its commission. Pedido and Item read fields of the order header and of the item, and
 * primeiraLinha runs single-row lookups on the session. Saving and starting a new item go through
 * the base grid; on any failure the form resets Gravou and refreshes the stock display.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"

#include <QHBoxLayout>
#include <QStyle>
#include <algorithm>
#include <optional>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheAgenteCondicoes.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoGravacaoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoQuantidadesRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoSQL.h"

using nexor::db::DatasetState;
using nexor::db::Value;

namespace {

const char* const MSG_ForaDaTabela = "Este produto não pertence à tabela de preço selecionada ! ";
const char* const MSG_MaterialBloqueado = "Não é possível realizar esta operação com um material bloqueado";
const char* const MSG_TipoComissao = "Verifique a configuração do Tipo de Comissão do Agente: !";
const char* const MSG_CondicaoTabela =
    "Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela de preço informada neste Item "
    "!";
const char* const MSG_CampanhaNaoLocalizada = "Não foi localizado Campanha. Por favor verifique.";
// The campaign's number goes between these two parts; edtI_CamanhaFIFOExit joins them.
const char* const MSG_CampanhaForaVigencia1 = "Data de vigência da campanha ";
const char* const MSG_CampanhaForaVigencia2 = " está fora da data de emissão deste pedido!";
const char* const MSG_InformeDados = "Informe os dados antes de gravar !";

// Binds an edit to a field of the given source; a width of 0 leaves the maximum width unset.
nexor::ui::DbEdit* campoDados(QWidget* pai, const char* nome, nexor::db::DataSource* ds, const char* dados,
                              int largura) {
  auto* e = nexor::ui::make<nexor::ui::DbEdit>(pai, nome);
  e->setDataSource(ds);
  e->setDataField(dados);
  if (largura) e->setMaximumWidth(largura);
  return e;
}

// The trailing stretch keeps a row's controls packed to the left; the panel must have a horizontal
// box layout.
void fimDaLinha(QFrame* linha) { qobject_cast<QHBoxLayout*>(linha->layout())->addStretch(); }

// The first row of a statement on the session, or nothing.
std::vector<Value> primeiraLinha(const char* sql, const nexor::db::BindList& binds) {
  // Parameters are bound by name. The row's values come back in column order, so callers index
  // them as p[0], p[1] and so on, and an empty vector means the statement returned no row.
  nexor::db::Query q(Data_Base());
  q.sql().setText(sql);
  for (const auto& b : binds) q.paramByName(b.name).setValue(b.value);
  q.open();
  std::vector<Value> linha;
  if (q.isEmpty()) return linha;
  for (int i = 0; i < q.fieldCount(); ++i) linha.push_back(q.field(i).value());
  return linha;
}

}  // namespace

TF_DigitacaoPedidoDetalheProduto::TF_DigitacaoPedidoDetalheProduto(TContextoPedido& Contexto,
                                                                   TF_DigitacaoPedidoDetalhe& Detalhe, QWidget* parent)
    : TF_DetailGrid5(parent, "F_DigitacaoPedidoDetalheProduto"),
      Contexto(Contexto),
      Detalhe(Detalhe),
      Q_Comissao(Data_Base()),
      Q_Parametro_Funcionario(Data_Base()) {
  using namespace nexor::ui;
  setWindowTitle("Detalhe Itens");
  Q_Comissao.setName("Q_Comissao");
  Q_Comissao.sql().setText(SQL_Comissao);
  Q_Parametro_Funcionario.setName("Q_Parametro_Funcionario");
  Q_Parametro_Funcionario.sql().setText(SQL_Parametro_Funcionario);
  // Every data control below binds to this source, so the form edits whichever item row the detail
  // stands on.
  nexor::db::DataSource* ds = &Detalhe.DSQ_Item_Pedido;

  PageControl1 = pageControl(this, "PageControl1");
  TabSheet1 = tabSheet(PageControl1, "TabSheet1", "Geral");
  TabSheet2 = tabSheet(PageControl1, "TabSheet2", "Critério Expedição");
  TabSheet3 = tabSheet(PageControl1, "TabSheet3", "Critério Faturamento");
  tabObs = tabSheet(PageControl1, "tabObs", "Observação");
  TabSheetExport = tabSheet(PageControl1, "TabSheetExport", "Exportação");

  pnlTabelaPreco = panel(TabSheet1, "pnlTabelaPreco", Qt::Horizontal);
  CriaTabelaPreco();

  pnlProduto = panel(TabSheet1, "pnlProduto", Qt::Horizontal);
  label(pnlProduto, "lblProduto", "Produto");
  Codigo_Produto = campoDados(pnlProduto, "Codigo_Produto", ds, "CODIGO_PRODUTO", 90);
  B_Produto = speedButton(pnlProduto, "B_Produto", "...", "Pesquisar Produto (F3)");
  DBTextNome = make<DbLabel>(pnlProduto, "DBTextNome");
  DBTextNome->setDataSource(ds);
  DBTextNome->setDataField("NOME");
  fimDaLinha(pnlProduto);

  QFrame* valores = panel(TabSheet1, "pnlValores", Qt::Horizontal);
  dbRgTipoUnidadeMedida = new DbRadioGroup(valores, "dbRgTipoUnidadeMedida", "Tipo de Medida");
  place(dbRgTipoUnidadeMedida, "dbRgTipoUnidadeMedida");
  // The items query shows the stored "U" and "P" as "UN" and "KG".
  dbRgTipoUnidadeMedida->addItem("Unidade", "U", {"UN"});
  dbRgTipoUnidadeMedida->addItem("Quilos", "P", {"KG"});
  dbRgTipoUnidadeMedida->setDataSource(ds);
  dbRgTipoUnidadeMedida->setDataField("TIPO_UNIDADE_MEDIDA");
  label(valores, "lblQuantidade", "Quantidade");
  DBEdit2 = campoDados(valores, "DBEdit2", ds, "QUANTIDADE", 90);
  // The largest quantity shows whole, separators and decimals included.
  const int larguraQuantidade = DBEdit2->fontMetrics().horizontalAdvance("99.999.999,000") +
                                2 * DBEdit2->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12;
  DBEdit2->setMinimumWidth(larguraQuantidade);
  DBEdit2->setMaximumWidth(larguraQuantidade);
  label(valores, "lblUnitario", "Unitário");
  DBEdit3 = campoDados(valores, "DBEdit3", ds, "VALOR_UNITARIO", 100);
  Label5 = label(valores, "Label5", "Desconto");
  DBEdit5 = campoDados(valores, "DBEdit5", ds, "DESCONTO", 70);
  Label8 = label(valores, "Label8", "%");
  Label9 = label(valores, "Label9", "Comissão");
  DBEdit1 = campoDados(valores, "DBEdit1", ds, "COMISSAO", 70);
  Label12 = label(valores, "Label12", "%");
  fimDaLinha(valores);

  QFrame* informacoes = panel(TabSheet1, "pnlInformacoes", Qt::Horizontal);
  lbDescMedia = label(informacoes, "lbDescMedia", "Peso Médio :");
  lbMedia = label(informacoes, "lbMedia", "0,000");
  lb_descricao_preco = label(informacoes, "lb_descricao_preco", "");
  lb_descricao_preco->setStyleSheet("color: blue");
  AdrockDBRadioGroup2 = new DbRadioGroup(informacoes, "AdrockDBRadioGroup2", "Forma de Expedição");
  place(AdrockDBRadioGroup2, "AdrockDBRadioGroup2");
  AdrockDBRadioGroup2->addItem("Leitor", "L");
  AdrockDBRadioGroup2->addItem("Manual", "B");
  AdrockDBRadioGroup2->setDataSource(ds);
  AdrockDBRadioGroup2->setDataField("MODO_EMBARQUE");
  fimDaLinha(informacoes);
  CriaQuantidades(valores, informacoes);

  PnlItemPedidoCampanhaFIFO = panel(TabSheet1, "PnlItemPedidoCampanhaFIFO", Qt::Horizontal);
  label(PnlItemPedidoCampanhaFIFO, "lblCampanha", "Campanha FIFO");
  edtI_CamanhaFIFO = campoDados(PnlItemPedidoCampanhaFIFO, "edtI_CamanhaFIFO", ds, "ID_CAMPANHA_FIFO", 70);
  B_Campanha = speedButton(PnlItemPedidoCampanhaFIFO, "B_Campanha", "...", "Pesquisar Campanha (F3)");
  DBTextCampanha = make<DbLabel>(PnlItemPedidoCampanhaFIFO, "DBTextCampanha");
  DBTextCampanha->setDataSource(ds);
  DBTextCampanha->setDataField("DESCRICAO_CAMPANHA");
  fimDaLinha(PnlItemPedidoCampanhaFIFO);

  pnlProdutoCliente = panel(TabSheet1, "pnlProdutoCliente", Qt::Horizontal);
  label(pnlProdutoCliente, "lblItemPedidoCliente", "Item Pedido Cliente");
  edtItemPedidoCliente = campoDados(pnlProdutoCliente, "edtItemPedidoCliente", ds, "CODIGO_ITEM_PEDIDO_CLIENTE", 120);
  label(pnlProdutoCliente, "lblCodigoProdutoCliente", "Código Produto Cliente");
  edtCodigoProdutoCliente = campoDados(pnlProdutoCliente, "edtCodigoProdutoCliente", ds, "CODIGO_PRODUTO_CLIENTE", 120);
  fimDaLinha(pnlProdutoCliente);

  pnlRefaturamento = panel(TabSheet1, "pnlRefaturamento", Qt::Horizontal);
  label(pnlRefaturamento, "lblQtdeExpedido", "Unidade");
  edtQtdeExpedido = campoDados(pnlRefaturamento, "edtQtdeExpedido", ds, "QUANTIDADE_EXPEDIDO", 90);
  fimDaLinha(pnlRefaturamento);

  DBMemo1 = make<DbMemo>(tabObs, "DBMemo1");
  DBMemo1->setDataSource(ds);
  DBMemo1->setDataField("OBSERVACAO");
  static_cast<QBoxLayout*>(TabSheet1->layout())->addStretch();
  FirstTabField = Codigo_Produto;
  LigaQuantidades();

  events(Codigo_Produto).onEnter = [this](QObject* s) { Codigo_ProdutoEnter(s); };
  // The exit handlers return a bool, unlike the enter handler.
  events(Codigo_Produto).onExit = [this](QObject* s) { return Codigo_ProdutoExit(s); };
  events(edtI_CamanhaFIFO).onExit = [this](QObject* s) { return edtI_CamanhaFIFOExit(s); };
  events(DBEdit1).onExit = [this](QObject* s) { return DBEdit1Exit(s); };
  B_Produto->onClick = [this](QObject* s) { B_ProdutoClick(s); };
  B_Campanha->onClick = [this](QObject* s) { B_CampanhaClick(s); };
  events(edtI_CamanhaFIFO).onKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key != Qt::Key_F3) return;
    // The key is zeroed so that F3 goes no further than opening the campaign search.
    Key = 0;
    B_Campanha->click();
  };
  // F3 looks the product up; Enter on an empty code leaves the form.
  events(Codigo_Produto).onKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_F3) {
      Key = 0;
      B_Produto->click();
    } else if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && Codigo_Produto->text().trimmed().isEmpty()) {
      Key = 0;
      B_Sair->click();
    }
  };
  // FormCreate.
  PnlItemPedidoCampanhaFIFO->hide();
  // After a commit that is not a deletion, the detail writes the item's complement.
  OnCommit = [this](bool Excluindo) {
    if (!Excluindo) this->Detalhe.GravaComplementoItem();
  };
  CriaCriterioExpedicao();
  CriaExportacao();
}

TF_DigitacaoPedidoDetalheProduto::~TF_DigitacaoPedidoDetalheProduto() {
  // The controls follow the detail's items: they go before the form's datasets.
  delete PageControl1;
}

// --- helpers -------------------------------------------------------------------------------------

Value TF_DigitacaoPedidoDetalheProduto::Pedido(const char* Campo) const {
  // A missing main table, a closed dataset or an unknown field all give a NULL Value, so callers
  // read anything absent as NULL.
  nexor::db::Query* m = Contexto.MainTable;
  const nexor::db::Field* f = m && m->active() ? m->findField(Campo) : nullptr;
  return f ? f->value() : Value();
}

Value TF_DigitacaoPedidoDetalheProduto::Item(const char* Campo) const {
  // Same rule as Pedido, applied to the item's own dataset.
  const nexor::db::Field* f = MainTable && MainTable->active() ? MainTable->findField(Campo) : nullptr;
  return f ? f->value() : Value();
}

bool TF_DigitacaoPedidoDetalheProduto::Inserindo() const {
  return MainTable && MainTable->state() == DatasetState::Insert;
}

bool TF_DigitacaoPedidoDetalheProduto::ItemEditando() const {
  return MainTable && MainTable->state() == DatasetState::Edit;
}

void TF_DigitacaoPedidoDetalheProduto::FocaEditAposMensagem() {
  // After a message, the focus goes to the code when inserting and to the quantity otherwise, and
  // only when that control is enabled and visible.
  QWidget* alvo = Inserindo() ? static_cast<QWidget*>(Codigo_Produto) : DBEdit2;
  if (alvo->isEnabled() && alvo->isVisible()) nexor::ui::runGuarded([&] { setActiveControl(alvo); });
}

bool TF_DigitacaoPedidoDetalheProduto::FormaExpedicaoLiberada() {
  // When the company's setting is 1, only a user with a row in SQL_UsuarioFormaExpedicao may
  // choose; otherwise the order's own BLOQUEIA_FORMA_EXPEDICAO must be 0.
  const auto bloqueia = primeiraLinha(SQL_BloqueiaFormaExpedicao, {{"codigo_empresa", Pedido("CODIGO_EMPRESA")}});
  if (!bloqueia.empty() && numero(bloqueia[0]) == 1)
    return !primeiraLinha(SQL_UsuarioFormaExpedicao, {{"codigo_empresa", Pedido("CODIGO_EMPRESA")}}).empty();
  return numero(Pedido("BLOQUEIA_FORMA_EXPEDICAO")) == 0;
}

void TF_DigitacaoPedidoDetalheProduto::HabilitaFormaExpedicao() {
  // A material of type "S" and an indirect export ship by hand whoever may choose the mode.
  AdrockDBRadioGroup2->setEnabled(!materialSemLeitura_ && !ExportacaoVisivel() &&
                                  !Contexto.ProcessoSimplificadoExpedicaoManual && FormaExpedicaoLiberada());
}

bool TF_DigitacaoPedidoDetalheProduto::PedidoRefaturado() {
  // An order of origin "BO" counts as re-invoiced without querying.
  if (Contexto.origem == "BO") return true;
  return !primeiraLinha(SQL_PedidoRefaturado, {{"sequencial_pedido", Pedido("SEQUENCIAL_PEDIDO")}}).empty();
}

// --- show ----------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::AplicaEstadoControles() {
  // This method only gathers the situation and applies the result; EstadoControlesItem decides
  // every control's state.
  TSituacaoItem s;
  s.Inserindo = Inserindo();
  s.Fechado = numero(Pedido("FECHADO")) == 1;
  s.Derivado = !Pedido("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
  s.OrigemBO = Contexto.origem == "BO";
  // The re-invoice lookup runs only for an open order that is not derived, through the
  // short-circuit.
  s.Refaturado = !s.Fechado && !s.Derivado && PedidoRefaturado();
  s.Faturado = Pedido("SITUACAO_PED").toText() == "Faturado";
  const std::string tipo = Item("TIPO_UNIDADE_MEDIDA").toText();
  // The unit type is accepted both as stored ("P") and as the items query shows it ("KG").
  s.ItemKg = tipo == "P" || tipo == "KG";
  s.TravaQtde = numero(Item("TRAVA_QTDE_ITEM_REFATURADO")) == 1;
  s.ExpedicaoManualSimplificada = Contexto.ProcessoSimplificadoExpedicaoManual;
  s.AlterarPedido = Detalhe.alterarPedido;
  s.NotaDevolucaoVisivel = nexor::ui::visibleFlag(Detalhe.pnlNotaDevolucao);
  s.Campanha = numero(Item("ID_CAMPANHA_FIFO")) > 0;
  s.FormaExpedicaoLiberada = FormaExpedicaoLiberada();
  const TEstadoControlesItem e = EstadoControlesItem(s);

  Codigo_Produto->setEnabled(e.Codigo_Produto);
  B_Produto->setEnabled(e.B_Produto);
  dbRgTipoUnidadeMedida->setEnabled(e.dbRgTipoUnidadeMedida);
  AdrockDBRadioGroup2->setEnabled(e.AdrockDBRadioGroup2);
  DBEdit2->setEnabled(e.DBEdit2);
  DBEdit3->setEnabled(e.DBEdit3);
  edtQtdeExpedido->setEnabled(e.edtQtdeExpedido);
  pnlRefaturamento->setVisible(e.pnlRefaturamento);
  Panel5expindireta->setEnabled(e.Panel5expindireta);
  edtI_CamanhaFIFO->setEnabled(e.edtI_CamanhaFIFO);
  B_Campanha->setEnabled(e.B_Campanha);
  // The campaign panel is shown here but never hidden here; Codigo_ProdutoExit and B_NovoClick
  // hide it.
  if (e.PnlItemPedidoCampanhaFIFO) PnlItemPedidoCampanhaFIFO->show();
  for (QWidget* w : {TabSheet2, TabSheet3, static_cast<QWidget*>(Panel_ToolBar), tabObs})
    HabilitaControles(w, e.Paginas);
  B_Novo->setEnabled(e.B_Novo);
  B_Grava->setEnabled(e.B_Grava);
  B_Sair->setEnabled(e.B_Sair);
}

void TF_DigitacaoPedidoDetalheProduto::FormShow(QObject* Sender) {
  TF_DetailGrid5::FormShow(Sender);
  MostraTabelaPreco();

  // Kept so that Codigo_ProdutoExit can tell whether the product changed while the form was open.
  Old_produto = Item("CODIGO_PRODUTO").toText();
  // The form and the detail start from the same product sequential.
  Detalhe.old_sequencial_produto = sequencial_produto = numero(Item("SEQUENCIAL_PRODUTO"));
  PageControl1->setActivePage(TabSheet1);
  {
    const auto p = primeiraLinha(SQL_AlteraPreco, {{"sequencial", Value(vSequencialTabelaPreco)}});
    // No row for the price table counts as price editable.
    AlteraPreco = p.empty() || numero(p[0]) == 1;
  }
  if (Codigo_Produto->isEnabled()) nexor::ui::runGuarded([&] { setActiveControl(Codigo_Produto); });
  // The unit codes the items query shows ("UN", "KG") go back as stored ("U", "P") through the
  // update statements: opening an item changes nothing, so leaving it asks nothing.
  if (ItemEditando()) Quantidade = numero(Item("QUANTIDADE"));
  MostraQuantidades();

  // The commission editor shows only by the commission rule.
  for (QWidget* w : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(Label9), static_cast<QWidget*>(Label12)})
    w->hide();
  // Reopened on every showing so that the user's commission permissions are read fresh.
  Q_Parametro_Funcionario.close();
  Q_Parametro_Funcionario.open();
  if (ItemEditando()) MostraComissao();
  {
    const auto v = primeiraLinha(SQL_VisualizaCriterioExpedicao, {});
    PageControl1->setPageVisible(TabSheet2, !v.empty() && numero(v[0]) == 1);
    const auto f = primeiraLinha(SQL_HabilitaCriterioFaturamento, {{"codigo_empresa", Pedido("CODIGO_EMPRESA")}});
    // A missing parameter row reads as 0, which hides the invoicing-criteria tab.
    vVisualizaCriterioFat = f.empty() ? 0 : static_cast<int>(numero(f[0]));
    PageControl1->setPageVisible(TabSheet3, vVisualizaCriterioFat == 1);
  }
  // These reset per showing: a save from the previous item must not block this one.
  situacao_alteracao = 0;
  lb_descricao_preco->clear();
  Gravou = false;
  pnlProdutoCliente->setVisible(Detalhe.vExigeInfPedidoCompraXML == 1);
  AplicaEstadoControles();
  MostraExpedicaoExportacao();
  // For an item being edited, the focus ends on the quantity rather than on the code set earlier.
  if (ItemEditando() && DBEdit2->isEnabled()) nexor::ui::runGuarded([&] { setActiveControl(DBEdit2); });
}

// --- product -------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoEnter(QObject*) {
  Old_produto = Item("CODIGO_PRODUTO").toText();
  // Entering the code re-enables the unit price, which AplicaEstadoControles may have disabled.
  DBEdit3->setEnabled(true);
}

void TF_DigitacaoPedidoDetalheProduto::B_ProdutoClick(QObject*) {
  if (!B_Produto->isEnabled()) return;
  // The focus moves to the code first, so the exit below runs from the code editor.
  nexor::ui::runGuarded([&] { setActiveControl(Codigo_Produto); });
  const std::string sql = SQL_PesquisaProduto(
      numero(Pedido("CODIGO_REPRESENTANTE")), vSequencialTabelaPreco, Pedido("TIPO_PRECO").toText() == "CO",
      numero(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")), numero(Pedido("NOTA_DEVOLUCAO")));
  const Value escolhido = F_PesquisaGlobal5->Open(sql, 2, 1, 3, pgStyle::pgWordSearch);
  // A NULL result means the search was closed without a choice, and nothing changes.
  if (escolhido.isNull()) return;
  MainTable->fieldByName("CODIGO_PRODUTO").setValue(escolhido);
  // Setting the field does not leave the editor, so the exit checks are called directly.
  Codigo_ProdutoExit(Codigo_Produto);
}

bool TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoExit(QObject*) {
  // Closed first so that no other product's availability stays on show; AbreDisponibilidade
  // reopens it for the new product.
  Q_Disponibilidade.close();
  const std::string codigo = Item("CODIGO_PRODUTO").toText();
  const bool vazio = codigo.empty();
  if (!vazio) {
    New_produto = codigo;
    // In the item's price table.
    {
      nexor::db::Query q(Data_Base());
      q.sql().setText(SQL_ProdutoTabelaPreco);
      const bool porCondicao = Pedido("TIPO_PRECO").toText() == "CO";
      const bool devolucao = numero(Pedido("NOTA_DEVOLUCAO")) > 0;
      // The filters are appended before binding, and their parameters are bound only when the
      // filter text was added.
      if (porCondicao) q.sql().add(SQL_FiltroCondicaoPagamento);
      if (devolucao) q.sql().add(SQL_FiltroNotaDevolucao);
      q.paramByName("sequencial_tabela_preco").setValue(Value(vSequencialTabelaPreco));
      q.paramByName("codigo_produto").setAsString(codigo);
      if (porCondicao) q.paramByName("sequencial_condicao_pagamento").setValue(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"));
      if (devolucao) q.paramByName("nota_devolucao").setValue(Pedido("NOTA_DEVOLUCAO"));
      q.open();
      // A product outside the item's price table loses its code and name, and the focus returns to
      // the code before the refusal.
      if (q.isEmpty()) {
        MainTable->fieldByName("CODIGO_PRODUTO").clear();
        MainTable->fieldByName("NOME").clear();
        nexor::ui::runGuarded([&] { setActiveControl(Codigo_Produto); });
        Recusa(MSG_ForaDaTabela);
      }
    }
    // The product's units and shipment mode, for a new product of a new item.
    if (Inserindo() && New_produto != Old_produto && Pedido("NOTA_DEVOLUCAO").isNull()) {
      const auto p = primeiraLinha(SQL_AtributosProduto, {{"codigo_produto", Value(codigo)}});
      if (!p.empty()) {
        std::string modo;
        AdrockDBRadioGroup2->setEnabled(true);
        // A product flagged "S" ships without the reader; the flag is kept for
        // HabilitaFormaExpedicao.
        materialSemLeitura_ = p[4].toText() == "S";
        if (materialSemLeitura_ || Contexto.ProcessoSimplificadoExpedicaoManual) {
          AdrockDBRadioGroup2->setEnabled(false);
          modo = "B";
        } else if (ExportacaoVisivel()) {
          // Only an indirect export ships by hand; a direct one follows the product.
          modo = "B";
        } else {
          // Only a product column of "L" ships by reader; any other value ships by hand.
          modo = p[2].toText() == "L" ? "L" : "B";
        }
        MainTable->fieldByName("MODO_EMBARQUE").setAsString(modo);
        MainTable->fieldByName("DESC_UNIDADE_PRODUTO").setValue(p[1]);
        // A NULL unit type from the product leaves the item's current type in place.
        if (!p[0].isNull()) MainTable->fieldByName("TIPO_UNIDADE_MEDIDA").setValue(p[0]);
        MainTable->fieldByName("CODIGO_UNIDADE_MEDIDA").setValue(p[3]);
      }
    }
    // The product's line must be released to the agent.
    if (primeiraLinha(SQL_LinhaRepresentante,
                      {{"codigo_representante", Pedido("CODIGO_REPRESENTANTE")}, {"codigo_produto", Value(codigo)}})
            .empty()) {
      nexor::ui::messageDlg(MSG_LinhaNaoLiberada, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
      MainTable->fieldByName("CODIGO_PRODUTO").clear();
      nexor::ui::runGuarded([&] { setActiveControl(Codigo_Produto); });
      // An unreleased line stops the remaining checks with the code cleared and the focus back on
      // it.
      return true;
    }
    // The day-production flag and the slaughter destination are read only when the product
    // changed; a destination other than "CCO" is cleared.
    if (codigo != Old_produto) {
      const auto p = primeiraLinha(SQL_CarregarProducaoDia, {{"codigo_produto", Value(codigo)}});
      if (!p.empty()) {
        MainTable->fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA").setValue(p[0]);
        MostraDestinoAbate(p[1].toText() == "CCO");
        if (p[1].toText() != "CCO") {
          MainTable->fieldByName("ID_DESTINO_ABATE").clear();
          MainTable->fieldByName("DESCRICAO_DESTINO_ABATE").clear();
        }
      }
    }
    // From SQL_Produto the code reads column 0 as the name, column 1 as the product sequential,
    // column 2 as the material code and column 3 as the unit.
    const auto produto = primeiraLinha(SQL_Produto, {{"codigo_produto", Value(codigo)}});
    MainTable->fieldByName("NOME").setValue(produto.empty() ? Value() : produto[0]);
    // A material blocked by its newest blocking row cannot be sold.
    if (!produto.empty()) {
      const auto bloqueio = primeiraLinha(SQL_Verifica, {{"codigo_material", produto[2]}});
      if (!bloqueio.empty() && bloqueio[0].toText() == "B") {
        nexor::ui::runGuarded([&] { setActiveControl(Codigo_Produto); });
        nexor::ui::messageBox(MSG_MaterialBloqueado, "Material bloqueado", nexor::ui::MessageKind::Warning,
                              nexor::ui::buttons::Ok);
        // Abort ends the exit after the message box, leaving the code in place with the focus on
        // it.
        throw nexor::db::Abort();
      }
    }
    // The discount can be edited only when SQL_DescontoLinha has a row for the agent and the
    // product.
    const bool desconto = !primeiraLinha(SQL_DescontoLinha, {{"codigo_representante", Pedido("CODIGO_REPRESENTANTE")},
                                                             {"codigo_produto", Value(codigo)}})
                               .empty();
    DBEdit5->setEnabled(desconto);
    {
      const auto linha = primeiraLinha(SQL_Linha, {{"codigo_produto", Value(codigo)}});
      // With no line found, the detail's line sequential becomes 0.
      Detalhe.sequencial_linha = linha.empty() ? 0 : numero(linha[0]);
    }
    if (!produto.empty()) {
      sequencial_produto = numero(produto[1]);
      MainTable->fieldByName("SEQUENCIAL_PRODUTO").setValue(produto[1]);
      AbreDisponibilidade();
    }
    // The unit price.
    const bool precoLivre = AlteraPreco && numero(Pedido("CONDICAO_DESCONTO_ACRESCER")) != 1;
    // With quantities negotiated per item, the price is always looked up. A new item gets the
    // looked-up price unless the price is free. An edited item is repriced when its product
    // differs from the stored one, or when its price is empty and not free.
    if (Contexto.vQtdeNegociadaPorItem) {
      MainTable->fieldByName("VALOR_UNITARIO").setValue(Value(RetornaPrecoItem(codigo)));
    } else if (Inserindo()) {
      // When an auxiliary quantity is required, a new item takes the product's unit.
      if (Detalhe.vExigeInfQtdeAuxiliar == 1 && !produto.empty())
        MainTable->fieldByName("CODIGO_UNIDADE_MEDIDA").setValue(produto[3]);
      if (!precoLivre) MainTable->fieldByName("VALOR_UNITARIO").setValue(Value(RetornaPrecoItem(codigo)));
    } else if (ItemEditando()) {
      const bool mudou =
          Item("CODIGO_PRODUTO").toText() != MainTable->fieldByName("CODIGO_PRODUTO").oldValue().toText();
      if (mudou || (Item("VALOR_UNITARIO").isNull() && !precoLivre))
        MainTable->fieldByName("VALOR_UNITARIO").setValue(Value(RetornaPrecoItem(codigo)));
    }
  }
  // The commission runs even with an empty code; the stock refresh only runs with a code.
  Comissao();
  if (!vazio) Estoque_Vendas(codigo);
  // The customer's own code of the product, as his other orders used it.
  if (!vazio && Detalhe.vExigeInfPedidoCompraXML == 1 && Item("CODIGO_PRODUTO_CLIENTE").isNull()) {
    const auto c =
        primeiraLinha(SQL_CodigoProdutoClienteAnterior, {{"codigo_cliente", Pedido("CODIGO_CLIENTE")},
                                                         {"codigo_empresa", Pedido("CODIGO_EMPRESA")},
                                                         {"sequencial_produto", Value(sequencial_produto)},
                                                         {"sequencial_pedido", Pedido("SEQUENCIAL_PEDIDO")}});
    if (!c.empty()) MainTable->fieldByName("CODIGO_PRODUTO_CLIENTE").setValue(c[0]);
  }
  // The FIFO campaigns that offer the product.
  if (Item("CODIGO_PRODUTO").isNull()) {
    PnlItemPedidoCampanhaFIFO->hide();
  } else {
    const bool campanhas =
        !primeiraLinha(SQL_CampanhasProduto, {{"codigo_representante", Pedido("CODIGO_REPRESENTANTE")},
                                              {"numero_tabela", Pedido("NUMERO_TABELA")},
                                              {"sequencial_produto", Value(sequencial_produto)},
                                              {"date_referencia", Pedido("DATA_EMISSAO")},
                                              {"codigo_empresa", Pedido("CODIGO_EMPRESA")}})
             .empty();
    PnlItemPedidoCampanhaFIFO->setVisible(campanhas);
    if (campanhas) {
      nexor::ui::runGuarded([&] { setActiveControl(edtI_CamanhaFIFO); });
    } else if ((ItemEditando() || Inserindo()) && numero(Item("ID_CAMPANHA_FIFO")) != 0) {
      // 0 already means no campaign.
      MainTable->fieldByName("ID_CAMPANHA_FIFO").clear();
    }
  }
  // A new item reapplies the shipment-mode rule after materialSemLeitura_ may have changed above.
  if (Inserindo()) HabilitaFormaExpedicao();
  return true;
}

double TF_DigitacaoPedidoDetalheProduto::RetornaPrecoItem(const std::string&) {
  lb_descricao_preco->clear();
  // The average weight shown; recomputed once when it is not positive.
  if (MediaExibida <= 0) CalculaPesoMedio();
  // The weight passed to the price falls back to an average of 1 while the average weight shown is
  // still not positive.
  const double a = MediaExibida > 0 ? MediaExibida : 1;
  double peso = 0, prevista = 0;
  if (Contexto.vExibirQtdeNegociadaMixProduto) {
    // In mix mode the forecast is the larger of the item's total and the order's forecast, and the
    // weight stays 0; otherwise the weight comes from the unit type and quantity, and the forecast
    // stays 0.
    prevista = std::max(numero(Item("TOTAL_QUANTIDADE_ITEM")), numero(Pedido("QUANTIDADE_PREVISTA")));
  } else {
    peso = PesoPrecoItem(Item("TIPO_UNIDADE_MEDIDA").toText(), numero(Item("QUANTIDADE")), a);
  }
  // The company comes from the company query when it is open, and from the order otherwise.
  Detalhe.abrePrecoTabela(Value(vSequencialTabelaPreco), Value(sequencial_produto),
                          Contexto.Q_Empresa && Contexto.Q_Empresa->active()
                              ? Contexto.Q_Empresa->fieldByName("CODIGO_EMPRESA").value()
                              : Pedido("CODIGO_EMPRESA"),
                          Pedido("CODIGO_CLIENTE"), Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO"), Pedido("DATA_EMISSAO"),
                          Value(Detalhe.sequencial_linha), Pedido("SEQUENCIAL_REGIAO_VENDA"),
                          Pedido("CODIGO_REPRESENTANTE"), Pedido("ID_ESPECIE_COBRANCA"), Pedido("ID_SECAO_COMERCIAL"),
                          peso, prevista, Item("SEQUENCIAL_ITEM_PEDIDO"), Item("ID_CAMPANHA_FIFO"));
  nexor::db::Query& ppl = Detalhe.Q_PPL_TABELA_PRECO;
  TPrecoLista lista;
  // With no price row every price in lista stays 0, and the rule below chooses among them.
  if (!ppl.isEmpty()) {
    lista.Minimo = numero(ppl.fieldByName("PRECO_MINIMO").value());
    lista.Tabela = numero(ppl.fieldByName("PRECO_TABELA").value());
    lista.Liberado = numero(ppl.fieldByName("PRECO_LIBERADO").value());
    lista.Promocao = numero(ppl.fieldByName("PRECO_PROMOCAO").value());
    lista.Acordo = numero(ppl.fieldByName("PRECO_ACORDO").value());
  }
  // The rule returns the price, its label and the table price kept in v_preco_tabela.
  const TPrecoItem r = ::RetornaPrecoItem(lista);
  v_preco_tabela = r.v_preco_tabela;
  lb_descricao_preco->setText(QString::fromStdString(r.Rotulo));
  return r.Preco;
}

// --- commission ----------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::MostraComissao() {
  // Reopened for the current order, so the commission settings always follow the order shown.
  Q_Comissao.close();
  Q_Comissao.paramByName("sequencial_pedido").setValue(Pedido("SEQUENCIAL_PEDIDO"));
  Q_Comissao.open();
  const bool altera =
      !Q_Comissao.isEmpty() && numero(Q_Comissao.fieldByName("altera_comissao_item_pedido").value()) == 1;
  const bool visualiza = !Q_Parametro_Funcionario.isEmpty() &&
                         numero(Q_Parametro_Funcionario.fieldByName("PERMITE_VISUALIZAR_COMISSAO").value()) == 1;
  // The commission editor shows only when the order allows a per-item commission and the user may
  // view commissions.
  const bool mostra = altera && visualiza;
  for (QWidget* w : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(Label9), static_cast<QWidget*>(Label12)})
    w->setVisible(mostra);
}

void TF_DigitacaoPedidoDetalheProduto::Comissao() {
  MostraComissao();
  // isVisibleTo reads the visibility MostraComissao just set, even before the form itself is on
  // screen.
  if (!DBEdit1->isVisibleTo(this)) return;
  const auto c = primeiraLinha(SQL_ComissaoProduto, {{"sequencial_pedido", Pedido("SEQUENCIAL_PEDIDO")},
                                                     {"sequencial_tabela_preco", Value(vSequencialTabelaPreco)},
                                                     {"codigo_produto", Item("CODIGO_PRODUTO")}});
  const Value comissao = c.empty() ? Value() : c[0];
  const bool semComissaoPedido = numero(Q_Comissao.fieldByName("utiliza_comissao_pedido").value()) == 0;
  // The refusal needs all of these: the order does not use the order commission, has a commission
  // type, its composition is not "R", a product is set, and that product has no commission.
  if (semComissaoPedido && !Q_Comissao.fieldByName("id_tipo_comissao").isNull() &&
      Q_Comissao.fieldByName("composicao").value().toText() != "R" && comissao.isNull() &&
      !Item("CODIGO_PRODUTO").isNull())
    Recusa(MSG_TipoComissao);
  // An item that is neither being inserted nor edited is put into edit so that its commission can
  // be written.
  if (!(ItemEditando() || Inserindo())) MainTable->edit();
  // A new item, or one with an empty commission, takes the product's commission. An edited item
  // keeps the typed one, but OldComissao always holds the product's value for
  // ValidaPermissaoUsuario.
  if (Inserindo() || Item("COMISSAO").isNull()) {
    MainTable->fieldByName("COMISSAO").setValue(comissao);
    OldComissao = numero(comissao);
  } else {
    OldComissao = numero(comissao);
  }
}

bool TF_DigitacaoPedidoDetalheProduto::ValidaPermissaoUsuario(double Value) {
  // With no parameter row, both the view permission and the change mode read as 0.
  const bool temLinha = Q_Parametro_Funcionario.active() && !Q_Parametro_Funcionario.isEmpty();
  const int visualiza =
      temLinha ? static_cast<int>(numero(Q_Parametro_Funcionario.fieldByName("PERMITE_VISUALIZAR_COMISSAO").value()))
               : 0;
  const int modo =
      temLinha ? static_cast<int>(numero(Q_Parametro_Funcionario.fieldByName("MODO_ALTERACAO_COMISSAO").value())) : 0;
  // The rule compares the typed value with OldComissao, the product's commission.
  const TPermissaoComissao p = ::ValidaPermissaoUsuario(visualiza, modo, Value, OldComissao);
  if (!p.Permite) nexor::ui::messageDlg(p.Mensagem, nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
  return p.Permite;
}

bool TF_DigitacaoPedidoDetalheProduto::DBEdit1Exit(QObject*) {
  Valor_Total();
  if (!Codigo_Produto->isEnabled()) Codigo_Produto->setEnabled(true);
  AvancaProximoItem();
  return true;
}

// --- price table ---------------------------------------------------------------------------------

bool TF_DigitacaoPedidoDetalheProduto::validaTabelaPrecoItem() {
  // The item's own table: the one it is priced in.
  const auto t = primeiraLinha("SELECT NUMERO_TABELA FROM NEXOR_VEN.TABELA_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :s",
                               {{"s", Value(vSequencialTabelaPreco)}});
  const Value numeroTabela = t.empty() ? Value() : t[0];
  if (primeiraLinha(
          SQL_CondicaoTabelaPreco,
          {{"numero_tabela", numeroTabela}, {"sequencial_condicao_pagamento", Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")}})
          .empty())
    Recusa(MSG_CondicaoTabela);
  const auto situacao = primeiraLinha(SQL_TabelaBloqueadaItem, {{"numero_tabela", numeroTabela}});
  if (!situacao.empty() && situacao[0].toText() == "B") Recusa(MSG_TabelaBloqueada);
  const bool porEmpresa = Contexto.Q_Parametros && Contexto.Q_Parametros->active() &&
                          !Contexto.Q_Parametros->isEmpty() &&
                          numero(Contexto.Q_Parametros->fieldByName("TABELA_PRECO_DESCENTRALIZADA").value()) == 1;
  std::string sql = SQL_TabelaClienteRepresentante;
  const std::string filtro = porEmpresa ? SQL_FiltroEmpresaTabela : "";
  // Every "%EMPRESA%" (9 characters) is replaced by the company filter when prices are per
  // company, and removed otherwise.
  for (std::size_t i; (i = sql.find("%EMPRESA%")) != std::string::npos;) sql.replace(i, 9, filtro);
  nexor::db::BindList binds = {{"numero_tabela", numeroTabela},
                               {"codigo_representante", Pedido("CODIGO_REPRESENTANTE")},
                               {"codigo_cliente", Pedido("CODIGO_CLIENTE")}};
  // The company is bound only when the filter carrying its parameter was put in.
  if (porEmpresa) binds.push_back({"codigo_empresa", Pedido("CODIGO_EMPRESA")});
  if (primeiraLinha(sql.c_str(), binds).empty()) Recusa(MSG_TabelaNaoPertence);
  return true;
}

// --- campaign ------------------------------------------------------------------------------------

bool TF_DigitacaoPedidoDetalheProduto::edtI_CamanhaFIFOExit(QObject*) {
  const Value id = Item("ID_CAMPANHA_FIFO");
  // NULL and 0 both mean no campaign: the description is cleared and nothing is checked.
  if (id.isNull() || numero(id) == 0) {
    MainTable->fieldByName("DESCRICAO_CAMPANHA").clear();
    return true;
  }
  const auto d =
      primeiraLinha("SELECT DESCRICAO FROM NEXOR_VEN.CAMPANHA_FIFO WHERE ID_CAMPANHA_FIFO = :id", {{"id", id}});
  if (d.empty()) {
    nexor::ui::messageDlg(MSG_CampanhaNaoLocalizada, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
    MainTable->fieldByName("DESCRICAO_CAMPANHA").clear();
    throw nexor::db::Abort();
  }
  if (primeiraLinha(SQL_CampanhaVigente, {{"id_campanha_fifo", id},
                                          {"codigo_empresa", Pedido("CODIGO_EMPRESA")},
                                          {"sequencial_produto", Value(sequencial_produto)},
                                          {"data_emissao", Pedido("DATA_EMISSAO")}})
          .empty())
    Recusa(MSG_CampanhaForaVigencia1 + nexor::db::formatFloat("0", numero(id)) + MSG_CampanhaForaVigencia2);
  MainTable->fieldByName("DESCRICAO_CAMPANHA").setValue(d[0]);
  // The price is looked up again because the campaign is one of the price lookup's arguments.
  MainTable->fieldByName("VALOR_UNITARIO").setValue(Value(RetornaPrecoItem(Item("CODIGO_PRODUTO").toText())));
  // The campaign has its own quota.
  if (!vazio(Item("CODIGO_PRODUTO"))) AbreDisponibilidade();
  return true;
}

// --- saving --------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalheProduto::B_GravaClick(QObject* Sender) {
  // The focus moves to the code first, so a pending exit of another editor runs before the save.
  nexor::ui::runGuarded([&] { setActiveControl(Codigo_Produto); });
  // Once set, Gravou ignores further clicks until a failure or a new item resets it.
  if (Gravou) return;
  if (Item("CODIGO_PRODUTO").isNull()) {
    nexor::ui::messageDlg(MSG_InformeDados, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
    FocaEditAposMensagem();
    throw nexor::db::Abort();
  }
  Valor_Total();
  validaQuantidadeExpIndireta();
  // Set before the base save; any exception from that save resets it through RecusaGravacao and is
  // then passed on.
  Gravou = true;
  try {
    TF_DetailGrid5::B_GravaClick(Sender);
  } catch (...) {
    RecusaGravacao();
    throw;
  }
}

void TF_DigitacaoPedidoDetalheProduto::RecusaGravacao() {
  Gravou = false;
  // The refusal may have come from the stock: the display shows it as it stands now.
  const std::string codigo = Item("CODIGO_PRODUTO").toText();
  // The stock refresh runs guarded, so that an error in it cannot replace the save's own error.
  if (!codigo.empty()) nexor::ui::runGuarded([&] { Estoque_Vendas(codigo); });
}

void TF_DigitacaoPedidoDetalheProduto::B_NovoClick(QObject* Sender) {
  if (Item("CODIGO_PRODUTO").isNull()) {
    nexor::ui::runGuarded([&] { setActiveControl(Codigo_Produto); });
    return;
  }
  validaQuantidadeExpIndireta();
  if (!Codigo_Produto->isEnabled()) Codigo_Produto->setEnabled(true);
  Valor_Total();
  // An item without a campaign hides the campaign panel before the next item starts.
  if (numero(Item("ID_CAMPANHA_FIFO")) <= 0) PnlItemPedidoCampanhaFIFO->hide();
  // A failed save reaches the error form: the rules have shown their own refusal (a silent
  // abort), a database error has no message of its own. The form stays on the unsaved item.
  try {
    TF_DetailGrid5::B_NovoClick(Sender);
  } catch (...) {
    RecusaGravacao();
    throw;
  }
  // Reached only when the base new-item step did not throw.
  Gravou = false;
}

void TF_DigitacaoPedidoDetalheProduto::FormClose(QObject* Sender, nexor::ui::CloseAction& Action) {
  // Nothing else happens when the export shipment step declines to close.
  if (!FechaExpedicaoExportacao(Action)) return;
  {
    // A save the close question starts checks the export lines first.
    FechandoItem = true;
    // The destructor clears FechandoItem even when the base FormClose throws.
    struct Fim {
      bool& f;
      ~Fim() { f = false; }
    } fim{FechandoItem};
    TF_DetailGrid5::FormClose(Sender, Action);
  }
  // None means the close was cancelled, and the detail is left as it was.
  if (Action == nexor::ui::CloseAction::None) return;
  if (MainTable && MainTable->active())
    if (nexor::db::Field* q = MainTable->findField("QUANTIDADE")) q->setDisplayFormat(FMT_QuantidadeItem);
  Detalhe.inseriu = true;
  // Marks that an item was entered and hands these control names to the detail's Foca.
  Detalhe.Foca({"DBEdit1", "dbEquipeVenda", "Panel_AgenteCliente", "PageControl1"});
}
