/*
 * Builds and drives the detail form of one sales order: the header fields, the tab pages for
 * discounts, delivery, freight and commission, the customer-credit and registry panels, and the
 * observation memos, all bound to the list's context datasets or to queries the form owns. The
 * constructor only lays out controls. FormShow then reads configuration and sales parameters,
 * decides what is visible or editable, and reopens the observations, items, weight and delivery
 * history for the current order. A save posts pending item edits, lets the base class save, and
 * commits the caches; through OnCommit, the items, the observations and any pending
 * customer-occurrence row are written inside that same save. Closing runs the minimum-value and
 * customer-order-number checks, which abort by throwing nexor::db::Abort. The list's rules read
 * component values by name through Texto, Data, Marcado, Visivel and Valor.
 */
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <stdexcept>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/C_TransacaoGravacao.h"
#include "framework/U_Login_Confirmacao.h"
#include "framework/U_MotivoSintegra.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheSQL.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheSecaoComercial.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "sales/orders/list/U_DigitacaoPedido.h"

using nexor::db::DatasetState;
using nexor::db::Value;

namespace {

const char* const MSG_EspecieNaoAutorizada = "Essa Espécie Cobrança não é autorizada para este Cliente!";
// The three parts are joined around the formatted minimum value and the payment species id in
// ValidaPedidoMinimo, giving one message such as "... mínimo ( 500.00 ) para a Espécie Pagamento (
// X )!".
const char* const MSG_AbaixoMinimo1 = "O Valor do pedido está abaixo do valor mínimo ( ";
const char* const MSG_AbaixoMinimo2 = " ) para a Espécie Pagamento ( ";
const char* const MSG_AbaixoMinimo3 = " )!";
const char* const MSG_ContinuarDigitando = "Deseja continuar digitando o pedido?";
const char* const MSG_SituacaoNaoHabilita = "Não é possivel Habilitar o pedido por que o pedido esta com a situação: ";
const char* const MSG_SemPermissaoHabilitar = "Usuário sem permissão para Habilitar o Pedido";
const char* const MSG_OrdemTransferencia =
    "Pedido Gerado Automaticamente através do processo de Ordem de Transferência. Somente é permitido visualizar os "
    "dados";
// Put in the registry label once btnHabilitaPedidoClick has saved the order as enabled by the
// user.
const char* const HabilitadoPeloUsuario = "HABILITADO PELO USUÁRIO";
const char* const MSG_PedidoClienteObrigatorio =
    "Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor verifique!";
// Tooltips of B_SolicitaCredito, chosen by the permission column read in FormShow.
const char* const HintSolicitaCredito = "Criar Solicitação de Crédito";
const char* const HintSemPermissaoCredito = "Você não possui permissão para Solicitar Crédito!";

const QColor CorEditavel = Qt::white;

// Colours a field as editable (window) or locked (menu), as the platform's palette has them.
void Colore(QWidget* w, bool Editavel) {
  QPalette p = w->palette();
  // Only the Base role changes, so text colour and the rest of the widget's palette stay as they
  // were.
  p.setColor(QPalette::Base, Editavel ? CorEditavel : w->palette().color(QPalette::Window));
  w->setPalette(p);
}

// Creates a DbEdit bound to the given data source and field and returns it, so callers can keep it
// in a member or chain setReadOnly. A width of 0, the default, leaves the maximum width unset.
nexor::ui::DbEdit* campoDados(QWidget* pai, const char* nome, nexor::db::DataSource* ds, const char* campoDados,
                              int largura = 0) {
  auto* e = nexor::ui::make<nexor::ui::DbEdit>(pai, nome);
  e->setDataSource(ds);
  e->setDataField(campoDados);
  if (largura) e->setMaximumWidth(largura);
  return e;
}

}  // namespace

// The item, weight, price-table, delivery-place, history and commission queries run on the form's
// own database. The observation and company data sources wrap the context's queries, so the memos
// and the company label show the context's rows.
TF_DigitacaoPedidoDetalhe::TF_DigitacaoPedidoDetalhe(TContextoPedido& Contexto, QWidget* parent)
    : TF_DetailGrid5(parent, "F_DigitacaoPedidoDetalhe"),
      Contexto(Contexto),
      Q_Item_Pedido_(Data_Base()),
      DSQ_Item_Pedido(&Q_Item_Pedido_),
      Q_Peso(Data_Base()),
      Q_PPL_TABELA_PRECO(Data_Base()),
      Q_LocalEntrega_(Data_Base()),
      DS_Observacoes(Contexto.Q_Observacoes),
      DS_Empresa(Contexto.Q_Empresa),
      Q_HistoricoReentrega(Data_Base()),
      DSQ_HistoricoReentrega(&Q_HistoricoReentrega),
      Q_ItemComissao(Data_Base()),
      DSQ_ItemComissao(&Q_ItemComissao) {
  setWindowTitle("Detalhe Pedido");
  B_FecharPedido = nexor::ui::speedButton(ToolBar1, "B_FecharPedido", "&Fechar", "Fechar Pedido");
  // The close button's caption doubles as a mode flag: FormShow and ValidaFecharAutomatico compare
  // it with "&Fechar".
  B_FecharPedido->onClick = [this](QObject* s) { B_FecharPedidoClick(s); };

  Q_LocalEntrega_.setName("Q_LocalEntrega");
  Q_LocalEntrega_.sql().setText(SQL_LocalEntrega);
  Q_HistoricoReentrega.setName("Q_HistoricoReentrega");
  Q_HistoricoReentrega.sql().setText(SQL_HistoricoReentrega);
  // The parameter is set before every open, so each reopen follows the order the header currently
  // shows.
  Q_HistoricoReentrega.beforeOpen = [this](nexor::db::Dataset& d) { Q_HistoricoReentregaBeforeOpen(d); };
  Q_ItemComissao.setName("Q_ItemComissao");
  Q_ItemComissao.sql().setText(SQL_ItemComissao);
  // The commission grid is read-only; the cached query is only reopened, in PageControl1Change,
  // whenever its tab is chosen.
  Q_ItemComissao.setCachedUpdates(true);
  // Display formats are set after every open, on the fields that open created.
  Q_ItemComissao.afterOpen = [this](nexor::db::Dataset& d) { Q_ItemComissaoAfterOpen(d); };

  CriaCabecalho();
  CriaItens();
  CriaDescontos();
  CriaEntrega();
  CriaPaginasComplementares();
  CriaDistribuicaoRede();
  CriaFinanceiro();
  CriaObservacoes();
  CriaCamposCabecalho();
  CriaCredito();
  // Runs after CriaFinanceiro, because it moves gbSituacaoCliente and gbConsultaSefaz into the
  // right-hand column and moves PageControl1 into the centre row.
  DispoePaineis();
  LigaCortesCredito();
  CriaPagamento();
  CriaLiberacaoPreco();
  CriaFechamento();

  // FormCreate.
  promocional_ate = especial_ate = financeiro_ate = 0;
  // The base save calls this inside its transaction; the flag tells a delete apart, and
  // gravaObservacoesPedido then writes nothing.
  OnCommit = [this](bool Excluindo) { gravaObservacoesPedido(Excluindo); };
  // The close is refused whenever FormCloseQuery returns false, which happens when one of its
  // checks aborted.
  onCloseQuery = [this](QObject* s) { return FormCloseQuery(s); };
  // Created last, once every control exists, and released first in the destructor.
  registro_ = std::make_unique<TRegistroDetalhePedido>(Contexto, *this);
}

TF_DigitacaoPedidoDetalhe::~TF_DigitacaoPedidoDetalhe() {
  // Released before any control goes, while the controls it may refer to still exist.
  registro_.reset();
  // The controls follow datasets of the list and of this form: they go before them.
  delete Panel_Abaixo_DbEdits;
  delete PageControl1;
  delete pnlObservacoes;
}

// --- sections ----------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::CriaCabecalho() {
  using namespace nexor::ui;
  // Every header field edits the list's main table through the context's data source, not a copy.
  nexor::db::DataSource* ds = Contexto.DS_MainTable;
  Panel_Abaixo_DbEdits = panel(this, "Panel_Abaixo_DbEdits", Qt::Vertical);
  QFrame* l1 = panel(Panel_Abaixo_DbEdits, "pnlLinhaPedido", Qt::Horizontal);
  label(l1, "lblPedido", "Pedido");
  DBNumeroPedido = campoDados(l1, "DBNumeroPedido", ds, "NUMERO_PEDIDO", 110);
  DBSituacaoPed = campoDados(l1, "DBSituacaoPed", ds, "SITUACAO_PED", 160);
  label(l1, "lblEmpresa", "Empresa");
  DBRazaoSocial = make<DbLabel>(l1, "DBRazaoSocial");
  DBRazaoSocial->setDataSource(&DS_Empresa);
  DBRazaoSocial->setDataField("RAZAO_SOCIAL");
  label(l1, "lblEmissao", "Emissão");
  DBDataEmissao = campoDados(l1, "DBDataEmissao", ds, "DATA_EMISSAO", 100);
  label(l1, "lblRegiao", "Região");
  DBRegiaoVenda = campoDados(l1, "DBRegiaoVenda", ds, "REGIAO_VENDA", 160);
  label(l1, "lblCriacao", "Criação");
  DBCriacao = campoDados(l1, "DBCriacao", ds, "CRIACAO");
  // Wide enough for a full date-time text plus 16 pixels of frame.
  DBCriacao->setMinimumWidth(DBCriacao->fontMetrics().horizontalAdvance("00/00/0000 00:00:00") + 16);
  // These fields only show values the order already holds or that lookups fill in.
  for (DbEdit* e : {DBNumeroPedido, DBSituacaoPed, DBDataEmissao, DBRegiaoVenda, DBCriacao}) e->setReadOnly(true);

  QFrame* l2 = panel(Panel_Abaixo_DbEdits, "pnlLinhaCliente", Qt::Horizontal);
  label(l2, "lblCliente", "Cliente");
  // The customer code's text is read directly by FormShow and AtivaPedido as a query parameter.
  DBEdit4 = campoDados(l2, "DBEdit4", ds, "CODIGO_ENTIDADE_CLIENTE", 90);
  B_Cliente = speedButton(l2, "B_Cliente", "...", "Pesquisar Cliente (F3)");
  DBNomeCliente = campoDados(l2, "DBNomeCliente", ds, "NOME_CLIENTE");
  DBNomeCliente->setReadOnly(true);
  label(l2, "lblRepresentante", "Agente");
  DBEdit1 = campoDados(l2, "DBEdit1", ds, "CODIGO_ENTIDADE_REPRESENTANTE", 90);
  b_representante = speedButton(l2, "b_representante", "...", "Pesquisar Agente (F3)");
  DBNomeRepresentante = campoDados(l2, "DBNomeRepresentante", ds, "NOME_FANTASIA_REPRESENTANTE");
  DBNomeRepresentante->setReadOnly(true);
  // Shown only when the entry filter read in FormShow is "E".
  Panel_EquipeVenda = panel(l2, "Panel_EquipeVenda", Qt::Horizontal);
  label(Panel_EquipeVenda, "lblEquipeVenda", "Equipe");
  dbEquipeVenda = campoDados(Panel_EquipeVenda, "dbEquipeVenda", ds, "CODIGO_EQUIPE_VENDA", 70);
  // FormShow hides this panel on every show.
  Panel_Secao = panel(l2, "Panel_Secao", Qt::Horizontal);
  label(Panel_Secao, "lblSecao", "Seção");
  DBEdit9 = campoDados(Panel_Secao, "DBEdit9", ds, "ID_SECAO_COMERCIAL", 70);

  QFrame* l3 = panel(Panel_Abaixo_DbEdits, "pnlLinhaCondicoes", Qt::Horizontal);
  label(l3, "lblCategoria", "Categoria");
  DBEdit3 = campoDados(l3, "DBEdit3", ds, "SEQUENCIAL_CATEGORIA_PEDIDO", 60);
  B_Categoria = speedButton(l3, "B_Categoria", "...", "Pesquisar Categoria (F3)");
  DbEdit* descricaoCategoria = campoDados(l3, "DBDescricaoCategoria", ds, "DESCRICAO_CATEGORIA");
  descricaoCategoria->setReadOnly(true);
  descricaoCategoria->setMinimumWidth(descricaoCategoria->fontMetrics().horizontalAdvance("Venda Mercado Interno") +
                                      16);
  label(l3, "lblTabela", "Tabela");
  DBEdit5 = campoDados(l3, "DBEdit5", ds, "NUMERO_TABELA", 60);
  B_TabelaPreco = speedButton(l3, "B_TabelaPreco", "...", "Pesquisar Tabela de Preço (F3)");
  campoDados(l3, "DBDescricaoTabela", ds, "DESCRICAO_TABELA_PRECO")->setReadOnly(true);
  label(l3, "lblCondicao", "Condição");
  DBEdit6 = campoDados(l3, "DBEdit6", ds, "CODIGO_CONDICAO_PAGAMENTO", 60);
  B_CondicaoPagamento = speedButton(l3, "B_CondicaoPagamento", "...", "Pesquisar Condição de Pagamento (F3)");
  campoDados(l3, "DBDescricaoCondicao", ds, "DESCRICAO_CONDICAO_PAGAMENTO")->setReadOnly(true);
  label(l3, "lblEspecie", "Espécie");
  DBEdit11 = campoDados(l3, "DBEdit11", ds, "ID_ESPECIE_COBRANCA", 60);
  B_EspecieCobranca = speedButton(l3, "B_EspecieCobranca", "...", "Pesquisar Espécie de Cobrança (F3)");
  campoDados(l3, "DBDescricaoEspecie", ds, "DESCRICAO_ESPECIE_COBRANCA")->setReadOnly(true);

  QFrame* l4 = panel(Panel_Abaixo_DbEdits, "pnlLinhaEntrega", Qt::Horizontal);
  pnlNotaDevolucao = panel(l4, "pnlNotaDevolucao", Qt::Horizontal);
  label(pnlNotaDevolucao, "lblNotaDevolucao", "Nota Devolução");
  DBNotaDevolucao = campoDados(pnlNotaDevolucao, "DBNotaDevolucao", ds, "NOTA_DEVOLUCAO", 100);
  // FormShow shows it only for an existing order that has a return note.
  pnlNotaDevolucao->hide();
  pnlDataEntrega = panel(l4, "pnlDataEntrega", Qt::Horizontal);
  CheckBox1 = checkBox(pnlDataEntrega, "CheckBox1", "Data Entrega");
  AdrockDBDateTimeEdit1 = make<DbDateEdit>(pnlDataEntrega, "AdrockDBDateTimeEdit1");
  AdrockDBDateTimeEdit1->setDataSource(ds);
  AdrockDBDateTimeEdit1->setDataField("DATA_ENTREGA");
  AdrockDBDateTimeEdit1->setMaximumWidth(100);
  // Stays disabled until CheckBox1 is checked; HabilitaDataEntrega keeps both in step.
  AdrockDBDateTimeEdit1->setEnabled(false);
  // The date sits beside its box.
  qobject_cast<QHBoxLayout*>(pnlDataEntrega->layout())->addStretch();
  qobject_cast<QHBoxLayout*>(l4->layout())->addStretch();
  // Tab goes from field to field: the texts beside them are shown, not typed into.
  for (auto* e : Panel_Abaixo_DbEdits->findChildren<DbEdit*>())
    if (e->isReadOnly()) e->setFocusPolicy(Qt::ClickFocus);

  // Keyboard entry starts at the agent code.
  FirstTabField = DBEdit1;
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { nexor::ui::runGuarded([&] { CheckBox1Click(CheckBox1); }); });
  events(AdrockDBDateTimeEdit1).onEnter = [this](QObject* s) { AdrockDBDateTimeEdit1Enter(s); };
  // The exit handler always returns true, so leaving the date is never refused; it only recomputes
  // credit and the header-complete state.
  events(AdrockDBDateTimeEdit1).onExit = [this](QObject* s) { return AdrockDBDateTimeEdit1Exit(s); };
}

void TF_DigitacaoPedidoDetalhe::CriaDescontos() {
  using namespace nexor::ui;
  TabSheet1 = tabSheet(PageControl1, "TabSheet1", "&Descontos");
  QFrame* l = panel(TabSheet1, "pnlDescontos", Qt::Horizontal);
  // Each row holds a label name, a caption, an edit name and a field. Rows with a null edit only
  // add a "%" label, so the first two rows give "Desconto Promocional [DBEdit2 on
  // DESCONTO_PROMOCIONAL] %".
  const char* descontos[][4] = {
      {"Label14", "Desconto Promocional", "DBEdit2", "DESCONTO_PROMOCIONAL"}, {"Label19", "%", nullptr, nullptr},
      {"Label15", "Desconto Especial", "DBEdit7", "DESCONTO_ESPECIAL"},       {"Label21", "%", nullptr, nullptr},
      {"Label16", "Desconto Financeiro", "DBEdit8", "DESCONTO_DUPLICATA"},    {"Label22", "%", nullptr, nullptr}};
  for (const auto& d : descontos) {
    label(l, d[0], d[1]);
    if (d[2]) campoDados(l, d[2], Contexto.DS_MainTable, d[3], 80);
  }
  qobject_cast<QHBoxLayout*>(l->layout())->addStretch();
  // Created hidden; nothing in this form shows it.
  label(TabSheet1, "Label34", "* Desconto referênte ao Suframa")->hide();
  static_cast<QBoxLayout*>(TabSheet1->layout())->addStretch();
}

void TF_DigitacaoPedidoDetalhe::CriaEntrega() {
  using namespace nexor::ui;
  Tab_LocalEntrega = tabSheet(PageControl1, "Tab_LocalEntrega", "&Entrega");
  QFrame* l = panel(Tab_LocalEntrega, "pnlEntregaCampos", Qt::Horizontal);
  pnlOrdem = panel(l, "pnlOrdem", Qt::Horizontal);
  label(pnlOrdem, "lblOrdem", "Ordem Carregamento");
  DBOrdemCarregamento = campoDados(pnlOrdem, "DBOrdemCarregamento", Contexto.DS_MainTable, "ORDEM_CARREGAMENTO", 80);
  label(l, "lblPedidoCliente", "Pedido Cliente");
  DBPedidoCliente = campoDados(l, "DBPedidoCliente", Contexto.DS_MainTable, "PEDIDO_CLIENTE", 130);
  // Limits typing to 15 characters, whatever the column allows.
  DBPedidoCliente->setMaxLength(15);
  label(l, "lblObsCont", "Filial Cliente");
  DBObsCont = campoDados(l, "DBObsCont", Contexto.DS_MainTable, "OBS_CONT", 160);
  pnlNumeroReservado = panel(l, "pnlNumeroReservado", Qt::Horizontal);
  label(pnlNumeroReservado, "lblNumeroReservado", "Nº Reservado");
  campoDados(pnlNumeroReservado, "DBNumeroReservado", Contexto.DS_MainTable, "NUMERO_RESERVADO_NOTA", 80);
  campoDados(pnlNumeroReservado, "DBSerieReservado", Contexto.DS_MainTable, "SERIE_RESERVADO_NOTA", 40);
  qobject_cast<QHBoxLayout*>(l->layout())->addStretch();
  PageControlEntrega = pageControl(Tab_LocalEntrega, "PageControlEntrega");
  TabLocal = tabSheet(PageControlEntrega, "TabLocal", "Local");
  TabHistoricoReentrega = tabSheet(PageControlEntrega, "TabHistoricoReentrega", "Histórico Reentrega");
  // Read-only and disabled until FormShow finds history rows for a redelivered order.
  cxGridHistoricoReentrega = make<GridView>(TabHistoricoReentrega, "cxGridHistoricoReentrega");
  cxGridHistoricoReentrega->setDataSource(&DSQ_HistoricoReentrega);
  cxGridHistoricoReentrega->setReadOnly(true);
  cxGridHistoricoReentrega->addColumn("SEQUENCIAL_ROMANEIO_REENTREGA", "Romaneio", 80);
  cxGridHistoricoReentrega->addColumn("ID_BOLETIM_OCORRENCIA_DEV", "Boletim Ocorrência", 110);
  cxGridHistoricoReentrega->addColumn("MOTIVO", "Motivo", 220);
  cxGridHistoricoReentrega->addColumn("OBSERVACAO", "Observação", 260);
  cxGridHistoricoReentrega->addColumn("USUARIO", "Usuário", 100);
  cxGridHistoricoReentrega->addColumn("DATA", "Data", 90);
  cxGridHistoricoReentrega->setEnabled(false);
}

void TF_DigitacaoPedidoDetalhe::CriaPaginasComplementares() {
  using namespace nexor::ui;
  TabFretes = tabSheet(PageControl1, "TabFretes", "&Fretes");
  QFrame* frete = panel(TabFretes, "pnlFrete", Qt::Horizontal);
  // Keeps the freight check box and value at the left instead of spreading them across the tab.
  frete->layout()->setAlignment(Qt::AlignLeft);
  chkCobrarFrete =
      dbCheckBox(frete, "chkCobrarFrete", "Cobrar Frete do Cliente", Contexto.DS_MainTable, "COBRAR_FRETE_VENDA");
  lblValorFrete = label(frete, "lblValorFrete", "Valor do Frete ");
  edtValorFrete = make<DbCurrencyEdit>(frete, "edtValorFrete");
  edtValorFrete->setDataSource(Contexto.DS_MainTable);
  edtValorFrete->setDataField("VALOR_FRETE");
  edtValorFrete->setMaximumWidth(110);
  static_cast<QBoxLayout*>(TabFretes->layout())->addStretch();
  Tab_Exp = tabSheet(PageControl1, "Tab_Exp", "E&xportação");
  tabRemessaContaOrdem = tabSheet(PageControl1, "tabRemessaContaOrdem", "Remessa por Conta e Ordem");
  tabDistribuicaoRede = tabSheet(PageControl1, "tabDistribuicaoRede", "Distribuição Rede");
  tabComissao = tabSheet(PageControl1, "tabComissao", "Comissão");
  cxGridComissao = make<GridView>(tabComissao, "cxGridComissao");
  cxGridComissao->setDataSource(&DSQ_ItemComissao);
  cxGridComissao->setReadOnly(true);
  cxGridComissao->addColumn("DATA_CRIACAO", "Data Criação");
  cxGridComissao->addColumn("DATA_LANCAMENTO", "Data Liberação");
  cxGridComissao->addColumn("ESPECIE", "Espécie");
  cxGridComissao->addColumn("OPERACAO", "Operação");
  cxGridComissao->addColumn("DOCUMENTO", "Documento");
  cxGridComissao->addColumn("TITULO_LANCAMENTO", "Título Liberação");
  cxGridComissao->addColumn("VALOR_BASE", "Valor Base");
  cxGridComissao->addColumn("ALIQUOTA_COMISSAO", "Aliquota (%)");
  cxGridComissao->addColumn("VALOR_COMISSAO", "Valor Comissão");
  // The total is the same on every row: the footer shows it once.
  cxGridComissao->addSummary(Summary{"VALOR_COMISSAO_TOTAL", SummaryKind::Min, "###,##0.00", "VALOR_COMISSAO"});
  cxGridComissao->table()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void TF_DigitacaoPedidoDetalhe::CriaFinanceiro() {
  using namespace nexor::ui;
  gbSituacaoCliente = groupBox(this, "gbSituacaoCliente", "Situação do Cliente ");
  // The figures' captions; the credit section puts its figures beside them.
  auto* figuras = new QWidget(gbSituacaoCliente);
  figuras->setObjectName("pnlFigurasCredito");
  gbSituacaoCliente->layout()->addWidget(figuras);
  auto* grade = new QGridLayout(figuras);
  grade->setContentsMargins(0, 0, 0, 0);
  // The labels are created without a parent; addWidget on the grid reparents them to the figures
  // widget.
  auto rotulo = [](const char* nome, const char* texto) {
    auto* l = new QLabel(QString::fromUtf8(texto));
    l->setObjectName(nome);
    return l;
  };
  // Row 0 holds the column captions: customer figures in column 1, network figures in column 2.
  grade->addWidget(rotulo("lblColunaCliente", "Cliente"), 0, 1, Qt::AlignRight);
  grade->addWidget(rotulo("lblColunaRede", "Rede"), 0, 2, Qt::AlignRight);
  const char* const linhas[][2] = {{"lblLimiteCredito", "Limite Crédito"},
                                   {"lblTolerancia", "Tolerância Categ."},
                                   {"lblDebito", "Débito"},
                                   {"lblPedidosPendentes", "Pedidos Pendentes"},
                                   {"lblSaldo", "Saldo"},
                                   {"Label20", "Limite p/ Pedido"},
                                   {"lblSituacaoCliente", "Situação Cliente"},
                                   {"lblVencimentos", "Vencimentos"},
                                   {"lblMinimoParcela", "Mínimo Parcela"}};
  // Captions start at row 1, under the column captions, so "Label20" ends up in row 6.
  int linha = 1;
  for (const auto& l : linhas) grade->addWidget(rotulo(l[0], l[1]), linha++, 0);
  // Looked up by name once the loop has created it, because the lambda keeps no member pointers.
  Label20 = figuras->findChild<QLabel*>("Label20");
  grade->setColumnMinimumWidth(1, 90);
  grade->setColumnMinimumWidth(2, 90);
  // Hidden here; FormShow shows it only when the credit-request query says so.
  B_SolicitaCredito = speedButton(gbSituacaoCliente, "B_SolicitaCredito", "Solicitar &Crédito");
  B_SolicitaCredito->hide();
  pnlSituacaoPagamento = panel(gbSituacaoCliente, "pnlSituacaoPagamento", Qt::Horizontal);
  pnlSituacaoPagamento->hide();
  gbConsultaSefaz = groupBox(this, "gbConsultaSefaz", "Situação Cliente Sefaz");
  txtSituacaoConsultaSefaz = label(gbConsultaSefaz, "txtSituacaoConsultaSefaz", "CONSULTAR SINTEGRA");
  btnHabilitaPedido = speedButton(gbConsultaSefaz, "btnHabilitaPedido", "&Habilitar Pedido");
  btnHabilitaPedido->onClick = [this](QObject* s) { btnHabilitaPedidoClick(s); };
}

void TF_DigitacaoPedidoDetalhe::CriaObservacoes() {
  using namespace nexor::ui;
  pnlObservacoes = panel(this, "pnlObservacoes", Qt::Horizontal);
  pnlObservacoes->setMaximumHeight(140);
  // Holds pointers to the member pointers, so the loop fills gbObservacaoPedido,
  // MemoObservacaoPedido and the rest.
  struct TGrupo {
    QGroupBox** Grupo;
    DbMemo** Memo;
    const char* Nome;
    const char* Titulo;
    const char* Campo;
  };
  const TGrupo grupos[] = {
      {&gbObservacaoPedido, &MemoObservacaoPedido, "gbObservacaoPedido", "Observações do Pedido", "OBSERVACAO_PEDIDO"},
      {&gbObservacaoCorpoNota, &MemoObservacaoCorpoNota, "gbObservacaoCorpoNota", "Observações do Corpo da Nota",
       "OBSERVACAO_CORPO_NOTA"},
      {&gbObservacaoExpedicao, &MemoObservacao, "gbObservacaoExpedicao", "Observações de Expedição", "OBSERVACAO"},
      {&gbObservacaoFaturamento, &MemoObservacaoNota, "gbObservacaoFaturamento", "Observações Faturamento",
       "OBSERVACAO_NOTA"},
  };
  for (const TGrupo& g : grupos) {
    *g.Grupo = groupBox(pnlObservacoes, g.Nome, g.Titulo);
    *g.Memo = make<DbMemo>(*g.Grupo, QString(g.Nome).replace("gb", "Memo"));
    (*g.Memo)->setDataSource(&DS_Observacoes);
    (*g.Memo)->setDataField(g.Campo);
    // Equal stretch factors of 1 split the panel's width among whichever groups are visible.
    static_cast<QBoxLayout*>(pnlObservacoes->layout())->setStretchFactor(*g.Grupo, 1);
  }
}

// The pages on the left; the customer's situation and the registry check in a column on the right.
void TF_DigitacaoPedidoDetalhe::DispoePaineis() {
  // The form's layout is taken as a box layout; PageControl1 must already be in it for indexOf to
  // find its slot.
  auto* form = static_cast<QBoxLayout*>(layout());
  auto* centro = new QWidget(this);
  centro->setObjectName("pnlCentro");
  auto* linha = new QHBoxLayout(centro);
  linha->setContentsMargins(0, 0, 0, 0);
  // The new centre widget takes PageControl1's slot with stretch 1, and PageControl1 is then moved
  // inside it.
  form->insertWidget(form->indexOf(PageControl1), centro, 1);
  linha->addWidget(PageControl1, 1);
  auto* direita = new QWidget(centro);
  direita->setObjectName("pnlDireita");
  auto* coluna = new QVBoxLayout(direita);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->addWidget(gbSituacaoCliente);
  coluna->addWidget(gbConsultaSefaz);
  coluna->addStretch();
  // The right column keeps a fixed 320 pixels; the pages take the rest of the width.
  direita->setFixedWidth(320);
  linha->addWidget(direita);
  // Room for the header's fields side by side, within the screen.
  resize(1400, 860);
}

// --- helpers -----------------------------------------------------------------------------------

Value TF_DigitacaoPedidoDetalhe::Cabecalho(const char* Campo) const {
  // Yields an empty Value when there is no main table, when it is closed, or when it has no such
  // field, so callers test isNull or toText instead of catching.
  const nexor::db::Field* f = MainTable && MainTable->active() ? MainTable->findField(Campo) : nullptr;
  return f ? f->value() : Value();
}

double TF_DigitacaoPedidoDetalhe::ParametroVenda(const char* Campo) const {
  nexor::db::Query* p = Contexto.Q_Parametros;
  // Any missing piece (no query, closed, empty, unknown or null field) yields 0, so a parameter
  // that was never set reads as 0.
  const nexor::db::Field* f = p && p->active() && !p->isEmpty() ? p->findField(Campo) : nullptr;
  return f && !f->isNull() ? f->asFloat() : 0;
}

bool TF_DigitacaoPedidoDetalhe::CabecalhoEditando() const {
  // Only Edit and Insert count; a header in Browse state is not written to by the callers that
  // check this.
  return MainTable && (MainTable->state() == DatasetState::Edit || MainTable->state() == DatasetState::Insert);
}

// Items and weight both take the header's order number; a new order's null number opens them with
// a null parameter.
void TF_DigitacaoPedidoDetalhe::ReabreItens() {
  const Value pedido = Cabecalho("SEQUENCIAL_PEDIDO");
  Q_Item_Pedido_.close();
  Q_Item_Pedido_.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
  Q_Item_Pedido_.open();
  Q_Peso.close();
  Q_Peso.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
  Q_Peso.open();
}

// Example: items of 100, 50 marked "CANCELADO" and 30 give 130. A closed item query gives 0.
double TF_DigitacaoPedidoDetalhe::VALOR_TOTAL_GERAL_PEDIDO() const {
  // Walks the cache, so unsaved item changes count as the user sees them; a cancelled item is no
  // longer sold.
  double total = 0;
  if (!Q_Item_Pedido_.active()) return 0;
  const nexor::db::Field& valor = Q_Item_Pedido_.fieldByName("VALOR_TOTAL");
  const nexor::db::Field& rotulo = Q_Item_Pedido_.fieldByName("ROTULO");
  // The count is taken once; valueAt reads the cached rows by index without moving the cursor.
  const int n = Q_Item_Pedido_.recordCount();
  for (int i = 0; i < n; ++i)
    if (Q_Item_Pedido_.valueAt(i, rotulo).toText() != "CANCELADO") total += numero(Q_Item_Pedido_.valueAt(i, valor));
  return total;
}

// --- show and activation -----------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::showEvent(QShowEvent* event) {
  // The base class shows first, so the controls are laid out before the activation code touches
  // them.
  TF_DetailGrid5::showEvent(event);
  // The card history is consulted also in a read-only session.
  btnSituacaoPagamento->setEnabled(true);
  // The activation body runs once, right after the show: a message it shows must not run it again
  // when the form becomes active once more.
  if (!event->spontaneous() && !mostrado_) {
    mostrado_ = true;
    nexor::ui::runGuarded([&] { AtivaPedido(); });
  }
}

void TF_DigitacaoPedidoDetalhe::FormShow(QObject* Sender) {
  TF_DetailGrid5::FormShow(Sender);
  // Clamps the size to the screen's available area less 40 pixels each way and centres the form; a
  // 1400×860 form on a 1366×728 area becomes 1326×688.
  if (QScreen* tela = screen()) {
    const QRect area = tela->availableGeometry();
    resize(std::min(width(), area.width() - 40), std::min(height(), area.height() - 40));
    move(area.center() - rect().center());
  }
  // Captured before any field is set below, because later steps fill the header and must still
  // treat it as a new order.
  const bool inserindo = MainTable->state() == DatasetState::Insert;
  const Value pedido = Cabecalho("SEQUENCIAL_PEDIDO");

  const Value multiTabela = RetornaConfiguracao("MULTI_TABELA_APP_PEDIDO");
  // The price-table columns of the item grid appear only when the configuration equals 1.
  const bool multi = numero(multiTabela) == 1;
  GridItens->setColumnVisible("NUMERO_TABELA", multi);
  GridItens->setColumnVisible("DESCRICAO_TABELA", multi);

  // The observations are reopened for this order and left in Edit, so the memos can be typed into
  // at once; gravaObservacoesPedido posts them at save time.
  if (nexor::db::Query* obs = Contexto.Q_Observacoes) {
    obs->close();
    obs->paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    obs->open();
    if (obs->state() != DatasetState::Edit) obs->edit();
  }
  // Before the items open: their query converts by the order's currency index.
  ValidaIndiceDolar();

  // Each show resets the per-order flags, so nothing carries over from the order shown before.
  vExigeInfPedidoCompraXML = vExigeInfQtdeAuxiliar = 0;
  GravandoPedido = false;
  permiteFechar = true;
  exibeMensagem = true;

  const bool variacao = numero(Cabecalho("VARIACAO_UNIDADE_VENDIDA")) == 1;
  const std::string tipoQtde = Cabecalho("TIPO_QTDE_NEGOCIADA").toText();
  // "P" with unit variation shows the negotiated quantity per product mix, "I" per item; any other
  // value sets both to false.
  Contexto.vExibirQtdeNegociadaMixProduto = tipoQtde == "P" && variacao;
  Contexto.vQtdeNegociadaPorItem = tipoQtde == "I" && variacao;

  // The customer's state is read only for existing orders; the export tab below needs an existing
  // order whose state is "EX".
  if (!inserindo) {
    nexor::db::Query uf(Data_Base());
    uf.sql().setText(SQL_UfCliente);
    uf.paramByName("p_codigo_cliente").setAsString(DBEdit4->text().toStdString());
    uf.open();
    vUf_Cliente = uf.isEmpty() ? std::string() : uf.field(0).asString();
  }
  PageControl1->setPageVisible(Tab_Exp, !inserindo && vUf_Cliente == "EX");
  ConfiguraAbasCategoria();

  // Both cut buttons are shown and enabled only when automatic cutting is on.
  const bool corte = ParametroVenda("corte_automatico_pedido") != 0;
  for (nexor::ui::SpeedButton* b : {btnListaCortesProdutos, btnCortarProdutoPedido}) {
    b->setVisible(corte);
    b->setEnabled(corte);
  }

  // Observation groups; a configuration left empty counts as 0. The visible groups share the
  // panel's width equally, also when the form is resized.
  gbObservacaoCorpoNota->setVisible(ParametroVenda("PED_EXIBIR_OBS_CORPO") == 1);
  gbObservacaoFaturamento->setVisible(ParametroVenda("PED_EXIBIR_OBS_FATURAMENTO") == 1);

  {
    nexor::db::Query p(Data_Base());
    p.sql().setText(SQL_ParametrosDetalhe);
    p.paramByName("codigo_empresa").setValue(Cabecalho("CODIGO_EMPRESA"));
    p.open();
    // Fields are read by position: 0 the category filter, 1 the entry filter mode, 2 the stock
    // quota segmentation. An empty result gives 0 and empty strings.
    vFiltroCategoriaVenda = p.isEmpty() ? 0 : static_cast<int>(numero(p.field(0).value()));
    vFiltro_digitacao_pedido = p.isEmpty() ? std::string() : p.field(1).asString();
    vCota_Estoque_Segmentar = p.isEmpty() ? std::string() : p.field(2).asString();
  }
  Panel_EquipeVenda->setVisible(vFiltro_digitacao_pedido == "E");
  // Focus goes to the sales team in "E" mode and to the agent otherwise, only if that field can
  // take it.
  QWidget* primeiro = vFiltro_digitacao_pedido == "E" ? static_cast<QWidget*>(dbEquipeVenda) : DBEdit1;
  if (primeiro->isEnabled() && primeiro->isVisible()) nexor::ui::runGuarded([&] { setActiveControl(primeiro); });

  limite_itens_pedido = static_cast<int>(numero(RetornaConfiguracao("limite_itens_pedido")));
  vUtilizaReplicacaoDados = numero(RetornaConfiguracao("utiliza_replicacao_dados"));
  pnlNumeroReservado->hide();
  vUtilizaLimiteCreditoRpl = ParametroVenda("utiliza_limite_credito_rpl");
  vcodClienteAntigo = numero(Cabecalho("CODIGO_ENTIDADE_CLIENTE"));
  pnlOrdem->setVisible(Contexto.vGerarRomaneioPedido == 0);

  modifica_item = inseriu = false;
  // VerificaCabecalhoCompleto reads these flags: every lookup starts unconfirmed, while the return
  // note and forecast quantity start confirmed.
  Agente_OK = Cliente_OK = Categoria_OK = TabelaPreco_OK = CondicaoPagamento_OK = EspeciePagamento_OK = Secao_OK =
      false;
  NotaDevolucao_Ok = QuantidadePrevista_OK = true;
  // The delivery date counts as confirmed unless the export layout parameter is 3, which requires
  // a date.
  DataEntrega_OK = ParametroVenda("layout_exportacao_dados") != 3;

  // The category is editable only when the order's situation is not "F" and it does not derive
  // from another order.
  const bool categoriaLivre = Cabecalho("SITUACAO").toText() != "F" && Cabecalho("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
  DBEdit3->setEnabled(categoriaLivre);
  B_Categoria->setEnabled(categoriaLivre);
  Colore(DBEdit3, categoriaLivre);
  Panel_Secao->hide();

  // A new order has no discounts or remittance yet, so those tabs stay hidden.
  if (inserindo) {
    PageControl1->setPageVisible(TabSheet1, false);
    PageControl1->setPageVisible(tabRemessaContaOrdem, false);
  } else {
    Visualiza_Descontos();
    vExigeInfQtdeAuxiliar = static_cast<int>(numero(Cabecalho("INFORMAR_QTDE_AUX_MOV_ESTOQUE")));
    ExibeNumeracaoReservada();
    MostraClientePedido();
  }

  IniciaLocalEntrega();
  vExecutouAtualizacaoLimiteCredCliente = false;

  ReabreItens();
  sair = false;

  // Set to 1 when the customer has a payment species permitted for the order's condition;
  // ValidaPedidoMinimo skips the minimum check whenever it is not 0.
  especie_pagamento_cliente = 0;
  if (!inserindo) {
    nexor::db::Query e(Data_Base());
    e.sql().setText(SQL_EspecieCobrancaClientePermitida);
    e.paramByName("CLIENTE").setValue(Cabecalho("CODIGO_CLIENTE"));
    e.paramByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(Cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    e.open();
    especie_pagamento_cliente = e.isEmpty() ? 0 : 1;
  }

  // The box mirrors whether a delivery date is stored; HabilitaDataEntrega then enables or locks
  // the editor to match.
  CheckBox1->setChecked(!Cabecalho("DATA_ENTREGA").isNull());
  HabilitaDataEntrega();

  // Enabling by the user is offered only while the registry situation is "N".
  btnHabilitaPedido->setEnabled(Cabecalho("SITUACAO_SINTEGRA").toText() == "N");
  txtSituacaoConsultaSefaz->setText(QString::fromStdString(Cabecalho("DESCRICAO_SITUACAO_SINTEGRA").toText()));

  bool frete = false;
  // The freight widgets appear only when the parameter is 1 and the freight query's first column
  // is also 1.
  if (ParametroVenda("utiliza_frete_pedido") == 1) {
    nexor::db::Query f(Data_Base());
    f.sql().setText(SQL_VisualizaFretePedido);
    f.open();
    frete = !f.isEmpty() && numero(f.field(0).value()) == 1;
  }
  for (QWidget* w : {static_cast<QWidget*>(chkCobrarFrete), static_cast<QWidget*>(lblValorFrete),
                     static_cast<QWidget*>(edtValorFrete)})
    w->setVisible(frete);

  // The connected agent: a new order takes him; an existing order keeps its customer and agent.
  {
    // Fields by position: 0 entity code, 1 agent code, 2 agent type, 3 short name, 4 order form.
    // vRepresentanteDigitando tells whether the user is a connected agent at all.
    nexor::db::Query r(Data_Base());
    r.sql().setText(SQL_RepresentanteConectado);
    r.open();
    vRepresentanteDigitando = !r.isEmpty();
    vCodigoRepresentanteConectado = vRepresentanteDigitando ? numero(r.field(0).value()) : 0;
    vTipoRepresentante = vRepresentanteDigitando ? r.field(2).asString() : std::string();
    const bool modoEquipe = vFiltro_digitacao_pedido == "E";
    if (inserindo && vRepresentanteDigitando) {
      MainTable->fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(r.field(0).value());
      MainTable->fieldByName("CODIGO_REPRESENTANTE").setValue(r.field(1).value());
      MainTable->fieldByName("NOME_FANTASIA_REPRESENTANTE").setValue(r.field(3).value());
      MainTable->fieldByName("FORMA_PEDIDO").setValue(r.field(4).value());
      // The team is filled only in team mode and only when empty; buscaEquipeVendaAgente returns
      // empty unless the agent belongs to exactly one team.
      if (modoEquipe && Cabecalho("CODIGO_EQUIPE_VENDA").toText().empty()) {
        const std::string equipe = buscaEquipeVendaAgente(numero(r.field(1).value()));
        MainTable->fieldByName("CODIGO_EQUIPE_VENDA").setAsString(equipe);
        // The team's own exit brings the rest of the team's defaults.
        if (nexor::ui::ControlEvents* e = nexor::ui::findEvents(dbEquipeVenda); e && e->onExit)
          e->onExit(dbEquipeVenda);
      }
    } else if (inserindo) {
      // A new order typed by someone who is not an agent starts with no agent.
      for (const char* c :
           {"CODIGO_ENTIDADE_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "CODIGO_REPRESENTANTE", "FORMA_PEDIDO"})
        MainTable->fieldByName(c).clear();
    }
    const std::string condicao = Cabecalho("CONDICAO_PEDIDO").toText();
    // An order counts as open unless it is invoiced, cancelled or marked as re-invoiced.
    const bool emAberto =
        condicao != "FATURADO" && condicao != "CANCELADO" && numero(Cabecalho("PEDIDO_REFATURADO")) != 1;
    if (emAberto && (modoEquipe || !vRepresentanteDigitando)) {
      // In sales-team mode only a supervisor or manager picks another agent.
      const bool livre = !vRepresentanteDigitando || vTipoRepresentante == "S" || vTipoRepresentante == "G";
      DBEdit1->setReadOnly(!livre);
      Colore(DBEdit1, livre);
      b_representante->setEnabled(livre);
    }
  }
  PageControl1->setPageVisible(TabFretes, true);
  // Example: a new order in "E" mode typed by a connected agent of type "V" gives false; type "S"
  // or "G", or no connected agent, gives true.
  const bool agenteLivre = inserindo && !(vFiltro_digitacao_pedido == "E" && vRepresentanteDigitando &&
                                          vTipoRepresentante != "S" && vTipoRepresentante != "G");
  // Customer and agent can be changed only while the order is being inserted.
  DBEdit4->setEnabled(inserindo);
  B_Cliente->setEnabled(inserindo);
  Colore(DBEdit4, inserindo);
  DBEdit1->setEnabled(inserindo);
  b_representante->setEnabled(agenteLivre);
  // The agent field is painted editable only when it is both a new order and not made read-only
  // just above.
  Colore(DBEdit1, inserindo && !DBEdit1->readOnly());
  B_Altera->setEnabled(true);

  MostraConsultaSefaz();
  if (Q_Item_Pedido_.active()) Q_Item_Pedido_.first();
  // The item buttons follow the items' own rules, on the first item.
  Q_Item_PedidoAfterScroll(Q_Item_Pedido_);
  v_codigo_pais_empresa = numero(RetornaConfiguracao("codigo_pais_empresa"));
  v_total_itens_nota = numero(RetornaConfiguracao("total_itens_nota"));

  // While a return note exists, NotaDevolucao_Ok stays false until that note is confirmed.
  const bool devolucao = !inserindo && !Cabecalho("NOTA_DEVOLUCAO").isNull();
  pnlNotaDevolucao->setVisible(devolucao);
  NotaDevolucao_Ok = !devolucao;

  // Sets v_gerado_automatico_ordem_transferencia, which the lock and the close button below read.
  VerificaOrdemTransferencia(numero(pedido));
  BloqueiaPedidoOrdemTransferencia();
  atualizaControlesMixProduto();
  // The caption picks which action must be available: fechaPedido for "&Fechar", reabrePedido
  // otherwise; a transfer-generated order never enables it.
  B_FecharPedido->setEnabled(!v_gerado_automatico_ordem_transferencia &&
                             (B_FecharPedido->text() == "&Fechar" ? bool(fechaPedido) : bool(reabrePedido)));

  {
    nexor::db::Query f(Data_Base());
    f.sql().setText(SQL_PermiteLiberarPrecoVenda);
    f.open();
    vPERMITE_LIBERAR_PRECO_VENDA = !f.isEmpty() && numero(f.field(0).value()) == 1;
  }
  // Releasing the sale price is offered only for an order not yet closed and not derived from
  // another order; visibility follows the permission query.
  btnLiberarPrecoVenda->setEnabled(B_FecharPedido->text() == "&Fechar" &&
                                   Cabecalho("SEQUENCIAL_PEDIDO_ORIGEM").isNull());
  btnLiberarPrecoVenda->setVisible(vPERMITE_LIBERAR_PRECO_VENDA);

  const bool rede = numero(Cabecalho("DISTRIBUICAO_REDE")) == 1;
  ckbDistribuicaoRede->setChecked(rede);
  PageControl1->setPageVisible(tabDistribuicaoRede, rede);
  // Distribution items are opened only for orders flagged for network distribution.
  if (rede) AbreItemDistribuicaoRede();

  {
    nexor::db::Query c(Data_Base());
    c.sql().setText(SQL_ValidaBotaoSolicitaCredito);
    c.paramByName("CODIGO_EMPRESA").setValue(Cabecalho("CODIGO_EMPRESA"));
    c.open();
    // Column 0 decides whether the button is shown at all, column 1 whether this user may press
    // it; the tooltip explains a disabled button.
    const bool ativo = !c.isEmpty() && numero(c.field(0).value()) == 1;
    const bool permitido = !c.isEmpty() && numero(c.field(1).value()) == 1;
    B_SolicitaCredito->setVisible(ativo);
    B_SolicitaCredito->setEnabled(permitido);
    B_SolicitaCredito->setToolTip(permitido ? HintSolicitaCredito : HintSemPermissaoCredito);
  }

  // When the species is fetched automatically, the user cannot type or pick another one.
  if (ParametroVenda("busca_especie_cobranca_venda") == 1) {
    DBEdit11->setEnabled(false);
    B_EspecieCobranca->setEnabled(false);
    Colore(DBEdit11, false);
  }

  // The customer's order number of a derived order can still be mended until its invoice is out.
  if (notaPedidoOrigemNaoAutorizada()) {
    DBPedidoCliente->setEnabled(true);
    DBPedidoCliente->setReadOnly(false);
    Colore(DBPedidoCliente, true);
  }

  if (PageControl1->pageVisible(Tab_LocalEntrega)) PageControl1->setActivePage(Tab_LocalEntrega);
  PageControl1->setActivePage(Tab_Produto);
  pnlSituacaoPagamento->setVisible(Cabecalho("TIPO_ESPECIE_COBRANCA").toText() == "CT");
  vValidarCotaEstoqueComercial = numero(Cabecalho("UTILIZA_COTA_ESTOQUE")) == 1;
  PageControlEntrega->setActivePage(TabLocal);
  PageControlEntrega->setPageVisible(TabHistoricoReentrega, false);
  // The history tab appears only for a redelivered order with history rows; the query's beforeOpen
  // supplies the order number.
  if (numero(Cabecalho("REENTREGA")) == 1) {
    Q_HistoricoReentrega.close();
    Q_HistoricoReentrega.open();
    const bool historico = !Q_HistoricoReentrega.isEmpty();
    PageControlEntrega->setPageVisible(TabHistoricoReentrega, historico);
    cxGridHistoricoReentrega->setEnabled(historico);
  }
  HabilitaCondicaoPagamento();
  MostraCreditoSituacao();
  atualizaAlterarPedido();
}

// Only forwards; the one-time activation work runs from showEvent through AtivaPedido.
void TF_DigitacaoPedidoDetalhe::FormActivate(QObject* Sender) { TF_DetailGrid5::FormActivate(Sender); }

// Counts every activation and does nothing more for a new order. When species are chosen by hand,
// checks the order's species against the customer's authorized list, or against the agent's list
// when the customer has none, and on no match shows the error and unlocks the species field for a
// new choice.
void TF_DigitacaoPedidoDetalhe::AtivaPedido() {
  ++Ativacoes;
  if (!MainTable || MainTable->state() == DatasetState::Insert) return;
  nexor::db::Query especies(Data_Base());
  especies.sql().setText(SQL_EspecieCobrancaCliente);
  especies.paramByName("CLIENTE").setAsString(DBEdit4->text().toStdString());
  especies.open();
  // Any nonzero value means the species is set automatically, so it is not checked against the
  // customer.
  if (ParametroVenda("busca_especie_cobranca_venda") != 0) return;
  nexor::db::Query autorizada(Data_Base());
  if (especies.isEmpty()) {
    autorizada.sql().setText(SQL_EspecieCobrancaRepresAutorizada);
    autorizada.paramByName("REPRESENTANTE").setValue(Cabecalho("CODIGO_REPRESENTANTE"));
  } else {
    autorizada.sql().setText(SQL_EspecieCobrancaClienteAutorizada);
    autorizada.paramByName("CLIENTE").setAsString(DBEdit4->text().toStdString());
  }
  autorizada.paramByName("ID_ESPECIE_COBRANCA").setAsString(DBEdit11->text().toStdString());
  autorizada.open();
  if (!autorizada.isEmpty()) return;
  nexor::ui::messageDlg(MSG_EspecieNaoAutorizada, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
  DBEdit11->setEnabled(true);
  Colore(DBEdit11, true);
  B_EspecieCobranca->setEnabled(true);
  nexor::ui::runGuarded([&] { setActiveControl(DBEdit11); });
}

// --- pages, delivery date, header-complete trigger ----------------------------------------------

void TF_DigitacaoPedidoDetalhe::PageControl1Change(QObject*) {
  // The order and invoice-body memos can be edited only while the order has no invoicing date.
  PageControl1->setFocus();
  const bool aberto = Cabecalho("DATA_FATURAMENTO").isNull();
  MemoObservacaoPedido->setEnabled(aberto);
  MemoObservacaoCorpoNota->setEnabled(aberto);
  if (PageControl1->activePage() == tabDistribuicaoRede) atualizaGradeDistribuicao();
  // Commissions are read again each time their tab is chosen, so they follow the header's current
  // order.
  if (PageControl1->activePage() == tabComissao) {
    Q_ItemComissao.close();
    Q_ItemComissao.paramByName("SEQUENCIAL_PEDIDO").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
    Q_ItemComissao.open();
  }
}

void TF_DigitacaoPedidoDetalhe::Q_HistoricoReentregaBeforeOpen(nexor::db::Dataset&) {
  // Runs before every open, so a reopen in FormShow always uses the shown order.
  Q_HistoricoReentrega.paramByName("sequencial_pedido").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
}

void TF_DigitacaoPedidoDetalhe::Q_ItemComissaoAfterOpen(nexor::db::Dataset& DataSet) {
  // Fields that are absent from the result are skipped instead of raising an error.
  for (const char* c : {"VALOR_BASE", "ALIQUOTA_COMISSAO", "VALOR_COMISSAO"})
    if (nexor::db::Field* f = DataSet.findField(c)) f->setDisplayFormat("###,###0.00");
}

// Unchecking also clears a stored delivery date, but only while the header can be written; in
// Browse the value stays.
void TF_DigitacaoPedidoDetalhe::HabilitaDataEntrega() {
  const bool marcado = CheckBox1->isChecked();
  AdrockDBDateTimeEdit1->setEnabled(marcado);
  Colore(AdrockDBDateTimeEdit1, marcado);
  if (!marcado && CabecalhoEditando() && !Cabecalho("DATA_ENTREGA").isNull())
    MainTable->fieldByName("DATA_ENTREGA").clear();
}

void TF_DigitacaoPedidoDetalhe::CheckBox1Click(QObject*) {
  HabilitaDataEntrega();
  // The credit figures depend on the delivery date, so they are recomputed on every click.
  AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Enter(QObject*) {
  // Entering the editor while the box is unchecked locks it again and clears any date, so no date
  // is kept without the box.
  if (CheckBox1->isChecked()) return;
  AdrockDBDateTimeEdit1->setEnabled(false);
  if (CabecalhoEditando()) MainTable->fieldByName("DATA_ENTREGA").clear();
}

bool TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Exit(QObject*) {
  // The instalments' due dates follow the delivery date.
  AtualizaCreditoCliente();
  // The delivery date counts as confirmed exactly when a value is stored.
  DataEntrega_OK = !Cabecalho("DATA_ENTREGA").isNull();
  VerificaCabecalhoCompleto();
  return true;
}

// Acts only on a new order and not while the form is closing. When every confirmation flag is
// true, and Secao_OK too if ExigeSecao is set, it fires B_Adiciona's click without the user
// pressing it.
void TF_DigitacaoPedidoDetalhe::VerificaCabecalhoCompleto(bool ExigeSecao) {
  if (sair || !MainTable || MainTable->state() != DatasetState::Insert) return;
  if (Agente_OK && Cliente_OK && Categoria_OK && DataEntrega_OK && TabelaPreco_OK && CondicaoPagamento_OK &&
      EspeciePagamento_OK && NotaDevolucao_Ok && QuantidadePrevista_OK && (!ExigeSecao || Secao_OK))
    B_Adiciona->click();
}

// --- reserved invoice numbering, sales team ---------------------------------------------------

void TF_DigitacaoPedidoDetalhe::ExibeNumeracaoReservada() {
  // Runs only when the company's country configuration equals 5860; the panel is shown when the
  // query's first column is 1.
  if (numero(RetornaConfiguracao("codigo_pais_empresa")) != 5860) return;
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_NumeracaoReservada);
  q.paramByName("sequencial_categoria_pedido").setValue(Cabecalho("SEQUENCIAL_CATEGORIA_PEDIDO"));
  q.open();
  pnlNumeroReservado->setVisible(!q.isEmpty() && numero(q.field(0).value()) == 1);
}

bool TF_DigitacaoPedidoDetalhe::notaPedidoOrigemNaoAutorizada() const {
  // Delegates to the free function of the same name, passing the order header.
  return ::notaPedidoOrigemNaoAutorizada(CabecalhoPedido);
}

std::string TF_DigitacaoPedidoDetalhe::buscaEquipeVendaAgente(double CodigoRepresentante) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_EquipeVendaAgente);
  q.paramByName("codigo_representante").setValue(Value(CodigoRepresentante));
  q.open();
  // Returns an empty string unless exactly one team matches, so an agent in two teams leaves the
  // team for the user to choose.
  if (q.isEmpty() || numero(q.fieldByName("QTDE").value()) != 1) return {};
  return q.fieldByName("CODIGO_EQUIPE_VENDA").asString();
}

// --- transfer orders ---------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::VerificaOrdemTransferencia(double SequencialPedido) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_OrdemTransferencia);
  q.paramByName("sequencial_pedido").setValue(Value(SequencialPedido));
  q.open();
  // Any row means the order was generated by a transfer order; the flag then locks the form and
  // the close button.
  v_gerado_automatico_ordem_transferencia = !q.isEmpty();
}

void TF_DigitacaoPedidoDetalhe::BloqueiaPedidoOrdemTransferencia() {
  if (!v_gerado_automatico_ordem_transferencia) return;
  // Every control is disabled and the toolbar's children too; only B_Sair is enabled again, so the
  // form can only be viewed and left.
  HabilitaControles(this, false);
  ToolBar1->setEnabled(true);
  for (QWidget* w : ToolBar1->findChildren<QWidget*>()) w->setEnabled(false);
  B_Sair->setEnabled(true);
  nexor::ui::messageDlg(MSG_OrdemTransferencia, nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
}

// --- saving --------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::gravaObservacoesPedido(bool Excluindo) {
  // Deleting an order writes nothing here. On a save, the pending item cache goes first, then the
  // observations.
  if (Excluindo) return;
  // Items, observations and the occurrence row go in the save's own transaction.
  if (Q_Item_Pedido_.active() && Q_Item_Pedido_.updatesPending()) Q_Item_Pedido_.applyUpdates();
  if (nexor::db::Query* obs = Contexto.Q_Observacoes; obs && obs->active()) {
    // An observation row still in Edit is posted; one posted earlier whose commit failed still has
    // its updates pending and is applied again.
    if (obs->state() == DatasetState::Edit)
      obs->post();
    else if (obs->updatesPending())
      obs->applyUpdates();  // kept by a save whose commit failed
  }
  // Only btnHabilitaPedidoClick leaves an occurrence pending; Grava clears it once the whole save
  // has gone through.
  if (ocorrenciaPendente_) {
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_RegistraOcorrenciaCliente);
    q.paramByName("CODIGO_CLIENTE").setValue(ocorrenciaPendente_->CodigoCliente);
    q.paramByName("HISTORICO").setAsString(ocorrenciaPendente_->Historico);
    q.execSql();
  }
}

// A pending item edit is posted first so the base save sees it. The caches are committed only
// after the base save succeeds, so a failed save leaves them pending for the next try, and the
// pending occurrence is dropped only on success.
void TF_DigitacaoPedidoDetalhe::Grava() {
  try {
    if (Q_Item_Pedido_.state() != DatasetState::Browse) Q_Item_Pedido_.post();
    TF_DetailGrid5::Grava();
    if (Q_Item_Pedido_.active()) Q_Item_Pedido_.commitUpdates();
    if (nexor::db::Query* obs = Contexto.Q_Observacoes; obs && obs->active()) obs->commitUpdates();
    ocorrenciaPendente_.reset();
  } catch (const nexor::db::Error& e) {
    // Another workstation holds the database's write lock: the user is told which order and what
    // to do; the code stays for support.
    if (e.code() != 54) throw;
    const nexor::db::Field* numero = MainTable->findField("SEQUENCIAL_PEDIDO");
    // The message names the order when its number is known, for example "O pedido 1234 não foi
    // gravado: ...".
    const std::string pedido = numero && !numero->isNull() ? "O pedido " + numero->asString() : "O pedido";
    throw nexor::db::Error::oracle(54, pedido +
                                           " não foi gravado: outra estação de trabalho está gravando no banco de "
                                           "dados agora. O que você digitou continua na tela: grave de novo em "
                                           "alguns instantes.");
  }
}

// --- minimum order value -------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::ValidaPedidoMinimo() {
  // With no permitted species for the customer, reads the count of dispatched items without
  // quantity and the minimum for the species and agent. When the minimum exceeds the items' total
  // while saving or closing, the user is stopped or, on leaving, may keep typing or give up the
  // items. Otherwise a header in Edit is saved and put back in Edit.
  qtd_item_expedido = 0;
  exibeMensagem = true;
  if (especie_pagamento_cliente != 0) return;
  const Value pedido = Cabecalho("SEQUENCIAL_PEDIDO");
  {
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_ItensExpedidosSemQuantidade);
    q.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
    q.open();
    qtd_item_expedido = static_cast<int>(numero(q.field(0).value()));
  }
  nexor::db::Query minimo(Data_Base());
  minimo.sql().setText(SQL_PedidoMinimo);
  minimo.paramByName("ID_ESPECIE_COBRANCA").setValue(Cabecalho("ID_ESPECIE_COBRANCA"));
  minimo.paramByName("REPRESENTANTE").setValue(Cabecalho("CODIGO_REPRESENTANTE"));
  minimo.open();
  const bool semItens = !Q_Item_Pedido_.active() || Q_Item_Pedido_.isEmpty();
  // Nothing to check when there is no minimum or there are no items, unless dispatched items were
  // counted.
  if ((minimo.isEmpty() || semItens) && qtd_item_expedido == 0) return;

  const double total = VALOR_TOTAL_GERAL_PEDIDO();
  const double valorMinimo = minimo.isEmpty() ? 0 : numero(minimo.fieldByName("PEDIDO_MINIMO").value());
  // Cleared once a minimum applies; FormClose's comment relies on this.
  exibeMensagem = false;
  // Example: a minimum of 500 against a total of 320 during a save, with no dispatched items,
  // enters this branch.
  if (valorMinimo > total && qtd_item_expedido == 0 && (GravandoPedido || FechandoPedido)) {
    const std::string texto = MSG_AbaixoMinimo1 + nexor::db::formatFloat("##,###,##0.00", valorMinimo) +
                              MSG_AbaixoMinimo2 + Cabecalho("ID_ESPECIE_COBRANCA").toText() + MSG_AbaixoMinimo3;
    // While the form stays open the save is only refused: Abort unwinds the save and clears the
    // saving and closing flags.
    if (!sair) {
      nexor::ui::messageDlg(texto, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
      GravandoPedido = permiteFechar = FechandoPedido = false;
      throw nexor::db::Abort();
    }
    const nexor::ui::ModalResult r = nexor::ui::messageDlg(texto + "\r" + MSG_ContinuarDigitando,
                                                           nexor::ui::MessageKind::Error, nexor::ui::buttons::OkCancel);
    // Ok means keep typing: the close is refused and the form stays with the order.
    if (r == nexor::ui::ModalResult::Ok) {
      GravandoPedido = sair = permiteFechar = FechandoPedido = false;
      throw nexor::db::Abort();
    }
    // Cancel means give up the order's items: they are deleted and the form may close.
    ExcluiItensPedido();
    permiteFechar = true;
    FechandoPedido = false;
    return;
  }
  if (CabecalhoEditando() && !sair) {
    Grava();
    MainTable->edit();
  }
  permiteFechar = true;
}

// Deletes the order's items through SQL_ExcluirPedido, then drops the pending header, item and
// observation changes and reopens the item and weight queries.
void TF_DigitacaoPedidoDetalhe::ExcluiItensPedido() {
  // The block commits: it must never run inside an open save, where it would commit half of it.
  if (Data_Base()->inTransaction()) throw std::logic_error("the order's items are deleted outside any transaction");
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_ExcluirPedido);
  q.paramByName("SEQUENCIAL_PEDIDO").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
  q.execSql();
  // The order is left without items: the pending header and item changes go (they described the
  // order the user gave up), and the item cache and the weight are read again, now empty. The list
  // reads the header's totals again when the detail returns.
  if (CabecalhoEditando()) MainTable->cancel();
  Q_Item_Pedido_.cancelUpdates();
  if (nexor::db::Query* obs = Contexto.Q_Observacoes; obs && obs->state() == DatasetState::Edit) obs->cancel();
  ReabreItens();
}

// --- closing -------------------------------------------------------------------------------------

bool TF_DigitacaoPedidoDetalhe::validaPedidoCliente() {
  // The customer's order number is required only when vExigeInfPedidoCompraXML is 1 and the order
  // has items.
  if (vExigeInfPedidoCompraXML != 1 || !Q_Item_Pedido_.active() || Q_Item_Pedido_.isEmpty()) return true;
  const std::string numeroCliente = nexor::text::trim(Cabecalho("PEDIDO_CLIENTE").toText());
  // A blank number or "S/N" counts as missing; a real number lets the form close.
  if (!numeroCliente.empty() && numeroCliente != "S/N") {
    sair = permiteFechar = true;
    return true;
  }
  nexor::ui::messageDlg(MSG_PedidoClienteObrigatorio, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
  GravandoPedido = sair = permiteFechar = false;
  throw nexor::db::Abort();
}

void TF_DigitacaoPedidoDetalhe::ValidaFecharAutomatico() {
  // Runs only while the button offers closing and a close action exists.
  if (B_FecharPedido->text() != "&Fechar" || !fechaPedido) return;
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_PedidoRomaneio);
  q.paramByName("sequencial_pedido").setValue(Cabecalho("SEQUENCIAL_PEDIDO"));
  q.open();
  // Only an order already on a load list (romaneio number above 0) is closed automatically, with
  // the header put in Edit first.
  if (q.isEmpty() || numero(q.fieldByName("SEQUENCIAL_ROMANEIO").value()) <= 0) return;
  if (!CabecalhoEditando()) MainTable->edit();
  B_FecharPedidoClick(this);
}

bool TF_DigitacaoPedidoDetalhe::FormCloseQuery(QObject*) {
  // Marks the form as leaving and saving for the checks below. Fim puts GravandoPedido back to
  // false on every way out, thrown errors included.
  sair = true;
  GravandoPedido = true;
  struct Fim {
    bool& g;
    ~Fim() { g = false; }
  } fim{GravandoPedido};
  // A closed order skips the checks and closes when permiteFechar allows it.
  if (numero(Cabecalho("FECHADO")) == 1) return permiteFechar;
  try {
    ValidaPedidoMinimo();
    validaPedidoCliente();
  } catch (const nexor::db::Abort&) {
    return false;
  }
  return true;
}

void TF_DigitacaoPedidoDetalhe::FormClose(QObject* Sender, nexor::ui::CloseAction& Action) {
  // The base close asks only when something is pending. It runs also after the minimum-value
  // check cleared `exibeMensagem` at closing: that check saves nothing while the form closes, and
  // skipping the question would drop the user's changes without a word. A header that holds only
  // what the form computed, or what the close and reopen stored, has nothing to ask about.
  if (MainTable && MainTable->state() == DatasetState::Edit && !CabecalhoComAlteracoes()) MainTable->cancel();
  TF_DetailGrid5::FormClose(Sender, Action);
  // A close that was refused stops here, leaving the rest for a later close.
  if (Action == nexor::ui::CloseAction::None) return;
  // A refused automatic close has shown its message; the form closes all the same.
  nexor::ui::runGuarded([&] { ValidaFecharAutomatico(); });
  sair = true;
  // Customer and agent controls are enabled again, as FormShow sets them anew on the next show.
  for (QWidget* w : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(b_representante),
                     static_cast<QWidget*>(DBEdit4), static_cast<QWidget*>(B_Cliente)})
    w->setEnabled(true);
}

// --- enabling an order without the registry's confirmation ---------------------------------------

void TF_DigitacaoPedidoDetalhe::btnHabilitaPedidoClick(QObject*) {
  // Situations "B", "H" and "F" cannot be enabled; the message quotes the label text shown to the
  // user.
  const std::string situacao = Cabecalho("SITUACAO_SINTEGRA").toText();
  if (situacao == "B" || situacao == "H" || situacao == "F") {
    nexor::ui::messageDlg(MSG_SituacaoNaoHabilita + txtSituacaoConsultaSefaz->text().toStdString(),
                          nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
    return;
  }
  {
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_PermissaoHabilitaPedido);
    q.open();
    // Recusa is called with the message unless the permission query's first column is 1.
    if (q.isEmpty() || numero(q.field(0).value()) != 1) Recusa(MSG_SemPermissaoHabilitar);
  }
  // The supervisor who confirms must hold the enabling right himself.
  auto login = std::make_unique<TF_Login_Confirmacao>(this, DireitoPedidoSemSintegra);
  F_Login_Confirmacao = login.get();
  // On every way out, including exceptions, the global pointer is cleared before the dialog is
  // freed.
  struct Libera {
    std::unique_ptr<TF_Login_Confirmacao>& l;
    ~Libera() {
      F_Login_Confirmacao = nullptr;
      l.reset();
    }
  } libera{login};
  login->showModal();
  if (!login->conectou) return;

  std::string motivo;
  bool confirmado = false;
  {
    auto dialogo = std::make_unique<TF_MotivoSintegra>(this);
    // The global pointer is valid only while the dialog is modal and is cleared on both the normal
    // and the exception path.
    F_MotivoSintegra = dialogo.get();
    try {
      dialogo->showModal();
    } catch (...) {
      F_MotivoSintegra = nullptr;
      throw;
    }
    F_MotivoSintegra = nullptr;
    confirmado = dialogo->ok;
    motivo = dialogo->Memo1->toPlainText().toStdString();
  }
  // A cancelled reason leaves the order unchanged.
  if (!confirmado) return;
  if (!CabecalhoEditando()) MainTable->edit();
  MainTable->fieldByName("SITUACAO_SINTEGRA").setAsString("F");
  // The occurrence is written by gravaObservacoesPedido inside the save below, with the reason
  // typed and the customer code.
  ocorrenciaPendente_ = TOcorrencia{motivo, Cabecalho("CODIGO_CLIENTE")};
  try {
    Grava();
  } catch (...) {
    // The save rolled back the occurrence row with it; the order is not enabled, and the failure
    // reaches the user.
    ocorrenciaPendente_.reset();
    // Only a header still in Edit is put back to "N"; the error then reaches the caller.
    if (CabecalhoEditando()) MainTable->fieldByName("SITUACAO_SINTEGRA").setValue(Value("N"));
    throw;
  }
  txtSituacaoConsultaSefaz->setText(HabilitadoPeloUsuario);
  btnHabilitaPedido->setEnabled(false);
  // After the save, the header goes back to Edit, as ValidaPedidoMinimo does after its own save.
  MainTable->edit();
}

// --- what the list's rules read ----------------------------------------------------------------

std::string TF_DigitacaoPedidoDetalhe::Texto(const std::string& Componente) const {
  // Finds any line-edit child by object name; an unknown name gives an empty string.
  if (auto* e = findChild<QLineEdit*>(QString::fromStdString(Componente))) return e->text().toStdString();
  return {};
}

Value TF_DigitacaoPedidoDetalhe::Data(const std::string& Componente) const {
  // The date components answer from the header fields, not from the widgets; any other name gives
  // an empty Value.
  if (Componente == "AdrockDBDateTimeEdit1") return Cabecalho("DATA_ENTREGA");
  if (Componente == "DBDataEmbarque") return Cabecalho("DATA_EMBARQUE");
  return {};
}

bool TF_DigitacaoPedidoDetalhe::Marcado(const std::string& Componente) const {
  if (auto* c = findChild<QCheckBox*>(QString::fromStdString(Componente))) return c->isChecked();
  return false;
}

bool TF_DigitacaoPedidoDetalhe::Visivel(const std::string& Componente) const {
  auto* w = findChild<QWidget*>(QString::fromStdString(Componente));
  if (!w) return false;
  // Tab pages answer by their page visibility in PageControl1; other widgets by their own visible
  // flag, with unknown names giving false.
  if (PageControl1->indexOf(w) >= 0) return PageControl1->pageVisible(w);
  return nexor::ui::visibleFlag(w);
}

Value TF_DigitacaoPedidoDetalhe::Valor(const std::string& Nome) const {
  // Maps rule variable names to form members; modifica_item is given as 1 or 0 and unknown names
  // give an empty Value.
  if (Nome == "especie_pagamento_cliente") return Value(especie_pagamento_cliente);
  if (Nome == "promocional_ate") return Value(promocional_ate);
  if (Nome == "especial_ate") return Value(especial_ate);
  if (Nome == "financeiro_ate") return Value(financeiro_ate);
  if (Nome == "modifica_item") return Value(modifica_item ? 1 : 0);
  if (Nome == "DBLookupComboBox2") return DBLookupComboBox2->keyValue();
  return {};
}

void TF_DigitacaoPedidoDetalhe::DefineSituacaoConsultaSefaz(const std::string& Texto) {
  txtSituacaoConsultaSefaz->setText(QString::fromStdString(Texto));
}

void TF_DigitacaoPedidoDetalhe::HabilitaPedido(bool Habilitado) { btnHabilitaPedido->setEnabled(Habilitado); }

// Registers the factory the list uses to build this form with the list's context and the list as
// parent.
void InstalaDetalhePedido() {
  DefineCriaDetalhePedido([](TF_DigitacaoPedido& Lista) -> std::unique_ptr<TF_DetailGrid5> {
    return std::make_unique<TF_DigitacaoPedidoDetalhe>(Lista.Contexto, &Lista);
  });
}
