/*
 * The editor of one price release. It has no dataset of its own: every control is bound to the
 * list's DS_MainTable and writes the list's current record. Each code field's exit handler looks
 * its code up, fills the names that depend on it, and refuses unknown or inactive entries. The
 * handlers chain: agent and customer suggest a table and a condition, the table enables the
 * condition and the quantity, and product, date and quantity re-read the table price. When an
 * order's context is queued in vLiberacaoTelaPedido, FormShow replays those same handlers with its
 * values and then locks everything but the released price.
 */
#include "sales/orders/prices/U_LiberacaoPrecoDetalhe.h"

#include <QApplication>
#include <QHBoxLayout>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/prices/U_LiberacaoPreco.h"
#include "sales/orders/prices/U_LiberacaoPrecoSQL.h"

using nexor::db::DatasetState;
using nexor::db::Value;

namespace {

// The platform's colours of a field: editable (window), locked (button face), and the menu colour
// of a condition that a single-price table does not take.
enum class CorLiberacao { Janela, Botao, Menu };

// Only the Base role changes: Janela takes the application's Base colour, Botao its Button colour
// and Menu its Window colour. Every other role keeps the widget's own.
void PintaLiberacao(QWidget* w, CorLiberacao c) {
  const QPalette padrao = QApplication::palette();
  QPalette p = w->palette();
  p.setColor(QPalette::Base, padrao.color(c == CorLiberacao::Janela  ? QPalette::Base
                                          : c == CorLiberacao::Botao ? QPalette::Button
                                                                     : QPalette::Window));
  w->setPalette(p);
}

// A label of the editor's left column.
QLabel* rotuloLiberacao(QWidget* pai, const char* nome, const char* texto) {
  QLabel* l = nexor::ui::label(pai, nome, texto);
  l->setMinimumWidth(140);
  return l;
}

QFrame* linhaLiberacao(QWidget* pai, const char* nome) { return nexor::ui::panel(pai, nome, Qt::Horizontal); }
// The cast assumes a row built by linhaLiberacao, whose layout is horizontal; the stretch keeps
// the controls packed to the left.
void fimDaLinhaLiberacao(QFrame* l) { static_cast<QHBoxLayout*>(l->layout())->addStretch(); }

// A width of 0 leaves the control's width free, as textoLiberacao uses it.
template <class T>
T* campoDadosLiberacao(QWidget* pai, const char* nome, nexor::db::DataSource* ds, const char* campo, int largura) {
  auto* e = nexor::ui::make<T>(pai, nome);
  e->setDataSource(ds);
  e->setDataField(campo);
  if (largura) e->setFixedWidth(largura);
  return e;
}

nexor::ui::DbLabel* textoLiberacao(QWidget* pai, const char* nome, nexor::db::DataSource* ds, const char* campo) {
  auto* t = campoDadosLiberacao<nexor::ui::DbLabel>(pai, nome, ds, campo, 0);
  t->setMinimumWidth(320);
  return t;
}

nexor::ui::DbCurrencyEdit* valorLiberacao(QWidget* pai, const char* nome, nexor::db::DataSource* ds, const char* campo,
                                          int decimais) {
  // The decimal count is a constructor argument, so this control is built with new rather than
  // through make.
  auto* e = new nexor::ui::DbCurrencyEdit(pai, nome, decimais);
  nexor::ui::place(e, nome);
  e->setDataSource(ds);
  e->setDataField(campo);
  e->setFixedWidth(120);
  e->setAlignment(Qt::AlignRight);
  return e;
}

// Zero becomes NULL. For example, an order context with CODIGO_CLIENTE 0 leaves the customer code
// empty instead of looking up customer 0.
Value numeroOuNuloLiberacao(double v) { return v == 0 ? Value() : Value(v); }

// The names of a look-up row: its panel, caption, code edit, look-up button and the text with the
// name the code finds.
struct TNomesPesquisaLiberacao {
  const char *Linha, *Rotulo, *Titulo, *Edit, *Campo, *Botao, *Dica, *Texto, *CampoTexto;
};
struct TLinhaPesquisaLiberacao {
  nexor::ui::DbEdit* Edit;
  nexor::ui::SpeedButton* Botao;
  nexor::ui::DbLabel* Texto;
};
// One row holds a 140-wide caption, a 90-wide code edit, a "..." button with its hint and the text
// that shows the found name.
TLinhaPesquisaLiberacao linhaPesquisaLiberacao(QWidget* pai, nexor::db::DataSource* ds,
                                               const TNomesPesquisaLiberacao& n) {
  QFrame* l = linhaLiberacao(pai, n.Linha);
  rotuloLiberacao(l, n.Rotulo, n.Titulo);
  TLinhaPesquisaLiberacao r;
  r.Edit = campoDadosLiberacao<nexor::ui::DbEdit>(l, n.Edit, ds, n.Campo, 90);
  r.Botao = nexor::ui::speedButton(l, n.Botao, "...", n.Dica);
  r.Texto = textoLiberacao(l, n.Texto, ds, n.CampoTexto);
  fimDaLinhaLiberacao(l);
  return r;
}

}  // namespace

// Lista owns this editor and outlives it, so the reference and the controls bound to
// Lista.DS_MainTable stay valid for the editor's whole life.
TF_LiberacaoPrecoDetalhe::TF_LiberacaoPrecoDetalhe(TF_LiberacaoPreco& Lista, QWidget* parent)
    : TF_DetailGrid5(parent, "F_LiberacaoPrecoDetalhe"), Lista(Lista), Q_Entidade(Data_Base()) {
  using namespace nexor::ui;
  setWindowTitle("Detalhes da Liberação de Preço");
  Q_Entidade.setName("Q_Entidade");
  Q_Entidade.sql().setText(SQL_LiberacaoEntidade);
  nexor::db::DataSource* ds = &Lista.DS_MainTable;

  Panel1 = panel(this, "Panel1");
  TLinhaPesquisaLiberacao r = linhaPesquisaLiberacao(
      Panel1, ds,
      {"pnlRepresentante", "lblRepresentante", "Representante", "DBEdit3", "CODIGO_ENTIDADE_REPRESENTANTE",
       "SpeedButton2", "Pesquisa Representantes", "DBText3", "Representante"});
  // Comma expressions: three assignments taken from one row result.
  DBEdit3 = r.Edit, SpeedButton2 = r.Botao, DBText3 = r.Texto;
  r = linhaPesquisaLiberacao(Panel1, ds,
                             {"pnlCliente", "lblCliente", "Cliente", "DBEdit1", "CODIGO_ENTIDADE_CLIENTE",
                              "SpeedButton8", "Pesquisa Clientes", "DBText1", "Cliente"});
  DBEdit1 = r.Edit, SpeedButton8 = r.Botao, DBText1 = r.Texto;
  r = linhaPesquisaLiberacao(Panel1, ds,
                             {"pnlTabela", "lblTabela", "Tabela de Preço", "DBEdit5", "Número Tabela", "SpeedButton3",
                              "Pesquisa Tabela de Preços", "DBText5", "Tabela Preço"});
  DBEdit5 = r.Edit, SpeedButton3 = r.Botao, DBText5 = r.Texto;
  r = linhaPesquisaLiberacao(Panel1, ds,
                             {"pnlCondicao", "lblCondicao", "Condição", "DBEdit6", "CODIGO_CONDICAO_PAGAMENTO",
                              "SpeedButton4", "Pesquisa Condições de Pagamento", "DBText6", "Condição Pagamento"});
  DBEdit6 = r.Edit, SpeedButton4 = r.Botao, DBText6 = r.Texto;
  r = linhaPesquisaLiberacao(Panel1, ds,
                             {"pnlProduto", "lblProduto", "Produto", "DBEdit2", "CODIGO_PRODUTO", "SpeedButton1",
                              "Pesquisa Produtos", "DBText2", "Produto"});
  DBEdit2 = r.Edit, SpeedButton1 = r.Botao, DBText2 = r.Texto;
  QFrame* l = linhaLiberacao(Panel1, "pnlData");
  rotuloLiberacao(l, "lblData", "Data");
  AdrockDBDateTimeEdit1 = campoDadosLiberacao<DbDateEdit>(l, "AdrockDBDateTimeEdit1", ds, "Data", 100);
  ckhLiberarRede = dbCheckBox(l, "ckhLiberarRede", "Liberar Rede", ds, "REDE");
  fimDaLinhaLiberacao(l);

  Panel2 = panel(this, "Panel2", Qt::Horizontal);
  rotuloLiberacao(Panel2, "lblQuantidadePrevista", "Quantidade Prevista");
  DBEdit9 = campoDadosLiberacao<DbEdit>(Panel2, "DBEdit9", ds, "PESO_MINIMO_LIBERACAO", 120);
  DBEdit9->setAlignment(Qt::AlignRight);
  fimDaLinhaLiberacao(Panel2);

  Panel3 = panel(this, "Panel3");
  l = linhaLiberacao(Panel3, "pnlPrecoAnterior");
  rotuloLiberacao(l, "lblPrecoAnterior", "Preço Anterior");
  DBText4 = textoLiberacao(l, "DBText4", ds, "Preço Anterior");
  fimDaLinhaLiberacao(l);
  l = linhaLiberacao(Panel3, "pnlPrecoLiberado");
  Label6 = rotuloLiberacao(l, "Label6", "Preço Liberado");
  DBEdit4 = valorLiberacao(l, "DBEdit4", ds, "Preço Liberado", 4);
  DBChk_VendaLiberada = dbCheckBox(l, "DBChk_VendaLiberada", "Forçar Venda Liberada", ds, "VENDA_LIBERADA");
  DBChk_VendaLiberada->setToolTip(
      "A venda para o produto ficará liberada, independentemente de estar bloqueada na tabela de preços");
  fimDaLinhaLiberacao(l);
  l = linhaLiberacao(Panel3, "pnlComissao");
  rotuloLiberacao(l, "lblComissao", "Comissão");
  DBEdit7 = valorLiberacao(l, "DBEdit7", ds, "COMISSAO", 2);
  AdrockDBCheckBox1 = dbCheckBox(l, "AdrockDBCheckBox1", "Altera Comissão", ds, "ALTERA_COMISSAO");
  fimDaLinhaLiberacao(l);
  l = linhaLiberacao(Panel3, "pnlPrecoCustoAnterior");
  rotuloLiberacao(l, "lblPrecoCustoAnterior", "Preço Custo Anterior");
  DBText8 = textoLiberacao(l, "DBText8", ds, "PRECO_CUSTO_ANTERIOR");
  fimDaLinhaLiberacao(l);
  l = linhaLiberacao(Panel3, "pnlPrecoCustoLiberado");
  rotuloLiberacao(l, "lblPrecoCustoLiberado", "Preço Custo Liberado");
  DBEdit8 = valorLiberacao(l, "DBEdit8", ds, "PRECO_CUSTO_LIBERADO", 4);
  cxDBCheckBox1 = dbCheckBox(l, "cxDBCheckBox1", "Altera Preço Custo", ds, "ALTERA_PRECO_CUSTO");
  fimDaLinhaLiberacao(l);
  l = linhaLiberacao(Panel3, "pnlUsuario");
  rotuloLiberacao(l, "lblUsuario", "Usuário Liberação");
  DBText7 = textoLiberacao(l, "DBText7", ds, "Usuário Liberação");
  fimDaLinhaLiberacao(l);
  // The stretch keeps the three panels at the top of the form.
  static_cast<QBoxLayout*>(layout())->addStretch();
  FirstTabField = DBEdit3;

  struct TPesquisa {
    DbEdit* Edit;
    SpeedButton* Botao;
    void (TF_LiberacaoPrecoDetalhe::*Clique)(QObject*);
    void (TF_LiberacaoPrecoDetalhe::*Saida)(QObject*);
  };
  // The five look-up rows are wired alike: the button runs the row's look-up, and leaving the edit
  // runs the row's check.
  const TPesquisa pesquisas[] = {
      {DBEdit1, SpeedButton8, &TF_LiberacaoPrecoDetalhe::SpeedButton8Click, &TF_LiberacaoPrecoDetalhe::DBEdit1Exit},
      {DBEdit2, SpeedButton1, &TF_LiberacaoPrecoDetalhe::SpeedButton1Click, &TF_LiberacaoPrecoDetalhe::DBEdit2Exit},
      {DBEdit3, SpeedButton2, &TF_LiberacaoPrecoDetalhe::SpeedButton2Click, &TF_LiberacaoPrecoDetalhe::DBEdit3Exit},
      {DBEdit5, SpeedButton3, &TF_LiberacaoPrecoDetalhe::SpeedButton3Click, &TF_LiberacaoPrecoDetalhe::DBEdit5Exit},
      {DBEdit6, SpeedButton4, &TF_LiberacaoPrecoDetalhe::SpeedButton4Click, &TF_LiberacaoPrecoDetalhe::DBEdit6Exit},
  };
  for (const TPesquisa& p : pesquisas) {
    // The member-function pointer is captured by value, because the pesquisas array ends with the
    // constructor.
    p.Botao->onClick = [this, c = p.Clique](QObject* s) { (this->*c)(s); };
    events(p.Edit).setOnExit([this, x = p.Saida](QObject* s) { (this->*x)(s); });
    // F3 clicks the row's look-up while it is enabled.
    events(p.Edit).onKeyDown = [b = p.Botao](QObject*, int& key, Qt::KeyboardModifiers) {
      if (key != Qt::Key_F3 || !b->isEnabled()) return;
      // Zeroing the key keeps the edit from handling F3 itself.
      key = 0;
      b->click();
    };
  }
  events(DBEdit4).setOnExit([this](QObject* s) { DBEdit4Exit(s); });
  events(DBEdit9).setOnExit([this](QObject* s) { DBEdit9Exit(s); });
  events(AdrockDBDateTimeEdit1).setOnExit([this](QObject* s) { AdrockDBDateTimeEdit1Exit(s); });
  // Only the user's clicks: a box the record shows changes no other control.
  connect(AdrockDBCheckBox1, &QCheckBox::clicked, this,
          [this] { runGuarded([&] { AdrockDBCheckBox1Click(AdrockDBCheckBox1); }); });
  connect(cxDBCheckBox1, &QCheckBox::clicked, this, [this] { runGuarded([&] { cxDBCheckBox1Click(cxDBCheckBox1); }); });
}

// Deleting the panels removes every control in them, while the form's base part still exists.
TF_LiberacaoPrecoDetalhe::~TF_LiberacaoPrecoDetalhe() {
  // The controls follow the list's record: they go while the form is whole.
  delete Panel1;
  delete Panel2;
  delete Panel3;
}

// --- helpers -------------------------------------------------------------------------------------

Value TF_LiberacaoPrecoDetalhe::Campo(const char* Nome) const {
  // Yields NULL when there is no dataset, when it is closed or when the field is missing, so
  // callers treat all three as an empty field.
  const nexor::db::Field* f = MainTable && MainTable->active() ? MainTable->findField(Nome) : nullptr;
  return f ? f->value() : Value();
}

void TF_LiberacaoPrecoDetalhe::Define(const char* Nome, const Value& Valor) {
  MainTable->fieldByName(Nome).setValue(Valor);
}

bool TF_LiberacaoPrecoDetalhe::Editando() const {
  return MainTable && (MainTable->state() == DatasetState::Edit || MainTable->state() == DatasetState::Insert);
}

bool TF_LiberacaoPrecoDetalhe::Inserindo() const { return MainTable && MainTable->state() == DatasetState::Insert; }

// Closed and reopened so each call runs with the new code. NULL means no entity has that code.
Value TF_LiberacaoPrecoDetalhe::IdEntidade(const Value& Codigo) {
  Q_Entidade.close();
  Q_Entidade.paramByName("CODIGO_ENTIDADE").setValue(Codigo);
  Q_Entidade.open();
  return Q_Entidade.isEmpty() ? Value() : Q_Entidade.fieldByName("ID_ENTIDADE").value();
}

// Only the product and the price have a control to focus. Any other field, or a disabled or hidden
// control, leaves the focus where it is.
void TF_LiberacaoPrecoDetalhe::FocaCampo(TRecusaLiberacao::Foco Campo) {
  QWidget* w = Campo == TRecusaLiberacao::Foco::Produto ? static_cast<QWidget*>(DBEdit2)
               : Campo == TRecusaLiberacao::Foco::Preco ? static_cast<QWidget*>(DBEdit4)
                                                        : nullptr;
  if (w && w->isEnabled() && nexor::ui::visibleFlag(w)) nexor::ui::runGuarded([&] { setActiveControl(w); });
}

// --- show and close ------------------------------------------------------------------------------

void TF_LiberacaoPrecoDetalhe::FormShow(QObject* Sender) {
  TF_DetailGrid5::FormShow(Sender);
  const bool inserindo = Inserindo();
  // Only a new release may change its keys. A stored one shows them read-only with its look-up
  // buttons off.
  for (nexor::ui::DbEdit* e : {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, DBEdit9}) e->setReadOnly(!inserindo);
  AdrockDBDateTimeEdit1->setReadOnly(!inserindo);
  for (nexor::ui::SpeedButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton8})
    b->setEnabled(inserindo);
  // Restores the condition state and colour and B_Novo, since an earlier order context or a
  // single-price table may have changed them.
  condicaoAtiva_ = true;
  PintaLiberacao(DBEdit6, CorLiberacao::Janela);
  B_Novo->setEnabled(true);

  // Ativo is set before the check boxes apply their state. Both calls may move the focus; the
  // agent edit takes it last when it is editable.
  Ativo = true;
  habilitaComissao(AdrockDBCheckBox1->isChecked(), true);
  habilitaPrecoCusto(cxDBCheckBox1->isChecked(), true);
  // The stored record's flag decides whether the quantity panel shows.
  exibeQuantidadePrevista(numero(Campo("VARIACAO_UNIDADE_VENDIDA")) == 1);
  if (!vLiberacaoTelaPedido.empty()) {
    // A refused step of the order's values (its condition not valid for the table) has told the
    // user why: the editor stays open to put it right, and locks only values that all applied.
    bool aplicado = true;
    try {
      aplicaContextoPedido();
    } catch (const nexor::db::Abort&) {
      aplicado = false;
    }
    if (aplicado)
      travaContextoPedido();
    else
      B_Novo->setEnabled(false);
  }
  // A release made for an order item is not edited from the visible list.
  const bool livre = !Lista.isVisible() || Campo("SEQUENCIAL_ITEM_PEDIDO").isNull();
  // The panels of a release tied to an order item are disabled only while the list is on screen;
  // hidden, as the order detail uses it, they stay enabled.
  for (QFrame* p : {Panel1, Panel2, Panel3}) p->setEnabled(livre);
  if (DBEdit3->isEnabled() && !DBEdit3->readOnly()) nexor::ui::runGuarded([&] { setActiveControl(DBEdit3); });
}

void TF_LiberacaoPrecoDetalhe::FormClose(QObject* Sender, nexor::ui::CloseAction& Action) {
  TF_DetailGrid5::FormClose(Sender, Action);
  // A close with action None keeps the form open, so Ativo stays set.
  if (Action != nexor::ui::CloseAction::None) Ativo = false;
}

// --- the order's context -------------------------------------------------------------------------

void TF_LiberacaoPrecoDetalhe::aplicaContextoPedido() {
  // FormShow calls this only when the queue is not empty, and only its first entry is used. A
  // stored release takes the order's released price and nothing else.
  const TLiberacaoTelaPedido& c = vLiberacaoTelaPedido.front();
  if (!Inserindo()) {
    Define("Preço Liberado", Value(c.PRECO_LIBERADO));
    return;
  }
  // Order matters. The company goes first, because the table suggestions read CODIGO_EMPRESA. Each
  // code is set and then passed through its exit handler, so it is checked and its names filled as
  // if typed. The customer's exit may suggest a table, which the order's table number then
  // replaces.
  Define("CODIGO_EMPRESA", Value(c.CODIGO_EMPRESA));
  Define("CODIGO_ENTIDADE_REPRESENTANTE", numeroOuNuloLiberacao(c.CODIGO_REPRESENTANTE));
  DBEdit3Exit(DBEdit3);
  Define("CODIGO_ENTIDADE_CLIENTE", numeroOuNuloLiberacao(c.CODIGO_CLIENTE));
  DBEdit1Exit(DBEdit1);
  Define("Número Tabela", Value(c.NUMERO_TABELA));
  DBEdit5Exit(DBEdit5);
  Define("CODIGO_PRODUTO", Value(c.CODIGO_PRODUTO));
  DBEdit2Exit(DBEdit2);
  // The prior prices are written after DBEdit2Exit, whose price read would otherwise replace them.
  Define("Preço Anterior", Value(c.PRECO_ANTERIOR));
  Define("Preço Liberado", Value(c.PRECO_LIBERADO));
  Define("Data", Value(c.DATA));
  Define("COMISSAO", Value(c.COMISSAO));
  Define("ALTERA_COMISSAO", Value(c.ALTERA_COMISSAO));
  Define("PRECO_CUSTO_ANTERIOR", Value(c.PRECO_CUSTO_ANTERIOR));
  Define("PRECO_CUSTO_LIBERADO", Value(c.PRECO_CUSTO_LIBERADO));
  Define("ALTERA_PRECO_CUSTO", Value(c.ALTERA_PRECO_CUSTO));
  Define("VENDA_LIBERADA", Value(c.VENDA_LIBERADA));
  Define("LIBERADO_PRECO_FORA_ALCADA", Value(c.LIBERADO_PRECO_FORA_ALCADA));
  Define("SEQUENCIAL_ITEM_PEDIDO", numeroOuNuloLiberacao(c.SEQUENCIAL_ITEM_PEDIDO));
  // The condition is applied only when the table takes one. A refusal in DBEdit6Exit throws Abort,
  // which FormShow catches.
  if (!DBEdit6->readOnly() && condicaoAtiva_) {
    Define("SEQUENCIAL_CONDICAO_PAGAMENTO", numeroOuNuloLiberacao(c.SEQUENCIAL_CONDICAO_PAGAMENTO));
    Define("CODIGO_CONDICAO_PAGAMENTO",
           c.CODIGO_CONDICAO_PAGAMENTO.empty() ? Value() : Value(c.CODIGO_CONDICAO_PAGAMENTO));
    DBEdit6Exit(DBEdit6);
  }
  // With the condition in place the table price is read again. When a price is found it replaces
  // Preço Anterior, PRECO_CUSTO_ANTERIOR and VENDA_LIBERADA.
  AdrockDBDateTimeEdit1Exit(AdrockDBDateTimeEdit1);
  Define("PESO_MINIMO_LIBERACAO", Value(c.PESO_MINIMO_LIBERACAO));
  // The quantity enters the price read, so it is set before DBEdit9Exit. DBEdit4Exit then checks
  // the order's released price against the bands.
  DBEdit9Exit(DBEdit9);
  DBEdit4Exit(DBEdit4);
  B_Novo->setEnabled(false);
}

// The released-price edit is disabled in the loop with the other fields and then enabled again
// below, so it stays editable along with the forced-sale box.
void TF_LiberacaoPrecoDetalhe::travaContextoPedido() {
  for (nexor::ui::DbEdit* e :
       {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, DBEdit9, static_cast<nexor::ui::DbEdit*>(DBEdit4)}) {
    e->setEnabled(false);
    PintaLiberacao(e, CorLiberacao::Botao);
  }
  AdrockDBDateTimeEdit1->setEnabled(false);
  PintaLiberacao(AdrockDBDateTimeEdit1, CorLiberacao::Botao);
  for (nexor::ui::SpeedButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton8})
    b->setEnabled(false);
  B_Novo->setEnabled(false);
  Label6->setEnabled(true);
  DBEdit4->setEnabled(true);
  DBEdit4->setReadOnly(false);
  PintaLiberacao(DBEdit4, CorLiberacao::Janela);
  DBChk_VendaLiberada->setEnabled(true);
}

// --- agent and customer --------------------------------------------------------------------------

void TF_LiberacaoPrecoDetalhe::DBEdit3Exit(QObject*) {
  const Value codigo = Campo("CODIGO_ENTIDADE_REPRESENTANTE");
  // Runs only for a non-zero code on a changed record. The entity must exist and be an agent; an
  // inactive agent is refused with an error.
  if (!codigo.isNull() && numero(codigo) != 0 && RegistroAlterado(MainTable)) {
    const Value id = IdEntidade(codigo);
    const Value representante = BuscaValor("NEXOR_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "ID_ENTIDADE", "", id);
    if (id.isNull() || representante.isNull()) {
      nexor::ui::runGuarded([&] { setActiveControl(DBEdit3); });
      Recusa(MSG_LiberacaoRepresentanteNaoCadastrado);
    }
    Define("CODIGO_REPRESENTANTE", representante);
    Define("Representante", BuscaValor("NEXOR_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", id));
    if (EntidadeAtiva(id.toFloat()) == 0) Recusa(MSG_LiberacaoAgenteInativo, nexor::ui::MessageKind::Error);
  }
  // Runs even when nothing changed; sugereTabelaCondicao decides whether anything is suggested.
  sugereTabelaCondicao();
}

void TF_LiberacaoPrecoDetalhe::DBEdit1Exit(QObject*) {
  const Value codigo = Campo("CODIGO_ENTIDADE_CLIENTE");
  // Unlike the agent, a code of 0 is still looked up. Only the active check is skipped when the
  // customer code found is 0.
  if (!codigo.isNull() && RegistroAlterado(MainTable)) {
    const Value id = IdEntidade(codigo);
    const Value cliente = BuscaValor("NEXOR_FIN.CLIENTE", "CODIGO_CLIENTE", "ID_ENTIDADE", "", id);
    if (id.isNull() || cliente.isNull()) {
      nexor::ui::runGuarded([&] { setActiveControl(DBEdit1); });
      Recusa(MSG_LiberacaoClienteNaoCadastrado);
    }
    Define("CODIGO_CLIENTE", cliente);
    Define("Cliente", Value(BuscaValor("NEXOR_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", id).toText()));
    if (numero(cliente) != 0 && EntidadeAtiva(id.toFloat()) == 0)
      Recusa(MSG_LiberacaoClienteInativo, nexor::ui::MessageKind::Error);
  }
  sugereTabelaCondicao();
}

void TF_LiberacaoPrecoDetalhe::sugereTabelaCondicao() {
  // A stored release keeps its table and condition: suggesting others would only mislead the
  // checks of its save.
  if (!Inserindo()) return;
  // A suggestion needs both the agent and the customer.
  if (Campo("CODIGO_ENTIDADE_REPRESENTANTE").isNull() || Campo("CODIGO_ENTIDADE_CLIENTE").isNull()) return;
  sugereTabelaPreco();
  sugereCondicaoPagamento();
}

// The customer's tables come first. If none sets a table number and the agent is known, the
// agent's tables are used only when QTDE_TABELA is 1. For example, a customer with no table and an
// agent with two tables get no suggestion.
void TF_LiberacaoPrecoDetalhe::sugereTabelaPreco() {
  auto toma = [this](nexor::db::Query& t) {
    Define("SEQUENCIAL_TABELA_PRECO", t.fieldByName("SEQUENCIAL_TABELA_PRECO").value());
    Define("Número Tabela", t.fieldByName("NUMERO_TABELA").value());
    Define("Tabela Preço", t.fieldByName("DESCRICAO").value());
    // The suggested table sets the condition and quantity rules as a typed one does.
    habilitaCondicao(t.fieldByName("TIPO_PRECO").asString() != "UN");
    exibeQuantidadePrevista(numero(t.fieldByName("VARIACAO_UNIDADE_VENDIDA").value()) == 1);
  };
  auto abre = [this](nexor::db::Query& t, const char* texto, const char* chave, const Value& valor) {
    t.sql().setText(texto);
    t.paramByName(chave).setValue(valor);
    // The centralized or decentralized flag and the record's company make a suggestion follow the
    // same company rules as a typed table.
    t.paramByName("DESCENTRALIZADA").setAsInteger(Lista.Descentralizada() ? 1 : 0);
    t.paramByName("CODIGO_EMPRESA").setValue(Campo("CODIGO_EMPRESA"));
    t.open();
  };
  nexor::db::Query cliente(Data_Base());
  abre(cliente, SQL_LiberacaoTabelasCliente, "CODIGO_CLIENTE", Campo("CODIGO_CLIENTE"));
  if (!cliente.isEmpty()) toma(cliente);
  if (!vazio(Campo("Número Tabela")) || Campo("CODIGO_REPRESENTANTE").isNull()) return;
  nexor::db::Query agente(Data_Base());
  abre(agente, SQL_LiberacaoTabelasRepresentante, "CODIGO_REPRESENTANTE", Campo("CODIGO_REPRESENTANTE"));
  if (!agente.isEmpty() && numero(agente.fieldByName("QTDE_TABELA").value()) == 1) toma(agente);
}

void TF_LiberacaoPrecoDetalhe::sugereCondicaoPagamento() {
  // A single-price table takes no condition.
  if (!condicaoAtiva_) return;
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_LiberacaoCondicoesSugeridas);
  q.paramByName("CODIGO_CLIENTE").setValue(Campo("CODIGO_CLIENTE"));
  q.paramByName("SEQUENCIAL_TABELA_PRECO").setValue(Campo("SEQUENCIAL_TABELA_PRECO"));
  q.open();
  if (q.isEmpty()) return;
  // Only the first row is read. It is taken when it is the only condition (QTDE 1) or when it is
  // marked principal (PRINCIPAL 1).
  const bool unica = numero(q.fieldByName("QTDE").value()) == 1;
  if (!unica && numero(q.fieldByName("PRINCIPAL").value()) != 1) return;
  Define("CODIGO_CONDICAO_PAGAMENTO", q.fieldByName("CODIGO_CONDICAO_PAGAMENTO").value());
  Define("Condição Pagamento", q.fieldByName("DESCRICAO").value());
  Define("SEQUENCIAL_CONDICAO_PAGAMENTO", q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").value());
}

// --- table, condition and quantity ---------------------------------------------------------------

void TF_LiberacaoPrecoDetalhe::DBEdit5Exit(QObject*) {
  const std::string numeroTabela = nexor::text::trim(Campo("Número Tabela").toText());
  // A blank number, "0" or an unchanged record leaves the table as it is.
  if (numeroTabela.empty() || numeroTabela == "0" || !RegistroAlterado(MainTable)) return;
  nexor::db::Query t(Data_Base());
  t.sql().setText(SQL_LiberacaoTabelaDigitada);
  // A decentralized company's tables are filtered by its code, so a number can only match one of
  // that company's tables.
  if (Lista.Descentralizada()) t.sql().add(SQL_LiberacaoFiltroEmpresaTabela);
  t.paramByName("NUMERO_TABELA").setAsString(numeroTabela);
  if (Lista.Descentralizada()) t.paramByName("CODIGO_EMPRESA").setValue(Campo("CODIGO_EMPRESA"));
  t.open();
  if (t.isEmpty()) {
    nexor::ui::runGuarded([&] { setActiveControl(DBEdit5); });
    Recusa(MSG_LiberacaoTabelaNaoCadastrada);
  }
  Define("SEQUENCIAL_TABELA_PRECO", t.fieldByName("SEQUENCIAL_TABELA_PRECO").value());
  Define("Tabela Preço", t.fieldByName("DESCRICAO").value());
  // A table whose TIPO_PRECO is "UN" takes no condition. VARIACAO_UNIDADE_VENDIDA 1 shows the
  // quantity panel.
  habilitaCondicao(t.fieldByName("TIPO_PRECO").asString() != "UN");
  exibeQuantidadePrevista(numero(t.fieldByName("VARIACAO_UNIDADE_VENDIDA").value()) == 1);
}

// Turning the condition off puts the record in edit state if needed and clears the three condition
// fields. condicaoAtiva_ then tells sugereCondicaoPagamento and aplicaContextoPedido to leave the
// condition alone.
void TF_LiberacaoPrecoDetalhe::habilitaCondicao(bool a) {
  if (!a) {
    if (!Editando()) MainTable->edit();
    for (const char* c : {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"})
      if (!Campo(c).isNull()) Define(c, Value());
  }
  DBEdit6->setReadOnly(!a);
  PintaLiberacao(DBEdit6, a ? CorLiberacao::Janela : CorLiberacao::Menu);
  SpeedButton4->setEnabled(a);
  condicaoAtiva_ = a;
}

// VARIACAO_UNIDADE_VENDIDA is kept in step with the panel, but only while editing, and it is
// written only when it differs.
void TF_LiberacaoPrecoDetalhe::exibeQuantidadePrevista(bool a) {
  Panel2->setVisible(a);
  // Only a new release loses a quantity its table does not ask for: a stored release keeps the
  // minimum weight the bulk grid may have given it.
  if (!a && Inserindo() && !Campo("PESO_MINIMO_LIBERACAO").isNull()) Define("PESO_MINIMO_LIBERACAO", Value());
  if (Editando() && numero(Campo("VARIACAO_UNIDADE_VENDIDA")) != (a ? 1 : 0))
    Define("VARIACAO_UNIDADE_VENDIDA", Value(a ? 1 : 0));
}

void TF_LiberacaoPrecoDetalhe::DBEdit6Exit(QObject*) {
  if (vazio(Campo("CODIGO_CONDICAO_PAGAMENTO"))) {
    // An emptied code leaves no condition behind it for the save to check.
    if (Editando())
      for (const char* c : {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"})
        if (!Campo(c).isNull()) Define(c, Value());
    return;
  }
  const std::string codigo = nexor::text::trim(Campo("CODIGO_CONDICAO_PAGAMENTO").toText());
  // A code of "0" or an unchanged record skips the look-up, but the condition is still checked
  // against the table below.
  if (codigo != "0" && RegistroAlterado(MainTable)) {
    Define("SEQUENCIAL_CONDICAO_PAGAMENTO", BuscaValor("NEXOR_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                                       "CODIGO_CONDICAO_PAGAMENTO", "", Value(codigo)));
    Define("Condição Pagamento",
           BuscaValor("NEXOR_VEN.CONDICAO_PAGAMENTO", "DESCRICAO", "CODIGO_CONDICAO_PAGAMENTO", "", Value(codigo)));
  }
  if (CondicaoValidaTabela(*Data_Base(), Campo("CODIGO_CLIENTE"), Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                           Campo("SEQUENCIAL_TABELA_PRECO")))
    return;
  // A condition the table does not accept is cleared, and Abort stops whatever called this exit.
  nexor::ui::messageDlg(MSG_LiberacaoCondicaoTabela, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
  for (const char* c : {"SEQUENCIAL_CONDICAO_PAGAMENTO", "Condição Pagamento", "CODIGO_CONDICAO_PAGAMENTO"})
    Define(c, Value());
  throw nexor::db::Abort();
}

// The quantity enters the table price, so leaving it re-reads the price.
void TF_LiberacaoPrecoDetalhe::DBEdit9Exit(QObject* Sender) { AdrockDBDateTimeEdit1Exit(Sender); }

// --- product, date and price ---------------------------------------------------------------------

void TF_LiberacaoPrecoDetalhe::DBEdit2Exit(QObject*) {
  const std::string codigo = nexor::text::trim(Campo("CODIGO_PRODUTO").toText());
  // Checked whenever the record is being edited, not only when it changed. The product id and name
  // are written only when the product differs or has no id yet.
  if (!codigo.empty() && Editando()) {
    const Value produto = BuscaValor("NEXOR_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "", Value(codigo));
    if (produto.isNull()) {
      nexor::ui::runGuarded([&] { setActiveControl(DBEdit2); });
      Recusa(MSG_LiberacaoProdutoNaoCadastrado);
    }
    if (numero(Campo("SEQUENCIAL_PRODUTO")) != numero(produto) || Campo("SEQUENCIAL_PRODUTO").isNull()) {
      Define("SEQUENCIAL_PRODUTO", produto);
      Define("Produto", BuscaValor("NEXOR_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", "", Value(codigo)));
    }
  }
  // The price is re-read whether or not the product changed.
  AdrockDBDateTimeEdit1Exit(DBEdit2);
}

void TF_LiberacaoPrecoDetalhe::AdrockDBDateTimeEdit1Exit(QObject*) {
  // Only a new release takes its prior prices from the table. The quantity counts only while its
  // panel shows; otherwise 0 is used.
  if (!Inserindo()) return;
  const double quantidade = nexor::ui::visibleFlag(Panel2) ? numero(Campo("PESO_MINIMO_LIBERACAO")) : 0;
  const auto preco = PrecoTabela(*Data_Base(), Campo("SEQUENCIAL_TABELA_PRECO"), Campo("SEQUENCIAL_PRODUTO"),
                                 Campo("SEQUENCIAL_CONDICAO_PAGAMENTO"), quantidade);
  // With no table price the prior fields keep their values.
  if (!preco) return;
  Define("Preço Anterior", Value(preco->Preco));
  Define("PRECO_CUSTO_ANTERIOR", Value(preco->PrecoCusto));
  Define("VENDA_LIBERADA", Value(static_cast<int>(numero(preco->VendaLiberada))));
}

void TF_LiberacaoPrecoDetalhe::DBEdit4Exit(QObject*) {
  const Value liberado = Campo("Preço Liberado");
  if (liberado.isNull()) return;
  // A warning only: the save enforces the bands.
  const TVerificacaoFaixa f =
      VerificaFaixas(numero(Campo("Preço Anterior")), liberado.toFloat(), FaixasLiberacao(*Data_Base()),
                     [] { return PermiteForaFaixa(*Data_Base()); });
  if (!f.Recusa.empty()) nexor::ui::messageDlg(f.Recusa, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
}

// --- commission and cost price -------------------------------------------------------------------

void TF_LiberacaoPrecoDetalhe::habilitaComissao(bool Marcado, bool Foca) {
  // Unchecking locks the field and, while editing, zeroes a non-zero commission. Checking with
  // Foca moves the focus to it.
  DBEdit7->setEnabled(Marcado);
  PintaLiberacao(DBEdit7, Marcado ? CorLiberacao::Janela : CorLiberacao::Botao);
  if (Marcado && Foca) nexor::ui::runGuarded([&] { setActiveControl(DBEdit7); });
  if (!Marcado && Editando() && numero(Campo("COMISSAO")) != 0) Define("COMISSAO", Value(0));
}

void TF_LiberacaoPrecoDetalhe::habilitaPrecoCusto(bool Marcado, bool Foca) {
  DBEdit8->setEnabled(Marcado);
  PintaLiberacao(DBEdit8, Marcado ? CorLiberacao::Janela : CorLiberacao::Botao);
  if (Marcado && Foca) nexor::ui::runGuarded([&] { setActiveControl(DBEdit8); });
  if (!Marcado && Editando() && numero(Campo("PRECO_CUSTO_LIBERADO")) != 0) Define("PRECO_CUSTO_LIBERADO", Value(0));
}

void TF_LiberacaoPrecoDetalhe::AdrockDBCheckBox1Click(QObject*) {
  // Ativo keeps a click from reaching the record before FormShow has run or after the form has
  // closed.
  if (Ativo) habilitaComissao(AdrockDBCheckBox1->isChecked(), true);
}

void TF_LiberacaoPrecoDetalhe::cxDBCheckBox1Click(QObject*) {
  if (Ativo) habilitaPrecoCusto(cxDBCheckBox1->isChecked(), true);
}

// --- look-ups ------------------------------------------------------------------------------------

void TF_LiberacaoPrecoDetalhe::SpeedButton2Click(QObject*) {
  // The edit takes the focus first. A value picked in the look-up goes through the same exit check
  // as a typed code, and a cancelled look-up (NULL) leaves the record unchanged.
  setActiveControl(DBEdit3);
  const Value v = F_PesquisaGlobal5->Open(SQL_LiberacaoPesquisaRepresentante, 1, 2, 3, pgStyle::pgWordSearch);
  if (v.isNull()) return;
  Define("CODIGO_ENTIDADE_REPRESENTANTE", v);
  DBEdit3Exit(DBEdit3);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton8Click(QObject*) {
  setActiveControl(DBEdit1);
  // The customer look-up is filtered by the agent already resolved.
  const Value v =
      F_PesquisaGlobal5->Open(SQL_LiberacaoPesquisaCliente, {{"CODIGO_REPRESENTANTE", Campo("CODIGO_REPRESENTANTE")}},
                              1, 2, 3, pgStyle::pgWordSearch);
  if (v.isNull()) return;
  Define("CODIGO_ENTIDADE_CLIENTE", v);
  DBEdit1Exit(DBEdit1);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton3Click(QObject*) {
  setActiveControl(DBEdit5);
  // Filtered like the table suggestions, except that the company comes from the list's chosen
  // company and not from the record.
  const Value v = F_PesquisaGlobal5->Open(SQL_LiberacaoPesquisaTabela,
                                          {{"CODIGO_REPRESENTANTE", Campo("CODIGO_REPRESENTANTE")},
                                           {"DESCENTRALIZADA", Value(Lista.Descentralizada() ? 1 : 0)},
                                           {"CODIGO_EMPRESA", Lista.Empresa()}},
                                          1, 1, 3, pgStyle::pgWordSearch);
  if (v.isNull()) return;
  Define("Número Tabela", v);
  DBEdit5Exit(DBEdit5);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton4Click(QObject*) {
  setActiveControl(DBEdit6);
  // Only the conditions for this customer and table are offered.
  const Value v = F_PesquisaGlobal5->Open(
      SQL_LiberacaoPesquisaCondicao,
      {{"CODIGO_CLIENTE", Campo("CODIGO_CLIENTE")}, {"SEQUENCIAL_TABELA_PRECO", Campo("SEQUENCIAL_TABELA_PRECO")}}, 2,
      1, 3, pgStyle::pgWordSearch);
  if (v.isNull()) return;
  Define("CODIGO_CONDICAO_PAGAMENTO", v);
  DBEdit6Exit(DBEdit6);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton1Click(QObject*) {
  setActiveControl(DBEdit2);
  // Only the products of the record's table are offered.
  const Value v = F_PesquisaGlobal5->Open(SQL_LiberacaoPesquisaProduto,
                                          {{"SEQUENCIAL_TABELA_PRECO", Campo("SEQUENCIAL_TABELA_PRECO")}}, 1, 2, 1,
                                          pgStyle::pgWordSearch);
  if (v.isNull()) return;
  Define("CODIGO_PRODUTO", v);
  DBEdit2Exit(DBEdit2);
}
