/*
 * Shows a modal grid of product price releases under a header of company, customer, agent, price
 * table, payment condition, period and network box, and writes each release as its row is posted.
 * The header edits' exit handlers turn typed codes into the v_ fields and name labels, chaining
 * customer to agent to table to condition and then reloading the grid. Those v_ fields are the
 * state every other part reads: the dataset's parameters, the add and delete permissions and
 * Liberacao(). Q_Produtos holds its rows in a cache; its beforePost rule checks and writes the
 * release, and afterPost commits the cache. Every reload posts the pending row first, so a row is
 * always written under the header it was typed for.
 */
#include "sales/orders/prices/U_LiberacaoPrecoProduto.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <memory>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/qt_dates.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"
#include "sales/orders/prices/U_LiberacaoPrecoProdutoPadrao.h"
#include "sales/orders/prices/U_LiberacaoPrecoProdutoSQL.h"
#include "sales/orders/prices/U_LiberacaoPrecoRegras.h"

using nexor::db::DatasetState;
using nexor::db::FieldType;
using nexor::db::Value;

namespace {

const QColor CorEditavel(0, 128, 128);     // teal: quantity, price and forced sale
const QColor CorComissao(255, 255, 204);   // pale yellow: the commission and its box
const QColor CorNomeCabecalho(0, 0, 128);  // navy: the names the header's codes find

// Builds a bold navy name label that reads "-" until an exit handler puts the found name in it;
// the minimum width keeps the header columns from jumping as names change length.
QLabel* NomeCabecalho(QWidget* pai, const char* nome) {
  QLabel* l = nexor::ui::label(pai, nome, "-");
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, CorNomeCabecalho);
  l->setPalette(p);
  l->setMinimumWidth(260);
  return l;
}

// QString::fromStdString reads the bytes as UTF-8, so every database text shown in the header
// passes through here.
QString Nome(const std::string& Texto) { return QString::fromStdString(Texto); }

// The product columns of the grid, left to right.
struct TColunaPlanilha {
  // Campo is the Q_Produtos field the column binds to, Titulo its caption and Largura its starting
  // width in pixels.
  const char* Campo;
  const char* Titulo;
  int Largura;
};
// The array order is the on-screen order; CriaGrade adds the columns in one loop, so
// ALTERA_COMISSAO must stay before COMISSAO for the box to sit left of its value.
constexpr TColunaPlanilha ColunasPlanilha[] = {
    {"CODIGO_PRODUTO", "Código", 85},
    {"DESCRICAO", "Descrição", 320},
    {"PESO_MINIMO_LIBERACAO", "Peso Mínimo", 95},
    {"PRECO_ANTERIOR", "Preço Tabela", 95},
    {"PRECO_LIBERADO", "Preço Liberado", 100},
    {"VENDA_LIBERADA", "Forçar Venda Liberada", 150},
    {"ALTERA_COMISSAO", " ", 28},  // the commission box has no caption
    {"COMISSAO", "Comissão", 80},
};

}  // namespace

// The form lives on the stack: showModal blocks until the user leaves, then the destructor runs on
// return.
void AbrePlanilhaLiberacao(QWidget* Dono) {
  TF_LiberacaoPrecoProduto planilha(Dono);
  planilha.showModal();
}

// All four queries use the same Data_Base() connection; DS_Empresa wraps QEmpresa as the list
// source of the company combo.
TF_LiberacaoPrecoProduto::TF_LiberacaoPrecoProduto(QWidget* parent)
    : TF_Single_Form5(parent, "F_LiberacaoPrecoProduto"),
      QEmpresa(Data_Base()),
      DS_Empresa(&QEmpresa),
      Q_Parametros(Data_Base()),
      Q_Entidade(Data_Base()),
      Q_Produtos(Data_Base()) {
  setWindowTitle("Planilha de Liberação");
  QEmpresa.setName("QEmpresa");
  QEmpresa.sql().setText(SQL_PlanilhaEmpresa);
  Q_Parametros.setName("Q_Parametros");
  Q_Parametros.sql().setText(SQL_PlanilhaParametros);
  Q_Entidade.setName("Q_Entidade");
  Q_Entidade.sql().setText(SQL_PlanilhaEntidade);

  // Posting a row changes only the grid's cache: the post rule writes the release itself.
  Q_Produtos.setName("Q_Produtos");
  Q_Produtos.sql().setText(SQL_PlanilhaProdutos);
  // With cached updates a post only changes the grid's memory; the release reaches the database
  // through Q_ProdutosBeforePost.
  Q_Produtos.setCachedUpdates(true);
  // Every numeric column is forced to Float so numero() and the check columns read plain numbers,
  // and the code and description are forced to text.
  for (const char* c :
       {"SEQUENCIAL_PRODUTO", "ORDEM", "PRECO_ANTERIOR", "PRECO_LIBERADO", "ALTERA_COMISSAO", "COMISSAO",
        "PESO_MINIMO_LIBERACAO", "SEQUENCIAL_CONDICAO_PAGAMENTO", "VENDA_LIBERADA", "PADRAO"})
    Q_Produtos.setFieldType(c, FieldType::Float);
  for (const char* c : {"CODIGO_PRODUTO", "DESCRICAO"}) Q_Produtos.setFieldType(c, FieldType::Text);
  // The two period parameters are typed as dates so the setAsDateTime calls in
  // Q_ProdutosBeforeOpen bind as dates.
  for (const char* p : {"data_vencimento", "data_vencimento_final"})
    Q_Produtos.paramByName(p).setDataType(FieldType::DateTime);
  Q_Produtos.beforeOpen = [this](nexor::db::Dataset& d) { Q_ProdutosBeforeOpen(d); };
  Q_Produtos.afterOpen = [this](nexor::db::Dataset& d) { Q_ProdutosAfterOpen(d); };
  Q_Produtos.afterScroll = [this](nexor::db::Dataset& d) { Q_ProdutosAfterScroll(d); };
  // Throwing Abort here stops an append without a message, whether it comes from the new-item row,
  // the buttons or a look-up.
  Q_Produtos.beforeInsert = [this](nexor::db::Dataset&) {
    // The grid and the buttons add rows only under a complete header.
    if (!PodeAdicionar()) throw nexor::db::Abort();
  };
  Q_Produtos.afterInsert = [this](nexor::db::Dataset& d) { Q_ProdutosAfterInsert(d); };
  Q_Produtos.beforePost = [this](nexor::db::Dataset& d) { Q_ProdutosBeforePost(d); };
  // What was posted is written already.
  Q_Produtos.afterPost = [this](nexor::db::Dataset&) { Q_Produtos.commitUpdates(); };

  // The header is built before the grid; the grid's handlers and the key hooks below read controls
  // that both builders create.
  CriaCabecalho();
  CriaGrade();
  onShow = [this](QObject* s) { FormShow(s); };
  // The key that brings the focus to the commission does not end the row: only one pressed there.
  onKeyDown = [this](QObject*, int& k, Qt::KeyboardModifiers) {
    // Every key down rewrites the flag, so any other key, or the same key pressed in another
    // field, clears it before FormKeyUp looks at it.
    teclaNaComissao_ =
        (k == Qt::Key_Tab || k == Qt::Key_Return || k == Qt::Key_Enter) && DTVProduto->focusedField() == "COMISSAO";
  };
  onKeyUp = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { FormKeyUp(s, k, m); };
  resize(1100, 640);
}

TF_LiberacaoPrecoProduto::~TF_LiberacaoPrecoProduto() {
  // The grid follows Q_Produtos: it goes while the dataset is whole.
  delete DTVProduto;
}

// --- building ------------------------------------------------------------------------------------

void TF_LiberacaoPrecoProduto::CriaCabecalho() {
  using namespace nexor::ui;
  // F9 is put in the form's menu just before the exit item, and its click is routed to b_execute
  // in CriaCabecalho.
  Execute1 = menuItem(PopupMenu3, "Execute1", "Execute", "F9");
  PopupMenu3->insertAction(Sair1, Execute1);
  AssociaMenu(this, PopupMenu3);
  b_execute = speedButton(ToolBar1, "b_execute", "&Executar", "Executar (F9)");
  // Removing and re-adding the exit button moves it to the end of the toolbar, after the new
  // Executar button.
  ToolBar1->layout()->removeWidget(B_Sair);
  ToolBar1->layout()->addWidget(B_Sair);

  QFrame* cabecalho = panel(this, "pnlCabecalho");
  // A widget holds one layout at a time in Qt, so the panel's default layout is deleted before the
  // grid layout is set on it.
  delete cabecalho->layout();
  auto* grade = new QGridLayout(cabecalho);
  int linha = 0;
  // The lambda captures linha by reference, so each ++linha below moves every later label and edit
  // to the next grid row.
  auto rotulo = [&](const char* nome, const char* texto, int coluna) {
    grade->addWidget(label(cabecalho, nome, texto), linha, coluna);
  };
  // Lays out one code row: the edit at a fixed 90 pixels, its look-up button, then the name label
  // taking the rest of the cell.
  auto codigo = [&](QLineEdit* e, SpeedButton* b, QLabel* n, int coluna) {
    auto* l = new QHBoxLayout();
    e->setFixedWidth(90);
    l->addWidget(e);
    l->addWidget(b);
    l->addWidget(n, 1);
    grade->addLayout(l, linha, coluna);
  };

  rotulo("lblEmpresa", "Empresa", 0);
  dblEmpresa = new DbLookupComboBox(cabecalho, "dblEmpresa");
  place(dblEmpresa, "dblEmpresa");
  dblEmpresa->setListSource(&DS_Empresa, "CODIGO_EMPRESA", "RAZAO_SOCIAL");
  dblEmpresa->setMinimumWidth(360);
  // The company combo spans columns 1 to 3 of its row and stays left-aligned.
  grade->addWidget(dblEmpresa, linha, 1, 1, 3, Qt::AlignLeft);

  ++linha;
  rotulo("lblCliente", "Cliente", 0);
  NumEdit2 = new TNumEdit(cabecalho, "NumEdit2");
  SpeedButton8 = speedButton(cabecalho, "SpeedButton8", "...", "Pesquisa Clientes");
  Label5 = NomeCabecalho(cabecalho, "Label5");
  codigo(NumEdit2, SpeedButton8, Label5, 1);
  rotulo("lblRepresentante", "Representante", 2);
  NumEdit1 = new TNumEdit(cabecalho, "NumEdit1");
  SpeedButton2 = speedButton(cabecalho, "SpeedButton2", "...", "Pesquisa Representantes");
  Label2 = NomeCabecalho(cabecalho, "Label2");
  codigo(NumEdit1, SpeedButton2, Label2, 3);
  // Customer and agent codes are whole entity codes, so neither edit shows decimals or thousands
  // separators.
  for (TNumEdit* e : {NumEdit1, NumEdit2}) {
    e->SetDecimals(0);
    e->SetShowSeparator(false);
  }

  ++linha;
  rotulo("lblTabela", "Tabela de Preço", 0);
  // The table and the condition are plain text edits because their numbers are matched as strings
  // by NUMERO_TABELA and CODIGO_CONDICAO_PAGAMENTO.
  NumEdit3 = edit(cabecalho, "NumEdit3", 10);
  SpeedButton3 = speedButton(cabecalho, "SpeedButton3", "...", "Pesquisa Tabela de Preços");
  Label6 = NomeCabecalho(cabecalho, "Label6");
  codigo(NumEdit3, SpeedButton3, Label6, 1);
  rotulo("lblCondicao", "Condição", 2);
  NumEdit4 = edit(cabecalho, "NumEdit4", 10);
  SpeedButton4 = speedButton(cabecalho, "SpeedButton4", "...", "Pesquisa Condições de Pagamento");
  Label9 = NomeCabecalho(cabecalho, "Label9");
  codigo(NumEdit4, SpeedButton4, Label9, 3);

  ++linha;
  rotulo("lblData", "Data", 0);
  auto* datas = new QHBoxLayout();
  AdrockDateTimeEdit1 = make<QDateEdit>(cabecalho, "AdrockDateTimeEdit1");
  AdrockDateTimeEdit2 = make<QDateEdit>(cabecalho, "AdrockDateTimeEdit2");
  datas->addWidget(AdrockDateTimeEdit1);
  datas->addWidget(label(cabecalho, "lblA", "a"));
  datas->addWidget(AdrockDateTimeEdit2);
  for (QDateEdit* d : {AdrockDateTimeEdit1, AdrockDateTimeEdit2}) {
    d->setDisplayFormat("dd/MM/yyyy");
    d->setCalendarPopup(true);
    d->setFixedWidth(110);
  }
  CheckBox1 = checkBox(cabecalho, "CheckBox1", "Rede");
  datas->addSpacing(16);
  datas->addWidget(CheckBox1);
  datas->addStretch(1);
  grade->addLayout(datas, linha, 1, 1, 3);
  // Only the edit columns stretch; the caption columns 0 and 2 keep their natural width.
  grade->setColumnStretch(1, 1);
  grade->setColumnStretch(3, 1);

  // Pairs each code edit with its look-up button and the member handlers for click and exit, so
  // the three alike rows are wired in one loop; the condition is wired apart because its exit
  // returns a verdict.
  struct TPesquisa {
    QLineEdit* Edit;
    SpeedButton* Botao;
    void (TF_LiberacaoPrecoProduto::*Clique)(QObject*);
    void (TF_LiberacaoPrecoProduto::*Saida)(QObject*);
  };
  const TPesquisa pesquisas[] = {
      {NumEdit1, SpeedButton2, &TF_LiberacaoPrecoProduto::SpeedButton2Click, &TF_LiberacaoPrecoProduto::NumEdit1Exit},
      {NumEdit2, SpeedButton8, &TF_LiberacaoPrecoProduto::SpeedButton8Click, &TF_LiberacaoPrecoProduto::NumEdit2Exit},
      {NumEdit3, SpeedButton3, &TF_LiberacaoPrecoProduto::SpeedButton3Click, &TF_LiberacaoPrecoProduto::NumEdit3Exit},
  };
  for (const TPesquisa& p : pesquisas) {
    p.Botao->onClick = [this, c = p.Clique](QObject* s) { (this->*c)(s); };
    events(p.Edit).setOnExit([this, x = p.Saida](QObject* s) { (this->*x)(s); });
  }
  SpeedButton4->onClick = [this](QObject* s) { SpeedButton4Click(s); };
  // A condition that is refused keeps the focus in its edit.
  events(NumEdit4).setOnExit([this](QObject* s) {
    NumEdit4Exit(s);
    // Example: typing a code that is not registered makes NumEdit4Exit leave the sequence at 0
    // with a warning; the edit is not blank, so this returns false and the focus stays. A blank
    // edit is accepted with no condition.
    return v_sequencial_condicao_pagamento != 0 || nexor::text::trim(NumEdit4->text().toStdString()).empty();
  });
  // F3 in a code edit clicks its look-up while the look-up is enabled.
  for (auto [e, b] : {std::pair<QLineEdit*, SpeedButton*>{NumEdit1, SpeedButton2},
                      {NumEdit2, SpeedButton8},
                      {NumEdit3, SpeedButton3},
                      {NumEdit4, SpeedButton4}}) {
    // Setting key to 0 consumes F3 so the edit itself does not act on it after the look-up opens.
    events(e).onKeyDown = [b = b](QObject*, int& key, Qt::KeyboardModifiers) {
      if (key != Qt::Key_F3 || !b->isEnabled()) return;
      key = 0;
      b->click();
    };
  }
  events(AdrockDateTimeEdit1).setOnExit([this](QObject* s) { AdrockDateTimeEdit1Exit(s); });
  events(AdrockDateTimeEdit2).setOnExit([this](QObject* s) { AdrockDateTimeEdit2Exit(s); });
  // The click comes through a Qt signal, not the framework's event hooks, so the handler runs
  // inside runGuarded.
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { nexor::ui::runGuarded([&] { CheckBox1Click(CheckBox1); }); });
  // Changing the company goes through dblEmpresaClick, which may refuse and put the old company
  // back.
  dblEmpresa->onChange = [this] { dblEmpresaClick(dblEmpresa); };
  b_execute->onClick = [this](QObject* s) { b_executeClick(s); };
  // The menu item clicks the button, so F9 and the button always run the same handler.
  Execute1->onClick = [this](QObject*) { b_execute->click(); };
}

void TF_LiberacaoPrecoProduto::CriaGrade() {
  using namespace nexor::ui;
  // The body is a horizontal panel: the grid first, the button column after it; stretch 1 on slot
  // 0 gives the grid all spare width.
  QFrame* corpo = panel(this, "pnlGrade", Qt::Horizontal);
  DTVProduto = make<BandedView>(corpo, "DTVProduto");
  static_cast<QBoxLayout*>(corpo->layout())->setStretch(0, 1);
  const int banda = DTVProduto->addBand("Produtos");
  for (const TColunaPlanilha& c : ColunasPlanilha) DTVProduto->addColumn(banda, c.Campo, c.Titulo, c.Largura);
  // These three columns only show values the code fills; AplicaPesoMinimo can later reopen the
  // weight column.
  for (const char* c : {"DESCRICAO", "PRECO_ANTERIOR", "PESO_MINIMO_LIBERACAO"}) {
    DTVProduto->setColumnReadOnly(c, true);
    DTVProduto->setColumnFocusable(c, false);
  }
  DTVProduto->setCheckColumn("VENDA_LIBERADA");
  DTVProduto->setCheckColumn("ALTERA_COMISSAO");
  // The product code cell gets a button, handled by onButtonClick below.
  DTVProduto->setButtonColumn("CODIGO_PRODUTO");
  DTVProduto->setDataset(&Q_Produtos);
  DTVProduto->setNewItemRow(true, "Clique aqui para incluir um novo registro");
  DTVProduto->setEnterMovesToNextCell(true);
  DTVProduto->setFirstCellOnNewRecord(true);
  DTVProduto->setMinimumHeight(300);
  // The weight column turns teal with white text only while pesoEditavel_ says it can be typed in.
  DTVProduto->onCellStyle() = [this](const CellContext& c, CellStyle& s) {
    if (c.fieldName == "VENDA_LIBERADA") {
      s.background = CorEditavel;  // the box keeps its own colours
    } else if (c.fieldName == "PRECO_LIBERADO" || (c.fieldName == "PESO_MINIMO_LIBERACAO" && pesoEditavel_)) {
      s.background = CorEditavel;
      s.text = QColor(Qt::white);
    } else if (c.fieldName == "ALTERA_COMISSAO" || c.fieldName == "COMISSAO") {
      s.background = CorComissao;
    }
  };
  // Only the product code's verdict reaches the grid; the weight handler's work is done through
  // the dataset and the cell is always accepted.
  DTVProduto->onValidate = [this](const std::string& Campo, const QString& Texto, QString&) {
    if (Campo == "CODIGO_PRODUTO") return DTVProdutoCODIGO_PRODUTOPropertiesValidate(Texto);
    if (Campo == "PESO_MINIMO_LIBERACAO") DTVProdutoPESO_MINIMOPropertiesValidate(Texto);
    return true;
  };
  DTVProduto->onButtonClick = [this](const std::string& Campo) {
    if (Campo == "CODIGO_PRODUTO") DTVProdutoCODIGO_PRODUTOPropertiesButtonClick();
  };
  DTVProduto->onFocusedFieldChanged = [this](const std::string& Campo) { DTVProdutoFocusedItemChanged(Campo); };
  // A double click anywhere on the grid opens the customer look-up.
  DTVProduto->onDblClick = [this](QObject*) { SpeedButton8->click(); };
  // Leaving the grid posts the row being typed, under the header it was typed for; a refused row
  // keeps the focus in the grid.
  events(DTVProduto).setOnExit([this](QObject*) { PostaLinha(); });

  QFrame* botoes = panel(corpo, "pnlBotoes");
  B_Adiciona = speedButton(botoes, "B_Adiciona", "&Incluir", "Incluir");
  B_Exclui = speedButton(botoes, "B_Exclui", "&Excluir", "Excluir");
  b_produtos = speedButton(botoes, "b_produtos", "&Produtos Padrão", "Produtos Padrão");
  static_cast<QBoxLayout*>(botoes->layout())->addStretch(1);
  // Deleting starts disabled; AplicaPermissoes turns it on once a deletable row is current.
  B_Exclui->setEnabled(false);
  B_Adiciona->onClick = [this](QObject* s) { B_AdicionaClick(s); };
  B_Exclui->onClick = [this](QObject* s) { B_ExcluiClick(s); };
  b_produtos->onClick = [this](QObject* s) { b_produtosClick(s); };

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Incluir1 = menuItem(PopupMenu1, "Incluir1", "&Incluir", "Ctrl+Ins");
  Excluir1 = menuItem(PopupMenu1, "Excluir1", "&Excluir", "Ctrl+Del");
  PopupMenu1->addSeparator();
  ProdutosPadrao1 = menuItem(PopupMenu1, "ProdutosPadrao1", "&Produtos Padrão");
  Excluir1->setEnabled(false);
  // The menu items click the buttons, so both paths pass the same permission checks.
  Incluir1->onClick = [this](QObject*) { B_Adiciona->click(); };
  Excluir1->onClick = [this](QObject*) { B_Exclui->click(); };
  ProdutosPadrao1->onClick = [this](QObject*) { b_produtos->click(); };
  AssociaMenu(DTVProduto, PopupMenu1);

  // Status line at the bottom; DTVProdutoFocusedItemChanged writes the forced-sale hint into it.
  Panel1 = label(this, "Panel1", "");
  Panel1->setMinimumHeight(22);
}

// --- helpers -------------------------------------------------------------------------------------

bool TF_LiberacaoPrecoProduto::Editando() const {
  // A row counts as being typed in both Edit and Insert states.
  return Q_Produtos.state() == DatasetState::Edit || Q_Produtos.state() == DatasetState::Insert;
}

void TF_LiberacaoPrecoProduto::PostaLinha() {
  // Posting runs Q_ProdutosBeforePost, which can throw Abort; callers that post first stop there
  // when the row is refused.
  if (Q_Produtos.active() && Editando()) Q_Produtos.post();
}

bool TF_LiberacaoPrecoProduto::LiberaAcordoQuantidade() const {
  // False when the parameters are closed or have no row; otherwise the flag must equal exactly 1.
  return Q_Parametros.active() && !Q_Parametros.isEmpty() &&
         numero(Q_Parametros.fieldByName("LIBERAR_PRECO_ACORDO_QTDE_NEG").value()) == 1;
}

bool TF_LiberacaoPrecoProduto::PodeAdicionar() const {
  // The four keys a written release needs; the payment condition is optional and may stay 0.
  return v_codigo_empresa != 0 && v_codigo_representante != 0 && v_codigo_cliente != 0 &&
         v_sequencial_tabela_preco != 0;
}

bool TF_LiberacaoPrecoProduto::PodeExcluir() const {
  // Needs the same complete header plus a current row whose PADRAO is 0, so rows with a nonzero
  // PADRAO cannot be deleted here.
  return PodeAdicionar() && Q_Produtos.active() && !Q_Produtos.isEmpty() &&
         numero(Q_Produtos.fieldByName("PADRAO").value()) == 0;
}

void TF_LiberacaoPrecoProduto::AplicaPermissoes() {
  const bool adiciona = PodeAdicionar();
  B_Adiciona->setEnabled(adiciona);
  Incluir1->setEnabled(adiciona);
  // Without a complete header a row would be written for no customer, agent or table.
  DTVProduto->setReadOnly(!adiciona);
  const bool exclui = PodeExcluir();
  B_Exclui->setEnabled(exclui);
  Excluir1->setEnabled(exclui);
}

// pesoEditavel_ drives the cell colour in the style hook; update() repaints so the colour follows
// the new state at once.
void TF_LiberacaoPrecoProduto::AplicaPesoMinimo(bool editavel) {
  pesoEditavel_ = editavel;
  DTVProduto->setColumnReadOnly("PESO_MINIMO_LIBERACAO", !editavel);
  DTVProduto->setColumnFocusable("PESO_MINIMO_LIBERACAO", editavel);
  DTVProduto->update();
}

// Reopens Q_Entidade for the code; with no row, Fantasia is cleared and a null Value is returned,
// which the exit handlers pass on to BuscaValor.
Value TF_LiberacaoPrecoProduto::IdEntidade(double Codigo, std::string& Fantasia) {
  Q_Entidade.close();
  Q_Entidade.paramByName("CODIGO_ENTIDADE").setAsFloat(Codigo);
  Q_Entidade.open();
  if (Q_Entidade.isEmpty()) {
    Fantasia.clear();
    return Value();
  }
  Fantasia = Texto(Q_Entidade, "FANTASIA");
  return Q_Entidade.fieldByName("ID_ENTIDADE").value();
}

// The header part is always filled; the product part is read from the current row only when there
// is one, and otherwise keeps the struct's own defaults.
TLiberacaoProduto TF_LiberacaoPrecoProduto::Liberacao() const {
  TLiberacaoProduto L;
  L.CodigoEmpresa = v_codigo_empresa;
  L.CodigoCliente = v_codigo_cliente;
  L.CodigoRepresentante = v_codigo_representante;
  L.SequencialTabelaPreco = v_sequencial_tabela_preco;
  L.SequencialCondicaoPagamento = v_sequencial_condicao_pagamento;
  L.DataVencimento = nexor::ui::fromQDate(AdrockDateTimeEdit1->date());
  L.DataVencimentoFinal = nexor::ui::fromQDate(AdrockDateTimeEdit2->date());
  L.Rede = CheckBox1->isChecked();
  if (!Q_Produtos.active() || Q_Produtos.isEmpty()) return L;
  // The check columns hold 0 or 1 as floats, so the casts to int keep the same values.
  auto valor = [&](const char* c) { return numero(Q_Produtos.fieldByName(c).value()); };
  L.SequencialProduto = valor("SEQUENCIAL_PRODUTO");
  L.PrecoAnterior = valor("PRECO_ANTERIOR");
  L.PrecoLiberado = valor("PRECO_LIBERADO");
  L.PesoMinimoLiberacao = valor("PESO_MINIMO_LIBERACAO");
  L.Comissao = valor("COMISSAO");
  L.AlteraComissao = static_cast<int>(valor("ALTERA_COMISSAO"));
  L.VendaLiberada = static_cast<int>(valor("VENDA_LIBERADA"));
  return L;
}

// --- showing and leaving -------------------------------------------------------------------------

void TF_LiberacaoPrecoProduto::FormShow(QObject*) {
  // The company comes from RetornaEmpresa and both period dates start on the server's date with
  // the time cut off. The grid opens with customer, agent and table still 0 until the header is
  // filled.
  v_codigo_empresa = numero(RetornaEmpresa());
  const QDate hoje = nexor::ui::toQDate(nexor::db::truncDate(DataServidor()));
  AdrockDateTimeEdit1->setDate(hoje);
  AdrockDateTimeEdit2->setDate(hoje);
  QEmpresa.close();
  QEmpresa.open();
  dblEmpresa->reloadList();
  dblEmpresa->setKeyValue(Value(v_codigo_empresa));
  Q_Produtos.close();
  Q_Produtos.open();
  // The focus move is guarded so a failure to focus does not stop the rest of the show.
  if (dblEmpresa->isEnabled()) nexor::ui::runGuarded([&] { setActiveControl(dblEmpresa); });
  Panel1->clear();
}

void TF_LiberacaoPrecoProduto::B_SairClick(QObject* Sender) {
  // A row still being typed is posted before leaving; if the post refuses, the exception skips the
  // base close and the form stays open.
  PostaLinha();
  TF_Single_Form5::B_SairClick(Sender);
}

void TF_LiberacaoPrecoProduto::FormKeyUp(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key != Qt::Key_Tab && Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  // Acts only on a new row: editing an existing row and leaving its commission does not post or
  // append anything.
  if (!teclaNaComissao_ || DTVProduto->focusedField() != "COMISSAO" || Q_Produtos.state() != DatasetState::Insert)
    return;
  teclaNaComissao_ = false;
  // The row is done: it is written and the next one starts on its first cell.
  Q_Produtos.post();
  Q_Produtos.append();
  DTVProduto->tree()->setFocus();
  DTVProduto->setFocusedField("CODIGO_PRODUTO");
}

// --- the header ----------------------------------------------------------------------------------

void TF_LiberacaoPrecoProduto::NumEdit1Exit(QObject*) {
  // The entity is found by its code, then its agent code by the entity's id; the label shows the
  // entity's name even when it is not an agent.
  std::string fantasia;
  const Value id = IdEntidade(NumEdit1->Value(), fantasia);
  // Cleared first so an unknown code leaves the header incomplete and adding disabled.
  v_codigo_representante = 0;
  const Value representante = BuscaValor("NEXOR_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "ID_ENTIDADE", "", id);
  if (!representante.isNull()) {
    v_codigo_representante = numero(representante);
    if (numero(id) != 0 && EntidadeAtiva(numero(id)) == 0) {
      v_codigo_representante = 0;
      // Permissions are applied before the message so the buttons already reflect the cleared
      // agent.
      AplicaPermissoes();
      Recusa(MSG_PlanilhaAgenteInativo, nexor::ui::MessageKind::Error);
    }
  }
  Label2->setText(Nome(fantasia));
  AplicaPermissoes();
}

void TF_LiberacaoPrecoProduto::NumEdit2Exit(QObject*) {
  std::string fantasia;
  const Value id = IdEntidade(NumEdit2->Value(), fantasia);
  v_codigo_cliente = 0;
  const Value cliente = BuscaValor("NEXOR_FIN.CLIENTE", "CODIGO_CLIENTE", "ID_ENTIDADE", "", id);
  if (!cliente.isNull()) v_codigo_cliente = numero(cliente);
  Label5->setText(Nome(fantasia));
  AplicaPermissoes();
  // Leaving the edit empty asks for nothing.
  if (NumEdit2->Value() == 0) return;
  if (numero(id) != 0 && EntidadeAtiva(numero(id)) == 0) {
    v_codigo_cliente = 0;
    AplicaPermissoes();
    Recusa(MSG_PlanilhaClienteInativo, nexor::ui::MessageKind::Error);
  }
  // The customer's first agent is taken, put in the agent edit and run through NumEdit1Exit as if
  // typed.
  auto agentes = AbreConsulta(SQL_PlanilhaRepresentantesCliente, {{"CODIGO_CLIENTE", Value(v_codigo_cliente)}});
  if (agentes->isEmpty()) Recusa(MSG_ClienteSemRepresentante, nexor::ui::MessageKind::Error);
  NumEdit1->SetValue(numero(agentes->fieldByName("CODIGO_ENTIDADE").value()));
  NumEdit1Exit(NumEdit1);
  // Then the agent's first table for the company is filled in, or a blank that NumEdit3Exit
  // answers with the customer's own table.
  auto tabelas = AbreConsulta(
      SQL_PlanilhaTabelasRepresentante,
      {{"CODIGO_REPRESENTANTE", Value(v_codigo_representante)}, {"CODIGO_EMPRESA", Value(v_codigo_empresa)}});
  NumEdit3->setText(tabelas->isEmpty() ? QString() : Nome(Texto(*tabelas, "NUMERO_TABELA")));
  NumEdit3Exit(NumEdit3);
}

void TF_LiberacaoPrecoProduto::NumEdit3Exit(QObject*) {
  // Example: a known number with TIPO_PRECO 'UN' sets the table, clears and disables the
  // condition, and sets its sequence to 0; any other price type fills the customer's condition and
  // resolves it through NumEdit4Exit.
  v_sequencial_tabela_preco = 0;
  auto tabela = AbreConsulta(SQL_PlanilhaTabela, {{"CODIGO_EMPRESA", Value(v_codigo_empresa)},
                                                  {"NUMERO_TABELA", Value(NumEdit3->text().toStdString())}});
  if (!tabela->isEmpty()) {
    v_sequencial_tabela_preco = numero(campo(*tabela, "SEQUENCIAL_TABELA_PRECO"));
    Label6->setText(Nome(Texto(*tabela, "DESCRICAO")));
    // The table's unit variation is kept for Q_ProdutosAfterOpen, which uses it to relabel and
    // reopen the weight column.
    v_variacao_unidade_vendida = numero(campo(*tabela, "VARIACAO_UNIDADE_VENDIDA"));
    AplicaPermissoes();
    if (Texto(*tabela, "TIPO_PRECO") != "UN") {
      NumEdit4->setEnabled(true);
      SpeedButton4->setEnabled(true);
      auto condicao = AbreConsulta(SQL_PlanilhaCondicaoCliente, {{"CODIGO_CLIENTE", Value(v_codigo_cliente)}});
      NumEdit4->setText(condicao->isEmpty() ? QString() : Nome(Texto(*condicao, "CODIGO_CONDICAO_PAGAMENTO")));
      // The grid is reloaded only if NumEdit4Exit resolves the condition; the 'UN' branch and the
      // fallback below do not reload.
      NumEdit4Exit(NumEdit4);
    } else {
      NumEdit4->clear();
      NumEdit4->setEnabled(false);
      SpeedButton4->setEnabled(false);
      Label9->clear();
      v_sequencial_condicao_pagamento = 0;
    }
    return;
  }
  // An unknown number falls back on the customer's own table, with that table's quantity rule.
  auto propria = AbreConsulta(SQL_PlanilhaTabelaCliente, {{"CODIGO_CLIENTE", Value(v_codigo_cliente)}});
  // With no own table the sequence stays 0, so PodeAdicionar is false and the grid turns
  // read-only.
  if (propria->isEmpty()) {
    NumEdit3->clear();
    Label6->clear();
  } else {
    v_sequencial_tabela_preco = numero(campo(*propria, "SEQUENCIAL_TABELA_PRECO"));
    NumEdit3->setText(Nome(Texto(*propria, "NUMERO_TABELA")));
    Label6->setText(Nome(Texto(*propria, "DESCRICAO")));
    v_variacao_unidade_vendida = numero(campo(*propria, "VARIACAO_UNIDADE_VENDIDA"));
  }
  AplicaPermissoes();
}

void TF_LiberacaoPrecoProduto::NumEdit4Exit(QObject*) {
  // Zeroed first, so a blank, unknown or refused code always leaves no condition in the header.
  v_sequencial_condicao_pagamento = 0;
  const std::string codigo = nexor::text::trim(NumEdit4->text().toStdString());
  if (codigo.empty()) return;
  const Value condicao = BuscaValor("NEXOR_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                    "CODIGO_CONDICAO_PAGAMENTO", "", Value(codigo));
  // An unknown code keeps its text in the edit; the exit lambda in CriaCabecalho then holds the
  // focus there.
  if (condicao.isNull()) {
    nexor::ui::messageBox(MSG_CondicaoNaoCadastrada, "Atenção", nexor::ui::MessageKind::Warning,
                          nexor::ui::buttons::Ok);
    return;
  }
  v_sequencial_condicao_pagamento = numero(condicao);
  // A condition the customer's table does not accept is cleared with a warning; only an accepted
  // one gets its description and reloads the grid.
  if (!CondicaoValidaTabela(*Data_Base(), Value(v_codigo_cliente), Value(v_sequencial_condicao_pagamento),
                            Value(v_sequencial_tabela_preco), SQL_PlanilhaCondicaoTabela)) {
    v_sequencial_condicao_pagamento = 0;
    Label9->clear();
    nexor::ui::messageDlg(MSG_LiberacaoCondicaoTabela, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
    return;
  }
  Label9->setText(Nome(BuscaValor("NEXOR_VEN.CONDICAO_PAGAMENTO", "DESCRICAO", "SEQUENCIAL_CONDICAO_PAGAMENTO", "",
                                  Value(v_sequencial_condicao_pagamento))
                           .toText()));
  b_executeClick(b_execute);
}

void TF_LiberacaoPrecoProduto::SpeedButton2Click(QObject*) {
  // The edit takes the focus before the look-up, so the focus is there whether the user picks a
  // row or cancels.
  setActiveControl(NumEdit1);
  const Value codigo = F_PesquisaGlobal5->Open(
      SQL_PlanilhaPesquisaRepresentante, {{"CODIGO_CLIENTE", Value(v_codigo_cliente)}}, 1, 2, 3, pgStyle::pgWordSearch);
  // A null result means the look-up was cancelled; the header is left as it was.
  if (codigo.isNull()) return;
  NumEdit1->SetValue(numero(codigo));
  NumEdit1Exit(NumEdit1);
}

void TF_LiberacaoPrecoProduto::SpeedButton8Click(QObject*) {
  setActiveControl(NumEdit2);
  const Value codigo = F_PesquisaGlobal5->Open(SQL_PlanilhaPesquisaCliente, 1, 2, 3, pgStyle::pgWordSearch);
  if (codigo.isNull()) return;
  NumEdit2->SetValue(numero(codigo));
  NumEdit2Exit(NumEdit2);
}

void TF_LiberacaoPrecoProduto::SpeedButton3Click(QObject*) {
  setActiveControl(NumEdit3);
  const Value tabela = F_PesquisaGlobal5->Open(
      SQL_PlanilhaPesquisaTabela,
      {{"CODIGO_REPRESENTANTE", Value(v_codigo_representante)}, {"CODIGO_EMPRESA", Value(v_codigo_empresa)}}, 1, 1, 3,
      pgStyle::pgWordSearch);
  if (tabela.isNull()) return;
  // The table look-up returns the table's number as text, which goes through the same path as
  // typing it.
  NumEdit3->setText(Nome(tabela.toText()));
  NumEdit3Exit(NumEdit3);
}

void TF_LiberacaoPrecoProduto::SpeedButton4Click(QObject*) {
  setActiveControl(NumEdit4);
  const Value codigo = F_PesquisaGlobal5->Open(
      SQL_PlanilhaPesquisaCondicao,
      {{"CODIGO_CLIENTE", Value(v_codigo_cliente)}, {"SEQUENCIAL_TABELA_PRECO", Value(v_sequencial_tabela_preco)}}, 2,
      1, 3, pgStyle::pgWordSearch);
  if (codigo.isNull()) return;
  NumEdit4->setText(Nome(codigo.toText()));
  NumEdit4Exit(NumEdit4);
}

void TF_LiberacaoPrecoProduto::dblEmpresaClick(QObject*) {
  // A row being typed is written for the company it was typed under; the writes follow the
  // company the grid shows.
  try {
    PostaLinha();
  } catch (...) {
    // A refused row puts the combo back on the company the row was typed under, and the exception
    // goes on to the caller.
    dblEmpresa->setKeyValue(Value(v_codigo_empresa));
    throw;
  }
  // Only after the pending row is written does the header take the new company, and the grid
  // reloads for it.
  v_codigo_empresa = numero(dblEmpresa->keyValue());
  b_executeClick(b_execute);
}

void TF_LiberacaoPrecoProduto::AdrockDateTimeEdit1Exit(QObject*) {
  // The rows shown are those of the period the posts write.
  if (nexor::ui::fromQDate(AdrockDateTimeEdit1->date()).days != inicioCarregado_) b_executeClick(b_execute);
}

void TF_LiberacaoPrecoProduto::AdrockDateTimeEdit2Exit(QObject*) { b_executeClick(b_execute); }

void TF_LiberacaoPrecoProduto::CheckBox1Click(QObject*) {
  // The weight column is editable only with the network box off and the company's agreement flag
  // on.
  AplicaPesoMinimo(!CheckBox1->isChecked() && LiberaAcordoQuantidade());
}

void TF_LiberacaoPrecoProduto::b_executeClick(QObject*) {
  // A refused post throws out of here before the close, so a refused row is never lost by a
  // reload.
  PostaLinha();
  Q_Produtos.close();
  Q_Produtos.open();
}

void TF_LiberacaoPrecoProduto::b_produtosClick(QObject*) {
  PostaLinha();
  {
    TF_LiberacaoPrecoProdutoPadrao padrao(this);
    padrao.showModal();
  }
  b_executeClick(b_execute);
}

// --- the grid's dataset --------------------------------------------------------------------------

void TF_LiberacaoPrecoProduto::Q_ProdutosBeforeOpen(nexor::db::Dataset&) {
  // Binds the whole header, so every reload shows exactly the rows of the customer, agent, table,
  // condition and period on screen.
  auto poe = [&](const char* nome, double valor) { Q_Produtos.paramByName(nome).setAsFloat(valor); };
  poe("empresa", v_codigo_empresa);
  poe("representante", v_codigo_representante);
  poe("cliente", v_codigo_cliente);
  poe("tabela_preco", v_sequencial_tabela_preco);
  poe("condicao_pagamento", v_sequencial_condicao_pagamento);
  const nexor::db::DateTime inicio = nexor::ui::fromQDate(AdrockDateTimeEdit1->date());
  // Remembered as a day count for AdrockDateTimeEdit1Exit to compare against.
  inicioCarregado_ = inicio.days;
  Q_Produtos.paramByName("data_vencimento").setAsDateTime(inicio);
  Q_Produtos.paramByName("data_vencimento_final").setAsDateTime(nexor::ui::fromQDate(AdrockDateTimeEdit2->date()));
  // The parameters are reopened with each grid open, so LiberaAcordoQuantidade always reads the
  // current company's flag.
  Q_Parametros.close();
  Q_Parametros.paramByName("codigo_empresa").setAsFloat(v_codigo_empresa);
  Q_Parametros.open();
}

void TF_LiberacaoPrecoProduto::Q_ProdutosAfterOpen(nexor::db::Dataset& DataSet) {
  AplicaPermissoes();
  for (const char* c : {"PRECO_ANTERIOR", "PRECO_LIBERADO", "COMISSAO"})
    DataSet.fieldByName(c).setDisplayFormat(",0.00");
  nexor::db::Field& peso = DataSet.fieldByName("PESO_MINIMO_LIBERACAO");
  peso.setDisplayFormat(",0.000");
  const bool acordo = !CheckBox1->isChecked() && LiberaAcordoQuantidade();
  // Example: variation 2 with no agreement makes the weight editable and keeps its caption;
  // variation 1 relabels it Qtde Prevista and shows whole numbers.
  AplicaPesoMinimo(acordo || v_variacao_unidade_vendida != 0);
  if (v_variacao_unidade_vendida == 1) {
    DTVProduto->setColumnCaption("PESO_MINIMO_LIBERACAO", "Qtde Prevista");
    peso.setDisplayFormat(",0");
  } else if (acordo) {
    DTVProduto->setColumnCaption("PESO_MINIMO_LIBERACAO", "Peso Mínimo");
  }
}

// PodeExcluir depends on the current row's PADRAO, so every cursor move recomputes the buttons.
void TF_LiberacaoPrecoProduto::Q_ProdutosAfterScroll(nexor::db::Dataset&) { AplicaPermissoes(); }

void TF_LiberacaoPrecoProduto::Q_ProdutosAfterInsert(nexor::db::Dataset& DataSet) {
  // A new row starts deletable, with both boxes off, before the user types anything.
  DataSet.fieldByName("PADRAO").setValue(Value(0));
  DataSet.fieldByName("ALTERA_COMISSAO").setValue(Value(0));
  DataSet.fieldByName("VENDA_LIBERADA").setValue(Value(0));
  AplicaPermissoes();
}

void TF_LiberacaoPrecoProduto::Q_ProdutosBeforePost(nexor::db::Dataset& DataSet) {
  // A row without a product is dropped, silently.
  if (vazio(DataSet.fieldByName("CODIGO_PRODUTO").value()) || DataSet.fieldByName("SEQUENCIAL_PRODUTO").isNull()) {
    DataSet.cancel();
    throw nexor::db::Abort();
  }
  // With no released price the commission and its box are cleared before the check, so they are
  // not written.
  if (numero(DataSet.fieldByName("PRECO_LIBERADO").value()) == 0) {
    DataSet.fieldByName("COMISSAO").setValue(Value(0));
    DataSet.fieldByName("ALTERA_COMISSAO").setValue(Value(0));
  }
  // The cursor is on the row being posted, so Liberacao reads its values together with the header.
  TLiberacaoProduto L = Liberacao();
  const TVerificacaoFaixa r = VerificaLinhaPlanilha(*Data_Base(), L);
  // A non-empty refusal is shown as an error or a warning by r.Erro; the out-of-range flag is
  // written with the release under the next sequence number.
  if (!r.Recusa.empty()) Recusa(r.Recusa, r.Erro ? nexor::ui::MessageKind::Error : nexor::ui::MessageKind::Warning);
  L.ForaAlcada = r.ForaAlcada;
  GravaLiberacao(*Data_Base(), L, ProximoSequencial("NEXOR_VEN.SQ_LIBERACAO_PRECO"));
}

// --- the rows ------------------------------------------------------------------------------------

void TF_LiberacaoPrecoProduto::B_AdicionaClick(QObject*) {
  // The row being typed is posted before a new one is appended, so only one unposted row exists at
  // a time.
  if (!PodeAdicionar()) return;
  PostaLinha();
  Q_Produtos.append();
  DTVProduto->tree()->setFocus();
}

void TF_LiberacaoPrecoProduto::B_ExcluiClick(QObject*) {
  if (!PodeExcluir()) return;
  if (nexor::ui::messageDlg(MSG_DesejaExcluirRegistro, nexor::ui::MessageKind::Confirmation,
                            nexor::ui::buttons::YesNo) != nexor::ui::ModalResult::Yes)
    return;
  // A row being typed has nothing written yet: dropping it is all, and the row the cursor falls
  // back on is not the one the user asked to delete.
  if (Q_Produtos.state() == DatasetState::Insert) {
    Q_Produtos.cancel();
    AplicaPermissoes();
    return;
  }
  // A row being edited is written first, and the permission is checked again on the row now
  // current.
  PostaLinha();
  if (!PodeExcluir()) return;
  const TLiberacaoProduto L = Liberacao();
  // A non-empty text from RecusaPeriodo means the period refuses the delete; the releases of the
  // current row and header are then deleted and the grid reloaded.
  const std::string periodo = RecusaPeriodo(L.DataVencimento, L.DataVencimentoFinal);
  if (!periodo.empty()) Recusa(periodo);
  ExcluiLiberacoes(*Data_Base(), L);
  b_executeClick(b_execute);
}

void TF_LiberacaoPrecoProduto::carregaProdutoLinha() {
  // The product is looked up by the typed code under the whole header and the start date.
  auto produto = AbreConsulta(SQL_PlanilhaProdutoLinha,
                              {{"codigo_produto", Q_Produtos.fieldByName("CODIGO_PRODUTO").value()},
                               {"tabela_preco", Value(v_sequencial_tabela_preco)},
                               {"empresa", Value(v_codigo_empresa)},
                               {"cliente", Value(v_codigo_cliente)},
                               {"condicao_pagamento", Value(v_sequencial_condicao_pagamento)},
                               {"data_vencimento", Value(nexor::ui::fromQDate(AdrockDateTimeEdit1->date()))}});
  if (produto->isEmpty()) {
    nexor::ui::messageDlg(MSG_ProdutoNaoEncontrado, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
    // What posting a row without a product does: a new row goes, an existing one gets its values
    // back.
    Q_Produtos.cancel();
    return;
  }
  // Example: changing the product of an existing row takes the new description and table price and
  // zeroes its released price, commission and box.
  Q_Produtos.fieldByName("DESCRICAO").setValue(campo(*produto, "DESCRICAO"));
  Q_Produtos.fieldByName("SEQUENCIAL_PRODUTO").setValue(campo(*produto, "SEQUENCIAL_PRODUTO"));
  Q_Produtos.fieldByName("PRECO_ANTERIOR").setValue(campo(*produto, "PRECO_ANTERIOR"));
  for (const char* c : {"PRECO_LIBERADO", "COMISSAO", "ALTERA_COMISSAO"}) Q_Produtos.fieldByName(c).setValue(Value(0));
}

void TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTOPropertiesButtonClick() {
  // Without a complete header the look-up does not open.
  if (!PodeAdicionar()) return;
  const Value codigo = F_PesquisaGlobal5->Open(SQL_PesquisaProdutoForaPadrao, 1, 2, 1, pgStyle::pgWordSearch);
  if (codigo.isNull()) return;
  // A picked product goes into a new row when the grid is empty, otherwise into the current row.
  if (!Editando()) {
    if (Q_Produtos.isEmpty())
      Q_Produtos.append();
    else
      Q_Produtos.edit();
  }
  Q_Produtos.fieldByName("CODIGO_PRODUTO").setAsString(codigo.toText());
  carregaProdutoLinha();
}

bool TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTOPropertiesValidate(const QString& DisplayValue) {
  // The row's product is read here; the grid writes nothing more.
  DTVProduto->markCellHandled();
  // The cell's text is trimmed before the lookup; the answer is always true, even when the product
  // is not found and the row is cancelled.
  if (!Editando()) Q_Produtos.edit();
  Q_Produtos.fieldByName("CODIGO_PRODUTO").setAsString(nexor::text::trim(DisplayValue.toStdString()));
  carregaProdutoLinha();
  return true;
}

void TF_LiberacaoPrecoProduto::DTVProdutoPESO_MINIMOPropertiesValidate(const QString& DisplayValue) {
  // Acts only when the weight column holds the expected quantity, i.e. the table's variation is
  // exactly 1.
  if (v_variacao_unidade_vendida != 1) return;
  if (!Editando()) Q_Produtos.edit();
  // Blank or unreadable text counts as quantity 0; a condition of 0 is passed as null.
  const double q = nexor::db::strToFloat(nexor::text::trim(DisplayValue.toStdString())).value_or(0);
  const auto preco =
      PrecoTabela(*Data_Base(), Value(v_sequencial_tabela_preco), campo(Q_Produtos, "SEQUENCIAL_PRODUTO"),
                  v_sequencial_condicao_pagamento == 0 ? Value() : Value(v_sequencial_condicao_pagamento), q,
                  SQL_PlanilhaPrecoTabela);
  // Example: typing 12 with a price found for that quantity sets PRECO_ANTERIOR to it and stores
  // 12; with no price, nothing is written here.
  if (!preco) return;
  Q_Produtos.fieldByName("PRECO_ANTERIOR").setValue(Value(preco->Preco));
  Q_Produtos.fieldByName("PESO_MINIMO_LIBERACAO").setValue(Value(q));
}

void TF_LiberacaoPrecoProduto::DTVProdutoFocusedItemChanged(const std::string& Campo) {
  // The hint shows only while the forced-sale cell has the focus and is cleared on any other cell.
  Panel1->setText(Campo == "VENDA_LIBERADA" ? QString::fromUtf8(MSG_ForcarVendaLiberada) : QString());
}
