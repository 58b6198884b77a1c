/*
 * Runs the sales-order list screen. The constructor builds the filter bar, a banded grid of order
 * headers with their items as detail rows, and the footer buttons. Each search rebuilds
 * MainTable's statement from the bar, and each open reloads the items of every listed order in one
 * query. Contexto carries pointers to the datasets and the current filters, so the detail screen
 * and the other dialogs work on the same data. The detail, cancel, move and print dialogs are
 * installed from outside through the Define functions, and an action whose dialog is missing
 * throws logic_error.
 */
#include "sales/orders/list/U_DigitacaoPedido.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "framework/C_TransacaoGravacao.h"
#include "framework/U_ClausulaIn.h"
#include "framework/U_ExportaGrid.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_PreferenciasUsuario.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/format.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/qt_dates.h"
#include "sales/U_FormataDocumento.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/list/U_DigitacaoPedidoConsultaSaldo.h"
#include "sales/orders/list/U_DigitacaoPedidoSQL.h"
#include "sales/stock_and_manifests/U_GeraRomaneioPedido.h"
#include "services/U_SEFAZ.h"

using nexor::db::Value;

namespace {

// A function-local static, so the hook exists whenever it is first used. It stays empty until
// DefineCriaDetalhePedido fills it, and ExecutaDetalhe refuses to run while it is empty.
TCriaDetalhePedido& criaDetalhe() {
  static TCriaDetalhePedido cria;
  return cria;
}
// Cancel and move share one type but keep separate storage, so installing one never replaces the
// other.
TMostraDialogoPedido& cancelamento() {
  static TMostraDialogoPedido mostra;
  return mostra;
}
TMostraDialogoPedido& mover() {
  static TMostraDialogoPedido mostra;
  return mostra;
}
TImprimePedidos& impressao() {
  static TImprimePedidos imprime;
  return imprime;
}

const QColor CorLinhaImpar(244, 244, 244);
const QColor CorSelecao(10, 36, 106);

// The colours of the status boxes; the grid paints each order in its status's colour.
struct TCorSituacao {
  const char* Situacao;
  QColor Cor;
};
// Each entry is matched against the exact text of SITUACAO_PED. A status that is not in this table
// keeps the grid's default text colour.
const TCorSituacao CoresSituacao[] = {
    {"Incompleto", Qt::red},
    {"Pendente", QColor(30, 144, 255)},
    {"Aprovado", Qt::blue},
    {"Em Expedição", QColor(0, 255, 128)},
    {"Faturado", Qt::gray},
    {"Cancelado", QColor(140, 0, 140)},
    {"Reprovado", QColor(255, 111, 40)},
    {"Expedido", Qt::darkGreen},
};

// Two sections separated by ';'. The second applies to negative values, which are shown in
// parentheses instead of with a sign.
const char* const FormatoPeso = ",0.000;(,0.000)";
const char* const FormatoValor = ",0.00;(,0.00)";

// Does nothing when the dataset has no such field, so the same formatting calls work on statements
// that lack some of the columns.
void Formata(nexor::db::Dataset& d, const char* campo, const char* formato) {
  if (nexor::db::Field* f = d.findField(campo)) f->setDisplayFormat(formato);
}

// A missing field and a null value both read as 0. Tests such as "== 1" on a row that has no data
// therefore come out false.
double Numero(const nexor::db::Dataset& d, const char* campo) {
  const nexor::db::Field* f = d.findField(campo);
  return f && !f->isNull() ? f->asFloat() : 0;
}
}  // namespace

// Each Define replaces the hook installed before it; the last caller wins.
void DefineCriaDetalhePedido(TCriaDetalhePedido Cria) { criaDetalhe() = std::move(Cria); }
void DefineCancelamentoPedido(TMostraDialogoPedido Mostra) { cancelamento() = std::move(Mostra); }
void DefineMoverPedido(TMostraDialogoPedido Mostra) { mover() = std::move(Mostra); }
void DefineImpressaoPedidos(TImprimePedidos Imprime) { impressao() = std::move(Imprime); }

TF_DigitacaoPedido::TF_DigitacaoPedido(QWidget* parent)
    : TF_EntryGrid5(parent, "F_DigitacaoPedido"),
      Q_ItemPedido(Data_Base()),
      DS_ItemPedido(&Q_ItemPedido),
      Q_Empresa(Data_Base()),
      DS_Empresa(&Q_Empresa),
      Q_Parametros(Data_Base()),
      Q_VerificaPermissao(Data_Base()),
      Q_Funcionario(Data_Base()),
      Q_Observacoes(Data_Base()) {
  // The order of the steps below matters. Q_Empresa.open() fires Q_EmpresaAfterOpen, which renames
  // a grid column, so the grid must already exist. SelecionaEmpresa needs ComboEmpresa from the
  // filter bar.
  setWindowTitle("Digitação Pedido Venda");
  setWindowState(windowState() | Qt::WindowMaximized);
  CriaDatasets();
  CriaBarraFiltros();
  CriaGrade();
  CriaBotoes();

  // FormCreate.
  SqlItemPedido = Q_ItemPedido.sql().text();
  Q_Empresa.open();
  SelecionaEmpresa(RetornaEmpresa());
  // Taken after CriaDatasets has set the statement, so PreparaPesquisa can restore the statement
  // with all its markers before every search.
  MainTableOriginal = MainTable.sql().text();
  F_SEFAZ_ = std::make_unique<TF_SEFAZ>(this);
  validarGravacaoPedido = true;
  BuscaPermissaoUsuario();
  // Cancelling is allowed only when the user's permission row exists and CANCELAR_PEDIDO is
  // exactly 1.
  B_Cancela->setEnabled(!Q_VerificaPermissao.isEmpty() && Numero(Q_VerificaPermissao, "CANCELAR_PEDIDO") == 1);
  // With no company row the parameters are opened for a null company.
  AbreParametros(Q_Empresa.isEmpty() ? Value() : Q_Empresa.fieldByName("CODIGO_EMPRESA").value());
  vFiltro_digitacao_pedido = Q_Parametros.isEmpty() ? std::string() : Texto(Q_Parametros, "filtro_digitacao_pedido");
  const Value gerar = RetornaConfiguracao("gerar_romaneio_pedido");
  // A null setting counts as 0, and 0 hides the manifest button. A value such as 1.0 becomes 1 and
  // shows it.
  Contexto.vGerarRomaneioPedido = gerar.isNull() ? 0 : static_cast<int>(gerar.toFloat());
  B_Carregamento->setVisible(Contexto.vGerarRomaneioPedido != 0);
  // The manifest generation and the checks it makes reach this form through Contexto.
  Contexto.Romaneio = this;
}

TF_DigitacaoPedido::~TF_DigitacaoPedido() {
  // The detail is released first, and then the handlers that capture this form are removed. This
  // keeps them from being called while the datasets are closed or destroyed during teardown.
  detalhe_.reset();
  F_SEFAZ_.reset();
  MainTable.afterInsert = nullptr;
  MainTable.beforeEdit = nullptr;
  MainTable.afterCancel = nullptr;
  MainTable.beforePost = nullptr;
  Q_Empresa.afterOpen = nullptr;
  // The grid and the company combo follow datasets that are members: they go first.
  delete grd_Pedido;
  delete ComboEmpresa;
}

// Sets up MainTable's statement, its update statements and its record events, then the auxiliary
// queries. Q_Observacoes keeps its edits in a cache, and UPD_Observacoes writes them when
// Q_ObservacoesAfterPost applies the cache.
void TF_DigitacaoPedido::CriaDatasets() {
  MainTable.sql().setText(SQL_MainTable());
  DefineTiposMainTable(MainTable);
  UPD_MainTable.setInsertSql(SQL_InsertPedido);
  UPD_MainTable.setModifySql(SQL_ModifyPedido);
  UPD_MainTable.setDeleteSql(SQL_DeletePedido);
  MainTable.afterInsert = [this](nexor::db::Dataset& d) { MainTableAfterInsert(d); };
  MainTable.onNewRecord = [this](nexor::db::Dataset& d) { MainTableNewRecord(d); };
  MainTable.beforeEdit = [this](nexor::db::Dataset& d) { MainTableBeforeEdit(d); };
  MainTable.afterCancel = [this](nexor::db::Dataset& d) { MainTableAfterCancel(d); };
  MainTable.beforeDelete = [this](nexor::db::Dataset& d) { MainTableBeforeDelete(d); };
  MainTable.beforePost = [this](nexor::db::Dataset& d) { MainTableBeforePost(d); };

  Q_ItemPedido.setName("Q_ItemPedido");
  Q_ItemPedido.sql().setText(SQL_ItemPedido);
  // Typed as floats so the grid's detail sums add numbers.
  for (const char* f : {"PESO_LIQUIDO", "VALOR_TOTAL", "QUANTIDADE", "QUANTIDADE_ORIGINAL"})
    Q_ItemPedido.setFieldType(f, nexor::db::FieldType::Float);
  Q_Empresa.setName("Q_Empresa");
  Q_Empresa.sql().setText(SQL_EmpresaPedido);
  Q_Empresa.afterOpen = [this](nexor::db::Dataset& d) { Q_EmpresaAfterOpen(d); };
  Q_Parametros.setName("Q_Parametros");
  Q_Parametros.sql().setText(SQL_ParametrosPedido);
  Q_VerificaPermissao.setName("Q_VerificaPermissao");
  Q_VerificaPermissao.sql().setText(SQL_VerificaPermissao);
  Q_Funcionario.setName("Q_Funcionario");
  Q_Funcionario.sql().setText(SQL_FuncionarioPedido);
  Q_Observacoes.setName("Q_Observacoes");
  Q_Observacoes.sql().setText(SQL_Observacoes);
  // Cached updates let a remarks edit wait for the order's save. MainTableAfterCancel discards the
  // cache when the header edit is given up.
  Q_Observacoes.setCachedUpdates(true);
  UPD_Observacoes.setModifySql(SQL_ModificaObservacoes);
  Q_Observacoes.setUpdateObject(&UPD_Observacoes);
  Q_Observacoes.afterPost = [this](nexor::db::Dataset& d) { Q_ObservacoesAfterPost(d); };

  // Other screens receive these pointers through Contexto and work on the very datasets this list
  // shows.
  Contexto.MainTable = &MainTable;
  Contexto.DS_MainTable = &DS_MainTable;
  Contexto.Q_Parametros = &Q_Parametros;
  Contexto.Q_Empresa = &Q_Empresa;
  Contexto.Q_VerificaPermissao = &Q_VerificaPermissao;
  Contexto.Q_Observacoes = &Q_Observacoes;
}

void TF_DigitacaoPedido::CriaBarraFiltros() {
  using namespace nexor::ui;
  // Builds the search bar: company, date kind and period on the first line, field, operator and
  // word on the second, and the status boxes beside them.
  QFrame* barra = panel(this, "pnFiltros", Qt::Horizontal);
  barra->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  QFrame* campos = panel(barra, "pnCampos", Qt::Vertical);

  QFrame* linha1 = panel(campos, "pnLinha1", Qt::Horizontal);
  QLabel* lbEmpresa = label(linha1, "lbEmpresa", "Emp&resa");
  ComboEmpresa = make<DbLookupComboBox>(linha1, "ComboEmpresa");
  lbEmpresa->setBuddy(ComboEmpresa);
  ComboEmpresa->setListSource(&DS_Empresa, "CODIGO_EMPRESA", "RAZAO_SOCIAL");
  ComboEmpresa->setMaxVisibleItems(5);
  ComboEmpresa->setMinimumWidth(260);
  // Its index is bound to TIPO_DATA when the search statement has that parameter.
  ComboTipoData = comboBox(linha1, "ComboTipoData", {"Emitidos", "Faturados"});
  lbPeriodo = label(linha1, "lbPeriodo", "Perío&do");
  ComboPeriodo =
      comboBox(linha1, "ComboPeriodo",
               {"Hoje", "Ontem", "Esta Semana", "Semana Passada", "Este Mês", "Mês Passado", "Periodo Personalizado"});
  lbPeriodo->setBuddy(ComboPeriodo);
  pnData = panel(linha1, "pnData", Qt::Horizontal);
  Data = make<QDateEdit>(pnData, "Data");
  lbA = label(pnData, "lbA", "a");
  DataFinal = make<QDateEdit>(pnData, "DataFinal");
  for (QDateEdit* d : {Data, DataFinal}) {
    d->setDisplayFormat("dd/MM/yyyy");
    d->setCalendarPopup(true);
  }
  // Hidden until ComboPeriodoCloseUp finds the custom period selected.
  pnData->setVisible(false);
  static_cast<QBoxLayout*>(linha1->layout())->addStretch(1);

  QFrame* linha2 = panel(campos, "pnLinha2", Qt::Horizontal);
  QLabel* lbPesquisa = label(linha2, "lbPesquisa", "&Pesquisa");
  // Its index is cast straight to TCampoPesquisa, so the order of these entries must follow that
  // enum.
  ComboCampo = comboBox(
      linha2, "ComboCampo",
      {"Número Pedido", "Categoria", "Romaneio", "Cliente", "CNPJ/CPF Cliente", "Equipe de Venda", "Região de Venda"});
  ComboOperador =
      comboBox(linha2, "ComboOperador", {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
  // Index 3 is "=", the default operator. ComboCampoCloseUp puts it back after every change of
  // field.
  ComboOperador->setCurrentIndex(3);
  Word_Search = edit(linha2, "Word_Search");
  lbPesquisa->setBuddy(Word_Search);
  Word_Search->setMinimumWidth(160);
  // Builds a hidden panel that holds a "..." search button and a navy label. The label is handed
  // back through the reference and only the panel is returned.
  auto lookup = [&](const char* painel, const char* botao, const char* dica, const char* rotulo, QLabel*& l) {
    QFrame* p = panel(linha2, painel, Qt::Horizontal);
    speedButton(p, botao, "...", dica);
    l = label(p, rotulo, "");
    l->setStyleSheet("color: navy;");
    p->setVisible(false);
    return p;
  };
  pnPesqCliente = lookup("pnPesqCliente", "B_PesqCliente", "Pesquisar Cliente", "lbCliente", lbCliente);
  pnPesqEquipeVendas = lookup("pnPesqEquipeVendas", "B_PesqEquipeVendas", "Pesquisar Equipe de Vendas",
                              "lbEquipeVendas", lbEquipeVendas);
  pnPesqRegiaoVenda =
      lookup("pnPesqRegiaoVenda", "B_PesqRegiaoVenda", "Pesquisar Região de Vendas", "lbRegiaoVenda", lbRegiaoVenda);
  // The lookup returns only the panel, so each button is found again by its name inside it.
  B_PesqCliente = &nexor::ui::find<SpeedButton>(*pnPesqCliente, "B_PesqCliente");
  B_PesqEquipeVendas = &nexor::ui::find<SpeedButton>(*pnPesqEquipeVendas, "B_PesqEquipeVendas");
  B_PesqRegiaoVenda = &nexor::ui::find<SpeedButton>(*pnPesqRegiaoVenda, "B_PesqRegiaoVenda");
  B_PesqCliente->onClick = [this](QObject*) { B_PesqClienteClick(); };
  B_PesqEquipeVendas->onClick = [this](QObject*) { B_PesqEquipeVendasClick(); };
  B_PesqRegiaoVenda->onClick = [this](QObject*) { B_PesqRegiaoVendaClick(); };
  static_cast<QBoxLayout*>(linha2->layout())->addStretch(1);

  pnl_aguardando_liberacao_preco = panel(campos, "pnl_aguardando_liberacao_preco", Qt::Horizontal);
  cb_somente_aguardando_liberacao = checkBox(pnl_aguardando_liberacao_preco, "cb_somente_aguardando_liberacao",
                                             "Somente Pedidos aguardando li&beração de preço");
  pnl_aguardando_liberacao_preco->setVisible(false);

  gbSituacoes = groupBox(barra, "gbSituacoes", "");
  auto* grade = new QGridLayout;
  delete gbSituacoes->layout();
  gbSituacoes->setLayout(grade);
  cbSituacoes = checkBox(gbSituacoes, "cbSituacoes", " &Todas Situações ");
  struct TCaixa {
    QCheckBox*& Caixa;
    const char* Nome;
    const char* Caption;
    QColor Cor;
  };
  // Each box writes its pointer into the member named in its entry, and its text gets its status
  // colour.
  const TCaixa caixas[] = {
      {cbIncompletos, "cbIncompletos", " Incompletos", Qt::red},
      {cbPendentes, "cbPendentes", " Pendentes", QColor(30, 144, 255)},
      {cbAprovados, "cbAprovados", " Aprovados", Qt::blue},
      {cbEmExpedicao, "cbEmExpedicao", " Em Expedição", QColor(60, 179, 113)},
      {cbFaturados, "cbFaturados", " Faturados", Qt::gray},
      {cbCancelados, "cbCancelados", " Cancelados", QColor(140, 0, 140)},
      {cbReprovados, "cbReprovados", " Reprovados", QColor(255, 111, 40)},
      {cbExpedidos, "cbExpedidos", " Expedidos", Qt::darkGreen},
  };
  grade->addWidget(cbSituacoes, 0, 0, 1, 2);
  int i = 0;
  for (const TCaixa& c : caixas) {
    c.Caixa = checkBox(gbSituacoes, c.Nome, c.Caption);
    c.Caixa->setStyleSheet(QString("color: %1;").arg(c.Cor.name()));
    // The boxes fill two columns of four, below the all-statuses box in row 0. For example i = 5
    // (Cancelados) goes to row 1 + 5 % 4 = 2, column 5 / 4 = 1.
    grade->addWidget(c.Caixa, 1 + i % 4, i / 4);
    ++i;
  }
  // CaixasSituacao's order is not the layout order. It is the order of the flags that
  // FiltrosDaBarra passes to FiltroSituacao.
  for (QCheckBox* c : CaixasSituacao()) {
    c->setChecked(true);
    // Each handler runs inside runGuarded, like the other bar events.
    connect(c, &QCheckBox::clicked, this, [this, c] { runGuarded([&] { cbSituacaoClick(c); }); });
  }
  cbSituacoes->setChecked(true);
  connect(cbSituacoes, &QCheckBox::clicked, this, [this] { runGuarded([&] { cbSituacoesClick(); }); });

  pnlEquipeVenda = panel(this, "pnlEquipeVenda", Qt::Horizontal);
  label(pnlEquipeVenda, "lbEquipeVenda", "Equipe de Venda");
  lblEqpVenda = label(pnlEquipeVenda, "lblEqpVenda", "-");
  pnlEquipeVenda->setVisible(false);
  pnlRegiaoVenda = panel(this, "pnlRegiaoVenda", Qt::Horizontal);
  label(pnlRegiaoVenda, "lbRegiaoVendaOculto", "Região de Venda");
  lblRegVenda = label(pnlRegiaoVenda, "lblRegVenda", "-");
  pnlRegiaoVenda->setVisible(false);

  connect(ComboCampo, QOverload<int>::of(&QComboBox::activated), this,
          [this] { runGuarded([&] { ComboCampoCloseUp(); }); });
  connect(ComboPeriodo, QOverload<int>::of(&QComboBox::activated), this,
          [this] { runGuarded([&] { ComboPeriodoCloseUp(); }); });
  connect(ComboEmpresa, QOverload<int>::of(&QComboBox::activated), this,
          [this] { runGuarded([&] { ComboEmpresaCloseUp(); }); });
  // setText moves the cursor, so its position is saved first and restored afterwards, and typing
  // in the middle of the word keeps its place.
  connect(Word_Search, &QLineEdit::textEdited, this, [this] {
    // Letters go upper case as they are typed.
    const int cursor = Word_Search->cursorPosition();
    Word_Search->setText(Word_Search->text().toUpper());
    Word_Search->setCursorPosition(cursor);
    runGuarded([&] { Word_SearchChange(); });
  });
  // Return, Enter and Tab run the search. With text in the box the key is set to 0 so nothing else
  // handles it. With an empty box the key goes on, so Tab still moves focus, and
  // Word_SearchKeyPress returns without searching.
  events(Word_Search).onKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
      if (!nexor::text::trim(Word_Search->text().toStdString()).empty()) key = 0;
      Word_SearchKeyPress();
    }
  };
  events(Word_Search).onEnter = [this](QObject*) { Word_SearchEnter(); };
  // Leaving the box fills the name label of the chosen field.
  events(Word_Search).setOnExit([this](QObject*) { Word_SearchExit(); });
  connect(cb_somente_aguardando_liberacao, &QCheckBox::clicked, this,
          [this] { runGuarded([&] { cb_somente_aguardando_liberacaoClick(); }); });
}

void TF_DigitacaoPedido::CriaGrade() {
  using nexor::ui::BandedView;
  using nexor::ui::SummaryKind;
  // The grid panel gets the stretch, so it takes any height the bar and the footer leave.
  grd_Pedido = nexor::ui::panel(this, "grd_Pedido", Qt::Vertical);
  static_cast<QBoxLayout*>(layout())->setStretchFactor(grd_Pedido, 1);

  QFrame* selecao = nexor::ui::panel(grd_Pedido, "pnSelecao", Qt::Horizontal);
  B_SelecionarTodos = nexor::ui::speedButton(selecao, "B_SelecionarTodos", "Selecionar Todos", "Selecionar Todos");
  B_DesmarcarTodos = nexor::ui::speedButton(selecao, "B_DesmarcarTodos", "Desmarcar Todos", "Desmarcar Todos");
  B_InverterSelecao = nexor::ui::speedButton(selecao, "B_InverterSelecao", "Inverter Seleção", "Inverter Seleção");
  B_ExpandirItens = nexor::ui::speedButton(selecao, "B_ExpandirItens", "Expandir Ítens", "Expandir Ítens");
  B_RetrairItens = nexor::ui::speedButton(selecao, "B_RetrairItens", "Retrair Ítens", "Retrair Ítens");
  B_ExportarExcel = nexor::ui::speedButton(selecao, "B_ExportarExcel", "Exportar para Excel", "Exportar para Excel");
  static_cast<QBoxLayout*>(selecao->layout())->addStretch(1);
  // Ticks act on the grid's SELECIONA column only and never change a record.
  B_SelecionarTodos->onClick = [this](QObject*) { MarcaSelecao(1); };
  B_DesmarcarTodos->onClick = [this](QObject*) { MarcaSelecao(0); };
  B_InverterSelecao->onClick = [this](QObject*) { InverteSelecao(); };
  B_ExpandirItens->onClick = [this](QObject*) { view_Pedido->expandAll(); };
  B_RetrairItens->onClick = [this](QObject*) { view_Pedido->collapseAll(); };
  // Nothing is exported while no list statement has been kept.
  B_ExportarExcel->onClick = [this](QObject*) {
    if (!MainTableOriginal.empty()) ExportaGridExcel(*view_Pedido);
  };

  view_Pedido = new BandedView(grd_Pedido, "view_Pedido");
  grd_Pedido->layout()->addWidget(view_Pedido);
  BandedView& v = *view_Pedido;
  v.setReadOnly(true);
  // Rows are identified by SEQUENCIAL_PEDIDO, which VoltaAoPedido also uses to find an order
  // again.
  v.setKeyFieldNames("SEQUENCIAL_PEDIDO");
  // The identification columns stay frozen on the left and the print tick stays frozen on the
  // right while the bands between them scroll.
  const int fixo = v.addFrozenBand("", nexor::ui::BandFreeze::Left);
  const int pedido = v.addBand("Pedido");
  const int comercial = v.addBand("Condições Comerciais");
  const int cliente = v.addBand("Cliente");
  const int faturamento = v.addBand("Faturamento");
  const int criacao = v.addBand("Criação");
  const int alteracao = v.addBand("Alteração");
  const int cancelamento = v.addBand("Cancelamento");
  const int direita = v.addFrozenBand("", nexor::ui::BandFreeze::Right);
  v.addColumn(fixo, "CODIGO_EMPRESA", "Emp.", 40);
  v.addColumn(fixo, "NUMERO_PEDIDO", "Nº Pedido", 100);
  v.addColumn(fixo, "SITUACAO_PED", "Situação", 95);
  v.addColumn(pedido, "SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria", 65);
  v.addColumn(pedido, "SEQUENCIAL_ROMANEIO", "Romaneio", 70);
  v.addColumn(pedido, "DATA_ENTREGA", "Data Entrega", 85);
  v.addColumn(pedido, "CODIGO_CLIENTE", "Cliente", 60);
  v.addColumn(pedido, "NOME_CLIENTE", "Nome Fantasia", 220);
  v.addColumn(pedido, "PESO", "Peso Total", 90);
  v.addColumn(pedido, "TOTAL_DESCONTOS", "Desconto", 70);
  v.addColumn(pedido, "VALOR_TOTAL_GRID", "Valor Total", 100);
  v.addColumn(comercial, "CODIGO_REPRESENTANTE", "Agente Vendas", 95);
  v.addColumn(comercial, "NOME_FANTASIA_REPRESENTANTE", "Nome", 150);
  v.addColumn(comercial, "DESCRICAO_TABELA_PRECO", "Tabela de Preço", 150);
  v.addColumn(comercial, "DESCRICAO_CONDICAO_PAGAMENTO", "Condição Pagamento", 130);
  v.addColumn(comercial, "DESCRICAO_ESPECIE_COBRANCA", "Espécie Cobrança", 120);
  v.addColumn(cliente, "TIPO_PESSOA", "Tipo Pessoa", 70);
  v.addColumn(cliente, "CGC_CLIENTE", "CNPJ/CPF", 120);
  v.addColumn(cliente, "CLIENTE_CEP", "CEP", 75);
  v.addColumn(cliente, "CLIENTE_CIDADE", "Cidade", 120);
  v.addColumn(cliente, "CLIENTE_UF", "UF", 30);
  v.addColumn(cliente, "REGIAO_VENDA", "Região de Venda", 120);
  v.addColumn(faturamento, "MODELO_NF", "Modelo", 50);
  v.addColumn(faturamento, "ESPECIE", "Espécie", 55);
  v.addColumn(faturamento, "NR_NF", "Nota Fiscal", 75);
  v.addColumn(faturamento, "SERIE", "Série", 40);
  v.addColumn(faturamento, "DATA_FATURAMENTO", "Data", 85);
  v.addColumn(faturamento, "SITUACAO_NF", "Situação", 80);
  v.addColumn(criacao, "USUARIO_CRIACAO", "Usuário", 80);
  v.addColumn(criacao, "DATA_CRIACAO_TRATADA", "Data", 115);
  v.addColumn(alteracao, "USUARIO_ALTERACAO", "Usuário", 80);
  v.addColumn(alteracao, "DATA_ALTERACAO", "Data", 85);
  v.addColumn(cancelamento, "USUARIO_CANCELAMENTO", "Usuário", 80);
  v.addColumn(cancelamento, "DATA_CANCELAMENTO", "Data", 85);
  v.addColumn(direita, "SELECIONA", "Imprime", 55);
  // Ticks are the grid's: they never mark an order for the update statements.
  v.setCheckColumn("SELECIONA", {"1", "0"});
  v.setClientOnly("SELECIONA");
  v.addSummary("PESO", SummaryKind::Sum, ",0.000");
  v.addSummary("TOTAL_DESCONTOS", SummaryKind::Sum, ",0.00");
  v.addSummary("VALOR_TOTAL_GRID", SummaryKind::Sum, ",0.00");
  // The count summary sits under NUMERO_PEDIDO and adds up QTD_PEDIDOS. An empty list has no value
  // and shows the text for 0.
  nexor::ui::Summary contagem{"QTD_PEDIDOS", SummaryKind::Sum, ",0", "NUMERO_PEDIDO"};
  contagem.onGetText = [](std::optional<double> valor, QString& texto) {
    texto = QString::fromStdString(TextoContagemPedidos(valor.value_or(0)));
  };
  v.addSummary(contagem);
  v.setColumnFilteringEnabled(true);
  v.setDataSource(&DS_MainTable);

  // Q_ItemPedido holds the items of every listed order, and the grid splits them among their
  // headers by SEQUENCIAL_PEDIDO.
  v.setDetailDataset(&Q_ItemPedido, "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PEDIDO");
  v.addDetailColumn("CODIGO_PRODUTO", "Produto", 70);
  v.addDetailColumn("NOME", "Descrição", 240);
  v.addDetailColumn("QUANTIDADE", "Quantidade", 85);
  v.addDetailColumn("PESO_LIQUIDO", "Peso", 85);
  v.addDetailColumn("TIPO_UNIDADE", "Und.", 45);
  v.addDetailColumn("VALOR_UNITARIO", "Unitário", 80);
  v.addDetailColumn("VALOR_TOTAL", "Total", 90);
  v.addDetailColumn("QUANTIDADE_ORIGINAL", "Qtde Original", 105);
  v.addDetailSummary("VALOR_TOTAL", SummaryKind::Sum, ",0.00");
  v.addDetailSummary("QUANTIDADE", SummaryKind::Sum, ",0.000");
  v.addDetailSummary("PESO_LIQUIDO", SummaryKind::Sum, ",0.000");
  v.addDetailSummary("QUANTIDADE_ORIGINAL", SummaryKind::Sum, ",0.000");

  v.onCellStyle() = [this](const nexor::ui::CellContext& c, nexor::ui::CellStyle& s) {
    view_PedidoStylesGetContentStyle(c, s);
  };
  v.onFocusRecord = [this](int) { view_PedidoFocusedRecordChanged(); };
  // A double-click on an item row does nothing. Only a header row opens the order for editing.
  v.onDblClick = [this](QObject*) {
    if (view_Pedido->focusedDetailRecord() < 0) B_AlteraClick(view_Pedido);
  };
  // The base form reaches this view through cxGridBandTV.
  cxGridBandTV = view_Pedido;
}

void TF_DigitacaoPedido::CriaBotoes() {
  // Deleting is not offered here: both the button and its menu entry are hidden.
  B_Exclui->setVisible(false);
  Exclui1->setVisible(false);
  // New orders start disabled.
  B_Novo->setEnabled(false);
  B_Novo->onClick = [this](QObject* s) { B_NovoClick(s); };
  B_SalvaFiltros = nexor::ui::speedButton(ToolBar1, "B_SalvaFiltros", "", "Salvar filtros");
  B_SalvaFiltros->setAutoRaise(true);
  B_SalvaFiltros->onClick = [this](QObject*) { B_SalvaFiltrosClick(); };

  QFrame* rodape = nexor::ui::panel(this, "pnRodape", Qt::Horizontal);
  rodape->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  B_Carregamento = nexor::ui::speedButton(rodape, "B_Carregamento", "&Gerar Romaneio", "Gerar Romaneio");
  B_Cancela = nexor::ui::speedButton(rodape, "B_Cancela", "&Cancela", "Cancelar Pedido");
  B_MoverPedido = nexor::ui::speedButton(rodape, "B_MoverPedido", "&Mover", "Mover o pedido para outra Empresa");
  static_cast<QBoxLayout*>(rodape->layout())->addStretch(1);
  B_Cancela->onClick = [this](QObject* s) { B_CancelaClick(s); };
  B_MoverPedido->onClick = [this](QObject* s) { B_MoverPedidoClick(s); };
  B_Carregamento->onClick = [this](QObject* s) { B_CarregamentoClick(s); };
  Localiza1 = nexor::ui::menuItem(PopupMenu1, "Localiza1", "Localiza");
  // The new entries go in before Novo1 in the base's popup menu.
  PopupMenu1->insertAction(Novo1, Localiza1);
  Localiza1->onClick = [this](QObject*) { B_Localiza->click(); };
  // The base's search button is the availability balance here.
  B_Pesquisa_Principal->setText("Est&oque");
  B_Pesquisa_Principal->setToolTip("Estoque");
  B_Pesquisa_Principal->setVisible(true);
  B_Pesquisa_Principal->onClick = [this](QObject* s) { B_Pesquisa_PrincipalClick(s); };
  Estoque1 = nexor::ui::menuItem(PopupMenu1, "Estoque1", "Estoque");
  PopupMenu1->insertAction(Novo1, Estoque1);
  Estoque1->onClick = [this](QObject* s) { B_Pesquisa_PrincipalClick(s); };
}

void TF_DigitacaoPedido::B_Pesquisa_PrincipalClick(QObject*) { ConsultaSaldoPedidos(*this); }

std::vector<QCheckBox*> TF_DigitacaoPedido::CaixasSituacao() const {
  return {cbIncompletos, cbPendentes, cbExpedidos, cbEmExpedicao, cbAprovados, cbCancelados, cbFaturados, cbReprovados};
}

// --- companies and parameters ------------------------------------------------------------------

void TF_DigitacaoPedido::SelecionaEmpresa(const Value& Codigo) {
  // The company's row becomes Q_Empresa's current row, because later reads such as
  // TIPO_NOME_CLIENTE and CODIGO_MODALIDADE_FRETE take it from there. Contexto takes the combo's
  // key back, so it holds whatever the combo accepted.
  ComboEmpresa->setKeyValue(Codigo);
  if (Q_Empresa.active() && !Codigo.isNull()) Q_Empresa.locate("CODIGO_EMPRESA", Codigo);
  Contexto.ComboEmpresa = ComboEmpresa->keyValue();
  Contexto.ProcessoSimplificadoExpedicaoManual =
      Q_Empresa.active() && !Q_Empresa.isEmpty() && Numero(Q_Empresa, "EXPEDICAO_MANUAL_SIMPLIFICADA") != 0;
  // The after-open handler runs again by hand so the column caption follows the newly chosen
  // company.
  if (Q_Empresa.active()) Q_EmpresaAfterOpen(Q_Empresa);
}

void TF_DigitacaoPedido::Q_EmpresaAfterOpen(nexor::db::Dataset& DataSet) {
  Contexto.ProcessoSimplificadoExpedicaoManual =
      !DataSet.isEmpty() && Numero(DataSet, "EXPEDICAO_MANUAL_SIMPLIFICADA") != 0;
  // The customer column is captioned "Razão Social" when the company's TIPO_NOME_CLIENTE is "R",
  // and "Nome Fantasia" in every other case, including when there is no company row.
  view_Pedido->setColumnCaption("NOME_CLIENTE", !DataSet.isEmpty() && Texto(DataSet, "TIPO_NOME_CLIENTE") == "R"
                                                    ? "Razão Social"
                                                    : "Nome Fantasia");
}

void TF_DigitacaoPedido::AbreParametros(const Value& Empresa) {
  // The query is closed first so the new company is bound before it reads again.
  Q_Parametros.close();
  Q_Parametros.paramByName("codigo_empresa").setValue(Empresa);
  Q_Parametros.open();
}

void TF_DigitacaoPedido::BuscaPermissaoUsuario() {
  // Runs again on every call, so each check reads the user's rights as they are now.
  Q_VerificaPermissao.close();
  Q_VerificaPermissao.paramByName("USUARIO").setAsString(RetornaUsuario());
  Q_VerificaPermissao.open();
}

// --- show --------------------------------------------------------------------------------------

void TF_DigitacaoPedido::FormShow(QObject* Sender) {
  // Maximised also where no window manager honours the state.
  setWindowState(windowState() | Qt::WindowMaximized);
  // Fills the screen's available area wherever the state alone does not maximise the window.
  if (QScreen* tela = screen()) setGeometry(tela->availableGeometry());
  // Taken again at every show, so the item loads start from the statement as it is now.
  SqlItemPedido = Q_ItemPedido.sql().text();
  // "CA" is the origin for this list. PreparaPesquisa binds CONSULTA to 1 only when the origin is
  // "CO".
  Contexto.origem = "CA";
  // The server time with its time of day dropped: a value of 45000.75 days becomes 45000, that day
  // at midnight.
  const nexor::db::DateTime hoje{std::floor(DataServidor().days)};
  Data->setDate(nexor::ui::toQDate(hoje));
  DataFinal->setDate(nexor::ui::toQDate(hoje));
  Contexto.Data = Value(hoje);
  Contexto.DataFinal = Value(hoje);
  // The base's show opens MainTable: with the bar's filters in place that first open is this
  // list's search, never a statement with empty conditions and unbound values.
  PreparaPesquisa();
  // HabilitaCancela below runs after this call, because only then is the list open for it to read.
  TF_EntryGrid5::FormShow(Sender);
  HabilitaCancela();
  Log.clear();
  nexor::db::Query config(Data_Base());
  config.sql().setText(SQL_ConfigNexor);
  config.open();
  // With no configuration row the order numbers are not controlled (0), and MainTableAfterInsert
  // writes no control row.
  v_controla_numeracao_pedido = config.isEmpty() ? 0 : static_cast<int>(Numero(config, "controla_numeracao_pedido"));
  Contexto.vCalculoFaturamento = config.isEmpty() ? std::string() : Texto(config, "calculo_faturamento");
  Q_Funcionario.close();
  Q_Funcionario.open();
  cb_somente_aguardando_liberacao->setChecked(false);
  // The price-release filter is offered only to an employee whose PERMITE_LIBERAR_PRECO_VENDA is
  // 1. It starts unticked at each show.
  pnl_aguardando_liberacao_preco->setVisible(!Q_Funcionario.isEmpty() &&
                                             Numero(Q_Funcionario, "PERMITE_LIBERAR_PRECO_VENDA") == 1);
  ChamadaTelaDetalhe = false;
  try {
    // Restores the status boxes the user saved with "Salvar filtros".
    CarregaPreferenciasUsuario("F_DigitacaoPedido", gbSituacoes);
  } catch (const std::exception&) {
    // A preference that cannot be read leaves the boxes as designed: all checked.
    for (QCheckBox* c : CaixasSituacao()) c->setChecked(true);
    cbSituacoes->setChecked(true);
  }
  // When the loaded preferences tick all eight statuses, the all-statuses box is ticked to match.
  verificaTodasSituacoes();
}

// --- the search --------------------------------------------------------------------------------

TFiltrosPesquisa TF_DigitacaoPedido::FiltrosDaBarra() const {
  TFiltrosPesquisa f;
  // An index of -1 (no selection) is clamped to 0, the first entry of each list.
  f.Campo = static_cast<TCampoPesquisa>(std::max(0, ComboCampo->currentIndex()));
  f.Operador = ComboOperador->currentText().toStdString();
  f.Texto = Word_Search->text().toStdString();
  f.TipoData = std::max(0, ComboTipoData->currentIndex());
  f.Periodo = static_cast<TPeriodo>(std::max(0, ComboPeriodo->currentIndex()));
  f.Data = nexor::ui::fromQDate(Data->date());
  f.DataFinal = nexor::ui::fromQDate(DataFinal->date());
  f.Situacoes.clear();
  for (QCheckBox* c : CaixasSituacao()) f.Situacoes.push_back(c->isChecked());
  // A disabled box counts as unticked. HabilitaFiltrosPeriodo disables it for direct searches, so
  // a hidden tick never narrows them.
  f.SomenteAguardandoLiberacao =
      cb_somente_aguardando_liberacao->isEnabled() && cb_somente_aguardando_liberacao->isChecked();
  return f;
}

void TF_DigitacaoPedido::B_LocalizaClick(QObject* Sender) {
  // The base runs first, and then the bar's filters are put in place before the list opens.
  TF_EntryGrid5::B_LocalizaClick(Sender);
  PreparaPesquisa();
  MainTable.open();
  MainTable.first();
  HabilitaCancela();
}

void TF_DigitacaoPedido::PreparaPesquisa() {
  // Rebuilds MainTable's statement and binds its values from the bar. It leaves MainTable closed.
  const TFiltrosPesquisa f = FiltrosDaBarra();
  const TFiltroPalavra palavra = FiltroPalavra(f.Campo, f.Operador, f.Texto);
  if (!palavra.Erro.empty()) Recusa(palavra.Erro);

  MainTable.close();
  // The statement is restored on every search so the markers are there to fill again. After a
  // substitution they would be gone, and a second search would keep the first one's conditions.
  MainTable.sql().setText(MainTableOriginal);
  const bool direta = PesquisaDireta(f.Campo, f.Texto);
  // Only the marker that FiltroPalavra chose gets the word condition. The other two are emptied,
  // so one search never carries a stale condition.
  for (const char* marcador : {"/*FILTRO_PEDIDO*/", "/*FILTRO_ROMANEIO*/", "/*FILTRO*/"})
    SubstituiTextoSQL(MainTable, marcador, palavra.Marcador == marcador ? palavra.Condicao : std::string());
  // A direct search (PesquisaDireta) leaves out the date and status conditions. These are the
  // filters HabilitaFiltrosPeriodo disables on the bar.
  SubstituiTextoSQL(MainTable, "/*FILTRO_DATA*/", direta ? std::string() : std::string(SQL_FiltroData));
  SubstituiTextoSQL(MainTable, "/*FILTRO_SITUACAO*/", direta ? std::string() : FiltroSituacao(f.Situacoes));
  // These parameters are typed as floats before any value is bound.
  for (const char* p :
       {"CODIGO_EMPRESA", "SOMENTE_AGUARDANDO_LIBERACAO", "CONSULTA", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA"})
    MainTable.paramByName(p).setDataType(nexor::db::FieldType::Float);
  // Relative periods such as "Ontem" are resolved from the server's date. Only the custom period
  // uses the two date boxes.
  const TPeriodoPesquisa periodo = PeriodoPesquisa(f.Periodo, DataServidor(), f.Data, f.DataFinal);
  MainTable.paramByName("DATA").setAsDateTime(periodo.Inicio);
  MainTable.paramByName("DATA_FINAL").setAsDateTime(periodo.Fim);
  // TIPO_DATA is bound only when the statement has that parameter.
  if (auto* tipo = MainTable.findParam("TIPO_DATA")) tipo->setAsInteger(f.TipoData);
  // VALOR_PESQUISA is bound only when one of the markers received a condition that uses it.
  if (!palavra.Condicao.empty()) MainTable.paramByName("VALOR_PESQUISA").setValue(palavra.Valor);
  MainTable.paramByName("SOMENTE_AGUARDANDO_LIBERACAO").setAsFloat(f.SomenteAguardandoLiberacao ? 1 : 0);
  BuscaPermissaoUsuario();
  MainTable.paramByName("CONSULTA").setAsFloat(Contexto.origem == "CO" ? 1 : 0);
  // The region and team parameters are always bound to 0 here.
  MainTable.paramByName("REGIAO_VENDA").setAsFloat(0);
  MainTable.paramByName("CODIGO_EQUIPE_VENDA").setAsFloat(0);
  MainTable.paramByName("CODIGO_EMPRESA").setValue(Empresa());
  Contexto.ComboEmpresa = Empresa();
  // New orders take their emission date from Contexto.Data through DataEmissaoNovoPedido, so it
  // holds the start of the period just searched.
  Contexto.Data = Value(periodo.Inicio);
  Contexto.DataFinal = Value(periodo.Fim);
}

void TF_DigitacaoPedido::HabilitaCancela() {
  // With no current order there is nothing to cancel.
  if (!MainTable.active() || MainTable.isEmpty()) {
    B_Cancela->setEnabled(false);
    return;
  }
  // An order counts as cancelled only when all three columns agree. Such an order cannot be
  // cancelled again, whatever the user's rights.
  const bool cancelado = Texto(MainTable, "SITUACAO") == "C" && Texto(MainTable, "SITUACAO_PEDIDO") == "CA" &&
                         Texto(MainTable, "CONDICAO_PEDIDO") == "CANCELADO";
  B_Cancela->setEnabled(!cancelado && !Q_VerificaPermissao.isEmpty() &&
                        Numero(Q_VerificaPermissao, "CANCELAR_PEDIDO") == 1);
}

void TF_DigitacaoPedido::MainTableAfterOpen(nexor::db::Dataset& DataSet) {
  TF_EntryGrid5::MainTableAfterOpen(DataSet);
  // The formats are applied on every open because the fields are created again when the dataset
  // opens.
  Formata(DataSet, "DESCONTO_PROMOCIONAL", ",0.000000");
  for (const char* f : {"DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "VALOR_FRETE", "TOTAL_DESCONTOS"})
    Formata(DataSet, f, ",0.00");
  Formata(DataSet, "PESO", FormatoPeso);
  Formata(DataSet, "VALOR_TOTAL_GRID", ",0.00");
  Formata(DataSet, "DATA_ENTREGA", "dd/mm/yyyy");
  Formata(DataSet, "DATA_CRIACAO_TRATADA", "dd/mm/yyyy hh:nn");
  // The grid and its Excel export show the customer's document as the print does.
  if (nexor::db::Field* cgc = DataSet.findField("CGC_CLIENTE")) MostraDocumentoFormatado(*cgc);
  // Every open of the list reloads the items, so the detail rows always belong to the orders
  // shown.
  CarregaItensPedidos();
}

void TF_DigitacaoPedido::CarregaItensPedidos() {
  // An empty list closes the items, so no detail rows are left over from the last search.
  if (MainTable.isEmpty()) {
    Q_ItemPedido.close();
    return;
  }
  // Controls are off while the keys are read. The guard's destructor returns MainTable to its
  // first row and turns controls back on, even when an exception leaves the block.
  MainTable.disableControls();
  struct Retoma {
    nexor::db::Query& q;
    ~Retoma() {
      q.first();
      q.enableControls();
    }
  } retoma{MainTable};
  {
    // One commit for the whole list, not one per order.
    TTransacaoGravacao lista(*Data_Base());
    // IN-list 2 is cleared before it is filled, so only this search's orders remain in it.
    LimpaClausulaIn(2);
    const nexor::db::Field& chave = MainTable.fieldByName("SEQUENCIAL_PEDIDO");
    std::vector<double> pedidos;
    pedidos.reserve(static_cast<std::size_t>(MainTable.recordCount()));
    // Rows are read by index, without moving the cursor. Three listed orders give three keys.
    for (int r = 0; r < MainTable.recordCount(); ++r) pedidos.push_back(MainTable.valueAt(r, chave).toFloat());
    InsereNumerosClausulaIn(2, pedidos);
    lista.Confirma();
  }
  Q_ItemPedido.close();
  Q_ItemPedido.sql().setText(SqlItemPedido);
  // The item statement is restricted to the orders in IN-list 2.
  SubstituiTextoSQL(Q_ItemPedido, "/*FILTRO*/", SQL_FiltroItensClausulaIn);
  Q_ItemPedido.paramByName("CODIGO_EMPRESA").setDataType(nexor::db::FieldType::Float);
  MainTable.first();
  // The company of the first listed order is bound for the items.
  Q_ItemPedido.paramByName("CODIGO_EMPRESA").setValue(MainTable.fieldByName("CODIGO_EMPRESA").value());
  Q_ItemPedido.open();
  // The formats are set after the open, since the fields exist only from then on.
  for (const char* f : {"QUANTIDADE", "PESO_LIQUIDO", "QUANTIDADE_ORIGINAL"}) Formata(Q_ItemPedido, f, FormatoPeso);
  for (const char* f : {"VALOR_UNITARIO", "VALOR_TOTAL"}) Formata(Q_ItemPedido, f, FormatoValor);
}

// --- filter bar events -------------------------------------------------------------------------

std::string TF_DigitacaoPedido::EqpVenda() const {
  // The team code, trimmed, when the search field is the sales team; "0" for any other field. The
  // result can be empty when the box is blank.
  if (ComboCampo->currentIndex() != static_cast<int>(TCampoPesquisa::EquipeVenda)) return "0";
  return nexor::text::trim(Word_Search->text().toStdString());
}

std::string TF_DigitacaoPedido::RegVenda() const {
  const std::string texto = nexor::text::trim(Word_Search->text().toStdString());
  // Unlike the team, an empty box also gives "0". MainTableAfterInsert therefore gets region 0
  // whenever no region was typed.
  if (ComboCampo->currentIndex() != static_cast<int>(TCampoPesquisa::RegiaoVenda) || texto.empty()) return "0";
  return texto;
}

void TF_DigitacaoPedido::verificaTodasSituacoes() {
  bool todas = true;
  // The all-statuses box is ticked only when all eight boxes are ticked. This function never
  // unticks it.
  for (QCheckBox* c : CaixasSituacao()) todas = todas && c->isChecked();
  if (todas) {
    // The blocker keeps the box's signals silent while it is ticked by code.
    const QSignalBlocker semClique(cbSituacoes);
    cbSituacoes->setChecked(true);
  }
}

void TF_DigitacaoPedido::HabilitaFiltrosPeriodo(bool enable) {
  for (QWidget* w : std::initializer_list<QWidget*>{lbPeriodo, ComboTipoData, ComboPeriodo, Data, DataFinal, lbA,
                                                    cb_somente_aguardando_liberacao, gbSituacoes, cbSituacoes})
    w->setEnabled(enable);
  // The status boxes follow the group box's state here as well.
  for (QCheckBox* c : CaixasSituacao()) c->setEnabled(enable);
}

void TF_DigitacaoPedido::cbSituacoesClick() {
  // The all-statuses box sets every status box to its own state.
  for (QCheckBox* c : CaixasSituacao()) c->setChecked(cbSituacoes->isChecked());
}

void TF_DigitacaoPedido::cbSituacaoClick(QCheckBox* Caixa) {
  // Unticking any single status unticks the all-statuses box.
  if (!Caixa->isChecked()) {
    const QSignalBlocker semClique(cbSituacoes);
    cbSituacoes->setChecked(false);
  }
  verificaTodasSituacoes();
}

// Ticking or unticking the price-release filter searches again at once.
void TF_DigitacaoPedido::cb_somente_aguardando_liberacaoClick() { B_Localiza->click(); }

void TF_DigitacaoPedido::ComboCampoCloseUp() {
  // The word and the lookup labels are cleared, because a value typed for one field has no meaning
  // for another.
  Word_Search->clear();
  for (QLabel* l : {lbCliente, lbEquipeVendas, lbRegiaoVenda}) l->clear();
  const auto campo = static_cast<TCampoPesquisa>(ComboCampo->currentIndex());
  pnPesqCliente->setVisible(campo == TCampoPesquisa::Cliente);
  pnPesqEquipeVendas->setVisible(campo == TCampoPesquisa::EquipeVenda);
  pnPesqRegiaoVenda->setVisible(campo == TCampoPesquisa::RegiaoVenda);
  // The period filters are enabled again according to the now-empty word.
  HabilitaFiltrosPeriodo(!PesquisaDireta(campo, Word_Search->text().toStdString()));
  ComboOperador->setCurrentIndex(3);
  Word_Search->setFocus();
}

void TF_DigitacaoPedido::ComboPeriodoCloseUp() {
  // The date boxes appear only for the custom period, and focus moves into them.
  const bool personalizado = ComboPeriodo->currentIndex() == static_cast<int>(TPeriodo::Personalizado);
  pnData->setVisible(personalizado);
  if (personalizado) Data->setFocus();
}

void TF_DigitacaoPedido::ComboEmpresaCloseUp() {
  // The company is selected first, so the search binds it and the parameters are then reopened for
  // it.
  SelecionaEmpresa(ComboEmpresa->keyValue());
  B_Localiza->click();
  AbreParametros(Q_Empresa.isEmpty() ? Value() : Q_Empresa.fieldByName("CODIGO_EMPRESA").value());
}

void TF_DigitacaoPedido::Word_SearchChange() {
  const auto campo = static_cast<TCampoPesquisa>(ComboCampo->currentIndex());
  // Each edit of the word re-decides whether this is a direct search that disables the period
  // filters.
  HabilitaFiltrosPeriodo(!PesquisaDireta(campo, Word_Search->text().toStdString()));
}

// The team and region searches read the user's rights as they are when the box is entered, so
// that a click on "&Localiza" uses them as well as Enter does.
void TF_DigitacaoPedido::Word_SearchEnter() {
  const auto campo = static_cast<TCampoPesquisa>(ComboCampo->currentIndex());
  // Only the team and region searches depend on the user's rights.
  if (campo == TCampoPesquisa::EquipeVenda || campo == TCampoPesquisa::RegiaoVenda) BuscaPermissaoUsuario();
}

void TF_DigitacaoPedido::Word_SearchKeyPress() {
  const auto campo = static_cast<TCampoPesquisa>(ComboCampo->currentIndex());
  // A blank box triggers no search.
  if (nexor::text::trim(Word_Search->text().toStdString()).empty()) return;
  nexor::ui::runGuarded([&] {
    B_Localiza->click();
    // A number search with "=" that finds exactly one order opens it directly. This does not
    // happen while a return from the detail screen is refreshing the list.
    if (!ChamadaTelaDetalhe && campo == TCampoPesquisa::NumeroPedido && ComboOperador->currentText() == "=" &&
        MainTable.active() && MainTable.recordCount() == 1)
      B_AlteraClick(Word_Search);
  });
}

void TF_DigitacaoPedido::Word_SearchExit() {
  // Fills the label of the chosen field. Any field other than customer, team or region only clears
  // nothing.
  const std::string texto = nexor::text::trim(Word_Search->text().toStdString());
  const auto campo = static_cast<TCampoPesquisa>(ComboCampo->currentIndex());
  if (campo == TCampoPesquisa::Cliente) {
    lbCliente->clear();
    if (texto.empty()) return;
    const bool razao = !Q_Empresa.isEmpty() && Texto(Q_Empresa, "TIPO_NOME_CLIENTE") == "R";
    std::optional<double> codigo;
    try {
      // std::stod reads the leading number, so "12AB" looks up customer 12. Text that does not
      // start with a number ends here with the label empty.
      codigo = std::stod(texto);
    } catch (const std::exception&) {
      return;  // no customer has a code that is not a number
    }
    const Value nome =
        BuscaValor("NEXOR_FIN.CLIENTE", razao ? "RAZAO_SOCIAL" : "NOME_FANTAZIA", "CODIGO_CLIENTE", "", Value(*codigo));
    lbCliente->setText(QString::fromStdString(nome.toText()));
  } else if (campo == TCampoPesquisa::EquipeVenda) {
    lbEquipeVendas->clear();
    if (texto.empty()) return;
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_EquipeUsuario);
    q.paramByName("CODIGO_EQUIPE_VENDA").setAsString(texto);
    q.open();
    // The label shows the first column of the team query. No row leaves the label empty.
    if (!q.isEmpty()) lbEquipeVendas->setText(QString::fromStdString(q.field(0).asString()));
  } else if (campo == TCampoPesquisa::RegiaoVenda) {
    lbRegiaoVenda->clear();
    if (texto.empty()) return;
    // The text outlives the parse: `fim` points into it.
    const std::string codigo = RegVenda();
    char* fim = nullptr;
    const double regiao = std::strtod(codigo.c_str(), &fim);
    // The whole text must be a number: "12" passes, while "12A" stops at 'A' and the label stays
    // empty.
    if (*fim != '\0') return;  // no region has such a code
    // A user with VISUALIZAR_PEDIDOS other than 0 can name any region. Others get a name only
    // through SQL_RegiaoUsuario's query.
    if (!Q_VerificaPermissao.isEmpty() && Numero(Q_VerificaPermissao, "VISUALIZAR_PEDIDOS") != 0) {
      lbRegiaoVenda->setText(QString::fromStdString(
          BuscaValor("NEXOR_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "", Value(regiao)).toText()));
    } else {
      nexor::db::Query q(Data_Base());
      q.sql().setText(SQL_RegiaoUsuario);
      q.paramByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(regiao);
      q.open();
      if (!q.isEmpty()) lbRegiaoVenda->setText(QString::fromStdString(q.field(0).asString()));
    }
  }
}

void TF_DigitacaoPedido::Pesquisa(const char* SQL) {
  // A null choice means the search window was closed without a pick, and the box is left as it
  // was.
  const Value escolhido = F_PesquisaGlobal5->Open(SQL, 1, 2, 1, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  Word_Search->setText(QString::fromStdString(escolhido.toText()));
  // The chosen code is written into the box and then handled as if the user had left it, so the
  // label shows the name.
  Word_SearchExit();
}

void TF_DigitacaoPedido::B_PesqClienteClick() {
  // The customer search lists by legal name or by trade name, following the company's
  // TIPO_NOME_CLIENTE.
  const bool razao = !Q_Empresa.isEmpty() && Texto(Q_Empresa, "TIPO_NOME_CLIENTE") == "R";
  Pesquisa(razao ? SQL_PesquisaClienteRazao : SQL_PesquisaClienteFantasia);
}

void TF_DigitacaoPedido::B_PesqEquipeVendasClick() { Pesquisa(SQL_PesquisaEquipeVenda); }

void TF_DigitacaoPedido::B_PesqRegiaoVendaClick() {
  // The region search offers every region or only the user's, by the same right that
  // Word_SearchExit checks.
  const bool todas = !Q_VerificaPermissao.isEmpty() && Numero(Q_VerificaPermissao, "VISUALIZAR_PEDIDOS") != 0;
  Pesquisa(todas ? SQL_PesquisaRegiaoTodas : SQL_PesquisaRegiaoUsuario);
}

void TF_DigitacaoPedido::B_SalvaFiltrosClick() {
  if (nexor::ui::messageDlg(MSG_SalvarFiltros, nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNo) !=
      nexor::ui::ModalResult::Yes)
    return;
  // Only the status group box is saved. FormShow reads it back at the next show.
  GravaPreferenciasUsuario("F_DigitacaoPedido", gbSituacoes);
}

// --- grid --------------------------------------------------------------------------------------

void TF_DigitacaoPedido::view_PedidoFocusedRecordChanged() {
  // Nothing is enabled or disabled while no order is listed.
  if (!MainTable.active() || MainTable.isEmpty()) return;
  // The user's rights are read again each time the focus moves to another order.
  BuscaPermissaoUsuario();
  TPedidoAcao p;
  p.Situacao = Texto(MainTable, "SITUACAO");
  p.SituacaoPedido = Texto(MainTable, "SITUACAO_PEDIDO");
  p.CondicaoPedido = Texto(MainTable, "CONDICAO_PEDIDO");
  p.SequencialRomaneio = MainTable.fieldByName("SEQUENCIAL_ROMANEIO").value();
  p.RomExpedido = MainTable.fieldByName("ROM_EXPEDIDO").value();
  p.IdContrato = MainTable.fieldByName("ID_CONTRATO").value();
  TPermissaoPedido permissao;
  permissao.CancelarPedido =
      Q_VerificaPermissao.isEmpty() ? 0 : static_cast<int>(Numero(Q_VerificaPermissao, "CANCELAR_PEDIDO"));
  B_Carregamento->setEnabled(CarregamentoHabilitado(p));
  B_Cancela->setEnabled(CancelaHabilitado(p, permissao));
  B_Altera->setEnabled(PodeAlterar(p));
  // The menu entry follows the button's enabled state.
  Altera1->setEnabled(nexor::ui::enabledFlag(B_Altera));
}

void TF_DigitacaoPedido::view_PedidoStylesGetContentStyle(const nexor::ui::CellContext& Cell,
                                                          nexor::ui::CellStyle& Style) {
  // A selected cell always shows white on the selection colour, whatever the order's status.
  if (Cell.selected) {
    Style.background = CorSelecao;
    Style.text = Qt::white;
    return;
  }
  // Stripes follow the row's place in the view, so they stay alternate after sorting or filtering.
  if (Cell.viewRow % 2 == 1) Style.background = CorLinhaImpar;
  // Rows that are not records keep only their stripe.
  if (Cell.row < 0 || !MainTable.active()) return;
  const nexor::db::Field& situacao = MainTable.fieldByName("SITUACAO_PED");
  const std::string texto = MainTable.valueAt(Cell.row, situacao).toText();
  // Every entry is compared, and the last one that matches sets the text colour.
  for (const TCorSituacao& c : CoresSituacao)
    if (texto == c.Situacao) Style.text = c.Cor;
}

void TF_DigitacaoPedido::MarcaSelecao(int value) {
  // Only the records the view shows are ticked or unticked. Rows hidden by a column filter keep
  // their state.
  const std::vector<int> registros = view_Pedido->recordsInViewOrder();
  for (int r : registros)
    if (view_Pedido->isChecked(r, "SELECIONA") != (value == 1)) view_Pedido->setChecked(r, "SELECIONA", value == 1);
}

void TF_DigitacaoPedido::InverteSelecao() {
  for (int r : view_Pedido->recordsInViewOrder())
    view_Pedido->setChecked(r, "SELECIONA", !view_Pedido->isChecked(r, "SELECIONA"));
}

int TF_DigitacaoPedido::ContaSelecionados() const {
  return static_cast<int>(view_Pedido->checkedRecords("SELECIONA").size());
}

std::vector<double> TF_DigitacaoPedido::PedidosSelecionados() const {
  std::vector<double> pedidos;
  const nexor::db::Field& chave = MainTable.fieldByName("SEQUENCIAL_PEDIDO");
  // The keys come in the order of checkedRecords, one for each ticked row.
  for (int r : view_Pedido->checkedRecords("SELECIONA")) pedidos.push_back(MainTable.valueAt(r, chave).toFloat());
  return pedidos;
}

// --- header record -----------------------------------------------------------------------------

void TF_DigitacaoPedido::MainTableNewRecord(nexor::db::Dataset&) {
  // The agent field is enabled only when a detail screen is open.
  if (IDetalhePedido* d = Contexto.Detalhe()) d->HabilitaAgente();
}

void TF_DigitacaoPedido::MainTableAfterInsert(nexor::db::Dataset& DataSet) {
  // A new order starts without an index code or a change log.
  Contexto.CodigoIndicePedido = 0;
  Log.clear();
  const Value empresa = Empresa();
  nexor::db::Query sequencia(Data_Base());
  sequencia.sql().setText(SQL_SequenciaPedido);
  sequencia.paramByName("codigo_empresa").setValue(empresa);
  sequencia.open();
  // The sequence name comes from the company's row. With no row or a null name,
  // Nexor_Ven.SQ_Pedido is used.
  const std::string nome = sequencia.isEmpty() || sequencia.field(0).isNull() ? std::string("Nexor_Ven.SQ_Pedido")
                                                                              : sequencia.field(0).asString();
  Contexto.vExibirQtdeNegociadaMixProduto = false;
  Contexto.vQtdeNegociadaPorItem = false;
  // One number serves as the order's key and as its displayed number. For example 1234.0 becomes
  // NUMERO_PEDIDO "1234".
  const double sequencial = ProximoSequencial(nome);
  DataSet.fieldByName("SEQUENCIAL_PEDIDO").setAsFloat(sequencial);
  DataSet.fieldByName("CODIGO_EMPRESA").setValue(empresa);
  DataSet.fieldByName("USUARIO_DIGITACAO").setAsString(RetornaUsuario());
  // A region code that is no number (typed in the search box) gives no region rather than making
  // new orders impossible.
  char* fim = nullptr;
  const std::string regiao = RegVenda();
  const double codigoRegiao = std::strtod(regiao.c_str(), &fim);
  // A fractional code is truncated, so "12.7" becomes region 12. When the search field is not a
  // region, RegVenda gives "0" and the region is 0.
  DataSet.fieldByName("SEQUENCIAL_REGIAO_VENDA").setValue(*fim == '\0' ? Value(std::trunc(codigoRegiao)) : Value());
  const std::string equipe = EqpVenda();
  // The typed team goes into the new order only when the company's filter parameter is "E".
  if (vFiltro_digitacao_pedido == "E" && !equipe.empty() && equipe != "0") {
    DataSet.fieldByName("CODIGO_EQUIPE_VENDA").setAsString(equipe);
    DataSet.fieldByName("ID_EQUIPE_VENDA")
        .setValue(BuscaValor("NEXOR_VEN.EQUIPE_VENDA", "ID_EQUIPE_VENDA", "CODIGO_EQUIPE_VENDA", "", Value(equipe)));
    DataSet.fieldByName("DESCRICAO_EQUIPE_VENDA").setAsString(lblEqpVenda->text().toStdString());
  }
  const nexor::db::DateTime agora = DataServidor();
  const nexor::db::DateTime hoje{std::floor(agora.days)};
  DataSet.fieldByName("MERCADO").setAsString("I");
  DataSet.fieldByName("SITUACAO").setAsString("A");
  DataSet.fieldByName("DATA_CHEGADA").setAsDateTime(hoje);
  DataSet.fieldByName("CRIACAO").setAsString(nexor::db::formatDateTime("dd/mm/yyyy hh:nn:ss", agora));
  // DataEmissaoNovoPedido takes today's date and the start of the last searched period.
  DataSet.fieldByName("DATA_EMISSAO").setAsDateTime(DataEmissaoNovoPedido(hoje, Contexto.Data));
  DataSet.fieldByName("PERCENTUAL_FATURAMENTO").setAsFloat(0);
  DataSet.fieldByName("PERCENTUAL_RECEBIMENTO").setAsFloat(0);
  DataSet.fieldByName("NUMERO_PEDIDO").setAsString(nexor::db::formatFloat("0", sequencial));
  DataSet.fieldByName("ORDEM_CARREGAMENTO").setAsFloat(0);
  DataSet.fieldByName("REGIAO_VENDA").setAsString(lbRegiaoVenda->text().toStdString());
  DataSet.fieldByName("TIPO_FRETE").setAsString("C");
  for (const char* zero : {"DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "PEDIDO_PLATAFORMA",
                           "VALOR_FRETE", "DISTRIBUICAO_REDE", "FECHADO", "COBRAR_FRETE_VENDA", "REENTREGA"})
    DataSet.fieldByName(zero).setAsFloat(0);
  // A new order starts as "Incompleto", the status painted red in the grid.
  DataSet.fieldByName("SITUACAO_PED").setAsString("Incompleto");
  DataSet.fieldByName("CODIGO_MODALIDADE_FRETE")
      .setValue(Q_Empresa.isEmpty() ? Value() : Q_Empresa.fieldByName("CODIGO_MODALIDADE_FRETE").value());
  DataSet.fieldByName("DESCRICAO_CARTAO_SITUACAO").setAsString("Aguardando geração do link.");

  if (v_controla_numeracao_pedido == 1) {
    // Written at once and kept whatever the order's save does: it must never join that save.
    if (Data_Base()->inTransaction())
      throw std::logic_error("the numbering-control row must be written outside the order's save");
    nexor::db::Query ocorrencia(Data_Base());
    ocorrencia.sql().setText(SQL_InsereOcorrenciaPedido);
    ocorrencia.paramByName("id_ocorrencia_pedido").setAsFloat(ProximoSequencial("NEXOR_VEN.SQ_OCORRENCIA_PEDIDO"));
    ocorrencia.paramByName("sequencial_pedido").setAsFloat(sequencial);
    ocorrencia.paramByName("codigo_empresa").setValue(empresa);
    ocorrencia.execSql();
  }
  // Both alerts run after every field is filled, so a warning dialog never interrupts a half-built
  // record.
  verificaPedidoPedentes();
  verificaPedidoEntregaFutura();
}

void TF_DigitacaoPedido::verificaPedidoPedentes() {
  // The parameters are opened on demand, because the alert settings are read from them.
  if (!Q_Parametros.active())
    AbreParametros(Q_Empresa.isEmpty() ? Value() : Q_Empresa.fieldByName("CODIGO_EMPRESA").value());
  // The alert appears only when emitir_alerta_pedido_pendente is 1.
  if (Q_Parametros.isEmpty() || Numero(Q_Parametros, "emitir_alerta_pedido_pendente") != 1) return;
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_PedidosPendentes);
  q.paramByName("codigo_empresa")
      .setValue(Q_Empresa.isEmpty() ? Value() : Q_Empresa.fieldByName("CODIGO_EMPRESA").value());
  q.open();
  if (q.isEmpty()) return;
  // The warning's text depends on whether pending orders are cancelled automatically
  // (cancelar_aut_pedidos 1) and on the days the query returns.
  nexor::ui::messageDlg(AvisoPedidosPendentes(Numero(Q_Parametros, "cancelar_aut_pedidos") == 1, Numero(q, "dias")),
                        nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
}

void TF_DigitacaoPedido::verificaPedidoEntregaFutura() {
  if (!Q_Parametros.active())
    AbreParametros(Q_Empresa.isEmpty() ? Value() : Q_Empresa.fieldByName("CODIGO_EMPRESA").value());
  if (Q_Parametros.isEmpty() || Numero(Q_Parametros, "emitir_alert_pedido_dt_futura") != 1) return;
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_PedidosEntregaFutura);
  q.paramByName("codigo_empresa")
      .setValue(Q_Empresa.isEmpty() ? Value() : Q_Empresa.fieldByName("CODIGO_EMPRESA").value());
  q.open();
  // An empty result reads as 0, so no warning is shown.
  if (Numero(q, "quantidade") > 0)
    nexor::ui::messageDlg(MSG_PedidosEntregaFutura, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
}

// Each edit of a header starts with vSelecao off.
void TF_DigitacaoPedido::MainTableBeforeEdit(nexor::db::Dataset&) { vSelecao = false; }

void TF_DigitacaoPedido::MainTableAfterCancel(nexor::db::Dataset&) {
  // A failed save may have left the remarks pending; giving the header up gives them up too.
  if (Q_Observacoes.active()) Q_Observacoes.cancelUpdates();
}

void TF_DigitacaoPedido::MainTableBeforeDelete(nexor::db::Dataset& DataSet) {
  // The order's reserved number is freed before the order itself is deleted.
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_ExcluiNumeroReservado);
  q.paramByName("sequencial_pedido").setValue(DataSet.fieldByName("SEQUENCIAL_PEDIDO").value());
  q.execSql();
}

void TF_DigitacaoPedido::Q_ObservacoesAfterPost(nexor::db::Dataset& DataSet) {
  // The cached remarks are written as soon as they are posted.
  DataSet.applyUpdates();
  // Inside a save the cache stays until the save's commit: a commit that fails must leave the
  // remarks for the retry to write.
  if (!Data_Base()->inTransaction()) DataSet.commitUpdates();
}

// --- actions -----------------------------------------------------------------------------------

void TF_DigitacaoPedido::ExecutaDetalhe(bool Novo, bool Mostra) {
  const Value pedidoAntes =
      MainTable.active() && !MainTable.isEmpty() ? MainTable.fieldByName("SEQUENCIAL_PEDIDO").value() : Value();
  Value pedido = pedidoAntes;
  struct Libera {
    TF_DigitacaoPedido& t;
    // The detail is released and the flag cleared on every way out, including exceptions thrown by
    // the detail.
    ~Libera() {
      t.detalhe_.reset();
      t.ChamadaTelaDetalhe = false;
    }
  } libera{*this};
  if (Mostra) {
    if (!criaDetalhe()) throw std::logic_error("the order detail is not installed");
    detalhe_ = criaDetalhe()(*this);
    if (IDetalhePedido* d = Contexto.Detalhe()) {
      d->DefineRealizaConsulta(true);
      // The detail opens with realizaConsulta on and the order part disabled.
      d->HabilitaPedido(false);
    }
    if (Novo) {
      detalhe_->NovoRegistro(MainTable);
    } else {
      detalhe_->AlteraRegistro(MainTable);
    }
    // The key is read again after the detail closes, because a new order gets its key there.
    if (MainTable.active() && !MainTable.isEmpty()) pedido = MainTable.fieldByName("SEQUENCIAL_PEDIDO").value();
  }
  // The list is refreshed even when the detail was refused, so the focused order is read again as
  // the database now holds it.
  AtualizaAposDetalhe(pedido);
}

void TF_DigitacaoPedido::AtualizaAposDetalhe(const Value& Pedido) {
  // The flag stays on while the list is refreshed, and the guard clears it whatever happens.
  // Word_SearchKeyPress reads it so it does not open an order by itself during this time.
  ChamadaTelaDetalhe = true;
  struct Fim {
    bool& chamada;
    ~Fim() { chamada = false; }
  } fim{ChamadaTelaDetalhe};
  // The list reads again what it holds, under the statement and values it was opened with: a
  // search from the bar would drop a narrowing the bar never made (the stock screen's one order)
  // and read every order of the period instead.
  if (!MainTable.active()) {
    // A closed list has no statement of its own yet, so the bar's full search opens it.
    B_LocalizaClick(this);
  } else {
    MainTable.close();
    MainTable.open();
    MainTable.first();
    HabilitaCancela();
  }
  VoltaAoPedido(Pedido);
}

void TF_DigitacaoPedido::VoltaAoPedido(const Value& Pedido) {
  // If the order is not found (null key, or no longer listed), the focus stays where the reopen
  // left it.
  if (!Pedido.isNull() && MainTable.active() && MainTable.locate("SEQUENCIAL_PEDIDO", Pedido))
    view_Pedido->setFocusedRecord(MainTable.currentRow());
}

void TF_DigitacaoPedido::B_NovoClick(QObject*) {
  // NO_Insert blocks new orders however the action is reached.
  if (NO_Insert) return;
  novo = true;
  altera = false;
  ExecutaDetalhe(true, true);
}

void TF_DigitacaoPedido::B_AlteraClick(QObject*) {
  // The button's own rule, whatever road comes here: a listed order without a contract.
  if (!MainTable.active() || MainTable.isEmpty()) return;
  TPedidoAcao p;
  p.IdContrato = MainTable.fieldByName("ID_CONTRATO").value();
  // An order bound to a contract is never opened for editing.
  if (!PodeAlterar(p)) return;
  p.CondicaoPedido = Texto(MainTable, "CONDICAO_PEDIDO");
  p.ModoEmbarque = Numero(MainTable, "MODO_EMBARQUE");
  p.CategoriaNecessitaAprovacao = Texto(MainTable, "CATG_NECESSITA_APROVACAO");
  p.Situacao = Texto(MainTable, "SITUACAO");
  p.SituacaoPed = Texto(MainTable, "SITUACAO_PED");

  TLogAlteracao l;
  l.NumeroPedido = Texto(MainTable, "NUMERO_PEDIDO");
  l.Usuario = RetornaUsuario();
  l.Data = nexor::db::formatDateTime("dd/mm/yyyy", DataServidor());
  l.Cliente = Texto(MainTable, "CODIGO_CLIENTE");
  l.NomeCliente = Texto(MainTable, "NOME_FANTASIA_CLIENTE");
  l.Agente = Texto(MainTable, "CODIGO_REPRESENTANTE");
  l.NomeAgente = Texto(MainTable, "NOME_FANTASIA_REPRESENTANTE");
  l.Valor = Texto(MainTable, "VALOR_TOTAL");
  l.CodigoCondicao = Texto(MainTable, "CODIGO_CONDICAO_PAGAMENTO");
  l.DescricaoCondicao = Texto(MainTable, "DESCRICAO_CONDICAO_PAGAMENTO");
  l.Peso = Texto(MainTable, "PESO");
  l.QtdeItens = Texto(MainTable, "QUANTIA_ITENS");
  l.Categoria = Texto(MainTable, "SEQUENCIAL_CATEGORIA_PEDIDO");
  // The log of the order as it is before the change, used by the detail screen to record what was
  // altered.
  Log = LogAlteracao(l);

  BuscaPermissaoUsuario();
  TPermissaoPedido permissao;
  if (!Q_VerificaPermissao.isEmpty()) {
    permissao.AlterarPedidos = static_cast<int>(Numero(Q_VerificaPermissao, "ALTERAR_PEDIDOS"));
    permissao.AlteraPedidoAprovado = static_cast<int>(Numero(Q_VerificaPermissao, "ALTERA_PEDIDO_APROVADO"));
  }
  // An empty text means the change is allowed. On a refusal the user is warned, the button is
  // disabled, and the detail is not shown, though the list is still refreshed.
  const std::string recusa = RecusaAlteracao(p, permissao, Contexto.origem);
  if (!recusa.empty()) {
    nexor::ui::messageDlg(recusa, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
    B_Altera->setEnabled(false);
  }
  ExecutaDetalhe(false, recusa.empty());
}

void TF_DigitacaoPedido::B_CancelaClick(QObject*) {
  if (!MainTable.active() || MainTable.isEmpty()) return;
  if (nexor::ui::messageDlg(MSG_ConfirmaCancelamento, nexor::ui::MessageKind::Confirmation,
                            nexor::ui::buttons::YesNo) != nexor::ui::ModalResult::Yes)
    return;
  // The key is read before any query, since the refusals and the cancel all name this order.
  const Value pedido = MainTable.fieldByName("SEQUENCIAL_PEDIDO").value();
  nexor::db::Query boletim(Data_Base());
  boletim.sql().setText(SQL_BoletimPedido);
  boletim.paramByName("sequencial_pedido").setValue(pedido);
  boletim.open();
  // An order linked to an occurrence report is refused, and the message names the report.
  if (!boletim.isEmpty())
    Recusa("Não é possivel Cancelar o Pedido " + nexor::db::formatFloat("0", pedido.toFloat()) +
           ", ele esta vinculado ao Boletim de Ocorrencia " + boletim.field(0).asString());
  // An invoiced order asks for a second confirmation, and is refused first if the invoice query
  // counts any notes.
  if (Texto(MainTable, "CONDICAO_PEDIDO") == "FATURADO") {
    nexor::db::Query notas(Data_Base());
    notas.sql().setText(SQL_NotasPedido);
    notas.paramByName("sequencial_pedido").setValue(pedido);
    notas.open();
    if (Numero(notas, "QUANTIDADE") > 0) Recusa(MSG_CancelarNotas);
    if (nexor::ui::messageDlg(MSG_ConfirmaCancelamentoFaturado, nexor::ui::MessageKind::Confirmation,
                              nexor::ui::buttons::YesNo) != nexor::ui::ModalResult::Yes)
      return;
  }
  Cancela_Pedido(pedido.toFloat());
  // The list is reopened after the cancel dialog so it shows the order's new status.
  AtualizaPedidos();
}

TRetornoPedido TF_DigitacaoPedido::verificaPedidoTemRoteirizador(int codigoEmpresa, int pedido) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_RoteirizadorPedido);
  q.paramByName("sequencial_pedido").setAsInteger(pedido);
  q.paramByName("codigo_empresa").setAsInteger(codigoEmpresa);
  q.open();
  TRetornoPedido r;
  // With no routing row both ids keep their default values, and Cancela_Pedido asks no extra
  // question.
  if (!q.isEmpty()) {
    r.idRoteirizador = static_cast<int>(Numero(q, "ID_RETORNO_ROTEIRIZADOR"));
    r.idRoteirizadorPedido = static_cast<int>(Numero(q, "ID_RETORNO_ROTEIRIZADOR_PEDIDO"));
  }
  return r;
}

void TF_DigitacaoPedido::Cancela_Pedido(double pedido) {
  // The routing check takes the company and key from the current row, not from the argument.
  const TRetornoPedido r = verificaPedidoTemRoteirizador(static_cast<int>(Numero(MainTable, "CODIGO_EMPRESA")),
                                                         static_cast<int>(Numero(MainTable, "SEQUENCIAL_PEDIDO")));
  // An order linked to a route needs a further "Yes" before the cancel dialog opens.
  if (r.idRoteirizador > 0 &&
      nexor::ui::messageDlg("O pedido que está tentando cancelar está vinculado ao roteirizador " +
                                std::to_string(r.idRoteirizador) + ", deseja realmente cancelar o pedido?",
                            nexor::ui::MessageKind::Confirmation,
                            nexor::ui::buttons::YesNo) != nexor::ui::ModalResult::Yes)
    return;
  if (!cancelamento()) throw std::logic_error("the cancel dialog is not installed");
  cancelamento()(*this, pedido);
}

void TF_DigitacaoPedido::AtualizaPedidos() {
  const Value pedido =
      MainTable.active() && !MainTable.isEmpty() ? MainTable.fieldByName("SEQUENCIAL_PEDIDO").value() : Value();
  MainTable.close();
  // Reopens with the statement and values already bound, so the same search is repeated.
  MainTable.open();
  VoltaAoPedido(pedido);
}

void TF_DigitacaoPedido::B_MoverPedidoClick(QObject*) {
  if (!MainTable.active() || MainTable.isEmpty()) return;
  TPedidoAcao p;
  p.SequencialRomaneio = MainTable.fieldByName("SEQUENCIAL_ROMANEIO").value();
  p.CondicaoPedido = Texto(MainTable, "CONDICAO_PEDIDO");
  p.Fechado = Numero(MainTable, "FECHADO");
  const std::string recusa = RecusaMover(p);
  // A refusal from RecusaMover is passed to Recusa before the move dialog is reached.
  if (!recusa.empty()) Recusa(recusa);
  if (!mover()) throw std::logic_error("the move dialog is not installed");
  mover()(*this, Numero(MainTable, "SEQUENCIAL_PEDIDO"));
  // The moved order is cancelled here: the list shows it so at once, not at the next search.
  AtualizaPedidos();
}

void TF_DigitacaoPedido::B_CarregamentoClick(QObject*) {
  // The same enabled state as the button is checked, so routes that bypass the button keep its
  // rule.
  if (!nexor::ui::enabledFlag(B_Carregamento)) return;
  GeraRomaneioPedido(*this);
}

bool TF_DigitacaoPedido::ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio) {
  // Delegates to the shared check with Contexto, which gives it this list's datasets and settings.
  return ValidaTipoFreteRomaneio(Contexto, pSequencialRomaneio);
}

bool TF_DigitacaoPedido::validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa) {
  // Delegates with Contexto and this form, the same way the freight check does.
  return ValidaClienteInadimplente(Contexto, this, codigoCliente, codigoEmpresa);
}

// The order print takes the place of the base's listing of the grid.
void TF_DigitacaoPedido::B_PrintClick(QObject*) {
  // Without an installed print dialog the print button throws instead of falling back to the
  // base's listing.
  if (!impressao()) throw std::logic_error("the order print dialog is not installed");
  impressao()(*this);
}
