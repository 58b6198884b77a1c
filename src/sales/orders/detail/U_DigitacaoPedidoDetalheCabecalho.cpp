// The order detail's header fields: the controls added to the header and its pages, and the
// handlers of the customer, the agent and the terms, the commercial section, the export port, the
// remittance customer, the return invoice and the customer order number. The handlers read the
// controls, call the header rules and show what they return; a refusal stops the whole chain of
// exits it belongs to.

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <iterator>

#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaCadastros.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheAgenteCondicoes.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoSQL.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCliente.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheSecaoComercial.h"

using nexor::db::Value;

namespace {

// The text DBEdit11Exit puts into DESCRICAO_CARTAO_SITUACAO when a species of type "CT" is chosen
// on a header being edited and no situation is stored yet.
const char* const AguardandoLink = "Aguardando geração do link.";

// Turns a rule's result into a refusal. An empty TRecusaRegra passes silently, so each handler can
// hand every rule's result straight here. A filled one goes to Recusa with its text and type.
void recusa(const TRecusaRegra& Mensagem) {
  if (Mensagem) Recusa(Mensagem->Texto, Mensagem->Tipo);
}

// Editable fields take the window colour, locked ones the form's.
void habilita(QWidget* Campo, QWidget* Botao, bool Habilitado) {
  Campo->setEnabled(Habilitado);
  // The locked colour is read from the field's own Window role before the new palette is set, so a
  // locked field takes its form's background. A null Botao leaves only the field changed.
  QPalette p = Campo->palette();
  p.setColor(QPalette::Base, Habilitado ? QColor(Qt::white) : Campo->palette().color(QPalette::Window));
  Campo->setPalette(p);
  if (Botao) Botao->setEnabled(Habilitado);
}

// Binds a new DbEdit to one column of the data source. A Largura of 0, the default, sets no
// maximum width.
nexor::ui::DbEdit* campoDb(QWidget* Pai, const char* Nome, nexor::db::DataSource* Ds, const char* Campo,
                           int Largura = 0) {
  auto* e = nexor::ui::make<nexor::ui::DbEdit>(Pai, Nome);
  e->setDataSource(Ds);
  e->setDataField(Campo);
  if (Largura) e->setMaximumWidth(Largura);
  return e;
}

// A description is read-only and takes no focus: the user only sees what the exits write into its
// column, and tabbing passes over it.
nexor::ui::DbEdit* descricao(QWidget* Pai, const char* Nome, nexor::db::DataSource* Ds, const char* Campo) {
  nexor::ui::DbEdit* e = campoDb(Pai, Nome, Ds, Campo);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

// F3 in a lookup field clicks its button: only while the button is enabled, unless the field's
// lookup opens also with the button disabled.
void ligaF3(QWidget* Campo, nexor::ui::SpeedButton* Botao, bool MesmoDesabilitado = false) {
  // Assigning onKeyDown replaces whatever key handler the field had. CriaCamposCabecalho later
  // moves this handler out of DBEdit4 to wrap it. Setting Key to 0 consumes F3, so the field does
  // nothing more with it.
  nexor::ui::events(Campo).onKeyDown = [Botao, MesmoDesabilitado](QObject*, int& Key, Qt::KeyboardModifiers) {
    // For example, DBEdit15 is wired with MesmoDesabilitado true, so F3 clicks SpeedButton4 even
    // while it is disabled. For the other fields, a disabled button leaves F3 to the field.
    if (Key != Qt::Key_F3 || !(MesmoDesabilitado || Botao->isEnabled())) return;
    Key = 0;
    Botao->click();
  };
}

// A stop that ends the chain of exits but lets the focus go where the user sent it.
struct TParadaSemFoco : nexor::db::Abort {};

// Esc in a field that answers it is the field's key, not the form's way out.
class TEscDoCampo : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Accepting Escape's ShortcutOverride makes Qt hand Escape to the field as an ordinary key press
  // instead of firing a form shortcut. Returning true ends the override there. Every other event
  // goes on untouched.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::ShortcutOverride || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
    e->accept();
    return true;
  }
};

}  // namespace

// --- the controls ---------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::CriaCamposCabecalho() {
  using namespace nexor::ui;
  // The header's data source: every DbEdit and the lookup combo built below bind to its columns.
  nexor::db::DataSource* ds = Contexto.DS_MainTable;

  b_EquipeVenda = speedButton(Panel_EquipeVenda, "b_EquipeVenda", "...", "Pesquisar Equipe de Venda (F3)");
  descricao(Panel_EquipeVenda, "DBDescricaoEquipe", ds, "DESCRICAO_EQUIPE_VENDA");
  b_secao = speedButton(Panel_Secao, "b_secao", "...", "Pesquisar Seção (F3)");
  descricao(Panel_Secao, "DBDescricaoSecao", ds, "DESCRICAO_SECAO_COMERCIAL");
  // The commercial-section panel starts hidden. DBEdit4Exit and MostraClientePedido show it only
  // for a customer with sections.
  Panel_Secao->hide();
  b_nota_dev = speedButton(pnlNotaDevolucao, "b_nota_dev", "...", "Pesquisar Nota de Devolução (F3)");
  descricao(pnlNotaDevolucao, "DBDescricaoNotaDevolucao", ds, "DESCRICAO_NOTA_DEVOLUCAO")->setMinimumWidth(200);
  // findChild is dereferenced unchecked, so the form must already hold a QLabel named
  // lblNotaDevolucao.
  findChild<QLabel*>("lblNotaDevolucao")->setText("Chave Nota Devolução");

  QFrame* porto = panel(Tab_Exp, "pnlPorto", Qt::Horizontal);
  label(porto, "lblPorto", "Porto Origem");
  DBEdit14 = campoDb(porto, "DBEdit14", ds, "SEQUENCIAL_PORTO", 80);
  b_porto = speedButton(porto, "b_porto", "...", "Pesquisar Porto (F3)");
  descricao(porto, "DBDescricaoPorto", ds, "DESCRICAO_PORTO")->setMinimumWidth(240);
  // The cast relies on panel(..., Qt::Horizontal) giving the frame a QHBoxLayout. The trailing
  // stretch packs the port fields to the left.
  qobject_cast<QHBoxLayout*>(porto->layout())->addStretch();

  QFrame* remessa = panel(tabRemessaContaOrdem, "pnlClienteRemessa", Qt::Horizontal);
  label(remessa, "lblClienteRemessa", "Cliente Nota Remessa");
  DBEdit15 = campoDb(remessa, "DBEdit15", ds, "CODIGO_CLIENTE_REMESSA", 80);
  SpeedButton4 = speedButton(remessa, "SpeedButton4", "...", "Pesquisar Cliente (F3)");
  descricao(remessa, "DBRazaoClienteRemessa", ds, "NOME_CLIENTE_REMESSA")->setMinimumWidth(240);
  qobject_cast<QHBoxLayout*>(remessa->layout())->addStretch();
  groupBox(tabRemessaContaOrdem, "gbObservacaoRemessa", "Observação Dados Adic. Nota Remessa");
  // The group box is found by the name groupBox gave it on the line above. The memo binds to
  // DS_Observacoes, not the header's source, so the remittance note lives in the observations
  // record; ConfiguraAbasCategoria clears it there.
  auto* obsRemessa = make<DbMemo>(findChild<QGroupBox*>("gbObservacaoRemessa"), "MemoObservacaoNotaRemessa");
  obsRemessa->setDataSource(&DS_Observacoes);
  obsRemessa->setDataField("OBSERVACAO_NOTA_REMESSA");

  // The "Local" page: the customer's own address, or another delivery place.
  Q_LocalEntrega_.sql().setText(SQL_LocaisEntrega);
  // Zeroed until a customer is known. LOCAL_ENTREGA 0 is the value IniciaLocalEntrega and the
  // check boxes use for the principal address.
  Q_LocalEntrega_.paramByName("SEQUENCIAL_LOCAL_ENTREGA").setValue(Value(0));
  Q_LocalEntrega_.paramByName("LOCAL_ENTREGA").setValue(Value(0));
  QGroupBox* endereco = groupBox(TabLocal, "gbEnderecoCliente", "Endereço do Cliente");
  // Each address column gets a DbLabel named "DB" plus the column, for example DBCIDADE_CLIENTE.
  // The labels are bound to DS_LocalEntrega, so they follow the current row of the place query.
  for (const char* c : {"ENDERECO_CLIENTE", "BAIRRO_CLIENTE", "CIDADE_CLIENTE", "CEP_CLIENTE", "UF_CLIENTE"}) {
    auto* l = make<DbLabel>(endereco, QString("DB") + c);
    l->setDataSource(&DS_LocalEntrega);
    l->setDataField(c);
  }
  QFrame* local = panel(TabLocal, "pnlLocalEntrega", Qt::Horizontal);
  check_enderecoprincipal = checkBox(local, "check_enderecoprincipal", "Endereço Principal");
  check_outro = checkBox(local, "check_outro", "Outro");
  DBLookupComboBox2 = make<DbLookupComboBox>(local, "DBLookupComboBox2");
  DBLookupComboBox2->setDataSource(ds);
  DBLookupComboBox2->setDataField("SEQUENCIAL_LOCAL_ENTREGA");
  // The combo writes SEQUENCIAL_LOCAL_ENTREGA into the header and lists the rows of
  // DS_LocalEntrega by the same key, showing ENDERECO_LOCAL_ENTREGA.
  DBLookupComboBox2->setListSource(&DS_LocalEntrega, "SEQUENCIAL_LOCAL_ENTREGA", "ENDERECO_LOCAL_ENTREGA");
  DBLookupComboBox2->setMinimumWidth(280);
  B_Local_Entrega = speedButton(local, "B_Local_Entrega", "...", "Pesquisar Local de Entrega");
  lblBairroLocal = label(local, "lblBairroLocal", "");
  lblCidadeLocal = label(local, "lblCidadeLocal", "");
  lblCepLocal = label(local, "lblCepLocal", "");
  lblUfLocal = label(local, "lblUfLocal", "");
  qobject_cast<QHBoxLayout*>(local->layout())->addStretch();
  connect(check_enderecoprincipal, &QCheckBox::clicked, this,
          [this] { nexor::ui::runGuarded([&] { check_enderecoprincipalClick(check_enderecoprincipal); }); });
  connect(check_outro, &QCheckBox::clicked, this,
          [this] { nexor::ui::runGuarded([&] { check_outroClick(check_outro); }); });
  // A change of the selected place refreshes the four place labels at once. The combo's exit
  // refreshes them again when it loses focus.
  DBLookupComboBox2->onChange = [this] { nexor::ui::runGuarded([&] { MostraLocalEntrega(); }); };
  events(DBLookupComboBox2).setOnExit([this](QObject* s) { DBLookupComboBox2Exit(s); });
  B_Local_Entrega->onClick = [this](QObject* s) { B_Local_EntregaClick(s); };
  // Looked up by name and skipped when absent, so a missing description widget only loses its
  // minimum width.
  for (const char* d : {"DBDescricaoCategoria", "DBDescricaoTabela", "DBDescricaoCondicao", "DBDescricaoEspecie"})
    if (auto* e = findChild<QWidget*>(d)) e->setMinimumWidth(150);

  // TLigacao pairs a lookup field with its button, the search the button runs, the exit the field
  // runs, and whether F3 works with the button disabled. One loop wires all eleven pairs.
  struct TLigacao {
    QWidget* Campo;
    SpeedButton* Botao;
    void (TF_DigitacaoPedidoDetalhe::*Pesquisa)(QObject*);
    void (TF_DigitacaoPedidoDetalhe::*Saida)(QObject*);
    bool F3Desabilitado;
  };
  // Only DBEdit15's entry sets F3Desabilitado.
  const TLigacao ligacoes[] = {
      {DBEdit4, B_Cliente, &TF_DigitacaoPedidoDetalhe::B_ClienteClick, &TF_DigitacaoPedidoDetalhe::DBEdit4Exit, false},
      {DBEdit1, b_representante, &TF_DigitacaoPedidoDetalhe::b_representanteClick,
       &TF_DigitacaoPedidoDetalhe::DBEdit1Exit, false},
      {dbEquipeVenda, b_EquipeVenda, &TF_DigitacaoPedidoDetalhe::b_EquipeVendaClick,
       &TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit, false},
      {DBEdit3, B_Categoria, &TF_DigitacaoPedidoDetalhe::B_CategoriaClick, &TF_DigitacaoPedidoDetalhe::DBEdit3Exit,
       false},
      {DBEdit5, B_TabelaPreco, &TF_DigitacaoPedidoDetalhe::B_TabelaPrecoClick, &TF_DigitacaoPedidoDetalhe::DBEdit5Exit,
       false},
      {DBEdit6, B_CondicaoPagamento, &TF_DigitacaoPedidoDetalhe::B_CondicaoPagamentoClick,
       &TF_DigitacaoPedidoDetalhe::DBEdit6Exit, false},
      {DBEdit11, B_EspecieCobranca, &TF_DigitacaoPedidoDetalhe::B_EspeciePagamentoClick,
       &TF_DigitacaoPedidoDetalhe::DBEdit11Exit, false},
      {DBEdit9, b_secao, &TF_DigitacaoPedidoDetalhe::b_secaoClick, &TF_DigitacaoPedidoDetalhe::DBEdit9Exit, false},
      {DBEdit14, b_porto, &TF_DigitacaoPedidoDetalhe::b_portoClick, &TF_DigitacaoPedidoDetalhe::DBEdit14Exit, false},
      {DBEdit15, SpeedButton4, &TF_DigitacaoPedidoDetalhe::SpeedButton4Click, &TF_DigitacaoPedidoDetalhe::DBEdit15Exit,
       true},
      {DBNotaDevolucao, b_nota_dev, &TF_DigitacaoPedidoDetalhe::b_nota_devClick,
       &TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit, false},
  };
  for (const TLigacao& l : ligacoes) {
    // A button's search mostly ends by calling the same exit directly, outside the wrapper below.
    // That keeps saidaDoUsuario_ as it was, so a search never moves the focus on its own.
    l.Botao->onClick = [this, f = l.Pesquisa](QObject* s) { (this->*f)(s); };
    // A locked field was not typed into: leaving it checks nothing. Code runs the exits itself.
    events(l.Campo).setOnExit([this, f = l.Saida, c = l.Campo](QObject* s) {
      if (!c->isEnabled()) return;
      // The user's own focus move: only then may an exit send the focus on.
      struct TSaida {
        // Holds a reference to saidaDoUsuario_ and its value on entry. The destructor puts that
        // value back however the exit ends, a refusal included, so an exit nested inside another
        // does not leave the flag raised.
        bool& v;
        bool antes;
        ~TSaida() { v = antes; }
      } saida{saidaDoUsuario_, saidaDoUsuario_};
      // Raised only for this exit. DBEdit4Exit and DBEdit11Exit move the focus only while it is
      // true, so exits called from code leave the focus alone.
      saidaDoUsuario_ = true;
      // Only TParadaSemFoco is swallowed, ending the chain quietly. Any other exception, a refusal
      // included, leaves this handler.
      try {
        (this->*f)(s);
      } catch (const TParadaSemFoco&) {
      }
    });
    // Installed after the button's onClick, which F3 reaches through click().
    ligaF3(l.Campo, l.Botao, l.F3Desabilitado);
  }
  // Esc in the customer field goes back to the agent.
  DBEdit4->installEventFilter(new TEscDoCampo(DBEdit4));
  // The F3 handler ligaF3 installed in the loop is moved into the capture and called for every key
  // but Escape, so both keys keep working. This must come after the loop, or f3 would be empty and
  // F3 lost on the customer field.
  events(DBEdit4).onKeyDown = [this, f3 = std::move(events(DBEdit4).onKeyDown)](QObject* s, int& Key,
                                                                                Qt::KeyboardModifiers m) {
    if (Key == Qt::Key_Escape) {
      Key = 0;
      // Escape is consumed (Key 0) even when the agent field is disabled or hidden; the focus then
      // stays on the customer.
      if (DBEdit1->isEnabled() && DBEdit1->isVisible()) nexor::ui::runGuarded([&] { setActiveControl(DBEdit1); });
      return;
    }
    if (f3) f3(s, Key, m);
  };
  // Tab follows the order the header is filled in: the agent first, then the customer and its terms.
  QWidget* ordem[] = {DBEdit1,         DBEdit4,   dbEquipeVenda,        DBEdit9, DBEdit3, DBEdit5, DBEdit6, DBEdit11,
                      DBNotaDevolucao, CheckBox1, AdrockDBDateTimeEdit1};
  // With the eleven widgets, ten calls chain DBEdit1 to DBEdit4 and on to AdrockDBDateTimeEdit1.
  for (size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);
  events(DBEdit4).onEnter = [this](QObject* s) { DBEdit4Enter(s); };
  // Wired outside the TLigacao loop: this exit also runs when the field is disabled, and it never
  // raises saidaDoUsuario_.
  events(DBPedidoCliente).setOnExit([this](QObject* s) { DBEdit12Exit(s); });
}

// Builds a fresh set on each call from form variables, the permission query, sales parameters and
// configuration. Each handler takes one at its start, so all the rules it calls see the same
// values.
TParametrosCabecalho TF_DigitacaoPedidoDetalhe::ParametrosCabecalho() const {
  TParametrosCabecalho p;
  p.FiltroDigitacao = vFiltro_digitacao_pedido;
  p.FiltroCategoria = vFiltroCategoriaVenda;
  const nexor::db::Query* permissao = Contexto.Q_VerificaPermissao;
  // VisualizaTodas is false when the permission query is null, closed or empty, or lacks
  // VISUALIZAR_PEDIDOS. Any nonzero value turns it on.
  const nexor::db::Field* ve =
      permissao && permissao->active() && !permissao->isEmpty() ? permissao->findField("VISUALIZAR_PEDIDOS") : nullptr;
  p.VisualizaTodas = ve && NumeroDe(ve->value()) != 0;
  p.TabelaDescentralizada = ParametroVenda("tabela_preco_descentralizada") == 1;
  p.BuscaEspecieVenda = ParametroVenda("busca_especie_cobranca_venda") == 1;
  const double pais = NumeroDe(RetornaConfiguracao("codigo_pais_empresa"));
  // The number passes through an integer Value before toText. A zero (an absent configuration)
  // gives an empty string, which equals none of the country texts the callers compare with.
  p.PaisEmpresa = pais == 0 ? std::string() : nexor::db::Value(static_cast<long long>(pais)).toText();
  // The company picked in the context's combo wins. With none picked, the header's own
  // CODIGO_EMPRESA is used.
  p.Empresa = Contexto.ComboEmpresa.isNull() ? Cabecalho("CODIGO_EMPRESA") : Contexto.ComboEmpresa;
  return p;
}

// --- customer ---------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::B_ClienteClick(QObject*) {
  // The customer field gets the focus first, so the search returns into it.
  setActiveControl(DBEdit4);
  const TParametrosCabecalho prm = ParametrosCabecalho();
  const bool temAgente = !vazio(Cabecalho("CODIGO_ENTIDADE_REPRESENTANTE"));
  TFiltroPesquisaCliente filtro;
  if (temAgente) filtro.Representante = Cabecalho("CODIGO_REPRESENTANTE");
  // The region filter applies only with an agent in region mode: the header's region when it is
  // nonzero, otherwise every region of the agent.
  const bool porRegiao = prm.ModoRegiao() && temAgente;
  if (porRegiao) {
    if (NumeroDe(Cabecalho("SEQUENCIAL_REGIAO_VENDA")) != 0)
      filtro.Regiao = Cabecalho("SEQUENCIAL_REGIAO_VENDA");
    else
      filtro.RegioesDoRepresentante = true;
  }
  const Value escolhido = PesquisaCliente(filtro);
  // A cancelled search leaves the header untouched.
  if (escolhido.isNull()) return;
  CabecalhoPedido.Define("CODIGO_ENTIDADE_CLIENTE", escolhido);
  // In region mode the full customer exit runs. Otherwise only PreencheClienteAgente runs, and it
  // reruns the exits itself when it fills in a single agent.
  if (porRegiao)
    DBEdit4Exit(DBEdit4);
  else
    PreencheClienteAgente();
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Enter(QObject*) {
  // Remembers the customer on entering the field. DBEdit4Exit compares it with vcodClienteNovo to
  // tell a retyped same customer from a new one, and AplicaClienteNoCredito uses the same pair.
  vcodClienteAntigo = NumeroDe(Cabecalho("CODIGO_ENTIDADE_CLIENTE"));
}

void TF_DigitacaoPedidoDetalhe::PreencheClienteAgente() {
  ICabecalhoPedido& c = CabecalhoPedido;
  // Nothing to do with no customer, an unchanged header, or while sair is set.
  if (vazio(c.Campo("CODIGO_ENTIDADE_CLIENTE")) || !c.Alterado() || sair) return;
  const TParametrosCabecalho prm = ParametrosCabecalho();
  recusa(ValidaClienteCadastrado(c, prm));
  vUf_Cliente = CarregaCliente(c, prm).Uf;
  recusa(DefineRegiaoCliente(c));
  Value agenteUnico;
  // agenteUnico stays null unless the rule fills it.
  recusa(AgentesDoCliente(c, prm, agenteUnico));
  // From the customer exit the agent field is empty: that is when the single agent is filled in.
  if (vazio(c.Campo("CODIGO_ENTIDADE_REPRESENTANTE")) && !agenteUnico.isNull()) {
    c.Define("CODIGO_ENTIDADE_REPRESENTANTE", agenteUnico);
    // The agent's exit runs first, so the agent's rules and team are in place before the
    // customer's exit checks the link between the two.
    DBEdit1Exit(DBEdit1);
    DBEdit4Exit(DBEdit4);
  }
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Exit(QObject*) {
  ICabecalhoPedido& c = CabecalhoPedido;
  // An empty customer clears code and name only while editing, and forgets the UF; no rule runs.
  if (vazio(c.Campo("CODIGO_ENTIDADE_CLIENTE"))) {
    if (c.Editando()) {
      c.Define("CODIGO_CLIENTE", Value());
      c.Define("NOME_CLIENTE", Value());
    }
    vUf_Cliente.clear();
    return;
  }
  if (sair) return;
  // With no agent yet, PreencheClienteAgente may find one from the customer.
  if (vazio(c.Campo("CODIGO_ENTIDADE_REPRESENTANTE")) && c.Alterado()) {
    PreencheClienteAgente();
    // A single agent ran this exit again, on the filled-in header: it is done.
    if (!vazio(c.Campo("CODIGO_ENTIDADE_REPRESENTANTE"))) return;
  }
  vcodClienteNovo = NumeroDe(c.Campo("CODIGO_ENTIDADE_CLIENTE"));
  // Still no agent, or an unchanged header: only the credit figures are refreshed, and the
  // customer's terms wait for an agent.
  if (vazio(c.Campo("CODIGO_ENTIDADE_REPRESENTANTE")) || !c.Alterado()) {
    AplicaClienteNoCredito();
    return;
  }
  const TParametrosCabecalho prm = ParametrosCabecalho();
  // For example, retyping customer 120 over 120 makes mesmoCliente true. The link rule then
  // receives that, and the region below is kept when the header already has one.
  const bool mesmoCliente = vcodClienteAntigo == vcodClienteNovo;
  // Cleared on every way out: a refusal ends the exit with the flag down.
  struct TValidando {
    bool& v;
    ~TValidando() { v = false; }
  } validando{validandoCliente_};
  // While raised, the exits this one calls (category, species) do not fire the item-entry trigger.
  validandoCliente_ = true;

  recusa(ValidaClienteCadastrado(c, prm));
  if (TRecusaRegra m = ValidaVinculoClienteAgente(c, prm, mesmoCliente)) {
    // In region mode a customer outside the agent's link is taken out of the header before the
    // refusal is shown.
    if (prm.ModoRegiao()) c.Define("CODIGO_ENTIDADE_CLIENTE", Value());
    recusa(m);
  }

  // Emptied before the customer loads, so a previous customer's species does not survive. The
  // species steps below may fill it again.
  c.Define("ID_ESPECIE_COBRANCA", Value());
  const TDadosCliente dados = CarregaCliente(c, prm);
  vUf_Cliente = dados.Uf;
  // The export page is shown only for UF "EX".
  PageControl1->setPageVisible(Tab_Exp, vUf_Cliente == "EX");
  // After Q_Cliente opens.
  Panel_Secao->setVisible(dados.Secoes > 0);
  // Only while inserting: a customer with sections locks the table field. DBEdit9Exit then marks
  // the table as done along with the section.
  if (c.Inserindo()) habilita(DBEdit5, B_TabelaPreco, dados.Secoes == 0);
  vExigeInfPedidoCompraXML = dados.ExigePedidoCompraXml;
  // The label changes only when the customer was found; otherwise it keeps its previous text.
  if (dados.Encontrado) Label20->setText(dados.TipoLimitePedido == "D" ? "Limite p/ Dia" : "Limite p/ Pedido");

  // An inactive customer is refused before any of its terms reach the header.
  recusa(ValidaClienteAtivo(c));
  // Discounts are shown here for the customer's switches, and again near the end after condition
  // and species may have changed.
  Visualiza_Descontos();
  Cliente_OK = true;
  IniciaLocalEntrega();

  // The region is recomputed unless the header has one and the customer is the same.
  if (!(NumeroDe(c.Campo("SEQUENCIAL_REGIAO_VENDA")) != 0 && mesmoCliente)) recusa(DefineRegiaoCliente(c));

  if (vazio(c.Campo("SEQUENCIAL_CATEGORIA_PEDIDO")) || c.Alterado()) {
    // An applied default goes through the category exit like a typed one. Categoria_OK then
    // follows the stored value, with or without a default.
    if (AplicaCategoriaPadrao(c, prm)) DBEdit3Exit(DBEdit3);
    Categoria_OK = NumeroDe(c.Campo("SEQUENCIAL_CATEGORIA_PEDIDO")) != 0;
  }

  // With sections, Secao_OK is left for DBEdit9Exit, and the table comes from the section.
  if (dados.Secoes == 0) {
    Secao_OK = true;
    if (vazio(c.Campo("NUMERO_TABELA")) || c.Alterado()) {
      const TTabelaPadrao t = AplicaTabelaPadrao(c, prm);
      if (t.Definida) {
        TabelaPreco_OK = true;
        Contexto.vExibirQtdeNegociadaMixProduto = t.ExibeQtdeNegociadaMix;
        Contexto.vQtdeNegociadaPorItem = t.QtdeNegociadaPorItem;
      }
      // The table field's state follows t.Habilitada even when no default was applied.
      habilita(DBEdit5, B_TabelaPreco, t.Habilitada);
      if (t.Definida) MostraColunasVariacao();
    }
  }

  if (vazio(c.Campo("CODIGO_CONDICAO_PAGAMENTO")) || c.Alterado()) {
    const TCondicaoPadrao cp = AplicaCondicaoPadrao(c);
    // A single condition locks the field and counts as filled.
    habilita(DBEdit6, B_CondicaoPagamento, !cp.Unica);
    if (cp.Unica) CondicaoPagamento_OK = true;
  }

  // Species proposals only while editing. A single proposed species goes through its exit and is
  // locked. Otherwise the company's default, when applied, locks the field.
  if (c.Editando()) {
    const Value especie = EspecieUnicaProposta(c, prm);
    if (!especie.isNull()) {
      c.Define("ID_ESPECIE_COBRANCA", especie);
      DBEdit11Exit(DBEdit11);
      // Locked by read-only plus a disabled button, not by habilita: the field keeps its enabled
      // state and colour.
      DBEdit11->setReadOnly(true);
      B_EspecieCobranca->setEnabled(false);
    } else if (AplicaEspeciePadrao(c, prm, EspeciePadraoEmpresa(), true)) {
      DBEdit11->setReadOnly(true);
      B_EspecieCobranca->setEnabled(false);
    }
  }

  // The customer's species count and defaults are kept in the form; especie_pagamento_cliente is
  // later passed to the species list and rule. A single species locks the field. Exactly one
  // default leaves it editable only when BuscaEspecieVenda is off.
  if (vazio(c.Campo("ID_ESPECIE_COBRANCA")) || c.Alterado()) {
    const TEspeciesCliente e = AplicaEspeciesCliente(c);
    especie_pagamento_cliente = e.Quantidade;
    especie_pagamento_cliente_padrao = e.Padroes;
    if (e.Unica) {
      habilita(DBEdit11, B_EspecieCobranca, false);
      EspeciePagamento_OK = true;
    } else if (e.Padroes == 1) {
      habilita(DBEdit11, B_EspecieCobranca, !prm.BuscaEspecieVenda);
    }
  }

  // The CEP is checked only once the customer's code is known.
  if (!vazio(c.Campo("CODIGO_CLIENTE"))) recusa(ValidaCepCliente(c));

  // The payment-situation panel shows only for species type "CT".
  pnlSituacaoPagamento->setVisible(c.Campo("TIPO_ESPECIE_COBRANCA").toText() == "CT");
  Visualiza_Descontos();
  // Lowered here already, not only by the destructor: atualizaControlesMixProduto and the trigger
  // below must run with the flag down. GatilhoCabecalho reaches VerificaCabecalhoCompleto only
  // then.
  validandoCliente_ = false;
  atualizaControlesMixProduto();
  // Before the item entry opens: the first item is checked on this customer's figures.
  AplicaClienteNoCredito();
  // Completeness is checked only while inserting; an order being edited goes straight to the
  // trigger. For example, with Categoria_OK false and DBEdit3 enabled, a user's own exit moves the
  // focus to DBEdit3 and the trigger waits.
  if (QWidget* incompleto = c.Inserindo() ? CampoIncompleto() : nullptr) {
    // The user goes on where the header still needs him; the item entry waits for a complete header.
    if (saidaDoUsuario_ && incompleto != this) incompleto->setFocus(Qt::OtherFocusReason);
  } else {
    GatilhoCabecalho(true);
  }
}

void TF_DigitacaoPedidoDetalhe::AplicaClienteNoCredito() {
  // A new customer resets the credit-history flag and reloads freight terms before anything else.
  if (vcodClienteAntigo != vcodClienteNovo) {
    // Another customer: its own history is due, and its freight terms replace the last one's.
    vExecutouAtualizacaoLimiteCredCliente = false;
    modalidadeFretePadrao();
  }
  // After the reset, so even an emptied customer gets its freight terms reset; the credit figures
  // need a customer.
  if (vazio(Cabecalho("CODIGO_ENTIDADE_CLIENTE"))) return;
  AtualizaCreditoCliente();
  ExibeLimitesRede();
}

// Returns the first field whose flag is false and that accepts typing. It returns the form when
// some flags are false but none of their fields can take the focus, and nullptr when all ten flags
// are true.
QWidget* TF_DigitacaoPedidoDetalhe::CampoIncompleto() const {
  // In the order the header is filled; a field the user cannot type into is passed over.
  const std::pair<bool, QWidget*> campos[] = {{Agente_OK, DBEdit1},
                                              {Cliente_OK, DBEdit4},
                                              {Secao_OK, DBEdit9},
                                              {Categoria_OK, DBEdit3},
                                              {TabelaPreco_OK, DBEdit5},
                                              {CondicaoPagamento_OK, DBEdit6},
                                              {EspeciePagamento_OK, DBEdit11},
                                              {NotaDevolucao_Ok, DBNotaDevolucao},
                                              {DataEntrega_OK, CheckBox1},
                                              {QuantidadePrevista_OK, edtQuantidadePrevista}};
  bool falta = false;
  for (const auto& [ok, campo] : campos) {
    if (ok) continue;
    falta = true;
    // A read-only line edit is passed over like a disabled one. Widgets that are not line edits,
    // such as CheckBox1, are judged by enabled state, visibility and focus policy alone.
    auto* edit = qobject_cast<QLineEdit*>(campo);
    if (campo && campo->isEnabled() && campo->isVisibleTo(this) && campo->focusPolicy() != Qt::NoFocus &&
        !(edit && edit->isReadOnly()))
      return campo;
  }
  // Incomplete, but nothing left to type into: the form itself, and the focus stays where it went.
  return falta ? const_cast<TF_DigitacaoPedidoDetalhe*>(this) : nullptr;
}

// The customer's exit passes true; the other exits call it without an argument.
void TF_DigitacaoPedidoDetalhe::GatilhoCabecalho(bool ExigeSecao) {
  // Inside the customer's exit the other exits it runs do not open the item entry: the customer's
  // own checks come first, and the exit fires the trigger once at its end.
  if (!validandoCliente_) VerificaCabecalhoCompleto(ExigeSecao);
}

// --- agent and team -----------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::b_representanteClick(QObject*) {
  setActiveControl(DBEdit1);
  const TParametrosCabecalho prm = ParametrosCabecalho();
  TFiltroPesquisaAgente filtro;
  filtro.ModoRegiao = prm.ModoRegiao();
  filtro.VisualizaTodas = prm.VisualizaTodas;
  // Regiao is 0 when the header has no region.
  filtro.Regiao = NumeroDe(Cabecalho("SEQUENCIAL_REGIAO_VENDA"));
  if (!vazio(Cabecalho("CODIGO_ENTIDADE_CLIENTE"))) filtro.EntidadeCliente = Cabecalho("CODIGO_ENTIDADE_CLIENTE");
  filtro.Equipe = Cabecalho("CODIGO_EQUIPE_VENDA");
  const Value escolhido = PesquisaAgente(filtro);
  if (escolhido.isNull()) return;
  CabecalhoPedido.Define("CODIGO_ENTIDADE_REPRESENTANTE", escolhido);
  DBEdit1Exit(DBEdit1);
  // After a new agent, the customer exit reruns, so the customer is checked against the new agent.
  if (!vazio(Cabecalho("CODIGO_ENTIDADE_CLIENTE"))) DBEdit4Exit(DBEdit4);
}

void TF_DigitacaoPedidoDetalhe::DBEdit1Exit(QObject*) {
  // There is no empty check here: an emptied agent still reaches CarregaAgente, which empties the
  // agent columns.
  if (sair) return;
  ICabecalhoPedido& c = CabecalhoPedido;
  const TParametrosCabecalho prm = ParametrosCabecalho();
  // The agent rule runs only for a nonzero agent code on a changed header.
  if (NumeroDe(c.Campo("CODIGO_ENTIDADE_REPRESENTANTE")) != 0 && c.Alterado()) {
    if (TRecusaRegra m = ValidaAgente(c, prm)) {
      // An agent typing his own order is not held in the field by a team he is not in.
      if (prm.ModoEquipe() && vRepresentanteDigitando) {
        // Shown with messageDlg instead of Recusa, then the stop is thrown. CarregaAgente and the
        // rest of this exit do not run.
        nexor::ui::messageDlg(m->Texto, m->Tipo, nexor::ui::buttons::Ok);
        throw TParadaSemFoco();
      }
      recusa(m);
    }
  }
  const TAgente agente = CarregaAgente(c, prm);
  // The team exit runs only when CarregaAgente set the team.
  if (agente.EquipeDefinida) dbEquipeVendaExit(dbEquipeVenda);
  Visualiza_Descontos();
  // Set before the active check, so a found but inactive agent still leaves Agente_OK true when
  // the refusal follows.
  Agente_OK = agente.Encontrado;
  recusa(ValidaAgenteAtivo(agente));
  GatilhoCabecalho();
}

void TF_DigitacaoPedidoDetalhe::b_EquipeVendaClick(QObject*) {
  setActiveControl(dbEquipeVenda);
  const Value escolhido = F_PesquisaGlobal5->Open(SQL_PesquisaEquipeUsuario, 1, 2, 1, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  CabecalhoPedido.Define("CODIGO_EQUIPE_VENDA", escolhido);
  dbEquipeVendaExit(dbEquipeVenda);
}

void TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit(QObject*) {
  // Loads the team only for a nonempty team on a changed header; this exit refuses nothing.
  if (!vazio(Cabecalho("CODIGO_EQUIPE_VENDA")) && CabecalhoPedido.Alterado()) CarregaEquipe(CabecalhoPedido);
}

// --- category -------------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::B_CategoriaClick(QObject*) {
  setActiveControl(DBEdit3);
  const Value escolhido = F_PesquisaGlobal5->Open(SQL_PesquisaCategoria,
                                                  {{"MODO", Value(vFiltroCategoriaVenda)},
                                                   {"REPRESENTANTE", Cabecalho("CODIGO_REPRESENTANTE")},
                                                   {"CLIENTE", Cabecalho("CODIGO_CLIENTE")},
                                                   {"CODIGO_EMPRESA", Cabecalho("CODIGO_EMPRESA")}},
                                                  1, 2, 3, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  CabecalhoPedido.Define("SEQUENCIAL_CATEGORIA_PEDIDO", escolhido);
  DBEdit3Exit(DBEdit3);
}

void TF_DigitacaoPedidoDetalhe::DBEdit3Exit(QObject*) {
  ICabecalhoPedido& c = CabecalhoPedido;
  // An empty category clears its description only while editing.
  if (vazio(c.Campo("SEQUENCIAL_CATEGORIA_PEDIDO"))) {
    if (c.Editando()) c.Define("DESCRICAO_CATEGORIA", Value());
    return;
  }
  if (sair) return;
  const TParametrosCabecalho prm = ParametrosCabecalho();
  if (NumeroDe(c.Campo("SEQUENCIAL_CATEGORIA_PEDIDO")) != 0 && c.Alterado()) {
    // Tabs are set from the category now in the header, before it is validated.
    ConfiguraAbasCategoria();
    const TCategoria cat = ValidaCategoria(c, prm);
    Categoria_OK = cat.Valida;
    // The tolerance and the available amount depend on the category.
    AtualizaCreditoCliente();
    // Refused only after the credit refresh, so tolerance and available amount are already
    // recomputed for the category typed.
    if (!cat.Valida) Recusa(MSG_CategoriaNaoLocalizada);
    // The return-invoice panel shows, and its flag starts false, only when the category requires
    // the invoice; otherwise that step counts as done.
    pnlNotaDevolucao->setVisible(cat.ExigeDevolucao);
    NotaDevolucao_Ok = !cat.ExigeDevolucao;
    // The auxiliary-quantity and quota rules of the items follow the category from now on.
    Credito.AbreCategoria();
    MostraConsultaSefaz();
    GatilhoCabecalho();
  }
  // Whatever the category: its reserved numbering, and the species the company searches for it.
  ExibeNumeracaoReservada();
  if (c.Alterado() && AplicaEspeciePadrao(c, prm, EspeciePadraoEmpresa(), false)) {
    DBEdit11->setReadOnly(true);
    B_EspecieCobranca->setEnabled(false);
  }
}

// Returns a null Value when the parameters query is null, closed or empty, or lacks the column.
Value TF_DigitacaoPedidoDetalhe::EspeciePadraoEmpresa() const {
  const nexor::db::Query* p = Contexto.Q_Parametros;
  const nexor::db::Field* f = p && p->active() && !p->isEmpty() ? p->findField("id_especie_cobranca_padrao") : nullptr;
  return f ? f->value() : Value();
}

// --- price table ----------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::B_TabelaPrecoClick(QObject*) {
  setActiveControl(DBEdit5);
  const TSqlTabelaPreco lista = alimentaSqlTabelaPreco(CabecalhoPedido, ParametrosCabecalho(), "L");
  const Value escolhido = F_PesquisaGlobal5->Open(lista.Sql, lista.Parametros, 2, 1, 3, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  // The table number is stored as text; the condition search reads it back as text.
  CabecalhoPedido.Define("NUMERO_TABELA", Value(escolhido.toText()));
  DBEdit5Exit(DBEdit5);
}

void TF_DigitacaoPedidoDetalhe::DBEdit5Exit(QObject*) {
  ICabecalhoPedido& c = CabecalhoPedido;
  const Value numero = c.Campo("NUMERO_TABELA");
  if (vazio(numero)) {
    if (c.Editando()) c.Define("DESCRICAO_TABELA_PRECO", Value());
    return;
  }
  // A number "0", even padded, as in " 0 ", counts as no table.
  if (sair || nexor::text::trim(numero.toText()) == "0" || !c.Alterado()) return;
  const TParametrosCabecalho prm = ParametrosCabecalho();
  TTabela t;
  // The leading :: selects the free rule; inside the class, the member ValidaTabelaPreco() would
  // hide it.
  recusa(::ValidaTabelaPreco(c, prm, t));
  Contexto.vExibirQtdeNegociadaMixProduto = t.ExibeQtdeNegociadaMix;
  Contexto.vQtdeNegociadaPorItem = t.QtdeNegociadaPorItem;
  // The index is set only for that company country; elsewhere CodigoIndicePedido keeps its
  // previous value.
  if (prm.PaisEmpresa == "5860") Contexto.CodigoIndicePedido = t.CodigoIndice;
  TabelaPreco_OK = true;
  MostraColunasVariacao();
  atualizaControlesMixProduto();
  GatilhoCabecalho();
}

// True only when UTILIZA_TABELA_PRECO reads 1. Any std::exception thrown while reading it gives
// false.
bool TF_DigitacaoPedidoDetalhe::ValidaTabelaPreco() const {
  try {
    return NumeroDe(RetornaConfiguracao("UTILIZA_TABELA_PRECO")) == 1;
  } catch (const std::exception&) {
    return false;
  }
}

void TF_DigitacaoPedidoDetalhe::ValidaIndiceDolar() {
  const TParametrosCabecalho prm = ParametrosCabecalho();
  // Recomputes the index from the table now in the header, for the same company country as
  // DBEdit5Exit.
  if (prm.PaisEmpresa == "5860") Contexto.CodigoIndicePedido = IndiceDolar(CabecalhoPedido, prm);
}

// --- payment condition ------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::B_CondicaoPagamentoClick(QObject*) {
  setActiveControl(DBEdit6);
  const Value escolhido = F_PesquisaGlobal5->Open(SQL_PesquisaCondicao,
                                                  {{"CLIENTE", Cabecalho("CODIGO_CLIENTE")},
                                                   {"CODIGO_EMPRESA", Cabecalho("CODIGO_EMPRESA")},
                                                   {"NUMERO_TABELA", Value(Cabecalho("NUMERO_TABELA").toText())}},
                                                  2, 1, 3, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  CabecalhoPedido.Define("CODIGO_CONDICAO_PAGAMENTO", escolhido);
  DBEdit6Exit(DBEdit6);
}

void TF_DigitacaoPedidoDetalhe::DBEdit6Exit(QObject*) {
  ICabecalhoPedido& c = CabecalhoPedido;
  if (vazio(c.Campo("CODIGO_CONDICAO_PAGAMENTO"))) {
    if (c.Editando()) {
      c.Define("DESCRICAO_CONDICAO_PAGAMENTO", Value());
      c.Define("SEQUENCIAL_CONDICAO_PAGAMENTO", Value());
    }
    return;
  }
  // Stops on sair, on a code CondicaoVerificavel rejects, or on an unchanged header.
  if (sair || !CondicaoVerificavel(c.Campo("CODIGO_CONDICAO_PAGAMENTO")) || !c.Alterado()) return;
  recusa(ValidaCondicaoPagamento(c));
  CondicaoPagamento_OK = true;
  GatilhoCabecalho();
  Visualiza_Descontos();
  // The due dates shown depend on the condition.
  AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::HabilitaCondicaoPagamento() {
  // The condition stays editable only while the order has no items.
  habilita(DBEdit6, B_CondicaoPagamento, QuantidadeItensPedido(Cabecalho("SEQUENCIAL_PEDIDO")) == 0);
}

// --- charging species -------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::B_EspeciePagamentoClick(QObject*) {
  // When the company searches species for the sale, the button does nothing.
  if (ParametrosCabecalho().BuscaEspecieVenda) return;
  setActiveControl(DBEdit11);
  recusa(ValidaListaEspecies(CabecalhoPedido, especie_pagamento_cliente));
  const TSqlTabelaPreco lista = ListaEspecies(CabecalhoPedido, especie_pagamento_cliente);
  const Value escolhido = F_PesquisaGlobal5->Open(lista.Sql, lista.Parametros, 2, 1, 3, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  CabecalhoPedido.Define("ID_ESPECIE_COBRANCA", escolhido);
  DBEdit11Exit(DBEdit11);
}

void TF_DigitacaoPedidoDetalhe::DBEdit11Exit(QObject*) {
  ICabecalhoPedido& c = CabecalhoPedido;
  if (vazio(c.Campo("ID_ESPECIE_COBRANCA"))) {
    if (c.Editando())
      for (const char* f : {"DESCRICAO_ESPECIE_COBRANCA", "TIPO_ESPECIE_COBRANCA", "DESCR_VALOR_MIN_PARCELA"})
        c.Define(f, Value());
    return;
  }
  // An id of 0 or an unchanged header ends the exit here.
  if (sair || NumeroDe(c.Campo("ID_ESPECIE_COBRANCA")) == 0 || !c.Alterado()) return;
  recusa(ValidaEspecieCobranca(c, ParametrosCabecalho(), especie_pagamento_cliente));
  EspeciePagamento_OK = true;
  const bool cartao = c.Campo("TIPO_ESPECIE_COBRANCA").toText() == "CT";
  pnlSituacaoPagamento->setVisible(cartao);
  // Only a null situation gets the waiting text; a stored one is kept.
  if (cartao && c.Editando() && c.Campo("DESCRICAO_CARTAO_SITUACAO").isNull())
    c.Define("DESCRICAO_CARTAO_SITUACAO", Value(AguardandoLink));
  GatilhoCabecalho();
  // From the species the user goes on to the delivery date, when the box can take him.
  if (saidaDoUsuario_ && !validandoCliente_ && CheckBox1->isEnabled() && CheckBox1->isVisibleTo(this))
    CheckBox1->setFocus(Qt::OtherFocusReason);
}

void TF_DigitacaoPedidoDetalhe::MostraColunasVariacao() {
  // Both variation columns show when VARIACAO_UNIDADE_VENDIDA is above zero.
  const bool variacao = NumeroDe(Cabecalho("VARIACAO_UNIDADE_VENDIDA")) > 0;
  GridItens->setColumnVisible("QUANTIDADE_ITEM_FATOR", variacao);
  GridItens->setColumnVisible("PRECO_MINIMO", variacao);
}

// --- discounts ----------------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::Visualiza_Descontos() {
  const TDescontos d = ::Visualiza_Descontos(CabecalhoPedido);
  // The limits are copied into the form before the page check, so they hold even when the
  // discounts page is hidden.
  promocional_ate = d.promocional_ate;
  especial_ate = d.especial_ate;
  financeiro_ate = d.financeiro_ate;
  PageControl1->setPageVisible(TabSheet1, d.PaginaVisivel);
  if (!d.PaginaVisivel) return;
  struct TDesconto {
    const char* Rotulo;
    const char* Campo;
    const char* Percentual;
    bool Visivel, Habilitado;
  };
  // Each entry names a caption, an edit and a percent label, for example Label14, DBEdit2 and
  // Label19 for the promotional discount. Widgets not found are skipped.
  for (const TDesconto& x : {TDesconto{"Label14", "DBEdit2", "Label19", d.PromocionalVisivel, d.PromocionalHabilitado},
                             TDesconto{"Label15", "DBEdit7", "Label21", d.EspecialVisivel, d.EspecialHabilitado},
                             TDesconto{"Label16", "DBEdit8", "Label22", d.FinanceiroVisivel, d.FinanceiroHabilitado}}) {
    for (const char* nome : {x.Rotulo, x.Percentual})
      if (auto* l = TabSheet1->findChild<QWidget*>(nome)) l->setVisible(x.Visivel);
    if (auto* e = TabSheet1->findChild<QWidget*>(x.Campo)) {
      e->setVisible(x.Visivel);
      e->setEnabled(x.Habilitado);
    }
  }
  if (auto* nota = TabSheet1->findChild<QWidget*>("Label34")) nota->setVisible(d.SuframaVisivel);
}

// --- commercial section, port, remittance customer, return invoice, customer order number ----------------------

void TF_DigitacaoPedidoDetalhe::ConfiguraAbasCategoria() {
  nexor::db::Query* obs = Contexto.Q_Observacoes;
  // A null Value reaches the rule when the observations query is null or closed.
  const nexor::db::Field* remessa = obs && obs->active() ? obs->findField("OBSERVACAO_NOTA_REMESSA") : nullptr;
  const TAbasCategoria a = ::ConfiguraAbasCategoria(CabecalhoPedido, vUf_Cliente, remessa ? remessa->value() : Value());
  PageControl1->setPageVisible(Tab_Exp, a.ExportacaoVisivel);
  // An empty optional leaves the remittance page as it is.
  if (a.RemessaVisivel) PageControl1->setPageVisible(tabRemessaContaOrdem, *a.RemessaVisivel);
  if (a.LimpaObservacaoRemessa) {
    // Only a record in Browse is put into edit; other states are left as they are before the
    // clear.
    if (obs->state() == nexor::db::DatasetState::Browse) obs->edit();
    obs->fieldByName("OBSERVACAO_NOTA_REMESSA").clear();
  }
}

void TF_DigitacaoPedidoDetalhe::b_secaoClick(QObject*) {
  setActiveControl(DBEdit9);
  const Value escolhido = F_PesquisaGlobal5->Open(SQL_PesquisaSecao, {{"CODIGO_CLIENTE", Cabecalho("CODIGO_CLIENTE")}},
                                                  2, 1, 3, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  CabecalhoPedido.Define("ID_SECAO_COMERCIAL", escolhido);
  DBEdit9Exit(DBEdit9);
}

void TF_DigitacaoPedidoDetalhe::DBEdit9Exit(QObject*) {
  // Stops on an empty section or an unchanged header.
  if (vazio(Cabecalho("ID_SECAO_COMERCIAL")) || !CabecalhoPedido.Alterado()) return;
  if (TRecusaRegra m = AplicaSecaoComercial(CabecalhoPedido)) {
    Secao_OK = false;
    recusa(m);
  }
  // A section that passes also counts as the price table.
  Secao_OK = TabelaPreco_OK = true;
}

void TF_DigitacaoPedidoDetalhe::b_portoClick(QObject*) {
  setActiveControl(DBEdit14);
  const Value escolhido = F_PesquisaGlobal5->Open(SQL_PesquisaPorto, 1, 2, 1, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  // The chosen port is stored as a number.
  CabecalhoPedido.Define("SEQUENCIAL_PORTO", Value(NumeroDe(escolhido)));
  DBEdit14Exit(DBEdit14);
}

void TF_DigitacaoPedidoDetalhe::DBEdit14Exit(QObject*) {
  // Reads the edit's text, not the header column: empty or space-only text loads nothing.
  if (!DBEdit14->text().trimmed().isEmpty()) CarregaPorto(CabecalhoPedido);
}

void TF_DigitacaoPedidoDetalhe::SpeedButton4Click(QObject*) {
  setActiveControl(DBEdit15);
  const Value escolhido =
      F_PesquisaGlobal5->Open(SQL_PesquisaClienteRemessa, {{"CODIGO_REPRESENTANTE", Cabecalho("CODIGO_REPRESENTANTE")}},
                              1, 2, 3, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  CabecalhoPedido.Define("CODIGO_CLIENTE_REMESSA", Value(NumeroDe(escolhido)));
  DBEdit15Exit(DBEdit15);
}

void TF_DigitacaoPedidoDetalhe::DBEdit15Exit(QObject*) {
  // A null remittance customer checks nothing.
  if (Cabecalho("CODIGO_CLIENTE_REMESSA").isNull()) return;
  // The user may go on: the columns were emptied.
  if (TRecusaRegra m = ValidaClienteRemessa(CabecalhoPedido))
    nexor::ui::messageDlg(m->Texto, m->Tipo, nexor::ui::buttons::Ok);
}

void TF_DigitacaoPedidoDetalhe::b_nota_devClick(QObject*) {
  setActiveControl(DBNotaDevolucao);
  const Value escolhido = F_PesquisaGlobal5->Open(
      SQL_PesquisaNotaDevolucao, {{"CODIGO_EMPRESA", Cabecalho("CODIGO_EMPRESA")}}, 1, 4, 3, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  CabecalhoPedido.Define("NOTA_DEVOLUCAO", escolhido);
  DBNotaDevolucaoExit(DBNotaDevolucao);
}

void TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit(QObject*) {
  // Checked only for a nonzero invoice while the header is being edited.
  if (NumeroDe(Cabecalho("NOTA_DEVOLUCAO")) == 0 || !CabecalhoPedido.Editando()) return;
  if (TRecusaRegra m = ValidaNotaDevolucao(CabecalhoPedido)) {
    NotaDevolucao_Ok = false;
    recusa(m);
  }
  NotaDevolucao_Ok = true;
  GatilhoCabecalho();
}

void TF_DigitacaoPedidoDetalhe::DBEdit12Exit(QObject*) {
  // Nothing is marked when GravaPedidoCliente reports no write.
  if (!GravaPedidoCliente(CabecalhoPedido)) return;
  // The number is stored already: the header's record holds it as read, so that a Cancel of the
  // header shows what the order has.
  if (nexor::db::Field* numero = MainTable ? MainTable->findField("PEDIDO_CLIENTE") : nullptr)
    MainTable->acceptStoredValue(*numero, numero->value());
}

// --- delivery place ---------------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::ReabreLocalEntrega(const Value& Sequencial, int LocalEntrega) {
  // Closed before the parameters change; the customer comes from the header, and Sequencial is
  // stored as a number. reloadList makes the combo see the new rows.
  Q_LocalEntrega_.close();
  Q_LocalEntrega_.paramByName("CODIGO_CLIENTE").setValue(Cabecalho("CODIGO_CLIENTE"));
  Q_LocalEntrega_.paramByName("SEQUENCIAL_LOCAL_ENTREGA").setValue(Value(NumeroDe(Sequencial)));
  Q_LocalEntrega_.paramByName("LOCAL_ENTREGA").setValue(Value(LocalEntrega));
  Q_LocalEntrega_.open();
  DBLookupComboBox2->reloadList();
}

void TF_DigitacaoPedidoDetalhe::MostraLocalEntrega() {
  const Value chave = DBLookupComboBox2->keyValue();
  // locate moves the query's current row to the selected key, so the labels read that row. With no
  // key or no match, all four labels are blanked.
  const bool achou =
      !chave.isNull() && Q_LocalEntrega_.active() && Q_LocalEntrega_.locate("SEQUENCIAL_LOCAL_ENTREGA", chave);
  const std::pair<QLabel*, const char*> rotulos[] = {{lblBairroLocal, "BAIRRO_LOCAL_ENTREGA"},
                                                     {lblCidadeLocal, "CIDADE_LOCAL_ENTREGA"},
                                                     {lblCepLocal, "CEP_LOCAL_ENTREGA"},
                                                     {lblUfLocal, "UF_LOCAL_ENTREGA"}};
  for (const auto& [l, c] : rotulos)
    l->setText(achou ? QString::fromStdString(Q_LocalEntrega_.fieldByName(c).asString()) : QString());
}

void TF_DigitacaoPedidoDetalhe::IniciaLocalEntrega() {
  // A null place means the principal address and LOCAL_ENTREGA 0; any place means 1.
  const bool principal = Cabecalho("SEQUENCIAL_LOCAL_ENTREGA").isNull();
  ReabreLocalEntrega(Value(0), principal ? 0 : 1);
  check_enderecoprincipal->setChecked(principal);
  check_outro->setChecked(!principal);
  // With the principal address set, "Outro" is disabled; the user switches back through the
  // principal box.
  check_outro->setEnabled(!principal);
  DBLookupComboBox2->setEnabled(!principal);
  B_Local_Entrega->setEnabled(!principal);
  // The labels of the first place, as the query gives it.
  const bool linha = Q_LocalEntrega_.active() && !Q_LocalEntrega_.isEmpty();
  // The labels read the first row of the reopened query.
  if (linha) Q_LocalEntrega_.first();
  const std::pair<QLabel*, const char*> rotulos[] = {{lblBairroLocal, "BAIRRO_LOCAL_ENTREGA"},
                                                     {lblCidadeLocal, "CIDADE_LOCAL_ENTREGA"},
                                                     {lblCepLocal, "CEP_LOCAL_ENTREGA"},
                                                     {lblUfLocal, "UF_LOCAL_ENTREGA"}};
  for (const auto& [l, c] : rotulos)
    l->setText(linha ? QString::fromStdString(Q_LocalEntrega_.fieldByName(c).asString()) : QString());
}

void TF_DigitacaoPedidoDetalhe::check_enderecoprincipalClick(QObject*) {
  // Unchecking the principal box enables and checks "Outro". The header's place is cleared only
  // when principal is checked on a header being edited.
  const bool principal = check_enderecoprincipal->isChecked();
  check_outro->setEnabled(!principal);
  check_outro->setChecked(!principal);
  B_Local_Entrega->setEnabled(!principal);
  DBLookupComboBox2->setEnabled(!principal);
  if (principal && CabecalhoEditando()) CabecalhoPedido.Define("SEQUENCIAL_LOCAL_ENTREGA", Value());
  ReabreLocalEntrega(Value(0), principal ? 0 : 1);
  MostraLocalEntrega();
}

void TF_DigitacaoPedidoDetalhe::check_outroClick(QObject*) {
  // The mirror of the principal box: checking "Outro" unchecks and disables the principal box.
  const bool outro = check_outro->isChecked();
  DBLookupComboBox2->setEnabled(outro);
  B_Local_Entrega->setEnabled(outro);
  check_enderecoprincipal->setEnabled(!outro);
  check_enderecoprincipal->setChecked(!outro);
  if (!outro && CabecalhoEditando()) CabecalhoPedido.Define("SEQUENCIAL_LOCAL_ENTREGA", Value());
  ReabreLocalEntrega(Value(0), outro ? 1 : 0);
  MostraLocalEntrega();
}

void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2Exit(QObject*) { MostraLocalEntrega(); }

void TF_DigitacaoPedidoDetalhe::B_Local_EntregaClick(QObject*) {
  // With no customer, the focus goes to the customer field and Recusa refuses, so the search below
  // is not opened.
  if (vazio(Cabecalho("CODIGO_CLIENTE"))) {
    nexor::ui::runGuarded([&] { setActiveControl(DBEdit4); });
    Recusa(MSG_InformeCliente);
  }
  setActiveControl(DBLookupComboBox2);
  const Value escolhido = F_PesquisaGlobal5->Open(
      SQL_PesquisaLocalEntrega, {{"CODIGO_CLIENTE", Cabecalho("CODIGO_CLIENTE")}}, 1, 1, 3, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  CabecalhoPedido.Define("SEQUENCIAL_LOCAL_ENTREGA", Value(NumeroDe(escolhido)));
  // For the chosen place: its description is computed for the place the query is opened with.
  ReabreLocalEntrega(Value(NumeroDe(escolhido)), 1);
  DBLookupComboBox2Exit(DBLookupComboBox2);
}

// --- at show -----------------------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::MostraClientePedido() {
  // Opens its own customer query when the form is shown. The section panel changes only while
  // editing. With no row, the XML flag is 0 and the label reads "Limite p/ Pedido".
  auto cliente = AbreConsulta(SQL_Q_Cliente, {{"CODIGO_EMPRESA", Cabecalho("CODIGO_EMPRESA")},
                                              {"CODIGO_ENTIDADE", Cabecalho("CODIGO_ENTIDADE_CLIENTE")}});
  const bool linha = !cliente->isEmpty();
  if (CabecalhoEditando()) Panel_Secao->setVisible(linha && NumeroDe(cliente->fieldByName("TEM_SECAO").value()) > 0);
  vExigeInfPedidoCompraXML =
      linha ? static_cast<int>(NumeroDe(cliente->fieldByName("EXIGE_INF_PEDIDO_COMPRA_XML").value())) : 0;
  const bool porDia = linha && cliente->fieldByName("TIPO_LIMITE_PEDIDO").asString() == "D";
  Label20->setText(porDia ? "Limite p/ Dia" : "Limite p/ Pedido");
}
