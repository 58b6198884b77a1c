/*
 * Builds the record editor's controls on the list's DS_MainTable, so every edit lands in the
 * list's dataset. It also owns a separate query for the customer's credit situation. Leaving the
 * code, or picking a customer in the lookup, runs DBE_CodigoExit. That copies the customer's
 * documents into the row, recaptions the document and reopens Q_Situacao_Cliente, whose afterOpen
 * fills the situation box. DadosCliente checks the right, opens the list empty, holds the customer
 * and origin and starts an insert, and FormShow then writes them into the new row. FormClose turns
 * back on the controls that FormShow disabled.
 */
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/format.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/text_limit.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_Credito.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_CreditoRegras.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_CreditoSQL.h"

using nexor::db::DatasetState;
using nexor::db::Value;

namespace {

const char* const FMT_Valor = "#,###,###,##0.00";

// The amounts of the situation box: caption, the customer's label and the network's, the column.
struct TLinhaSituacao {
  const char* Rotulo;
  const char* Cliente;
  const char* Rede;
  const char* Campo;
  const char* CampoRede;
};
// Each row names two QLabels. CriaSituacaoCliente creates them under these names and
// Q_Situacao_ClienteAfterOpen finds them by the same names, so a name changed here stays
// consistent for both.
const TLinhaSituacao LinhasSituacao[] = {
    {"Limite Crédito", "dbLimiteCreditoC", "dbLimiteCreditoR", "VALOR_CREDITO_TOTAL", "VALOR_CREDITO_TOTAL_REDE"},
    {"Tolerância Categ.", "dbTolLimiteCreditoC", "dbTolLimiteCreditoR", "VALOR_TOLERANCIA_CTG",
     "VALOR_TOLERANCIA_CTG_REDE"},
    {"Débito", "dbDebitoC", "dbDebitoR", "VALOR_DEBITO_FINANCEIRO", "VALOR_DEBITO_FINANCEIRO_REDE"},
    {"Pedidos Pendentes", "dbPedPendenteC", "dbPedPendenteR", "VALOR_DEBITO_PED_EXIBICAO",
     "VALOR_DEBITO_PED_EXIBICAO_REDE"},
    {"Saldo", "dbSaldoC", "dbSaldoR", "VALOR_DISPONIVEL_EXIBICAO", "VALOR_DISPONIVEL_EXIBICAO_REDE"},
    {"Limite p/ Pedido", "dbLimitePedidoC", "dbLimitePedidoR", "VALOR_LIMITE_PEDIDO", "VALOR_LIMITE_PEDIDO_REDE"},
};

nexor::ui::DbLabel* rotuloDados(QWidget* pai, const char* nome, nexor::db::DataSource* ds, const char* campo) {
  auto* l = nexor::ui::make<nexor::ui::DbLabel>(pai, nome);
  l->setDataSource(ds);
  l->setDataField(campo);
  return l;
}

}  // namespace

// Q_Situacao_Cliente is prepared before the widgets. CriaSituacaoCliente must run after
// CriaSolicitacao, because it looks up the "pnlCorpo" panel that CriaSolicitacao creates.
TF_Solicita_Alteracao_Limite_Credito_Detalhe::TF_Solicita_Alteracao_Limite_Credito_Detalhe(
    TF_Solicita_Alteracao_Limite_Credito& Lista, QWidget* parent)
    : TF_DetailGrid5(parent, "F_Solicita_Alteracao_Limite_Credito_Detalhe"),
      Lista(Lista),
      Q_Situacao_Cliente(Data_Base()) {
  setWindowTitle("Detalhes Solicitação de Limite de Crédito");
  Q_Situacao_Cliente.setName("Q_Situacao_Cliente");
  Q_Situacao_Cliente.sql().setText(SQL_Situacao_Cliente);
  // The parameter's type is set here because AbreSituacaoCliente only ever clears it and never
  // assigns it a value.
  Q_Situacao_Cliente.paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setDataType(nexor::db::FieldType::Float);
  Q_Situacao_Cliente.afterOpen = [this](nexor::db::Dataset& d) { Q_Situacao_ClienteAfterOpen(d); };
  CriaCliente();
  CriaSolicitacao();
  CriaSituacaoCliente();
  FirstTabField = DBE_Codigo;
  resize(860, 420);
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::CriaCliente() {
  using namespace nexor::ui;
  // The editor has no dataset of its own: these controls read and write the list's main table.
  nexor::db::DataSource* ds = &Lista.DS_MainTable;
  QFrame* linha = panel(this, "pnlCliente", Qt::Horizontal);
  label(linha, "lblCodigo", "Cliente");
  DBE_Codigo = make<DbEdit>(linha, "DBE_Codigo");
  DBE_Codigo->setDataSource(ds);
  DBE_Codigo->setDataField("CODIGO_CLIENTE");
  DBE_Codigo->setMaximumWidth(90);
  B_ProcuraCliente = speedButton(linha, "B_ProcuraCliente", "...", "Pesquisar Cliente (F3)");
  LBL_CNPJ = label(linha, "LBL_CNPJ", "CNPJ");
  DBT_CNPJ = label(linha, "DBT_CNPJ", "");
  DBT_CNPJ->setMinimumWidth(150);
  static_cast<QBoxLayout*>(linha->layout())->addStretch(1);
  // The trade name goes under the corporate name, not after it on the same line.
  QFrame* nomes = panel(this, "pnlNomes", Qt::Horizontal);
  LBL_RazaoSocial = label(nomes, "LBL_RazaoSocial", "Razão Social");
  LBL_RazaoSocial->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFrame* textos = panel(nomes, "pnlTextosNomes", Qt::Vertical);
  DBT_RazaoSocial = rotuloDados(textos, "DBT_RazaoSocial", ds, "RAZAO_SOCIAL");
  DBT_RazaoSocial->setMinimumWidth(300);
  DBT_NomeFantasia = rotuloDados(textos, "DBT_NomeFantasia", ds, "NOME_FANTAZIA");
  static_cast<QBoxLayout*>(nomes->layout())->setStretchFactor(textos, 1);
  for (QLabel* l : {DBT_CNPJ, static_cast<QLabel*>(DBT_RazaoSocial)}) l->setStyleSheet("font-weight: bold");
  B_ProcuraCliente->onClick = [this](QObject* s) { B_ProcuraClienteClick(s); };
  // The clerk learns of a code that names no customer on leaving it, not only at Grava.
  events(DBE_Codigo).onExit = [this](QObject* s) {
    DBE_CodigoExit(s);
    if (numero(Campo("CODIGO_CLIENTE")) == 0 || !Campo("RAZAO_SOCIAL").isNull()) return true;
    nexor::ui::messageDlg(MSG_ClienteNaoCadastrado, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
    return false;
  };
  events(DBE_Codigo).onKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
    // F3 acts only while the lookup button is enabled. Key is zeroed so the edit does not also
    // process it.
    if (Key != Qt::Key_F3 || !B_ProcuraCliente->isEnabled()) return;
    Key = 0;
    B_ProcuraCliente->click();
  };
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::CriaSolicitacao() {
  using namespace nexor::ui;
  nexor::db::DataSource* ds = &Lista.DS_MainTable;
  QFrame* corpo = panel(this, "pnlCorpo", Qt::Horizontal);
  QFrame* esquerda = panel(corpo, "pnlSolicitacao", Qt::Vertical);
  QFrame* limite = panel(esquerda, "pnlLimite", Qt::Horizontal);
  label(limite, "lblLimiteSolicitado", "Limite Solicitado");
  DBE_LimiteSolicitado = make<DbCurrencyEdit>(limite, "DBE_LimiteSolicitado");
  DBE_LimiteSolicitado->setDataSource(ds);
  DBE_LimiteSolicitado->setDataField("VALOR_SOLICITADO");
  DBE_LimiteSolicitado->setDisplayMask("###,###,##0.00");
  DBE_LimiteSolicitado->setMaximumWidth(140);
  static_cast<QBoxLayout*>(limite->layout())->addStretch(1);
  label(esquerda, "lblMotivo", "Motivo");
  DBM_Motivo = make<DbMemo>(esquerda, "DBM_Motivo");
  DBM_Motivo->setDataSource(ds);
  DBM_Motivo->setDataField("MOTIVO");
  DBM_Motivo->setTabChangesFocus(true);
  DBM_Motivo->setMaximumHeight(80);
  // The memo's limit is the same TamanhoMotivoSolicitacao that the save rule checks.
  setMaxLength(DBM_Motivo, TamanhoMotivoSolicitacao);

  gbEstaSolicitacao = groupBox(esquerda, "gbEstaSolicitacao", "Esta Solicitação");
  auto* grade = new QGridLayout();
  static_cast<QBoxLayout*>(gbEstaSolicitacao->layout())->addLayout(grade);
  const struct {
    const char* Rotulo;
    const char* Nome;
    const char* Campo;
  } campos[] = {{"Situação", "DBT_Situacao", "INFO_SITUACAO"},
                {"Data Situação", "DBT_DataSituacao", "DATA_SITUACAO"},
                {"Solicitado Por", "DBT_Usuario", "USUARIO"},
                {"Em", "DBT_Data", "DATA"},
                {"Aprovado Por", "DBT_UsuarioAprovacao", "USUARIO_APROVACAO"},
                {"Em", "DBT_DataAprovacao", "DATA_APROVACAO"},
                {"Valor Aprovado", "DBT_ValorAprovado", "VALOR_APROVADO"},
                {"Origem", "DBT_Origem", "ORIGEM_SOLICITACAO"}};
  int i = 0;
  for (const auto& c : campos) {
    auto* r = new QLabel(QString::fromUtf8(c.Rotulo), gbEstaSolicitacao);
    // Skipping four characters drops "DBT_", so the caption for "DBT_Situacao" is named
    // "lblSituacao".
    r->setObjectName(QString("lbl") + (c.Nome + 4));
    nexor::ui::DbLabel* l = rotuloDados(gbEstaSolicitacao, c.Nome, ds, c.Campo);
    l->setStyleSheet("font-weight: bold");
    // Two fields per grid row. For example, i = 3 ("Em", DATA) goes to row 1, with its caption in
    // column 2 and its value in column 3.
    grade->addWidget(r, i / 2, (i % 2) * 2);
    grade->addWidget(l, i / 2, (i % 2) * 2 + 1);
    // DBT_Situacao is kept because FormShow colours it by the situation.
    if (c.Campo == std::string("INFO_SITUACAO")) DBT_Situacao = l;
    ++i;
  }
  grade->setColumnStretch(1, 1);
  grade->setColumnStretch(3, 1);
  // What the fields leave over goes under them, not between them.
  static_cast<QBoxLayout*>(esquerda->layout())->addStretch(1);
  static_cast<QBoxLayout*>(corpo->layout())->setStretchFactor(esquerda, 1);
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::CriaSituacaoCliente() {
  using namespace nexor::ui;
  // The situation box goes into the same horizontal panel, to the right of the request fields.
  QFrame* corpo = &nexor::ui::find<QFrame>(*this, "pnlCorpo");
  gbSituacaoCliente = groupBox(corpo, "gbSituacaoCliente", "Situação do Cliente");
  gbSituacaoCliente->setFixedWidth(330);
  auto* grade = new QGridLayout();
  static_cast<QBoxLayout*>(gbSituacaoCliente->layout())->addLayout(grade);
  auto* cliente = new QLabel("Cliente", gbSituacaoCliente);
  cliente->setObjectName("lblColunaCliente");
  lblColunaRede = new QLabel("Rede", gbSituacaoCliente);
  lblColunaRede->setObjectName("lblColunaRede");
  grade->addWidget(cliente, 0, 1, Qt::AlignRight);
  grade->addWidget(lblColunaRede, 0, 2, Qt::AlignRight);
  // Row 0 holds the column headings, so the amounts start at row 1.
  int linha = 1;
  for (const TLinhaSituacao& l : LinhasSituacao) {
    grade->addWidget(new QLabel(QString::fromUtf8(l.Rotulo), gbSituacaoCliente), linha, 0);
    for (const char* nome : {l.Cliente, l.Rede}) {
      auto* valor = new QLabel(gbSituacaoCliente);
      valor->setObjectName(nome);
      valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      valor->setMinimumWidth(95);
      grade->addWidget(valor, linha, nome == l.Cliente ? 1 : 2);
    }
    ++linha;
  }
  // After the six rows linha is 7, and the description spans the Cliente and Rede columns.
  grade->addWidget(new QLabel("Situação Cliente", gbSituacaoCliente), linha, 0);
  DBT_DescricaoSituacao = new QLabel(gbSituacaoCliente);
  DBT_DescricaoSituacao->setObjectName("DBT_DescricaoSituacao");
  DBT_DescricaoSituacao->setStyleSheet("font-weight: bold");
  grade->addWidget(DBT_DescricaoSituacao, linha, 1, 1, 2);
  static_cast<QBoxLayout*>(gbSituacaoCliente->layout())->addStretch(1);
}

// Returns a null Value when there is no table, it is closed or the field is absent, so the show
// and exit code works before the list opens.
Value TF_Solicita_Alteracao_Limite_Credito_Detalhe::Campo(const char* Nome) const {
  const nexor::db::Field* f = MainTable && MainTable->active() ? MainTable->findField(Nome) : nullptr;
  return f ? f->value() : Value();
}

// --- the customer ------------------------------------------------------------------------------------

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::MostraDocumento() {
  const TDocumentoCliente d = DocumentoCliente(Campo("TIPO_PESSOA").toText());
  // For any TIPO_PESSOA other than "F" or "J" the captions keep whatever they showed before.
  if (d.Definido) {
    LBL_CNPJ->setText(QString::fromStdString(d.RotuloDocumento));
    LBL_RazaoSocial->setText(QString::fromStdString(d.RotuloNome));
  }
  // A null CGC becomes an empty text, and without a known type it shows unmasked.
  const std::string cgc = Campo("CGC").isNull() ? std::string() : Campo("CGC").toText();
  DBT_CNPJ->setText(QString::fromStdString(d.Definido ? AplicaMascara(cgc, d.Mascara) : cgc));
}

bool TF_Solicita_Alteracao_Limite_Credito_Detalhe::DBE_CodigoExit(QObject*) {
  if (!MainTable || !MainTable->active()) return true;
  auto cliente = AbreConsulta(SQL_ClienteSolicitacao, {{"CODIGO_CLIENTE", Value(numero(Campo("CODIGO_CLIENTE")))}});
  // A browsing row is put into edit so the copied fields can be set, while an insert or edit in
  // progress is left as it is.
  if (MainTable->state() == DatasetState::Browse) MainTable->edit();
  // An unknown code leaves the names empty; the save refuses it.
  for (const char* c : {"CGC", "RAZAO_SOCIAL", "NOME_FANTAZIA", "TIPO_PESSOA"})
    MainTable->fieldByName(c).setValue(cliente->isEmpty() ? Value() : campo(*cliente, c));
  MostraDocumento();
  AbreSituacaoCliente();
  return true;
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::B_ProcuraClienteClick(QObject*) {
  if (DBE_Codigo->isEnabled()) nexor::ui::runGuarded([&] { setActiveControl(DBE_Codigo); });
  const Value escolhido = F_PesquisaGlobal5->Open(SQL_PesquisaClienteLimite, 1, 2, 3, pgStyle::pgWordSearch);
  // A null choice leaves the row untouched.
  if (escolhido.isNull()) return;
  if (MainTable->state() == DatasetState::Browse) MainTable->edit();
  MainTable->fieldByName("CODIGO_CLIENTE").setValue(Value(numero(escolhido)));
  // Calls DBE_CodigoExit directly rather than the onExit handler, so a code chosen in the lookup
  // never gets the not-registered warning.
  DBE_CodigoExit(DBE_Codigo);
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::AbreSituacaoCliente() {
  // Closed before the parameters change, so each open reads the current row's customer.
  Q_Situacao_Cliente.close();
  Q_Situacao_Cliente.paramByName("CODIGO_CLIENTE").setAsFloat(numero(Campo("CODIGO_CLIENTE")));
  Q_Situacao_Cliente.paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").clear();
  Q_Situacao_Cliente.open();
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::Q_Situacao_ClienteAfterOpen(nexor::db::Dataset& d) {
  // With no row every amount and the description are blanked rather than left from the last
  // customer.
  const bool tem = !d.isEmpty();
  for (const TLinhaSituacao& l : LinhasSituacao) {
    for (auto [nome, coluna] : {std::pair{l.Cliente, l.Campo}, std::pair{l.Rede, l.CampoRede}}) {
      QLabel* valor = nexor::ui::tryFind<QLabel>(*gbSituacaoCliente, nome);
      valor->setText(
          tem ? QString::fromStdString(nexor::db::formatFloat(FMT_Valor, numero(d.fieldByName(coluna).value())))
              : QString());
    }
  }
  DBT_DescricaoSituacao->setText(tem ? QString::fromStdString(Texto(d, "DESCRICAO_SITUACAO")) : QString());
  // The network's amounts only for a customer of a head office.
  const bool rede = tem && !d.fieldByName("CGC_MATRIZ").isNull();
  // The Rede heading and values show only when the row has a CGC_MATRIZ.
  lblColunaRede->setVisible(rede);
  for (const TLinhaSituacao& l : LinhasSituacao)
    nexor::ui::tryFind<QLabel>(*gbSituacaoCliente, l.Rede)->setVisible(rede);
}

// --- show, the road from the order detail, close -------------------------------------------------------

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DadosCliente(double ACodigoCliente, const std::string& AOrigem) {
  // The order detail's road reaches the requests without the list: the right is checked here too.
  if (!Lista.ValidaUsuario()) return;
  // The list is opened with no rows, so the insert starts from an empty set.
  Lista.AbreVazio();
  // Set before NovoRegistro because FormShow reads it while the editor shows. The Limpa guard
  // resets it on leaving this scope, even by an exception, so a later plain open does not prefill.
  dadosCliente_ = TDadosCliente{ACodigoCliente, AOrigem};
  struct Limpa {
    std::optional<TDadosCliente>& d;
    ~Limpa() { d.reset(); }
  } limpa{dadosCliente_};
  NovoRegistro(Lista.MainTable);
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormShow(QObject* Sender) {
  TF_DetailGrid5::FormShow(Sender);
  // The prefill applies only if the editor shows in Insert state. It is consumed at once, so a
  // second show of the same insert does not repeat it.
  if (dadosCliente_ && MainTable->state() == DatasetState::Insert) {
    MainTable->fieldByName("CODIGO_CLIENTE").setValue(Value(dadosCliente_->Cliente));
    MainTable->fieldByName("ORIGEM").setValue(Value(dadosCliente_->Origem));
    // The origin's caption is stored with its code, e.g. "PD" stores "Pedido Desktop".
    MainTable->fieldByName("ORIGEM_SOLICITACAO").setValue(Value(TextoOrigemSolicitacao(dadosCliente_->Origem)));
    dadosCliente_.reset();
    // Loads names, documents and situation for the given customer, then locks the customer and
    // New, so this request stays on the order's customer.
    DBE_CodigoExit(DBE_Codigo);
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
    DBE_Codigo->setEnabled(false);
    B_ProcuraCliente->setEnabled(false);
  }
  MostraDocumento();
  // In a change the customer is fixed. Only a pending row keeps the amount, the reason and Save
  // enabled, with focus on the amount.
  const bool alterando = MainTable->state() == DatasetState::Edit;
  if (alterando) {
    DBE_Codigo->setEnabled(false);
    B_ProcuraCliente->setEnabled(false);
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
    // Only a pending request may change; the evaluated ones are shown as they stand.
    const bool editavel = SolicitacaoEditavel(Campo("SITUACAO").toText());
    DBE_LimiteSolicitado->setEnabled(editavel);
    DBM_Motivo->setEnabled(editavel);
    B_Grava->setEnabled(editavel);
    Grava1->setEnabled(editavel);
    nexor::ui::runGuarded([&] { setActiveControl(editavel ? static_cast<QWidget*>(DBE_LimiteSolicitado) : nullptr); });
  }
  AbreSituacaoCliente();
  QPalette p = DBT_Situacao->palette();
  // Compares the shown text "Pendente": pending shows red, any other situation navy (0, 0, 128).
  p.setColor(QPalette::WindowText, Campo("INFO_SITUACAO").toText() == "Pendente" ? QColor(Qt::red) : QColor(0, 0, 128));
  DBT_Situacao->setPalette(p);
  // Runs last, so a change or a prefilled insert, which disabled the code, keeps the focus set
  // above.
  if (DBE_Codigo->isEnabled()) nexor::ui::runGuarded([&] { setActiveControl(DBE_Codigo); });
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormClose(QObject* Sender, nexor::ui::CloseAction& Action) {
  TF_DetailGrid5::FormClose(Sender, Action);
  // When Action comes back as None nothing is reset.
  if (Action == nexor::ui::CloseAction::None) return;
  // Re-enables everything FormShow may have disabled, so the next show, which reuses this editor,
  // starts from enabled controls.
  for (QWidget* w :
       {static_cast<QWidget*>(DBE_Codigo), static_cast<QWidget*>(B_ProcuraCliente), static_cast<QWidget*>(B_Novo),
        static_cast<QWidget*>(DBE_LimiteSolicitado), static_cast<QWidget*>(DBM_Motivo), static_cast<QWidget*>(B_Grava)})
    w->setEnabled(true);
  B_ProcuraCliente->setVisible(true);
  Novo1->setEnabled(true);
  Grava1->setEnabled(true);
}
