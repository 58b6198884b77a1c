// The order detail's customer credit panel and header defaults: the credit figures of the customer
// and of its network, their colours, the refresh from the head office and the credit-limit
// request; the three limit checks the save rules call; the default charging species; the freight
// modality and whether freight is charged to the customer.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <utility>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "platform/db/error.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_Credito.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_CreditoRegras.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCliente.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCreditoSQL.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePadroes.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePadroesSQL.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheSQL.h"

using nexor::db::Value;

namespace {

// Prompts and hints of the credit panel; TituloAdvertenciaCredito used below comes from an
// included header.
const char* const MSG_SincronizarCredito =
    "Deseja sincronizar os dados do cliente (Informações de Crédito) de acordo com a Matriz?";
const char* const MSG_ClienteAtualizacaoSituacao = "É necessário informar o cliente para poder atualizar a Situação !!";
const char* const MSG_CreditoAtualizadoRecentemente =
    "O cliente deste pedido já atualizou os dados recentemente. Deseja realmente atualizar os dados novamente?";
const char* const TituloAtencaoCredito = ".:: Atenção ::.";
const char* const HintAtualizaCredito = "Atualizar Situação do Cliente";
const char* const HintCriaSolicitacaoCredito = "Criar Solicitação de Crédito";
const char* const HintSemSolicitacaoCredito = "Você não possui permissão para Solicitar Crédito!";
const char* const FormatoFiguraCredito = "#,###,###,##0.00";

// The balance is shown red when it is 0 or below and dark blue when it is above.
const QColor CorSaldoNegativo = Qt::red;
const QColor CorSaldoPositivo{0, 0, 128};

// Sets both WindowText and Text so that labels and text editors alike take the colour.
void corTexto(QWidget* w, const QColor& Cor) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, Cor);
  p.setColor(QPalette::Text, Cor);
  w->setPalette(p);
}

// Editable fields take the window colour, locked ones the form's.
void pintaCampoCredito(QWidget* Campo, bool Editavel) {
  // Locked fields take the Button role's colour, not Window as in ColoreCampo.
  QPalette p = Campo->palette();
  p.setColor(QPalette::Base, Editavel ? QColor(Qt::white) : Campo->palette().color(QPalette::Button));
  Campo->setPalette(p);
}

}  // namespace

// The credit checks read the detail's own flags; the refresh of the history sets one of them.
struct TF_DigitacaoPedidoDetalhe::TSincronizaCredito {
  // Copies the form's flags into Credito before each credit call, so Credito sees the current
  // replication flag and whether a refresh already ran.
  explicit TSincronizaCredito(TF_DigitacaoPedidoDetalhe& D) : d(D) {
    d.Credito.vUtilizaLimiteCreditoRpl = Value(d.vUtilizaLimiteCreditoRpl);
    d.Credito.vExecutouAtualizacaoLimiteCredCliente = d.vExecutouAtualizacaoLimiteCredCliente;
  }
  // Only the refresh flag is copied back, so a refresh done inside a Credito call stays recorded
  // on the form.
  ~TSincronizaCredito() { d.vExecutouAtualizacaoLimiteCredCliente = d.Credito.vExecutouAtualizacaoLimiteCredCliente; }
  TF_DigitacaoPedidoDetalhe& d;
};

// --- the panel -----------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::CriaCredito() {
  using namespace nexor::ui;
  // The logo and freight queries get their statements here; Q_BuscaSituacao receives only its
  // database and name.
  Q_LogoAnaliseCredito.setDatabase(Data_Base());
  Q_LogoAnaliseCredito.setName("Q_LogoAnaliseCredito");
  Q_LogoAnaliseCredito.sql().setText(SQL_LogoAnaliseCredito);
  Q_ModalidadePadrao.setDatabase(Data_Base());
  Q_ModalidadePadrao.setName("Q_ModalidadePadrao");
  Q_ModalidadePadrao.sql().setText(SQL_ModalidadePadrao);
  Q_BuscaSituacao.setDatabase(Data_Base());
  Q_BuscaSituacao.setName("Q_BuscaSituacao");

  // Opening the credit query fills the panel; closing it blanks every figure so no previous
  // customer's values stay visible.
  Credito.Q_Credito_Cliente.afterOpen = [this](nexor::db::Dataset& d) { Q_Credito_ClienteAfterOpen(d); };
  Credito.Q_Credito_Cliente.beforeClose = [this](nexor::db::Dataset&) {
    for (QLabel* l : figurasCredito()) l->clear();
  };
  Credito.AposAbrirCategoria = [this](const TCategoriaCredito& c) {
    // The auxiliary quantity applies only when the category was found and billing uses METODO_M;
    // otherwise it is 0.
    vExigeInfQtdeAuxiliar = c.Encontrada && Contexto.vCalculoFaturamento == "METODO_M"
                                ? static_cast<int>(numero(c.InformarQtdeAuxMovEstoque))
                                : 0;
    vValidarCotaEstoqueComercial = numero(c.UtilizaCotaEstoque) == 1;
  };

  // The figures go into the grid of the existing panel found by the name pnlFigurasCredito.
  auto* figuras = gbSituacaoCliente->findChild<QWidget*>("pnlFigurasCredito");
  auto* grade = static_cast<QGridLayout*>(figuras->layout());
  lblColunaRede = figuras->findChild<QLabel*>("lblColunaRede");
  auto figura = [&](const char* nome, int linha, int coluna) {
    auto* l = new QLabel(figuras);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grade->addWidget(l, linha, coluna);
    return l;
  };
  QLabel** pares[][2] = {{&dbLimiteCreditoC, &dbLimiteCreditoR},
                         {&dbTolLimiteCreditoC, &dbTolLimiteCreditoR},
                         {&dbDebitoC, &dbDebitoR},
                         {&dbPedPendenteC, &dbPedPendenteR},
                         {&dbSaldoC, &dbSaldoR},
                         {&dbLimitePedidoC, &dbLimitePedidoR}};
  const char* nomes[][2] = {{"dbLimiteCreditoC", "dbLimiteCreditoR"},
                            {"dbTolLimiteCreditoC", "dbTolLimiteCreditoR"},
                            {"dbDebitoC", "dbDebitoR"},
                            {"dbPedPendenteC", "dbPedPendenteR"},
                            {"dbSaldoC", "dbSaldoR"},
                            {"dbLimitePedidoC", "dbLimitePedidoR"}};
  // Row i+1 holds pair i, with the customer's label in column 1 and the network's in column 2. For
  // example, i=4 places the balances in row 5.
  for (int i = 0; i < 6; ++i) {
    *pares[i][0] = figura(nomes[i][0], i + 1, 1);
    *pares[i][1] = figura(nomes[i][1], i + 1, 2);
  }
  QFont negrito = dbSaldoC->font();
  negrito.setBold(true);
  dbSaldoC->setFont(negrito);
  dbSaldoR->setFont(negrito);
  // Situation and due dates span both columns, in rows 7 and 8.
  dbSituacaoCliente = new QLabel(figuras);
  dbSituacaoCliente->setObjectName("dbSituacaoCliente");
  grade->addWidget(dbSituacaoCliente, 7, 1, 1, 2);
  dbVencimentos = new QLabel(figuras);
  dbVencimentos->setObjectName("dbVencimentos");
  dbVencimentos->setWordWrap(true);
  grade->addWidget(dbVencimentos, 8, 1, 1, 2);
  // The minimum instalment is bound to the header field that the species functions write.
  dbMinimoParcela = new DbLabel(figuras, "dbMinimoParcela");
  dbMinimoParcela->setDataSource(Contexto.DS_MainTable);
  dbMinimoParcela->setDataField("DESCR_VALOR_MIN_PARCELA");
  grade->addWidget(dbMinimoParcela, 9, 1, 1, 2);

  // The request button in the instalments' panel, then the refresh, the logo and the remark.
  pnlVencimentos = panel(gbSituacaoCliente, "pnlVencimentos", Qt::Horizontal);
  auto* caixa = static_cast<QBoxLayout*>(gbSituacaoCliente->layout());
  // Placed directly after the figures panel in the group's box layout.
  caixa->insertWidget(caixa->indexOf(figuras) + 1, pnlVencimentos);
  pnlVencimentos->layout()->addWidget(B_SolicitaCredito);
  static_cast<QBoxLayout*>(pnlVencimentos->layout())->addStretch();
  B_SolicitaCredito->onClick = [this](QObject* s) { B_SolicitaCreditoClick(s); };

  pnlSituacao = panel(gbSituacaoCliente, "pnlSituacao", Qt::Horizontal);
  btnAtualizaLimiteCredito = speedButton(pnlSituacao, "btnAtualizaLimiteCredito", "Atualizar", HintAtualizaCredito);
  btnAtualizaLimiteCredito->onClick = [this](QObject* s) { btnAtualizaLimiteCreditoClick(s); };
  // Hidden until the credit query opens for replicated credit.
  btnAtualizaLimiteCredito->hide();
  pnlLogoAnaliseCredito = panel(pnlSituacao, "pnlLogoAnaliseCredito", Qt::Horizontal);
  imgFoto = label(pnlLogoAnaliseCredito, "imgFoto", "");
  imgFoto->setFixedSize(120, 48);
  imgFoto->setAlignment(Qt::AlignCenter);
  pnlLogoAnaliseCredito->hide();
  dbObsAtualizacaoLimiteCredito = memo(pnlSituacao, "dbObsAtualizacaoLimiteCredito");
  dbObsAtualizacaoLimiteCredito->setReadOnly(true);
  dbObsAtualizacaoLimiteCredito->setMaximumHeight(44);
  dbObsAtualizacaoLimiteCredito->hide();

  // The freight modality, before the "Cobrar Frete do Cliente" box.
  QWidget* frete = chkCobrarFrete->parentWidget();
  auto* linhaFrete = static_cast<QBoxLayout*>(frete->layout());
  QLabel* rotulo = label(frete, "lblModalidadeFrete", "Modalidade Frete");
  dblkModalidadeFrete = make<DbLookupComboBox>(frete, "dblkModalidadeFrete");
  dblkModalidadeFrete->setDataSource(Contexto.DS_MainTable);
  dblkModalidadeFrete->setDataField("CODIGO_MODALIDADE_FRETE");
  // The list comes from DS_ModalidadePadrao, which modalidadeFretePadrao refreshes per customer
  // and company.
  dblkModalidadeFrete->setListSource(&DS_ModalidadePadrao, "CODIGO_MODALIDADE_FRETE", "DESC_MODALIDADE");
  dblkModalidadeFrete->setMinimumWidth(300);
  // Label and combo go in front of the widgets already in the freight row.
  linhaFrete->insertWidget(0, rotulo);
  linhaFrete->insertWidget(1, dblkModalidadeFrete);
  // activated fires on a user's pick, so setting the field in code does not rerun the freight
  // rules through this connection.
  connect(dblkModalidadeFrete, QOverload<int>::of(&QComboBox::activated), this,
          [this] { nexor::ui::runGuarded([&] { dblkModalidadeFreteCloseUp(dblkModalidadeFrete); }); });
  connect(chkCobrarFrete, &QCheckBox::toggled, this,
          [this] { nexor::ui::runGuarded([&] { cxDBCheckBox1PropertiesChange(chkCobrarFrete); }); });
  // A finished date, not each key typed: the delivery date of a derived order is stored once it is
  // complete.
  connect(AdrockDBDateTimeEdit1, &QLineEdit::editingFinished, this,
          [this] { nexor::ui::runGuarded([&] { AdrockDBDateTimeEdit1PropertiesChange(AdrockDBDateTimeEdit1); }); });
}

std::vector<QLabel*> TF_DigitacaoPedidoDetalhe::figurasCredito() const {
  // These 14 labels are blanked on close; dbMinimoParcela is data-bound and is left out.
  return {dbLimiteCreditoC,  dbLimiteCreditoR, dbTolLimiteCreditoC, dbTolLimiteCreditoR,
          dbDebitoC,         dbDebitoR,        dbPedPendenteC,      dbPedPendenteR,
          dbSaldoC,          dbSaldoR,         dbLimitePedidoC,     dbLimitePedidoR,
          dbSituacaoCliente, dbVencimentos};
}

void TF_DigitacaoPedidoDetalhe::AjustaPainelSituacaoCliente() {
  // The layouts size the group to what it shows (the instalments' panel with or without the request
  // button, the payment panel when visible); the registry group follows below it.
  pnlVencimentos->setVisible(true);
  if (QLayout* l = gbSituacaoCliente->layout()) l->activate();
  gbSituacaoCliente->updateGeometry();
}

void TF_DigitacaoPedidoDetalhe::AtualizaCreditoCliente() {
  AjustaPainelSituacaoCliente();
  // The synchronising guard lives until the refresh returns, so a refresh it performs is copied
  // back.
  TSincronizaCredito s(*this);
  Credito.AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::Q_Credito_ClienteAfterOpen(nexor::db::Dataset& DataSet) {
  // The format is applied to whichever of these fields the dataset has; absent names are skipped.
  for (const char* c : {"valor_limite_pedido_rede", "valor_limite_pedido", "valor_debito_total", "valor_credito_total",
                        "valor_disponivel", "valor_disponivel_exibicao", "valor_debito_financeiro",
                        "valor_tolerancia_ctg", "valor_debito_pedidos_pendentes", "VALOR_DEBITO_PED_EXIBICAO"})
    if (nexor::db::Field* f = DataSet.findField(c)) f->setDisplayFormat(FormatoFiguraCredito);
  // An empty dataset leaves every label below blank.
  const bool linha = !DataSet.isEmpty();
  auto texto = [&](const char* c) {
    const nexor::db::Field* f = linha ? DataSet.findField(c) : nullptr;
    return f ? QString::fromStdString(f->displayText()) : QString();
  };
  // Both columns read the same field except the limit, which is per order for the customer and per
  // network; ExibeLimitesRede decides which column is visible.
  const std::pair<QLabel*, const char*> colunas[] = {
      {dbLimiteCreditoC, "VALOR_CREDITO_TOTAL"},     {dbLimiteCreditoR, "VALOR_CREDITO_TOTAL"},
      {dbTolLimiteCreditoC, "VALOR_TOLERANCIA_CTG"}, {dbTolLimiteCreditoR, "VALOR_TOLERANCIA_CTG"},
      {dbDebitoC, "VALOR_DEBITO_FINANCEIRO"},        {dbDebitoR, "VALOR_DEBITO_FINANCEIRO"},
      {dbPedPendenteC, "VALOR_DEBITO_PED_EXIBICAO"}, {dbPedPendenteR, "VALOR_DEBITO_PED_EXIBICAO"},
      {dbSaldoC, "VALOR_DISPONIVEL_EXIBICAO"},       {dbSaldoR, "VALOR_DISPONIVEL_EXIBICAO"},
      {dbLimitePedidoC, "VALOR_LIMITE_PEDIDO"},      {dbLimitePedidoR, "VALOR_LIMITE_PEDIDO_REDE"},
      {dbSituacaoCliente, "DESCRICAO_SITUACAO"},     {dbVencimentos, "VENCIMENTOS"}};
  for (const auto& [l, c] : colunas) l->setText(texto(c));
  dbObsAtualizacaoLimiteCredito->setPlainText(texto("OBSERVACAO_ATUALIZACAO").trimmed());
  const Value situacao = Credito.Figura("situacao_atualizacao");
  // A nonzero update situation shows the remark in black; 0 shows it in red.
  corTexto(dbObsAtualizacaoLimiteCredito, numero(situacao) != 0 ? QColor(Qt::black) : QColor(Qt::red));
  // For example, an available value of 0 colours both balances red.
  const QColor saldo = numero(Credito.Figura("valor_disponivel")) <= 0 ? CorSaldoNegativo : CorSaldoPositivo;
  corTexto(dbSaldoC, saldo);
  corTexto(dbSaldoR, saldo);
  // Type "D" labels the limit as per day; anything else labels it as per order.
  Label20->setText(Credito.TipoLimitePedido() == "D" ? "Limite p/ Dia" : "Limite p/ Pedido");

  // Analysis form 2 replaces the remark, refresh and request with the supplier's logo.
  if (numero(Credito.Figura("forma_analise_credito")) == 2) {
    // An outside supplier analyses the customer's credit: its logo stands for the refresh and the
    // request.
    pnlLogoAnaliseCredito->show();
    dbObsAtualizacaoLimiteCredito->hide();
    btnAtualizaLimiteCredito->hide();
    B_SolicitaCredito->hide();
    // The query is closed before setting the parameter and reopened, so the logo matches the
    // current customer.
    Q_LogoAnaliseCredito.close();
    Q_LogoAnaliseCredito.paramByName("codigo_cliente").setValue(Credito.Figura("codigo_cliente"));
    Q_LogoAnaliseCredito.open();
    QPixmap logo;
    if (!Q_LogoAnaliseCredito.isEmpty() && !Q_LogoAnaliseCredito.fieldByName("SUPPLIER_LOGOTIPO").isNull()) {
      const nexor::db::Blob bytes = Q_LogoAnaliseCredito.fieldByName("SUPPLIER_LOGOTIPO").asBlob();
      // The blob is loaded as JPG; if loading fails the pixmap stays null.
      logo.loadFromData(bytes.data(), static_cast<uint>(bytes.size()), "JPG");
    }
    // A null pixmap clears the image; otherwise the logo is scaled to 120×48 keeping its
    // proportions.
    imgFoto->setPixmap(logo.isNull() ? logo
                                     : logo.scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  } else {
    pnlLogoAnaliseCredito->hide();
    Q_LogoAnaliseCredito.close();
    if (Credito.Replicado()) {
      dbObsAtualizacaoLimiteCredito->show();
      btnAtualizaLimiteCredito->show();
    }
    nexor::db::Query c(Data_Base());
    c.sql().setText(SQL_ValidaBotaoSolicitaCredito);
    c.paramByName("CODIGO_EMPRESA").setValue(RetornaEmpresa());
    c.open();
    // The first column makes the request button visible and the second enables it; with no row the
    // button is hidden and disabled.
    const bool ativo = !c.isEmpty() && numero(c.field(0).value()) == 1;
    const bool permitido = !c.isEmpty() && numero(c.field(1).value()) == 1;
    B_SolicitaCredito->setVisible(ativo);
    B_SolicitaCredito->setEnabled(permitido);
    B_SolicitaCredito->setToolTip(permitido ? HintCriaSolicitacaoCredito : HintSemSolicitacaoCredito);
  }
}

void TF_DigitacaoPedidoDetalhe::ExibeLimitesRede() {
  const nexor::db::Query& cliente = Credito.Q_Cliente;
  const bool temCliente = cliente.active() && !cliente.isEmpty();
  // The network is shown when the customer has a head-office CGC and the ignore flag is not 1.
  const bool rede = temCliente && !cliente.fieldByName("CGC_MATRIZ").isNull() &&
                    numero(cliente.fieldByName("IGNORAR_LIMITE_CREDITO_MATRIZ").value()) != 1;
  for (QLabel* l : {dbLimiteCreditoR, dbTolLimiteCreditoR, dbDebitoR, dbPedPendenteR, dbSaldoR, dbLimitePedidoR})
    l->setVisible(rede);
  // With the network shown the customer keeps only its own debit.
  for (QLabel* l : {dbLimiteCreditoC, dbTolLimiteCreditoC, dbPedPendenteC, dbSaldoC, dbLimitePedidoC})
    l->setVisible(!rede);
  // The customer's debit stays visible in both cases.
  dbDebitoC->setVisible(true);
  lblColunaRede->setVisible(rede);
  if (rede) {
    // Network distribution can be changed only on orders without an origin; outside a network it
    // is unchecked and locked.
    ckbDistribuicaoRede->setEnabled(Cabecalho("SEQUENCIAL_PEDIDO_ORIGEM").isNull());
  } else {
    ckbDistribuicaoRede->setChecked(false);
    ckbDistribuicaoRede->setEnabled(false);
  }
}

void TF_DigitacaoPedidoDetalhe::btnAtualizaLimiteCreditoClick(QObject*) {
  if (nexor::ui::messageBox(MSG_SincronizarCredito, TituloAtencaoCredito, nexor::ui::MessageKind::Warning,
                            nexor::ui::buttons::YesNo) != nexor::ui::ModalResult::Yes)
    return;
  if (nexor::text::trim(Cabecalho("CODIGO_CLIENTE").toText()).empty()) {
    nexor::ui::messageBox(MSG_ClienteAtualizacaoSituacao, TituloAdvertenciaCredito, nexor::ui::MessageKind::Warning,
                          nexor::ui::buttons::Ok);
    Foca({"DBEdit4", "Panel_AgenteCliente"});
    return;
  }
  // After a recent refresh the user is asked again; Yes clears the flag, while No keeps it set for
  // Credito to read during the refresh.
  if (vExecutouAtualizacaoLimiteCredCliente &&
      nexor::ui::messageBox(MSG_CreditoAtualizadoRecentemente, TituloAtencaoCredito, nexor::ui::MessageKind::Warning,
                            nexor::ui::buttons::YesNo) == nexor::ui::ModalResult::Yes)
    vExecutouAtualizacaoLimiteCredCliente = false;
  AtualizaCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::B_SolicitaCreditoClick(QObject*) {
  if (Cabecalho("CODIGO_ENTIDADE_CLIENTE").isNull()) {
    nexor::ui::messageDlg(MSG_SelecioneClienteCredito, nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
    Foca({"DBEdit4"});
    return;
  }
  // The credit request takes the customer code as a number.
  SolicitaLimiteCreditoPedido(numero(Cabecalho("CODIGO_CLIENTE")));
}

// --- the checks ------------------------------------------------------------------------------------

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteCredito(double valorPendente, bool atualizaItem) {
  // Each check runs inside the guard so the flags are synchronised both ways.
  TSincronizaCredito s(*this);
  return Credito.UltrapassouLimiteCredito(valorPendente, atualizaItem ? &Q_Item_Pedido_ : nullptr);
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimitePedido(double valorPendente) {
  TSincronizaCredito s(*this);
  return Credito.UltrapassouLimitePedido(valorPendente);
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteDia(double valorPendente) {
  TSincronizaCredito s(*this);
  return Credito.UltrapassouLimiteDia(valorPendente);
}

// --- defaults and freight ------------------------------------------------------------------------------

double TF_DigitacaoPedidoDetalhe::buscaEspecieCobrancaPadrao(double codigoEmpresa, double codigoCliente,
                                                             double codigoCategoria,
                                                             double sequencialCondicaoPagamento) {
  nexor::db::Query* p = Contexto.Q_Parametros;
  const nexor::db::Field* padrao =
      p && p->active() && !p->isEmpty() ? p->findField("id_especie_cobranca_padrao") : nullptr;
  return numero(::buscaEspecieCobrancaPadrao(Value(codigoEmpresa), Value(codigoCliente), Value(codigoCategoria),
                                             Value(sequencialCondicaoPagamento), padrao ? padrao->value() : Value()));
}

void TF_DigitacaoPedidoDetalhe::modalidadeFretePadrao() {
  Q_ModalidadePadrao.close();
  Q_ModalidadePadrao.paramByName("CODIGO_CLIENTE").setValue(Value(numero(Cabecalho("CODIGO_CLIENTE"))));
  Q_ModalidadePadrao.paramByName("CODIGO_EMPRESA").setValue(Value(numero(Cabecalho("CODIGO_EMPRESA"))));
  Q_ModalidadePadrao.open();
  dblkModalidadeFrete->reloadList();
  // The list is refreshed for every customer, but the default is written only into a header being
  // inserted and only when a modality exists.
  if (Q_ModalidadePadrao.isEmpty() || !MainTable || MainTable->state() != nexor::db::DatasetState::Insert) return;
  Q_ModalidadePadrao.first();
  MainTable->fieldByName("CODIGO_MODALIDADE_FRETE")
      .setValue(Q_ModalidadePadrao.fieldByName("CODIGO_MODALIDADE_FRETE").value());
  // Runs the modality rules on the value just written before the charge flag is set.
  dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
  // A checkbox that is both disabled and read-only keeps its stored charge flag.
  if (!chkCobrarFrete->isEnabled() && chkCobrarFrete->readOnly()) return;
  const bool cobrar = numero(Q_ModalidadePadrao.fieldByName("COBRAR_FRETE_VENDA").value()) == 1;
  MainTable->fieldByName("COBRAR_FRETE_VENDA").setValue(Value(cobrar ? 1 : 0));
}

void TF_DigitacaoPedidoDetalhe::dblkModalidadeFreteCloseUp(QObject*) {
  // A modality that cannot be charged clears the flag only on a header being edited; the box is
  // disabled in either case.
  if (!FreteCobravel(Cabecalho("CODIGO_MODALIDADE_FRETE"))) {
    // Only a header being edited takes the value; a browsing one keeps what is stored.
    if (CabecalhoEditando()) {
      if (numero(Cabecalho("COBRAR_FRETE_VENDA")) != 0) MainTable->fieldByName("COBRAR_FRETE_VENDA").setValue(Value(0));
      chkCobrarFrete->setChecked(false);
    }
    chkCobrarFrete->setEnabled(false);
  } else if (numero(Cabecalho("FECHADO")) == 0) {
    chkCobrarFrete->setEnabled(true);
  }
  // The value field is always brought in line with the flag afterwards.
  cxDBCheckBox1PropertiesChange(chkCobrarFrete);
}

void TF_DigitacaoPedidoDetalhe::cxDBCheckBox1PropertiesChange(QObject*) {
  // Any flag other than 1 locks the freight value and, when editing, zeroes a positive amount.
  if (numero(Cabecalho("COBRAR_FRETE_VENDA")) != 1) {
    edtValorFrete->setReadOnly(true);
    pintaCampoCredito(edtValorFrete, false);
    if (CabecalhoEditando() && numero(Cabecalho("VALOR_FRETE")) > 0)
      MainTable->fieldByName("VALOR_FRETE").setValue(Value(0));
  } else if (numero(Cabecalho("FECHADO")) == 0) {
    edtValorFrete->setReadOnly(false);
    pintaCampoCredito(edtValorFrete, true);
  }
}

void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1PropertiesChange(QObject*) {
  // Only derived orders (those with an origin) in an active table are saved from this field.
  if (!MainTable || !MainTable->active() || Cabecalho("SEQUENCIAL_PEDIDO_ORIGEM").isNull()) return;
  // Nothing is saved while the close button is enabled, when the header is not being edited, or
  // when nothing changed.
  if (nexor::ui::enabledFlag(B_FecharPedido) || !CabecalhoEditando() || !CabecalhoPedido.Alterado()) return;
  Grava();
  // The header is put back into edit after saving so typing can continue.
  MainTable->edit();
}
