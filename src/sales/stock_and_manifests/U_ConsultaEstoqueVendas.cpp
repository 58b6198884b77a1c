/*
 * Shows stock figures per product and company in a banded, grouped product grid, with the order
 * items of the focused product in a detail grid below it, and prints a report of the same figures.
 * Localiza drives the search. It writes the memo's warehouses to IN-list key 1, snapshots both
 * grids' focus and layout, binds the filter and delivery-date parameters and opens both queries
 * inside a TPassoConsulta, which puts everything back if a step fails. The basis radio group, the
 * production check box and the parameters read at show time decide which bands are visible. A
 * timer repeats the search unless a TAcaoEmCurso or a modal dialog is active. After an order is
 * edited, AtualizaAposPedido re-reads the details and corrects the focused product row in memory.
 */
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QSignalBlocker>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "framework/U_ClausulaIn.h"
#include "framework/U_PassoConsulta.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_PesquisaGlobal5Report.h"
#include "framework/U_Preview.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/format.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/invalid_value.h"
#include "platform/ui/messages.h"
#include "platform/ui/qt_dates.h"
#include "platform/ui/wait_cursor.h"
#include "sales/stock_and_manifests/U_ConsultaEstoqueVendasSQL.h"
#include "sales/stock_and_manifests/U_ConsultaPedidosDetalheCliente.h"

using nexor::db::Value;

namespace {

// Texts of the stock-job confirmation and its outcomes; the error text is followed by a line with
// the cause from CausaFalhaAtualizacaoEstoque.
const char* const MSG_ConfirmaAtualizacaoEstoque = "Deseja executar o processo de atualização do estoque?";
const char* const MSG_EstoqueAtualizado = "Procedimento de atualização do Estoque concluído.";
const char* const MSG_ErroAtualizacaoEstoque = "Ocorreu algum erro na atualização do Estoque.";
// Title of every message box the stock job shows, for success and failure alike.
const char* const TituloAdvertencia = ".:: Advertência ::.";

// The twelve stock figures of a product row, as the row correction reads them again.
const char* const FigurasEstoque[] = {"ESTOQUE_PESO",
                                      "ESTOQUE_CAIXA",
                                      "PEDIDO_PESO",
                                      "PEDIDO_CAIXA",
                                      "PRODUCAO_DIA_PESO",
                                      "PRODUCAO_DIA_CAIXA",
                                      "DISPONIVEL_PESO",
                                      "DISPONIVEL_CAIXA",
                                      "QUANTIDADE_BLOQUEADA",
                                      "PESO_BLOQUEADO",
                                      "DISPONIVEL_PESO_PRODUCAO",
                                      "DISPONIVEL_CAIXA_PRODUCAO"};

// A product has a row per company: the product alone would put the focus back on another
// company's row after a re-query.
const char* const ChaveLinhaProduto = "SEQUENCIAL_PRODUTO;CODIGO_EMPRESA";
// CorConteudo is the background of unselected product cells; CorSelecao marks focused or selected
// rows in both grids; the two detail colours alternate by row parity.
const QColor CorConteudo(196, 196, 255);
const QColor CorSelecao(49, 106, 197);
const QColor CorDetalhePar(223, 223, 255);
const QColor CorDetalheImpar(217, 234, 247);

// The fields of each quantity band of the product view: weight, unit, boxes.
struct TBandaQuantidade {
  // Index of the band in DBTVConsulta; the same number also names the band's unit copy,
  // UNIDADE_MEDIDA_<Banda>.
  int Banda;
  // Band caption; both "Disponível" entries share one, and BandasDisponivel shows only one of them
  // at a time.
  const char* Caption;
  // Field names in upper case, as the grid columns and footer summaries use them.
  const char* Peso;
  const char* Caixa;
};
// CriaGrades adds these bands in order and first pads with empty bands until bandCount reaches
// Banda. Each entry therefore lands at index Banda only if the entries run in ascending band
// number with no repeats. Every Banda must also be at most bcSaldoCota, because CopiasUnidade
// creates unit copies only up to that number.
const TBandaQuantidade BandasQuantidade[] = {
    {bcEstoqueFisico, "Estoque Físico", "ESTOQUE_PESO", "ESTOQUE_CAIXA"},
    {bcPedido, "Pedido", "PEDIDO_PESO", "PEDIDO_CAIXA"},
    {bcProducaoDia, "Produção Dia", "PRODUCAO_DIA_PESO", "PRODUCAO_DIA_CAIXA"},
    {bcBloqueado, "Bloqueado", "PESO_BLOQUEADO", "QUANTIDADE_BLOQUEADA"},
    {bcDisponivel, "Disponível", "DISPONIVEL_PESO", "DISPONIVEL_CAIXA"},
    {bcDisponivelProducao, "Disponível", "DISPONIVEL_PESO_PRODUCAO", "DISPONIVEL_CAIXA_PRODUCAO"},
    {bcCotaEstoque, "Cota de Estoque", "COTA_PESO", "COTA_CAIXA"},
    {bcCampanhaVenda, "Campanha Venda", "COTA_PESO_CAMPANHA", "COTA_CAIXA_CAMPANHA"},
    {bcVendido, "Vendido", "COTA_PESO_VENDA", "COTA_CAIXA_VENDA"},
    {bcSaldoCota, "Saldo da Cota", "COTA_PESO_DISPONIVEL", "COTA_CAIXA_DISPONIVEL"},
};

// Weight fields in lower case, given FormatoPeso after each open; the campaign figures are
// formatted separately in Q_ConsultaAfterOpen.
const char* const PesosConsulta[] = {
    "estoque_peso",   "pedido_peso", "disponivel_peso", "producao_dia_peso",   "disponivel_peso_producao",
    "peso_bloqueado", "cota_peso",   "cota_peso_venda", "cota_peso_disponivel"};
// Box-count fields given FormatoCaixa after each open; PESO_BLOQUEADO appears among the weights,
// but QUANTIDADE_BLOQUEADA has no entry here.
const char* const CaixasConsulta[] = {
    "estoque_caixa", "pedido_caixa",     "disponivel_caixa",     "producao_dia_caixa", "disponivel_caixa_producao",
    "cota_caixa",    "cota_caixa_venda", "cota_caixa_disponivel"};

// Each band shows the unit in a column of its own; a grid column stands for one field, so every
// band reads a calculated copy of UNIDADE_MEDIDA.
std::string CampoUnidade(int Banda) { return "UNIDADE_MEDIDA_" + std::to_string(Banda); }

// Adds calculated text fields UNIDADE_MEDIDA_1 to UNIDADE_MEDIDA_<Bandas>, each 6 wide. For Bandas
// = 3 these are UNIDADE_MEDIDA_1, _2 and _3, and each row copies its unit into all three.
void CopiasUnidade(nexor::db::Dataset& DataSet, int Bandas) {
  for (int b = 1; b <= Bandas; ++b) DataSet.addCalculatedField(CampoUnidade(b), nexor::db::FieldType::Text, 6);
  // Assigning onCalcFields replaces any handler set earlier on this dataset; Bandas is captured by
  // value, so the lambda does not depend on the caller's variable.
  DataSet.onCalcFields = [Bandas](nexor::db::Dataset& d) {
    const Value unidade = d.fieldByName("UNIDADE_MEDIDA").value();
    for (int b = 1; b <= Bandas; ++b) d.fieldByName(CampoUnidade(b)).setValue(unidade);
  };
}

// findField yields null for a field the statement does not return, so a name list may include
// fields absent from some statements (the report query has only a few of them).
void FormataCampo(nexor::db::Dataset& DataSet, const char* Campo, const char* Formato) {
  if (nexor::db::Field* campo = DataSet.findField(Campo)) campo->setDisplayFormat(Formato);
}

// A bold font for headers and footers.
QFont Negrito(QFont Fonte) {
  // The font is taken by value, so the caller's font stays unchanged and only the returned copy is
  // bold.
  Fonte.setBold(true);
  return Fonte;
}

}  // namespace

// Datasets are built before the components and grids, because the campaign combo and both views
// bind to the data sources set up in CriaDatasets; the report reads Q_ConsultaRel, which is also
// built there.
TF_ConsultaEstoqueVendas::TF_ConsultaEstoqueVendas(QWidget* parent)
    : TF_Consult_Form5(parent, "F_ConsultaEstoqueVendas") {
  setWindowTitle("Consulta de Estoque");
  CriaDatasets();
  CriaComponentes();
  CriaGrades();
  CriaRelatorio();
  onShow = [this](QObject* s) { FormShow(s); };
  onClose = [this](QObject* s, nexor::ui::CloseAction& a) { FormClose(s, a); };
  setWindowState(windowState() | Qt::WindowMaximized);
}

// The layout snapshots hold references into the grid views, so they are released before Splitter1,
// the parent of both grids, is deleted.
TF_ConsultaEstoqueVendas::~TF_ConsultaEstoqueVendas() {
  LayoutConsulta.reset();
  LayoutDetalhe.reset();
  // The grids and the campaign combo follow datasets that are members: they go first.
  delete Splitter1;
  // Pn_Filtro holds the campaign combo bound to DS_CampanhaFIFO; deleting it here removes the
  // combo while the member datasets still exist.
  delete Pn_Filtro;
}

// All queries share Data_Base(); Q_ConsultaRel is not in the loop and gets its database on its own
// further down.
void TF_ConsultaEstoqueVendas::CriaDatasets() {
  for (nexor::db::Query* q : {&Q_Funcionario, &Q_ParametroVenda, &QR_CampanhaFIFO, &Q_Consulta, &Q_ConsultaDetalhe})
    q->setDatabase(Data_Base());
  Q_Funcionario.setName("Q_Funcionario");
  Q_Funcionario.sql().setText(SQL_Funcionario);
  Q_ParametroVenda.setName("Q_ParametroVenda");
  Q_ParametroVenda.sql().setText(SQL_ParametroVenda);
  QR_CampanhaFIFO.setName("QR_CampanhaFIFO");
  QR_CampanhaFIFO.sql().setText(SQL_CampanhaFIFO);
  // The parameter type is set explicitly because DataEntrega() hands over an empty Value when no
  // date is chosen, and that value brings no type of its own.
  QR_CampanhaFIFO.paramByName("DATA_ENTREGA").setDataType(nexor::db::FieldType::DateTime);
  // The company and delivery date are bound on every open, so reopening in cxDataEntregaExit lists
  // the campaigns valid for the newly typed date.
  QR_CampanhaFIFO.beforeOpen = [this](nexor::db::Dataset& d) { QR_CampanhaFIFOBeforeOpen(d); };
  DS_CampanhaFIFO.setDataset(&QR_CampanhaFIFO);

  Q_Consulta.setName("Q_Consulta");
  Q_Consulta.sql().setText(SQL_Consulta());
  Q_Consulta.paramByName("DATA_ENTREGA").setDataType(nexor::db::FieldType::DateTime);
  // With cached updates, the row corrections posted by AtualizaLinhaProduto go to the dataset's
  // cache, with UpdConsulta as its update object.
  Q_Consulta.setCachedUpdates(true);
  // The automatic refresh reads the same rows again until something changes.
  Q_Consulta.setReuseWhileUnchanged(true);
  Q_Consulta.setUpdateObject(&UpdConsulta);
  // One unit copy per band number from 1 to bcSaldoCota, the highest quantity band in
  // BandasQuantidade.
  CopiasUnidade(Q_Consulta, bcSaldoCota);
  Q_Consulta.afterOpen = [this](nexor::db::Dataset& d) { Q_ConsultaAfterOpen(d); };
  DS_Consulta.setDataset(&Q_Consulta);

  Q_ConsultaDetalhe.setName("Q_ConsultaDetalhe");
  Q_ConsultaDetalhe.sql().setText(SQL_ConsultaDetalhe());
  Q_ConsultaDetalhe.paramByName("DATA_ENTREGA").setDataType(nexor::db::FieldType::DateTime);
  // The detail's date columns are read as DateTime, so the grid shows and sorts them as dates.
  Q_ConsultaDetalhe.setFieldType("DATA_ENTREGA", nexor::db::FieldType::DateTime);
  Q_ConsultaDetalhe.setFieldType("DATA_EMISSAO", nexor::db::FieldType::DateTime);
  // Three unit copies, one each for the Vendido, Expedido and Cortes bands, which are numbered 1
  // to 3 in CriaGrades.
  CopiasUnidade(Q_ConsultaDetalhe, 3);
  Q_ConsultaDetalhe.afterOpen = [this](nexor::db::Dataset& d) { Q_ConsultaDetalheAfterOpen(d); };
  DS_ConsultaDetalhe.setDataset(&Q_ConsultaDetalhe);

  // Feeds only the report, not a grid; its rows are limited to the products listed in IN-list key
  // 99 when printing.
  Q_ConsultaRel.setName("Q_ConsultaRel");
  Q_ConsultaRel.setDatabase(Data_Base());
  Q_ConsultaRel.sql().setText(SQL_ConsultaRel());
  Q_ConsultaRel.paramByName("DATA_ENTREGA").setDataType(nexor::db::FieldType::DateTime);
  Q_ConsultaRel.afterOpen = [this](nexor::db::Dataset& d) { Q_ConsultaRelAfterOpen(d); };
}

void TF_ConsultaEstoqueVendas::CriaComponentes() {
  using namespace nexor::ui;
  // The inherited search button runs B_LocalizaClick, which adds Localiza after the base form's
  // own step.
  B_Localiza->setToolTip("Localizar Registros");
  // The inherited detail, print and chart buttons have no use here.
  b_detalhe->setVisible(false);
  b_imprime->setVisible(false);
  b_grafico->setVisible(false);
  B_DetalhePedido =
      speedButton(ToolBar1, "B_DetalhePedido", "&Detalhes Pedido", "Exibir detalhes do Pedido Selecionado");
  // Enabled only while a detail row has focus: DBTVConsultaDetalheCanFocusRecord turns it on, and
  // DBTVConsultaCanFocusRecord turns it off.
  B_DetalhePedido->setEnabled(false);
  b_AtualizarEstoque =
      speedButton(ToolBar1, "b_AtualizarEstoque", "&Atualizar Estoque", "Executa o processo de atualização do estoque");
  // The divider is shown and hidden together with B_Imprimir in AplicaLayoutBase.
  ToolButtonImprimir = Divisor(ToolBar1, "ToolButtonImprimir");
  B_Imprimir = speedButton(ToolBar1, "B_Imprimir", "&Imprimir", "Imprime Relatorio Estoque Vendas");

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Localizar1 = menuItem(PopupMenu1, "Localizar1", "Localizar");
  DetalhesPedido1 = menuItem(PopupMenu1, "DetalhesPedido1", "Detalhes Pedido");
  Imprimir1 = menuItem(PopupMenu1, "Imprimir1", "Imprimir");
  // The menu items and buttons share handlers, so a menu action and its button always do the same
  // thing.
  Localizar1->onClick = [this](QObject* s) { B_LocalizaClick(s); };
  b_AtualizarEstoque->onClick = [this](QObject* s) { b_AtualizarEstoqueClick(s); };
  B_Imprimir->onClick = [this](QObject* s) { B_ImprimirClick(s); };
  Imprimir1->onClick = [this](QObject* s) { B_ImprimirClick(s); };
  B_DetalhePedido->onClick = [this](QObject* s) { B_DetalhePedidoClick(s); };
  DetalhesPedido1->onClick = [this](QObject* s) { B_DetalhePedidoClick(s); };
  AssociaMenu(this, PopupMenu1);

  QFrame* topo = panel(this, "Pnl_Topo", Qt::Horizontal);
  topo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  Pnl_Almoxarifado = panel(topo, "Pnl_Almoxarifado", Qt::Vertical);
  label(Pnl_Almoxarifado, "Label2", "Código Almoxarifado");
  QFrame* linhaMemo = panel(Pnl_Almoxarifado, "Pnl_Memo", Qt::Horizontal);
  // One warehouse code per line; PreencheAlmoxarifados and the report header read it line by line.
  Memo1 = memo(linhaMemo, "Memo1");
  Memo1->setToolTip("Selecione o Almoxarifado clicando na lupa ao lado ou teclando F3");
  Memo1->setFixedSize(110, 64);
  b_Almoxarifado = speedButton(linhaMemo, "b_Almoxarifado", "...");
  LbAlmoxarifado = label(Pnl_Almoxarifado, "LbAlmoxarifado", "<Todos>");
  // Qt signals run through runGuarded, so an exception in the handler is dealt with there instead
  // of escaping into the event loop.
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { runGuarded([&] { Memo1Change(Memo1); }); });
  // F3 in the memo is consumed and opens the warehouse lookup, as the tooltip tells the user.
  events(Memo1).onKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { Memo1KeyDown(s, k, m); };
  b_Almoxarifado->onClick = [this](QObject* s) { b_AlmoxarifadoClick(s); };

  Pn_Filtro = panel(topo, "Pn_Filtro", Qt::Vertical);
  QGroupBox* filtros = groupBox(Pn_Filtro, "GroupBox1", "Filtros");
  // Shown by FormShow only when there are at least two campaigns, since a single campaign leaves
  // nothing to choose.
  Pnl_Campanha = panel(filtros, "Pnl_Campanha", Qt::Horizontal);
  label(Pnl_Campanha, "Label3", "Campanha FIFO")->setFixedWidth(110);
  DBLkCB_Campanha = make<DbLookupComboBox>(Pnl_Campanha, "DBLkCB_Campanha");
  DBLkCB_Campanha->setListSource(&DS_CampanhaFIFO, "ID_CAMPANHA_FIFO", "DESCRICAO");
  DBLkCB_Campanha->setMinimumWidth(260);
  Pnl_Regiao = panel(filtros, "Pnl_Regiao", Qt::Horizontal);
  Lbl_Regiao = label(Pnl_Regiao, "Lbl_Regiao", "Região Venda");
  Lbl_Regiao->setFixedWidth(110);
  // A region or sector code, depending on CotaEstoqueSegmentar; 0 stands for all and is passed to
  // the search as it is.
  NumEdit1 = make<TNumEdit>(Pnl_Regiao, "NumEdit1");
  NumEdit1->SetDecimals(0);
  NumEdit1->SetShowSeparator(true);
  NumEdit1->SetValue(0);
  NumEdit1->setFixedWidth(70);
  SpeedButton1 = speedButton(Pnl_Regiao, "SpeedButton1", "...");
  l_DescVenda = label(Pnl_Regiao, "l_DescVenda", TextoTodas);
  // NumEdit1Exit returns false after showing its message and true otherwise; that result is handed
  // back to the exit event.
  events(NumEdit1).setOnExit([this](QObject* s) { return NumEdit1Exit(s); });
  SpeedButton1->onClick = [this](QObject* s) { SpeedButton1Click(s); };
  // Hidden until AplicaLayoutBase shows it, which happens only for the commercial basis with the
  // campaign or region panel visible.
  Pn_Filtro->setVisible(false);

  // The stretch pushes the basis and refresh groups to the right end of the top panel.
  static_cast<QBoxLayout*>(topo->layout())->addStretch(1);

  RG_BaseEstoque = groupBox(topo, "RG_BaseEstoque", "Exibir detalhes com base em");
  // Button id 0 is the physical basis and id 1 the quota basis; BaseSelecionada and SelecionaBase
  // translate between the ids and TBaseEstoque.
  RG_BaseEstoqueItens = new QButtonGroup(RG_BaseEstoque);
  RG_BaseEstoqueItens->addButton(radioButton(RG_BaseEstoque, "RG_BaseEstoque_Fisico", "Estoque Físico"), 0);
  RG_BaseEstoqueItens->addButton(radioButton(RG_BaseEstoque, "RG_BaseEstoque_Cota", "Cota de Estoque"), 1);
  // Checking a button before the signal is connected triggers no click and stores nothing.
  RG_BaseEstoqueItens->button(0)->setChecked(true);
  // Unchecking the other button signals too: only the newly checked one is a click.
  connect(RG_BaseEstoqueItens, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
    if (marcado) runGuarded([&] { RG_BaseEstoqueClick(RG_BaseEstoque); });
  });

  QGroupBox* atualizacao = groupBox(topo, "GB_AtualizacaoAutomatica", "Atualização Automática");
  B_LigaTimer = checkBox(atualizacao, "B_LigaTimer", "Ligar");
  lblAtualizacaoAutomatica = label(atualizacao, "lblAtualizacaoAutomatica", "Desativada");
  lblAtualizacaoAutomatica->setStyleSheet("color: red;");
  connect(B_LigaTimer, &QCheckBox::clicked, this, [this] { runGuarded([&] { B_LigaTimerClick(B_LigaTimer); }); });

  PnlDataEntrega = panel(this, "PnlDataEntrega", Qt::Horizontal);
  PnlDataEntrega->layout()->setAlignment(Qt::AlignLeft);
  PnlDataEntrega->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  label(PnlDataEntrega, "Label4", "Entrega Programada até");
  // An empty edit means no delivery-date limit: DataEntrega() then returns an empty Value instead
  // of a date.
  cxDataEntrega = make<QDateEdit>(PnlDataEntrega, "cxDataEntrega");
  cxDataEntrega->setDisplayFormat("dd/MM/yyyy");
  cxDataEntrega->setCalendarPopup(true);
  // The lowest date stands for none: the edit is empty until the show sets the horizon.
  cxDataEntrega->setMinimumDate(QDate(1899, 12, 30));
  cxDataEntrega->setSpecialValueText(" ");
  cxDataEntrega->setDate(cxDataEntrega->minimumDate());
  // Leaving the date field reloads the campaign list for the new date; see cxDataEntregaExit.
  events(cxDataEntrega).setOnExit([this](QObject* s) { cxDataEntregaExit(s); });
  ckbProducao_Disponivel = checkBox(PnlDataEntrega, "ckbProducao_Disponivel", "Descontar Produção Dia do Disponível");
  connect(ckbProducao_Disponivel, &QCheckBox::clicked, this,
          [this] { runGuarded([&] { ckbProducao_DisponivelClick(ckbProducao_Disponivel); }); });
  Label1 = label(PnlDataEntrega, "Label1", "Estoque Atualizado em ");
  lbl_ultimaAtualizacaoJob = label(PnlDataEntrega, "lbl_ultimaAtualizacaoJob", "");
  // A search that finds the same figures changes nothing on screen: the time says it ran.
  lbl_UltimaConsulta = label(PnlDataEntrega, "lbl_UltimaConsulta", "");

  // The timer starts disabled; only B_LigaTimerClick turns it on or off.
  TimerAtualiacaoAuto = new nexor::ui::Timer(this, "TimerAtualiacaoAuto", 45000, false);
  TimerAtualiacaoAuto->onTimer = [this](QObject* s) { TimerAtualiacaoAutoTimer(s); };
}

void TF_ConsultaEstoqueVendas::CriaGrades() {
  using nexor::ui::BandedView;
  using nexor::ui::SummaryKind;
  // Products above, order items below; neither part can be collapsed to nothing.
  Splitter1 = new QSplitter(Qt::Vertical, this);
  nexor::ui::place(Splitter1, "Splitter1");
  Splitter1->setChildrenCollapsible(false);

  // Builds a margin-free frame in the splitter holding one read-only banded view, and returns both
  // so each grid can be assigned with std::tie.
  auto preparaGrade = [this](const QString& nomeGrade, const QString& nomeVisao) {
    auto* grade = new QFrame(Splitter1);
    grade->setObjectName(nomeGrade);
    auto* layout = new QVBoxLayout(grade);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* visao = new BandedView(grade, nomeVisao);
    layout->addWidget(visao);
    visao->setReadOnly(true);
    // Band captions and footers bold, the rows in the normal font.
    visao->setFont(Negrito(visao->font()));
    QFont normal = visao->font();
    normal.setBold(false);
    visao->tree()->setFont(normal);
    visao->tree()->header()->setFont(Negrito(normal));
    return std::make_pair(grade, visao);
  };

  std::tie(grdFamiliaGrupo, DBTVConsulta) = preparaGrade("grdFamiliaGrupo", "DBTVConsulta");
  BandedView& c = *DBTVConsulta;
  // The first band holds the product columns.
  c.addBand("", true);
  // Pads with uncaptioned bands so each quantity band reaches its bcXxx index; BandasQuantidade
  // must run in ascending order for this to work.
  for (const auto& b : BandasQuantidade) {
    while (c.bandCount() < b.Banda) c.addBand("");
    c.addBand(b.Caption);
  }
  c.addBand("");
  // The code column also holds the group captions ("Família: ...").
  c.addColumn(bcProduto, "CODIGO_PRODUTO", "Produto", 170);
  c.addColumn(bcProduto, "DESCRICAO_PRODUTO", "Descrição", 300);
  // These hidden columns exist only so that setGroupLevels below can group by family and line.
  for (const char* oculto : {"DESCRICAO_FAMILIA", "DESCRICAO_LINHA", "CODIGO_FAMILIA", "CODIGO_LINHA"})
    c.addColumn(bcProduto, oculto).visible = false;
  // Each band gets weight, unit and volume columns, plus footer sums of weight and volumes, so
  // group footers show the family and line totals per band.
  for (const auto& b : BandasQuantidade) {
    // Wide enough for a company's bold group totals, millions of kg.
    c.addColumn(b.Banda, b.Peso, "Quantidade", 120);
    c.addColumn(b.Banda, CampoUnidade(b.Banda), "Und.", 40);
    c.addColumn(b.Banda, b.Caixa, "Volumes", 72);
    c.addSummary(b.Peso, SummaryKind::Sum, FormatoPeso);
    c.addSummary(b.Caixa, SummaryKind::Sum, FormatoCaixa);
  }
  c.addColumn(bcPrecoMedio, "PRECO_MEDIO", "Preço Médio", 90);
  // Family is the outer group and line the inner one; both get footers through setGroupFooters.
  c.setGroupLevels({{"DESCRICAO_FAMILIA", "Família"}, {"DESCRICAO_LINHA", "Linha"}});
  c.setGroupFooters(true);
  c.setDataSource(&DS_Consulta);
  c.onCellStyle() = [this](const nexor::ui::CellContext& cell, nexor::ui::CellStyle& style) {
    DBTVConsultaStylesGetContentStyle(cell, style);
  };
  // Focusing a product row disables order detail, since no order row is focused then.
  c.onFocusRecord = [this](int r) { DBTVConsultaCanFocusRecord(r); };
  // Key up corrects the focused product row, so moving through the grid with the arrow keys
  // refreshes each row's order figures against its items.
  nexor::ui::events(c.tree()).onKeyUp = [this](QObject* s, int& k, Qt::KeyboardModifiers m) {
    DBTVConsultaKeyUp(s, k, m);
  };

  std::tie(grdPedidos, DBTVConsultaDetalhe) = preparaGrade("grdPedidos", "DBTVConsultaDetalhe");
  // The products take the larger part of any screen, the order items the rest.
  Splitter1->setStretchFactor(0, 3);
  Splitter1->setStretchFactor(1, 2);
  BandedView& d = *DBTVConsultaDetalhe;
  // Band 0 is the order, 1 Vendido, 2 Expedido, 3 Cortes (the band AplicaLayoutBase may hide), and
  // 4 the prices and people.
  d.addBand("", true);
  d.addBand("Vendido");
  d.addBand("Expedido");
  d.addBand("Cortes");
  d.addBand("");
  d.addColumn(0, "NUMERO_PEDIDO", "Pedido", 70);
  d.addColumn(0, "SEQUENCIAL_ROMANEIO", "Romaneio", 70);
  d.addColumn(0, "CODIGO_CLIENTE", "Cliente", 60);
  d.addColumn(0, "RAZAO_SOCIAL_CLIENTE", "Nome Fantasia", 240);
  // A click on the customer name opens the customer's orders dialog for the focused detail row.
  d.setHyperlinkColumn("RAZAO_SOCIAL_CLIENTE");
  d.onHyperlinkClick = [this](const std::string&) {
    DBTVConsultaDetalheRAZAO_SOCIAL_CLIENTEPropertiesStartClick(DBTVConsultaDetalhe);
  };
  d.addColumn(0, "CIDADE", "Cidade Cliente", 130);
  // Wide enough for a date in the focused row's bold type.
  d.addColumn(0, "DATA_ENTREGA", "Entrega", 88);
  d.addColumn(0, "DATA_EMISSAO", "Emissão", 88);
  // The weight and box fields of bands 1, 2 and 3, in that order, indexed by banda − 1.
  const std::pair<const char*, const char*> quantidades[] = {{"QUANTIDADE_PEDIDO_PESO", "QUANTIDADE_PEDIDO_CAIXA"},
                                                             {"QUANTIDADE_EXPEDIDO_PESO", "QUANTIDADE_EXPEDIDO_CAIXA"},
                                                             {"PESO_CORTE_NULO", "QTDE_CORTE_NULO"}};
  for (int banda = 1; banda <= 3; ++banda) {
    const auto& [peso, caixa] = quantidades[banda - 1];
    d.addColumn(banda, peso, "Quantidade", 90);
    d.addColumn(banda, CampoUnidade(banda), "Und.", 40);
    d.addColumn(banda, caixa, "Volumes", 70);
    // Only the sold and shipped bands get footer sums; the cut band has none.
    if (banda < 3) {
      d.addSummary(peso, SummaryKind::Sum, FormatoPeso);
      d.addSummary(caixa, SummaryKind::Sum, FormatoCaixa);
    }
  }
  d.addColumn(4, "VALOR_UNITARIO", "Valor Unitário", 110);
  d.addColumn(4, "VALOR_UNITARIO_TABELA", "Valor Tabela", 100);
  d.addColumn(4, "CODIGO_REPRESENTANTE", "Agente", 60);
  d.addColumn(4, "RAZAO_SOCIAL_REPRESENTANTE", "Razão Social", 180);
  d.addColumn(4, "SITUACAO", "Situação", 130);
  d.addColumn(4, "USUARIO_DIGITACAO", "Usuário Digitação", 110);
  d.addColumn(4, "VALIDA_COTA_ESTOQUE", "Valida Cota Estoque", 110);
  // Hidden because it serves only the footer's sum of values.
  d.addColumn(4, "VALOR_TOTAL", "Valor Total", 100).visible = false;
  // "1" shows as checked and "0" as unchecked.
  d.setCheckColumn("VALIDA_COTA_ESTOQUE", {"1", "0"});
  d.addSummary("VALOR_TOTAL", SummaryKind::Sum, FormatoValor);
  d.setDataSource(&DS_ConsultaDetalhe);
  d.onCellStyle() = [this](const nexor::ui::CellContext& cell, nexor::ui::CellStyle& style) {
    DBTVConsultaDetalheStylesGetContentStyle(cell, style);
  };
  d.onFocusRecord = [this](int r) { DBTVConsultaDetalheCanFocusRecord(r); };
  d.onDblClick = [this](QObject* s) { B_DetalhePedidoClick(s); };
  // Enter on an order row opens it, as a double click does.
  nexor::ui::events(d.tree()).onKeyDown = [this](QObject* s, int& Key, Qt::KeyboardModifiers) {
    // Only Return or Enter, and only while order detail is enabled. Key is set to 0 so the tree
    // does not handle the key as well.
    if ((Key != Qt::Key_Return && Key != Qt::Key_Enter) || !B_DetalhePedido->isEnabled()) return;
    Key = 0;
    B_DetalhePedidoClick(s);
  };
  // The detail follows the focused product row; Localiza detaches this link while it reopens the
  // two queries and attaches it again when done.
  Q_ConsultaDetalhe.setMasterSource(&DS_Consulta);
}

// --- lifecycle ---------------------------------------------------------------------------------

void TF_ConsultaEstoqueVendas::AbreCampanhas() {
  // The delivery date is still empty: only the campaigns valid today are listed.
  QR_CampanhaFIFO.open();
  // The combo starts on the first campaign listed.
  QR_CampanhaFIFO.first();
  DBLkCB_Campanha->setKeyValue(QR_CampanhaFIFO.fieldByName("ID_CAMPANHA_FIFO").value());
}

// The order matters: parameters, then basis and bands, then warehouses and date, and the search
// only after that, so the first search already uses the defaults.
void TF_ConsultaEstoqueVendas::FormShow(QObject*) {
  // Maximised also where no window manager honours the state.
  setWindowState(windowState() | Qt::WindowMaximized);
  // The available geometry leaves out areas the platform reserves, such as taskbars.
  if (QScreen* tela = screen()) setGeometry(tela->availableGeometry());
  // Campaigns are opened only once, on the first show; later shows keep the list and the chosen
  // campaign.
  if (!QR_CampanhaFIFO.active()) AbreCampanhas();
  // The employee row and the sales parameters are read again on every show, because the basis, the
  // cut band and the region panel depend on them.
  Q_Funcionario.close();
  Q_Funcionario.open();
  Q_ParametroVenda.close();
  Q_ParametroVenda.paramByName("CODIGO_EMPRESA").setValue(RetornaEmpresa());
  Q_ParametroVenda.open();

  // A single campaign or none needs no chooser.
  Pnl_Campanha->setVisible(QR_CampanhaFIFO.recordCount() >= 2);
  const TLinhaRegiao regiao = LinhaRegiao(CotaEstoqueSegmentar());
  Pnl_Regiao->setVisible(regiao.Visivel);
  if (regiao.Visivel) Lbl_Regiao->setText(QString::fromStdString(regiao.Rotulo));

  {
    // While mostrando_ is set, a toggle caused by SelecionaBase stores the basis but skips the
    // search, which FormShow runs later itself. Fim clears the flag even when a step throws.
    mostrando_ = true;
    struct Fim {
      bool& f;
      ~Fim() { f = false; }
    } fim{mostrando_};
    // An employee with no row gets an empty Value, and BaseDoFuncionario decides the basis from
    // that.
    const TBaseEstoque base = BaseDoFuncionario(Q_Funcionario.isEmpty() ? Value() : Q_Funcionario.field(0).value());
    SelecionaBase(base);
    // Called directly because checking the button that is already checked emits no toggle, so the
    // click handler would not lay out the bands.
    AplicaLayoutBase();
  }

  const Value empresa = RetornaEmpresa();
  // A default warehouse in the company's parameters fills the memo on its own; otherwise every
  // warehouse of the company is listed, one per line.
  const Value padrao = BuscaValor("nexor_ven.parametros", "almoxarifado_padrao", "codigo_empresa", "", empresa);
  if (!padrao.isNull()) {
    Memo1->setPlainText(QString::number(padrao.toInteger()));
  } else {
    nexor::db::Query almoxarifados(Data_Base());
    almoxarifados.sql().setText(SQL_AlmoxarifadosEmpresa);
    almoxarifados.paramByName("codigo_empresa").setValue(empresa);
    almoxarifados.open();
    QStringList linhas;
    for (almoxarifados.first(); !almoxarifados.eof(); almoxarifados.next())
      linhas << QString::number(almoxarifados.field(0).asInteger());
    Memo1->setPlainText(linhas.join('\n'));
  }

  // HorizonteEntrega derives the default delivery limit from the server date, not the workstation
  // clock.
  cxDataEntrega->setDate(nexor::ui::toQDate(HorizonteEntrega(DataServidor())));

  // The first search, run only once the basis, warehouses and delivery date are all in place.
  B_Localiza->click();

  // The configuration and the chosen basis decide whether the stock-job button and the last-run
  // time are shown.
  const TAtualizacaoEstoque estoque = AtualizacaoEstoque(RetornaConfiguracao("estoque_automatico"),
                                                         RetornaConfiguracao("estoque_on_line"), BaseSelecionada());
  b_AtualizarEstoque->setVisible(estoque.BotaoVisivel);
  Label1->setVisible(estoque.UltimaAtualizacaoVisivel);
  lbl_ultimaAtualizacaoJob->setVisible(estoque.UltimaAtualizacaoVisivel);

  // Every band captioned "Campanha Venda" is hidden first, then bcCampanhaVenda is shown again
  // when SQL_CampanhaExiste returns any row.
  nexor::db::Query campanha(Data_Base());
  campanha.sql().setText(SQL_CampanhaExiste);
  campanha.open();
  for (int b = 0; b < DBTVConsulta->bandCount(); ++b)
    if (DBTVConsulta->band(b).caption == "Campanha Venda") DBTVConsulta->setBandVisible(b, false);
  if (!campanha.isEmpty()) DBTVConsulta->setBandVisible(bcCampanhaVenda, true);
}

void TF_ConsultaEstoqueVendas::FormClose(QObject*, nexor::ui::CloseAction&) {
  // Closing both queries releases their rows when the window closes; the next show searches again.
  Q_Consulta.close();
  Q_ConsultaDetalhe.close();
}

// --- the search --------------------------------------------------------------------------------

void TF_ConsultaEstoqueVendas::B_LocalizaClick(QObject* Sender) {
  // The base form's step runs first, then the search.
  TF_Consult_Form5::B_LocalizaClick(Sender);
  Localiza();
}

void TF_ConsultaEstoqueVendas::Localiza() {
  // The wait cursor lasts for the whole search, because `espera` lives until the method returns.
  const nexor::ui::WaitCursor espera(nexor::ui::CursorKind::DatabaseWait);
  // The warehouses listed for this search and the rows read with them go together: a search that
  // fails leaves the list, the grids and their state as they were.
  TPassoConsulta passo(*Data_Base(), {&Q_Consulta, &Q_ConsultaDetalhe});
  // When the step rolls back, the snapshots taken below are applied so the grids return to their
  // former focus.
  passo.AoRestaurar = [this] { RestauraLayouts(); };
  // IN-list key 1 carries the warehouses that the search statements read.
  PreencheAlmoxarifados(1);

  // With the link cut, opening Q_Consulta does not reopen the detail once per focused row. Reata
  // attaches it again on every way out, including a throw.
  Q_ConsultaDetalhe.setMasterSource(nullptr);
  struct Reata {
    TF_ConsultaEstoqueVendas& t;
    ~Reata() { t.Q_ConsultaDetalhe.setMasterSource(&t.DS_Consulta); }
  } reata{*this};

  // Snapshots exist only for grids with rows; a product row is found again by SEQUENCIAL_PRODUTO
  // and CODIGO_EMPRESA, and an order row by CHAVE.
  LayoutConsulta.reset();
  LayoutDetalhe.reset();
  if (Q_Consulta.active() && !Q_Consulta.isEmpty())
    LayoutConsulta = std::make_unique<TcxGridStatus>(*DBTVConsulta, ChaveLinhaProduto);
  if (Q_ConsultaDetalhe.active() && !Q_ConsultaDetalhe.isEmpty())
    LayoutDetalhe = std::make_unique<TcxGridStatus>(*DBTVConsultaDetalhe, "CHAVE");

  // FiltroConsulta turns the basis, campaign, segmentation parameter and region or sector code
  // into the statement's parameter values.
  const TFiltroConsulta filtro =
      FiltroConsulta(BaseSelecionada(), DBLkCB_Campanha->keyValue(), CotaEstoqueSegmentar(), NumEdit1->Value());
  const Value data = DataEntrega();

  {
    // The grid hears of the reopen once: the rows of a re-run that found nothing changed keep
    // their groups as they are.
    Q_Consulta.disableControls();
    struct Avisa {
      nexor::db::Query& q;
      ~Avisa() { q.enableControls(); }
    } avisa{Q_Consulta};
    Q_Consulta.close();
    // The same delivery date and filter values go to both queries, so the detail rows match the
    // product figures above them.
    Q_Consulta.paramByName("data_entrega").setValue(data);
    Q_Consulta.paramByName("base_estoque_comercial").setAsString(filtro.BaseEstoqueComercial);
    Q_Consulta.paramByName("id_campanha_fifo").setAsFloat(filtro.IdCampanhaFifo);
    Q_Consulta.paramByName("sequencial_regiao_venda").setAsFloat(filtro.SequencialRegiaoVenda);
    Q_Consulta.paramByName("sequencial_setor_venda").setAsFloat(filtro.SequencialSetorVenda);
    Q_Consulta.open();
  }

  Q_ConsultaDetalhe.close();
  Q_ConsultaDetalhe.paramByName("data_entrega").setValue(data);
  // The detail is bound with sequencial_pedido 0 in the search; PedidoAlterado puts a real order
  // number in this parameter only for its own re-read.
  Q_ConsultaDetalhe.paramByName("sequencial_pedido").setAsFloat(0);
  Q_ConsultaDetalhe.paramByName("base_estoque_comercial").setAsString(filtro.BaseEstoqueComercial);
  Q_ConsultaDetalhe.paramByName("id_campanha_fifo").setAsFloat(filtro.IdCampanhaFifo);
  Q_ConsultaDetalhe.open();
  // Confirma runs only after both opens succeed; a throw before this point leaves the step to
  // restore.
  passo.Confirma();
  // Fresh rows carry fresh figures, so corrections recorded for the previous rows no longer apply.
  linhasCorrigidas_.clear();

  // Read before RestauraLayouts releases the snapshot.
  const bool restaura = LayoutConsulta != nullptr;
  RestauraLayouts();
  // Groups are expanded after the restore, so every product row of every family and line is
  // visible.
  DBTVConsulta->expandAll();
  // The view sorts the groups by their captions, the statement by codes: the first record read
  // may sit far down the view, and a search with no former place to go back to shows it.
  if (!restaura) DBTVConsulta->showFocusedRow();
  // Updated on every run, the timer's runs included.
  lbl_UltimaConsulta->setText("Consultado às " + QTime::currentTime().toString("HH:mm:ss"));
}

void TF_ConsultaEstoqueVendas::RestauraLayouts() {
  // Each snapshot is applied once and then released, so a later step cannot put the grid back to
  // an old position.
  if (LayoutConsulta) LayoutConsulta->Restore(*DBTVConsulta);
  if (LayoutDetalhe) LayoutDetalhe->Restore(*DBTVConsultaDetalhe);
  LayoutConsulta.reset();
  LayoutDetalhe.reset();
}

std::vector<double> TF_ConsultaEstoqueVendas::AlmoxarifadosDoMemo() {
  try {
    // CodigosAlmoxarifado parses the memo; a line that is not a number raises a value error, which
    // is passed to refuseInvalidValue together with the memo.
    return CodigosAlmoxarifado(Memo1->toPlainText().toStdString());
  } catch (const nexor::db::ValueError& e) {
    nexor::ui::refuseInvalidValue(e, Memo1, nullptr);
  }
}

// With a memo of 5, 3, 5 and 99, where BuscaValor finds no warehouse 99, lista becomes {5, 3} and
// ordenada {3, 5}. When NumerosClausulaIn(Chave) already returns {3, 5}, the IN-list stays as it
// is.
void TF_ConsultaEstoqueVendas::PreencheAlmoxarifados(int Chave) {
  // The memo's warehouses that exist, each once; none listed stands for 0.
  std::vector<double> lista;
  // Only blanks mean all warehouses, which is recorded as the single code 0.
  if (Memo1->toPlainText().trimmed().isEmpty()) lista.push_back(0);
  for (double codigo : AlmoxarifadosDoMemo()) {
    // Duplicates are skipped before the lookup, so each code is checked and listed once.
    if (std::find(lista.begin(), lista.end(), codigo) != lista.end()) continue;
    if (!BuscaValor("nexor_mat.almoxarifado", "codigo_almoxarifado", "codigo_almoxarifado", "", Value(codigo)).isNull())
      lista.push_back(codigo);
  }
  // The same list is left as stored: a search again on it changes nothing, so its rows are reused.
  std::vector<double> ordenada = lista;
  std::sort(ordenada.begin(), ordenada.end());
  // The stored list is compared with the sorted copy, but when it differs, lista is written in the
  // memo's order.
  if (NumerosClausulaIn(Chave) == ordenada) return;
  LimpaClausulaIn(Chave);
  for (double codigo : lista) InsereClausulaIn(Chave, Value(codigo));
}

void TF_ConsultaEstoqueVendas::QR_CampanhaFIFOBeforeOpen(nexor::db::Dataset&) {
  // Runs before every open of the campaign list, with the current company and date.
  QR_CampanhaFIFO.paramByName("CODIGO_EMPRESA").setValue(RetornaEmpresa());
  QR_CampanhaFIFO.paramByName("DATA_ENTREGA").setValue(DataEntrega());
}

nexor::db::Value TF_ConsultaEstoqueVendas::DataEntrega() const {
  const QDate data = cxDataEntrega->date();
  // The minimum date stands for no date and yields an empty Value; any other date is encoded for
  // the database.
  if (data == cxDataEntrega->minimumDate()) return {};
  return Value(nexor::db::encodeDate(data.year(), data.month(), data.day()));
}

void TF_ConsultaEstoqueVendas::Q_ConsultaAfterOpen(nexor::db::Dataset& DataSet) {
  for (const char* campo : PesosConsulta) FormataCampo(DataSet, campo, FormatoPeso);
  for (const char* campo : CaixasConsulta) FormataCampo(DataSet, campo, FormatoCaixa);
  FormataCampo(DataSet, "preco_medio", FormatoValor);
  // The campaign band reads like the quota bands beside it.
  FormataCampo(DataSet, "cota_peso_campanha", FormatoPeso);
  FormataCampo(DataSet, "cota_caixa_campanha", FormatoCaixa);
  // The job's last-run time is read again on every open of the product query.
  lbl_ultimaAtualizacaoJob->setText(QString::fromStdString(UltimaAtualizacaoEstoque()));
}

void TF_ConsultaEstoqueVendas::Q_ConsultaDetalheAfterOpen(nexor::db::Dataset& DataSet) {
  for (const char* campo : {"quantidade_pedido_caixa", "quantidade_expedido_caixa"})
    FormataCampo(DataSet, campo, FormatoCaixa);
  for (const char* campo : {"quantidade_pedido_peso", "quantidade_expedido_peso"})
    FormataCampo(DataSet, campo, FormatoPeso);
  for (const char* campo : {"valor_unitario", "valor_unitario_tabela", "valor_total"})
    FormataCampo(DataSet, campo, FormatoValor);
  // The cut columns read like the quantities they stand beside.
  FormataCampo(DataSet, "peso_corte_nulo", FormatoPeso);
  FormataCampo(DataSet, "qtde_corte_nulo", FormatoCaixa);
}

// Returns the first column of the first row as text, or an empty string when there is no row or
// the read fails.
std::string TF_ConsultaEstoqueVendas::UltimaAtualizacaoEstoque() {
  try {
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_UltimaAtualizacaoEstoque);
    q.setFieldType("LAST_DATE", nexor::db::FieldType::DateTime);
    q.open();
    return q.isEmpty() ? std::string() : q.field(0).asString();
  } catch (const std::exception&) {
    // The label only informs: a job table that cannot be read leaves it empty.
    return {};
  }
}

// --- the grids ---------------------------------------------------------------------------------

void TF_ConsultaEstoqueVendas::DBTVConsultaCanFocusRecord(int) { B_DetalhePedido->setEnabled(false); }

// Whichever grid gained focus last decides whether order detail is available.
void TF_ConsultaEstoqueVendas::DBTVConsultaDetalheCanFocusRecord(int) { B_DetalhePedido->setEnabled(true); }

void TF_ConsultaEstoqueVendas::DBTVConsultaStylesGetContentStyle(const nexor::ui::CellContext& Cell,
                                                                 nexor::ui::CellStyle& Style) {
  // The view's focused record shows as selected, as do the others the user selected; the rest keep
  // the view's content colour.
  if (Cell.selected || Cell.row == DBTVConsulta->focusedRecord()) {
    Style.background = CorSelecao;
    Style.text = Qt::white;
    Style.bold = true;
    return;
  }
  Style.background = CorConteudo;
  switch (EstiloCelulaConsulta(Cell.fieldName, Cell.value)) {
    case TEstiloCelula::Vermelho:
      Style.text = Qt::red;
      break;
    case TEstiloCelula::Branco:
      Style.text = Qt::white;
      break;
    // Black and the default style look the same here.
    case TEstiloCelula::Preto:
    case TEstiloCelula::Padrao:
      Style.text = Qt::black;
      break;
  }
}

void TF_ConsultaEstoqueVendas::DBTVConsultaDetalheStylesGetContentStyle(const nexor::ui::CellContext& Cell,
                                                                        nexor::ui::CellStyle& Style) {
  // Same selection look as the product grid, so both grids show focus alike.
  if (Cell.selected || Cell.row == DBTVConsultaDetalhe->focusedRecord()) {
    Style.background = CorSelecao;
    Style.text = Qt::white;
    Style.bold = true;
    return;
  }
  // Row 0 gets CorDetalhePar and row 1 CorDetalheImpar, and so on alternating.
  Style.background = Cell.row % 2 == 0 ? CorDetalhePar : CorDetalheImpar;
  Style.text = Qt::black;
}

// --- basis, production, horizon, automatic refresh ---------------------------------------------

TBaseEstoque TF_ConsultaEstoqueVendas::BaseSelecionada() const {
  // Id 1 is the quota basis; any other id, including −1 when no button is checked, counts as
  // physical.
  return RG_BaseEstoqueItens->checkedId() == 1 ? TBaseEstoque::Comercial : TBaseEstoque::Fisico;
}

void TF_ConsultaEstoqueVendas::SelecionaBase(TBaseEstoque Base) {
  // Unlike MostraBase, signals are not blocked here: a change of button runs RG_BaseEstoqueClick,
  // which stores the basis.
  RG_BaseEstoqueItens->button(Base == TBaseEstoque::Comercial ? 1 : 0)->setChecked(true);
}

nexor::db::Value TF_ConsultaEstoqueVendas::CotaEstoqueSegmentar() const {
  // An empty Value when the sales parameters are closed or have no row for the company.
  if (!Q_ParametroVenda.active() || Q_ParametroVenda.isEmpty()) return {};
  return Q_ParametroVenda.fieldByName("COTA_ESTOQUE_SEGMENTAR").value();
}

void TF_ConsultaEstoqueVendas::AplicaLayoutBase() {
  const TBaseEstoque base = BaseSelecionada();
  // Without a parameter row, the automatic-cut setting is taken as an empty Value.
  const Value corte = Q_ParametroVenda.active() && !Q_ParametroVenda.isEmpty()
                          ? Q_ParametroVenda.fieldByName("CORTE_AUTOMATICO_PEDIDO").value()
                          : Value();
  // LayoutDaBase lists the bands to show and hide for the basis, whether the cut band changes, and
  // whether printing and the typing user are shown.
  const TLayoutBase layout = LayoutDaBase(base, corte);
  for (int b : layout.BandasVisiveis) DBTVConsulta->setBandVisible(b, true);
  for (int b : layout.BandasOcultas) DBTVConsulta->setBandVisible(b, false);
  // The cut band is changed only when LayoutDaBase gives a value; otherwise it keeps its current
  // visibility.
  if (layout.CortesVisivel) DBTVConsultaDetalhe->setBandVisible(3, *layout.CortesVisivel);
  B_Imprimir->setVisible(layout.ImprimirVisivel);
  ToolButtonImprimir->setVisible(layout.ImprimirVisivel);
  // The delivery-date panel is shown and hidden together with printing.
  PnlDataEntrega->setVisible(layout.ImprimirVisivel);
  DBTVConsultaDetalhe->setColumnVisible("USUARIO_DIGITACAO", layout.UsuarioDigitacaoVisivel);
  // The "Disponível" bands follow the production check box on either layout.
  const TBandasDisponivel disponivel = BandasDisponivel(base, ckbProducao_Disponivel->isChecked());
  DBTVConsulta->setBandVisible(bcDisponivel, disponivel.Disponivel);
  DBTVConsulta->setBandVisible(bcDisponivelProducao, disponivel.DisponivelProducao);
  // The filter panel is shown only for the quota basis, and only when it has something to show.
  Pn_Filtro->setVisible(base == TBaseEstoque::Comercial &&
                        (nexor::ui::visibleFlag(Pnl_Campanha) || nexor::ui::visibleFlag(Pnl_Regiao)));
}

void TF_ConsultaEstoqueVendas::GravaBaseEstoque() {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_GravaBaseEstoque);
  // The basis is stored as the letter LetraBaseEstoque gives for it.
  q.paramByName("base_estoque_comercial").setAsString(LetraBaseEstoque(BaseSelecionada()));
  q.execSql();
}

void TF_ConsultaEstoqueVendas::RG_BaseEstoqueClick(QObject*) {
  // The stored basis, the bands and the rows change together: a step that fails (the preference
  // locked by another program, a search refused) puts all three back.
  TPassoConsulta passo(*Data_Base(), {&Q_Consulta, &Q_ConsultaDetalhe});
  // AoDesfazer puts the basis shown before back on screen without storing or searching;
  // baseMostrada_ still holds it, since it is updated only after Confirma.
  passo.AoDesfazer = [this] { MostraBase(baseMostrada_); };
  GravaBaseEstoque();
  AplicaLayoutBase();
  // During FormShow the basis is stored and laid out, but the search is left to FormShow.
  if (!mostrando_) B_Localiza->click();
  passo.Confirma();
  baseMostrada_ = BaseSelecionada();
}

void TF_ConsultaEstoqueVendas::MostraBase(TBaseEstoque Base) {
  // Putting the choice back is no new choice: it stores and searches nothing.
  const QSignalBlocker semClique(RG_BaseEstoqueItens);
  RG_BaseEstoqueItens->button(Base == TBaseEstoque::Comercial ? 1 : 0)->setChecked(true);
  AplicaLayoutBase();
}

void TF_ConsultaEstoqueVendas::ckbProducao_DisponivelClick(QObject*) {
  // Only band visibility changes: the rows already carry both the plain and the
  // production-discounted available figures, so no search is needed.
  const TBandasDisponivel disponivel = BandasDisponivel(BaseSelecionada(), ckbProducao_Disponivel->isChecked());
  DBTVConsulta->setBandVisible(bcDisponivel, disponivel.Disponivel);
  DBTVConsulta->setBandVisible(bcDisponivelProducao, disponivel.DisponivelProducao);
}

void TF_ConsultaEstoqueVendas::cxDataEntregaExit(QObject*) {
  // The campaign list matters only while the filter panel is visible, so the reload is skipped
  // otherwise.
  if (!Pn_Filtro->isVisible()) return;
  // The chosen campaign key is set again after the reload, so a campaign still listed for the new
  // date stays chosen.
  const Value campanha = DBLkCB_Campanha->keyValue();
  QR_CampanhaFIFO.close();
  QR_CampanhaFIFO.open();
  DBLkCB_Campanha->setKeyValue(campanha);
}

void TF_ConsultaEstoqueVendas::B_LigaTimerClick(QObject*) {
  // The check box state turns the timer on or off, and the label says which in green or red.
  const bool ligado = B_LigaTimer->isChecked();
  TimerAtualiacaoAuto->setEnabled(ligado);
  lblAtualizacaoAutomatica->setText(ligado ? "Ativada de 1 em 1 minuto" : "Desativada");
  lblAtualizacaoAutomatica->setStyleSheet(ligado ? "color: green;" : "color: red;");
}

void TF_ConsultaEstoqueVendas::TimerAtualiacaoAutoTimer(QObject*) {
  // A re-query under an open dialog or the order detail would move the rows the action works on
  // (and write the IN-list inside its transaction): that tick is skipped. The search leaves the
  // focus where the user is typing.
  if (AcaoEmCurso()) return;
  // Only a search that found rows is repeated; an empty or closed product query waits for the
  // user's own search.
  if (Q_Consulta.active() && !Q_Consulta.isEmpty()) Localiza();
}

bool TF_ConsultaEstoqueVendas::AcaoEmCurso() const {
  // Each TAcaoEmCurso held by the handlers below raises acoesEmCurso_; either a non-zero count or
  // any open modal widget counts as an action in progress.
  return acoesEmCurso_ > 0 || QApplication::activeModalWidget() != nullptr;
}

void TF_ConsultaEstoqueVendas::Memo1Change(QObject*) {
  const QString texto = Memo1->toPlainText();
  if (!texto.isEmpty() && texto.trimmed() != "0") LbAlmoxarifado->setText("");
}

bool TF_ConsultaEstoqueVendas::NumEdit1Exit(QObject*) {
  const double valor = NumEdit1->Value();
  const bool porRegiao = SegmentaPorRegiao(CotaEstoqueSegmentar());
  Value nome;
  // Code 0 means all and is not looked up; the name comes from the region or sector table,
  // depending on the segmentation parameter.
  if (valor != 0)
    nome = porRegiao ? BuscaValor("NEXOR_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "", valor)
                     : BuscaValor("NEXOR_FIN.SETOR_VENDA", "NOME", "SEQUENCIAL_SETOR_VENDA", "", valor);
  // DescricaoRegiao gives the text for the label and, when the code found no name, a message.
  const TDescricaoRegiao regiao = DescricaoRegiao(valor, porRegiao, nome);
  l_DescVenda->setText(QString::fromStdString(regiao.Descricao));
  if (regiao.Mensagem.empty()) return true;
  // The timer skips its ticks while the message is open.
  const TAcaoEmCurso acao(*this);
  nexor::ui::messageDlg(regiao.Mensagem, nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
  return false;
}

// --- the stock job -----------------------------------------------------------------------------

namespace {

// Why the job did not run, in words the user can act on; the Oracle code stays for support.
std::string CausaFalhaAtualizacaoEstoque(const std::exception& e) {
  // Errors that are not database errors, and database codes other than these two, are passed on as
  // their own text.
  const auto* erro = dynamic_cast<const nexor::db::Error*>(&e);
  // The two codes the messages name: no scheduled job (ORA-01403) and a lock held elsewhere
  // (ORA-00054).
  if (erro && erro->code() == 1403)
    return "O processo automático de atualização do estoque não está agendado no banco de dados: peça ao suporte "
           "que o agende. (ORA-01403)";
  if (erro && erro->code() == 54)
    return "Outra estação de trabalho está gravando no banco de dados agora: tente atualizar o estoque de novo em "
           "alguns instantes. (ORA-00054)";
  return e.what();
}

}  // namespace

bool TF_ConsultaEstoqueVendas::ExecutaAtualizacaoEstoque() {
  // The cause is kept past the catch, so the last-run label is refreshed before the error box is
  // shown.
  std::optional<std::string> causa;
  try {
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_AtualizaEstoque);
    q.execSql();
  } catch (const std::exception& e) {
    // The user is told in the screen's words and why; a job that is missing or failed is no refresh.
    causa = CausaFalhaAtualizacaoEstoque(e);
  }
  // Refreshed on success and failure alike, so the label always shows what the job table holds
  // now.
  lbl_ultimaAtualizacaoJob->setText(QString::fromStdString(UltimaAtualizacaoEstoque()));
  if (causa)
    nexor::ui::messageBox(std::string(MSG_ErroAtualizacaoEstoque) + "\n" + *causa, TituloAdvertencia,
                          nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
  // True only when the job statement ran without an exception.
  return !causa;
}

void TF_ConsultaEstoqueVendas::b_AtualizarEstoqueClick(QObject*) {
  using namespace nexor::ui;
  // Held across the confirmation, the job and the result box, so the timer does not search while
  // any of them is open.
  const TAcaoEmCurso acao(*this);
  if (messageDlg(MSG_ConfirmaAtualizacaoEstoque, MessageKind::Confirmation, buttons::YesNo) != ModalResult::Yes) return;
  // The success message only follows a job that ran; a failure has already shown its own message.
  if (ExecutaAtualizacaoEstoque())
    messageBox(MSG_EstoqueAtualizado, TituloAdvertencia, MessageKind::Information, buttons::Ok);
}

// --- after an order was edited -----------------------------------------------------------------

bool TF_ConsultaEstoqueVendas::PedidoAlterado(const Value& SequencialPedido) {
  // Without an open detail or an order number there is nothing to compare, and the answer is no
  // change.
  if (!Q_ConsultaDetalhe.active() || SequencialPedido.isNull()) return false;
  nexor::db::Query relida(Data_Base());
  // Re-reads the detail with the same statement and parameters, typed as before; only
  // SEQUENCIAL_PEDIDO, matched case-insensitively, takes the edited order.
  relida.sql().setText(Q_ConsultaDetalhe.sql().text());
  for (int i = 0; i < Q_ConsultaDetalhe.paramCount(); ++i) {
    const nexor::db::Param& origem = Q_ConsultaDetalhe.param(i);
    nexor::db::Param& p = relida.paramByName(origem.name());
    p.setDataType(origem.dataType());
    p.setValue(nexor::text::equalsIgnoreCase(origem.name(), "SEQUENCIAL_PEDIDO") ? SequencialPedido : origem.value());
  }
  relida.open();
  // The free function of the same name decides from the shown rows and the re-read rows.
  return ::PedidoAlterado(Q_ConsultaDetalhe, relida, SequencialPedido);
}

bool TF_ConsultaEstoqueVendas::AtualizaAposPedido(const Value& SequencialPedido) {
  const TAcaoEmCurso acao(*this);
  // An unchanged order re-reads nothing and keeps the grids as they are.
  if (!PedidoAlterado(SequencialPedido)) return false;
  LayoutConsulta.reset();
  LayoutDetalhe.reset();
  // Snapshots are taken before anything is reopened, so the focus returns to the same product and
  // order rows.
  if (!Q_Consulta.isEmpty()) LayoutConsulta = std::make_unique<TcxGridStatus>(*DBTVConsulta, ChaveLinhaProduto);
  if (!Q_ConsultaDetalhe.isEmpty()) LayoutDetalhe = std::make_unique<TcxGridStatus>(*DBTVConsultaDetalhe, "CHAVE");
  const Value online = RetornaConfiguracao("estoque_on_line");
  // A job that fails is told; the saved order's figures are read again all the same.
  if (!online.isNull() && online.toFloat() == 0) ExecutaAtualizacaoEstoque();
  Q_ConsultaDetalhe.close();
  Q_ConsultaDetalhe.open();
  // The detail now holds the saved figures, so the product row above can be checked against them.
  AtualizaLinhaProduto();
  // Kept until the next search or the end of the screen.
  if (LayoutConsulta) LayoutConsulta->Restore(*DBTVConsulta);
  if (LayoutDetalhe) LayoutDetalhe->Restore(*DBTVConsultaDetalhe);
  return true;
}

void TF_ConsultaEstoqueVendas::AtualizaLinhaProduto() {
  // Needs rows in both queries and a current product row; otherwise there is nothing to compare or
  // correct.
  if (!Q_ConsultaDetalhe.active() || Q_ConsultaDetalhe.isEmpty() || !Q_Consulta.active() || Q_Consulta.isEmpty() ||
      Q_Consulta.currentRow() < 0)
    return;
  // The order totals are read from the detail's current row, and LinhaProdutoDifere compares them
  // with the product row's order figures.
  const Value totalCaixa = Q_ConsultaDetalhe.fieldByName("QUANTIDADE_PEDIDO_CAIXA_TOTAL").value();
  const Value totalPeso = Q_ConsultaDetalhe.fieldByName("QUANTIDADE_PEDIDO_PESO_TOTAL").value();
  if (!LinhaProdutoDifere(Q_Consulta.fieldByName("PEDIDO_CAIXA").value(), Q_Consulta.fieldByName("PEDIDO_PESO").value(),
                          totalCaixa, totalPeso))
    return;
  // A product row is keyed by product and company, matching ChaveLinhaProduto.
  const std::pair<double, double> linha{Q_Consulta.fieldByName("SEQUENCIAL_PRODUTO").asFloat(),
                                        Q_Consulta.fieldByName("CODIGO_EMPRESA").asFloat()};
  // Null totals count as 0, so a row with no order totals still has a key to compare.
  const std::pair<double, double> totais{totalCaixa.isNull() ? 0 : totalCaixa.toFloat(),
                                         totalPeso.isNull() ? 0 : totalPeso.toFloat()};
  auto corrigida = linhasCorrigidas_.find(linha);
  // For example, when product 17 of company 1 was corrected with totals (40, 960.5) and key up
  // brings the same totals again, the row is not read a second time.
  if (corrigida != linhasCorrigidas_.end() && corrigida->second == totais) return;
  try {
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_AtualizaGrid());
    // Typed explicitly, because an empty delivery date carries no type.
    q.paramByName("data_entrega").setDataType(nexor::db::FieldType::DateTime);
    q.paramByName("data_entrega").setValue(DataEntrega());
    q.paramByName("codigo_material").setValue(Q_Consulta.fieldByName("CODIGO_MATERIAL").value());
    q.paramByName("sequencial_produto").setValue(Q_Consulta.fieldByName("SEQUENCIAL_PRODUTO").value());
    q.paramByName("codigo_empresa").setValue(Q_Consulta.fieldByName("CODIGO_EMPRESA").value());
    q.open();
    // The row is corrected in memory: all twelve figures are rewritten from the re-read, and a
    // null sum is written as 0.
    Q_Consulta.edit();
    for (const char* figura : FigurasEstoque) {
      const Value soma = q.fieldByName(figura).value();
      Q_Consulta.fieldByName(figura).setValue(soma.isNull() ? Value(0) : soma);
    }
    Q_Consulta.post();
    // Recorded only after a successful post, so a failed correction is tried again next time.
    linhasCorrigidas_[linha] = totais;
  } catch (const std::exception&) {
    // The correction only refreshes figures on screen: when it cannot be read the row keeps the
    // figures of the last search, which the next search replaces.
    if (Q_Consulta.state() != nexor::db::DatasetState::Browse) Q_Consulta.cancel();
  }
}

// Every key release in the product grid runs the correction for the newly focused row.
void TF_ConsultaEstoqueVendas::DBTVConsultaKeyUp(QObject*, int&, Qt::KeyboardModifiers) { AtualizaLinhaProduto(); }

// --- the report --------------------------------------------------------------------------------

namespace {

// The figures of the report, left to right: heading, weight field, box field.
struct TColunaRelatorio {
  // The heading over the volume and weight pair of one figure.
  const char* Titulo;
  const char* Peso;
  const char* Caixa;
};
// Five figure pairs; with the widths below they fill the landscape page exactly.
const TColunaRelatorio ColunasRelatorio[] = {{"Estoque", "ESTOQUE_PESO", "ESTOQUE_CAIXA"},
                                             {"Pedido", "PEDIDO_PESO", "PEDIDO_CAIXA"},
                                             {"Produção Dia", "PRODUCAO_DIA_PESO", "PRODUCAO_DIA_CAIXA"},
                                             {"Bloqueado", "PESO_BLOQUEADO", "QUANTIDADE_BLOQUEADA"},
                                             {"Disponível", "DISPONIVEL_PESO", "DISPONIVEL_CAIXA"}};
// mm on a landscape A4 inside margins of 6.35 mm: 284 wide.
constexpr double LarguraCodigo = 22, LarguraProduto = 72, LarguraVolumes = 16, LarguraPeso = 22;
// 22 + 72 = 94 mm, where the first figure column begins.
constexpr double InicioFiguras = LarguraCodigo + LarguraProduto;
// 94 + 5 × (16 + 22) = 284 mm, the 297 mm of a landscape A4 less two margins of 6.35 mm, rounded
// down.
constexpr double LarguraRelatorio = InicioFiguras + 5 * (LarguraVolumes + LarguraPeso);

// The ten sums of a group footer, under the detail's figures.
void SomasRelatorio(nexor::report::Band& Banda, double Topo) {
  // Volumes first, then weight, in each pair: from 94 mm, the first box sum spans 94–110 and its
  // weight 110–132, the next pair starts at 132, and so on.
  double x = InicioFiguras;
  for (const TColunaRelatorio& c : ColunasRelatorio) {
    // Each sum is named Total_<field>, one per figure, and is placed in the same column as the
    // detail field it adds up.
    Banda.addSum({x, Topo, LarguraVolumes, 4.5}, c.Caixa, FormatoCaixa)
        .named(std::string("Total_") + c.Caixa)
        .bold()
        .size(7)
        .align(nexor::report::HAlign::Right);
    x += LarguraVolumes;
    Banda.addSum({x, Topo, LarguraPeso, 4.5}, c.Peso, FormatoPeso)
        .named(std::string("Total_") + c.Peso)
        .bold()
        .size(7)
        .align(nexor::report::HAlign::Right);
    x += LarguraPeso;
  }
}

}  // namespace

void TF_ConsultaEstoqueVendas::CriaRelatorio() {
  using nexor::report::HAlign;
  // The layout is built once in the constructor; each print only fills in the header values and
  // the dataset rows.
  nexor::report::Report& r = ppLayout;
  r.title = "Relatório de Estoque de Vendas";
  r.dataset = &Q_ConsultaRel;
  r.page.orientation = nexor::report::Orientation::Landscape;
  r.page.margins = {6.35, 6.35, 6.35, 6.35};

  nexor::report::Band& h = r.pageHeader;
  h.name = "ppHeaderBand2";
  h.height = 34;
  // The logo starts empty; ppHeaderBand2BeforePrint puts the image fetched for this print into it.
  h.addImage({0, 0, 34, 16}, {}).named("ppImageLogo").keepAspect = true;
  h.addText({40, 2, LarguraRelatorio - 80, 8}, "Relatório de Estoque de Vendas").bold().size(14).align(HAlign::Center);
  // A square box at 284 − 62 = 222 mm, with ppMarcaProducao's "X" drawn over it, stands in for the
  // production check box.
  h.addRectangle({LarguraRelatorio - 62, 3, 3.5, 3.5}).named("ppCheckBoxProducao");
  h.addText({LarguraRelatorio - 62, 2.6, 3.5, 4}, "").named("ppMarcaProducao").bold().size(8).align(HAlign::Center);
  h.addText({LarguraRelatorio - 57, 2.5, 57, 4.5}, "Descontar Produção Dia do Disponível").size(8);
  h.addText({40, 11, 24, 4.5}, "Almoxarifado:").bold().size(8);
  // The warehouse and delivery-date labels are filled from the screen at print time.
  h.addText({64, 11, 150, 4.5}, "").named("ppLabelAlmoxarifado").size(8);
  h.addText({40, 15.5, 40, 4.5}, "Entrega Programada até:").bold().size(8);
  h.addText({82, 15.5, 40, 4.5}, "").named("ppLabelDataEntrega").size(8);
  h.addLine({0, 21}, {LarguraRelatorio, 21});
  double x = InicioFiguras;
  // Each heading spans its pair, 38 mm wide, with the Volumes and Peso sub-headings beneath it.
  for (const TColunaRelatorio& c : ColunasRelatorio) {
    h.addText({x, 22, LarguraVolumes + LarguraPeso, 4.5}, c.Titulo).bold().size(8).align(HAlign::Center);
    h.addLine({x + 1, 26.5}, {x + LarguraVolumes + LarguraPeso - 1, 26.5});
    h.addText({x, 27.5, LarguraVolumes, 4.5}, "Volumes").bold().size(7).align(HAlign::Right);
    h.addText({x + LarguraVolumes, 27.5, LarguraPeso, 4.5}, "Peso").bold().size(7).align(HAlign::Right);
    x += LarguraVolumes + LarguraPeso;
  }
  h.addText({0, 27.5, LarguraCodigo, 4.5}, "Código").bold().size(8);
  h.addText({LarguraCodigo, 27.5, LarguraProduto, 4.5}, "Produto").bold().size(8);
  h.addLine({0, 33}, {LarguraRelatorio, 33});
  h.beforePrint = [this](nexor::report::BandEvent& e) { ppHeaderBand2BeforePrint(e); };

  // Family is the outer group and line the inner one; each footer repeats the ten sums at its own
  // height.
  nexor::report::Group& familia = r.addGroup("FAMILIA");
  familia.header.height = 6;
  familia.header.addText({0, 1, 18, 4.5}, "Família :").bold().size(8);
  familia.header.addField({18, 1, 150, 4.5}, "FAMILIA").bold().size(8);
  familia.footer.height = 7;
  familia.footer.addLine({0, 0.5}, {LarguraRelatorio, 0.5});
  familia.footer.addText({LarguraCodigo, 1.5, LarguraProduto, 4.5}, "Total Família").bold().size(8);
  SomasRelatorio(familia.footer, 1.5);

  nexor::report::Group& linha = r.addGroup("LINHA");
  linha.header.height = 5.5;
  linha.header.addText({4, 0.8, 14, 4.5}, "Linha :").bold().size(8);
  linha.header.addField({18, 0.8, 150, 4.5}, "LINHA").size(8);
  linha.footer.height = 6;
  // A thinner line, drawn only under the figures, sets line totals apart from family totals.
  linha.footer.addLine({InicioFiguras, 0.3}, {LarguraRelatorio, 0.3}, 0.1);
  linha.footer.addText({LarguraCodigo, 1, LarguraProduto, 4.5}, "Total Linha").bold().size(7);
  SomasRelatorio(linha.footer, 1);

  nexor::report::Band& d = r.detail;
  d.height = 4.5;
  d.addField({0, 0, LarguraCodigo, 4.5}, "CODIGO_PRODUTO").named("ppDBTextCodigo").size(7);
  d.addField({LarguraCodigo, 0, LarguraProduto, 4.5}, "DESCRICAO_PRODUTO").named("ppDBTextProduto").size(7);
  // x goes back to 94 mm, so the detail fields line up under the headings and the sums.
  x = InicioFiguras;
  for (const TColunaRelatorio& c : ColunasRelatorio) {
    d.addField({x, 0, LarguraVolumes, 4.5}, c.Caixa, FormatoCaixa).named(c.Caixa).size(7).align(HAlign::Right);
    x += LarguraVolumes;
    d.addField({x, 0, LarguraPeso, 4.5}, c.Peso, FormatoPeso).named(c.Peso).size(7).align(HAlign::Right);
    x += LarguraPeso;
  }

  nexor::report::Band& f = r.pageFooter;
  f.height = 7;
  f.addLine({0, 1}, {LarguraRelatorio, 1});
  // Computed for each page from the print time.
  f.addComputed({0, 2, 80, 4.5}, [](const nexor::report::ReportContext& c) {
     return "Emissão: " + nexor::db::formatDateTime(c.printedAt);
   }).size(7);
  f.addPageNumber({LarguraRelatorio - 40, 2, 40, 4.5}, "Pag.: {page}").size(7).align(HAlign::Right);
  // Runs before the header is printed, so logotipo_ is ready when the header reads it.
  r.beforePrint = [this](nexor::report::Report& rel) { ppLayoutBeforePrint(rel); };
}

// The company logo is fetched again on each print.
void TF_ConsultaEstoqueVendas::ppLayoutBeforePrint(nexor::report::Report&) { logotipo_ = LogotipoEmpresaPNG(); }

void TF_ConsultaEstoqueVendas::ppHeaderBand2BeforePrint(nexor::report::BandEvent& Event) {
  // Each named element must exist in the header band, as CriaRelatorio creates them.
  Event.band.find("ppImageLogo")->image = logotipo_;
  Event.band.find("ppMarcaProducao")->text = ckbProducao_Disponivel->isChecked() ? "X" : "";
  QStringList almoxarifados;
  // Memo lines are trimmed and empty ones dropped: "5\n 3\n\n" prints as "5,3".
  for (const QString& linha : Memo1->toPlainText().split('\n'))
    if (!linha.trimmed().isEmpty()) almoxarifados << linha.trimmed();
  Event.band.find("ppLabelAlmoxarifado")->text = almoxarifados.join(',').toStdString();
  // The delivery date prints as the edit shows it.
  Event.band.find("ppLabelDataEntrega")->text = cxDataEntrega->text().toStdString();
}

void TF_ConsultaEstoqueVendas::Q_ConsultaRelAfterOpen(nexor::db::Dataset& DataSet) {
  // The report statement returns only these figures among the listed fields.
  for (const char* campo : {"estoque_peso", "pedido_peso", "disponivel_peso"})
    FormataCampo(DataSet, campo, FormatoPeso);
  for (const char* campo : {"estoque_caixa", "pedido_caixa", "disponivel_caixa"})
    FormataCampo(DataSet, campo, FormatoCaixa);
  // The last-run time is refreshed when the report query opens, as it is for the grid query.
  lbl_ultimaAtualizacaoJob->setText(QString::fromStdString(UltimaAtualizacaoEstoque()));
}

void TF_ConsultaEstoqueVendas::B_ImprimirClick(QObject*) {
  const TAcaoEmCurso acao(*this);
  // Only the products the grid shows as data rows: a collapsed group or a filtered-out product is
  // not printed.
  std::vector<std::string> exibidos;
  if (Q_Consulta.active()) {
    const nexor::db::Field& codigo = Q_Consulta.fieldByName("CODIGO_PRODUTO");
    // Walks the view rows, not the dataset, so the order and filtering are what the user sees;
    // rows for groups, details, footers and rows without a record are skipped.
    for (int i = 0; i < DBTVConsulta->viewRowCount(); ++i) {
      const nexor::ui::ViewRow linha = DBTVConsulta->viewRow(i);
      if (!linha.group && !linha.detail && !linha.footer && linha.record >= 0)
        exibidos.push_back(Q_Consulta.displayTextAt(linha.record, codigo));
    }
  }
  // IN-list key 99 holds the product codes that CodigosRelatorio derives from the codes shown.
  LimpaClausulaIn(99);
  for (double codigo : CodigosRelatorio(exibidos)) InsereClausulaIn(99, Value(codigo));

  Q_ConsultaRel.close();
  Q_ConsultaRel.paramByName("data_entrega").setValue(DataEntrega());
  // 1 when the production check box is checked, 0 otherwise.
  Q_ConsultaRel.paramByName("desconsidera_producao_dia").setAsInteger(ckbProducao_Disponivel->isChecked() ? 1 : 0);
  Q_ConsultaRel.open();

  std::unique_ptr<TF_Preview> preview(new TF_Preview(this));
  // F_Preview points at the dialog only while it is open. Solta is declared after preview, so it
  // is destroyed first and clears the pointer before the dialog is deleted, even on a throw.
  F_Preview = preview.get();
  struct Solta {
    ~Solta() { F_Preview = nullptr; }
  } solta;
  preview->Execute(ppLayout);
}

// --- the lookups -------------------------------------------------------------------------------

void TF_ConsultaEstoqueVendas::Memo1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  // Only F3 is taken; it is consumed and acts as a click on the lookup button.
  if (Key != Qt::Key_F3) return;
  Key = 0;
  b_Almoxarifado->click();
}

void TF_ConsultaEstoqueVendas::b_AlmoxarifadoClick(QObject*) {
  const TAcaoEmCurso acao(*this);
  // IN-list key 3 receives the memo's current codes before the lookup opens.
  LimpaClausulaIn(3);
  for (double codigo : AlmoxarifadosDoMemo()) {
    // A code with a fraction, such as 5.5, is refused as a non-integer for "Código Almoxarifado".
    if (codigo != std::floor(codigo)) {
      const std::string texto = nexor::db::floatToStr(codigo);
      nexor::ui::refuseInvalidValue(nexor::db::ValueError("'" + texto + "' is not a valid integer value", texto,
                                                          nexor::db::ValueError::Kind::Integer, "Código Almoxarifado"),
                                    Memo1, nullptr);
    }
    InsereClausulaIn(3, Value(codigo));
  }
  const Value empresa = RetornaEmpresa();
  TParametrosPesquisa& p = F_PesquisaGlobal5Report->parametrosPesquisa;
  // With no company, 0 is passed to the lookup statement.
  p.Sql = SQL_PesquisaAlmoxarifado(empresa.isNull() ? 0 : empresa.toInteger());
  p.utilizaMultiplasSelecao = true;
  std::unique_ptr<nexor::db::StringList> escolhidos = F_PesquisaGlobal5Report->Open();
  // An empty result means the user closed the lookup without choosing.
  if (!escolhidos) return;
  const QString atual = Memo1->toPlainText().trimmed();
  QStringList linhas;
  // An empty memo, or one holding 0, is replaced rather than extended: "0" plus chosen 4 and 7
  // becomes "4\n7".
  if (!atual.isEmpty() && atual != "0") linhas = Memo1->toPlainText().split('\n');
  for (int i = 0; i < escolhidos->count(); ++i) linhas << QString::fromStdString((*escolhidos)[i]);
  Memo1->setPlainText(linhas.join('\n'));
}

void TF_ConsultaEstoqueVendas::SpeedButton1Click(QObject*) {
  const TAcaoEmCurso acao(*this);
  setActiveControl(NumEdit1);
  // The list follows the same segmentation rule as NumEdit1Exit: regions or sectors.
  const char* lista = SegmentaPorRegiao(CotaEstoqueSegmentar()) ? SQL_PesquisaRegiaoVenda : SQL_PesquisaSetorVenda;
  const Value valor = F_PesquisaGlobal5->Open(lista, 1, 2, 1, pgStyle::pgWordSearch);
  // A cancelled lookup leaves the code and its label unchanged.
  if (valor.isNull()) return;
  NumEdit1->SetValue(valor.toFloat());
  // The chosen code is looked up and described as if the user had typed it and left the field.
  NumEdit1Exit(NumEdit1);
}

void TF_ConsultaEstoqueVendas::DBTVConsultaDetalheRAZAO_SOCIAL_CLIENTEPropertiesStartClick(QObject*) {
  // Needs a focused order row to supply the customer.
  if (!Q_ConsultaDetalhe.active() || Q_ConsultaDetalhe.isEmpty()) return;
  const TAcaoEmCurso acao(*this);
  std::unique_ptr<TF_ConsultaPedidosDetalheCliente> dialogo(new TF_ConsultaPedidosDetalheCliente());
  dialogo->Q_Cliente.paramByName("codigo_cliente").setValue(Q_ConsultaDetalhe.fieldByName("CODIGO_CLIENTE").value());
  dialogo->Q_Cliente.open();
  dialogo->showModal();
  // The dialog's customer query is closed once the modal dialog returns, before the dialog itself
  // is deleted.
  dialogo->Q_Cliente.close();
}
