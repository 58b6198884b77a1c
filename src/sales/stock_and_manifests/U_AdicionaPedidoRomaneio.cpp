/*
 * Builds a loading manifest from sales orders. The left grid lists candidate orders (Q_Pedidos)
 * for the company and period, by region or sales team, optionally by delivery date and only the
 * user's own orders. The right grid lists the orders of the manifest open in the form
 * (Q_Pedido_Romaneio). Adding either creates a manifest for the batch's first order or uses a
 * chosen one, checks customers through the context's manifest checks, and hands the accepted
 * orders with their loading order to IncluiPedidosRomaneio. Removing, moving the loading order and
 * sending to shipment act on the open manifest. Shared state: sequencial_romaneio (empty means no
 * manifest), existe_romaneio, somenteVisualiza_, and the filters and sort that AbreCandidatos
 * reapplies on every reopen. FormShow must run first, because it builds FSQLRomaneio.
 */
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneio.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "framework/C_OrdenaTitulo.h"
#include "framework/C_TransacaoGravacao.h"
#include "framework/U_ClausulaIn.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_Recusa.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/format.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/qt_dates.h"
#include "sales/U_ValoresCampos.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioSQL.h"
#include "sales/stock_and_manifests/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "services/U_ExpedicaoNovoConsultaClienteSefaz.h"

using nexor::db::Value;
using nexor::ui::MessageKind;

namespace {

const char* const MSG_GerarNovoRomaneio = "Deseja gerar um novo romaneio? ";
const char* const MSG_EnviarAoFechar = "Deseja enviar o romaneio gerado para expedição ?";
const char* const MSG_PedidosSemConsulta =
    "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Expedição?";
const char* const MSG_ConfigurarOrdem1 = "É necessário configurar o tipo da ordem do romaneio ";
const char* const MSG_ConfigurarOrdem2 = "no programa de parâmetros de vendas. ";
const char* const CaptionRomaneioNumero = " Romaneio Número - ";

// Display formats set on the value and weight fields after each open of either grid.
const char* const FormatoValor = ",0.00";
const char* const FormatoPeso = "###,###0.000";

// Returns 0 for an absent field as well as a NULL one, so a field that a variant's statement lacks
// reads as zero instead of failing.
double Numero(const nexor::db::Dataset& d, const char* campo) {
  const nexor::db::Field* f = d.findField(campo);
  return f && !f->isNull() ? f->asFloat() : 0;
}
// A field the statement lacks is skipped.
void Formata(nexor::db::Dataset& d, const char* campo, const char* formato) {
  if (nexor::db::Field* f = d.findField(campo)) f->setDisplayFormat(formato);
}

// The last instant of a day: a period's end takes in the orders stamped during its last day.
Value FimDoDia(const Value& Dia) {
  // A NULL day stays NULL.
  if (Dia.isNull()) return Dia;
  // Floor drops the time and 86399/86400 adds 23:59:59: a day value of 45000.6 becomes
  // 45000.99998843.
  return Value(nexor::db::DateTime{std::floor(Dia.toDateTime().days) + 86399.0 / 86400.0});
}

// Returns the first column of the first row. An empty result and a NULL column both come back as
// NULL. Each call opens its own query on Data_Base and drops it on return.
Value Consulta(const char* Sql, std::initializer_list<std::pair<const char*, Value>> Params) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(Sql);
  for (const auto& [nome, valor] : Params) q.paramByName(nome).setValue(valor);
  q.open();
  return q.isEmpty() ? Value() : q.field(0).value();
}

}  // namespace

// Delegates to the full constructor with the default variant and the form's object name.
TF_AdicionaPedidoRomaneio::TF_AdicionaPedidoRomaneio(TContextoPedido& Contexto, QWidget* parent)
    : TF_AdicionaPedidoRomaneio(Contexto, VariantePadrao(), parent, "F_AdicionaPedidoRomaneio") {}

TF_AdicionaPedidoRomaneio::TF_AdicionaPedidoRomaneio(TContextoPedido& Contexto, const TVarianteRomaneio& Variante,
                                                     QWidget* parent, const QString& Nome)
    : TF_Single_Form5(parent, Nome),
      Q_Pedidos(Data_Base()),
      DS_Pedidos(&Q_Pedidos),
      Q_Pedido_Romaneio(Data_Base()),
      DS_Pedido_Romaneio(&Q_Pedido_Romaneio),
      contexto_(Contexto),
      variante_(Variante) {
  setWindowTitle(QString::fromStdString(variante_.Caption));
  // "R" makes FormShow filter candidates by region. Without it, they are filtered by sales team.
  vFiltro_digitacao_pedido = variante_.Carregamento ? "R" : "";
  // The manifest statement's text is fixed here; later opens only change its parameters.
  Q_Pedido_Romaneio.sql().setText(SQL_PedidoRomaneio(variante_.Carregamento));
  CriaComponentes();
  CriaGrades();
  // The dataset handlers use the grids and buttons that CriaComponentes and CriaGrades made just
  // above.
  Q_Pedidos.beforeOpen = [this](nexor::db::Dataset& d) { Q_PedidosBeforeOpen(d); };
  Q_Pedidos.afterOpen = [this](nexor::db::Dataset& d) { Q_PedidosAfterOpen(d); };
  Q_Pedido_Romaneio.afterOpen = [this](nexor::db::Dataset& d) { Q_Pedido_RomaneioAfterOpen(d); };
  Q_Pedido_Romaneio.afterScroll = [this](nexor::db::Dataset& d) { Q_Pedido_RomaneioAfterScroll(d); };
  onShow = [this](QObject* s) { FormShow(s); };
  onCloseQuery = [this](QObject* s) { return FormCloseQuery(s); };
  setWindowState(windowState() | Qt::WindowMaximized);
}

// The callbacks are cleared first so that datasets closing during the members' destruction do not
// call handlers of a form being destroyed.
TF_AdicionaPedidoRomaneio::~TF_AdicionaPedidoRomaneio() {
  Q_Pedidos.beforeOpen = nullptr;
  Q_Pedidos.afterOpen = nullptr;
  Q_Pedido_Romaneio.afterOpen = nullptr;
  Q_Pedido_Romaneio.afterScroll = nullptr;
  // The grids follow datasets that are members: they go first.
  delete DBGrid1;
  delete DBGrid2;
}

void TF_AdicionaPedidoRomaneio::CriaComponentes() {
  using namespace nexor::ui;
  // Sending and opening a manifest stay disabled until a manifest or a list of the user's
  // manifests exists.
  b_enviar = speedButton(ToolBar1, "b_enviar", "&Enviar Expedição", "Enviar o romaneio para a expedição");
  b_enviar->setEnabled(false);
  b_Romaneio = speedButton(ToolBar1, "b_Romaneio", "Romaneio", "Abrir um dos seus romaneios");
  b_Romaneio->setEnabled(false);

  QFrame* filtros = panel(this, "pnlFiltros", Qt::Horizontal);
  chkMeusPedidos = checkBox(filtros, "chkMeusPedidos", "Visualizar Somente  meus Pedidos");
  chkMeusPedidos->setVisible(variante_.MeusPedidos);
  CHK_FiltroData = checkBox(filtros, "CHK_FiltroData", "Data Entrega");
  for (QDateEdit** e : {&EDT_DataInicial, &EDT_DataFinal}) {
    *e = make<QDateEdit>(filtros, e == &EDT_DataInicial ? "EDT_DataInicial" : "EDT_DataFinal");
    (*e)->setDisplayFormat("dd/MM/yyyy");
    (*e)->setCalendarPopup(true);
    // The edit's minimum stands for "no date".
    (*e)->setMinimumDate(QDate(1899, 12, 30));
    (*e)->setSpecialValueText(" ");
    (*e)->setDate((*e)->minimumDate());
    (*e)->setEnabled(false);
  }
  B_Filtrar = speedButton(filtros, "B_Filtrar", "Filtrar", "Filtrar pela data de entrega");
  B_Filtrar->setEnabled(false);
  rdgNomeSocialRazaoSocial = groupBox(filtros, "rdgNomeSocialRazaoSocial", "Identificar clientes por", Qt::Horizontal);
  // Ids 0 (fantasy name) and 1 (legal name) are what rdgNomeSocialRazaoSocialPropertiesChange
  // reads to swap the name columns.
  rdgNomeItens = new QButtonGroup(this);
  QRadioButton* fantasia = radioButton(rdgNomeSocialRazaoSocial, "rbNomeFantasia", "Nome Fantasia");
  QRadioButton* razao = radioButton(rdgNomeSocialRazaoSocial, "rbRazaoSocial", "Razão Social");
  rdgNomeItens->addButton(fantasia, 0);
  rdgNomeItens->addButton(razao, 1);
  fantasia->setChecked(true);
  static_cast<QBoxLayout*>(filtros->layout())->addStretch(1);

  QFrame* corpo = panel(this, "pnlCorpo", Qt::Horizontal);
  GroupBox1 = groupBox(corpo, "GroupBox1", "Pedidos");
  DBGrid1 = make<GridView>(GroupBox1, "DBGrid1");
  DBGrid1->setToolTip(MSG_SelecionePedidos);
  QFrame* meio = panel(corpo, "pnlBotoes");
  b_Adiciona_Todos = speedButton(meio, "b_Adiciona_Todos", ">>", "Adicionar todos os pedidos");
  b_Adiciona = speedButton(meio, "b_Adiciona", ">", "Adicionar os pedidos selecionados");
  b_Remove_Todos = speedButton(meio, "b_Remove_Todos", "<<", "Remover todos os pedidos");
  b_Remove = speedButton(meio, "b_Remove", "<", "Remover os pedidos selecionados");
  static_cast<QBoxLayout*>(meio->layout())->addStretch(1);
  // The after-open and after-scroll handlers enable these buttons once their grids have rows.
  for (SpeedButton* b : {b_Adiciona_Todos, b_Adiciona, b_Remove_Todos, b_Remove}) b->setEnabled(false);
  GroupBox2 = groupBox(corpo, "GroupBox2", "Romaneio");
  DBGrid2 = make<GridView>(GroupBox2, "DBGrid2");
  QFrame* ordem = panel(corpo, "pnlOrdem");
  b_Sobe = speedButton(ordem, "b_Sobe", "▲", "Carregar antes");
  b_Desce = speedButton(ordem, "b_Desce", "▼", "Carregar depois");
  static_cast<QBoxLayout*>(ordem->layout())->addStretch(1);
  static_cast<QBoxLayout*>(corpo->layout())->setStretchFactor(GroupBox1, 1);
  static_cast<QBoxLayout*>(corpo->layout())->setStretchFactor(GroupBox2, 1);
  static_cast<QBoxLayout*>(layout())->setStretchFactor(corpo, 1);

  QFrame* rodape = panel(this, "pnlRodape", Qt::Horizontal);
  label(rodape, "Label2", "Quantidade Pedidos");
  Label4 = label(rodape, "Label4", "0");
  label(rodape, "Label3", "Peso");
  Label5 = label(rodape, "Label5", QString::fromStdString(TextoPeso(0)));
  label(rodape, "Label6", "Observações");
  Edit1 = edit(rodape, "Edit1", 4000);
  static_cast<QBoxLayout*>(rodape->layout())->setStretchFactor(Edit1, 1);

  b_enviar->onClick = [this](QObject* s) { b_EnviarClick(s); };
  b_Romaneio->onClick = [this](QObject* s) { b_RomaneioClick(s); };
  b_Adiciona->onClick = [this](QObject* s) { b_AdicionaClick(s); };
  b_Adiciona_Todos->onClick = [this](QObject* s) { b_Adiciona_TodosClick(s); };
  b_Remove->onClick = [this](QObject* s) { b_RemoveClick(s); };
  b_Remove_Todos->onClick = [this](QObject* s) { b_Remove_TodosClick(s); };
  b_Sobe->onClick = [this](QObject* s) { b_SobeClick(s); };
  b_Desce->onClick = [this](QObject* s) { b_DesceClick(s); };
  B_Filtrar->onClick = [this](QObject* s) { B_FiltrarClick(s); };
  // toggled, not clicked: checking the box in code filters too.
  connect(chkMeusPedidos, &QCheckBox::toggled, this, [this] { nexor::ui::runGuarded([&] { chkMeusPedidosClick(); }); });
  connect(CHK_FiltroData, &QCheckBox::toggled, this, [this] { nexor::ui::runGuarded([&] { CHK_FiltroDataClick(); }); });
  // idToggled fires for both the button being unchecked and the one being checked; acting only on
  // the checked one swaps the columns once per change.
  connect(rdgNomeItens, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
    if (marcado) nexor::ui::runGuarded([&] { rdgNomeSocialRazaoSocialPropertiesChange(); });
  });
}

void TF_AdicionaPedidoRomaneio::CriaGrades() {
  DBGrid1->setDataSource(&DS_Pedidos);
  DBGrid1->setReadOnly(true);
  DBGrid1->setMultiSelect(true);
  DBGrid1->addColumn("NUMERO_PEDIDO", "Pedido", 70);
  // The loading variant shows the delivery date before the emission date.
  if (variante_.Carregamento) {
    DBGrid1->addColumn("DATA_ENTREGA", "Entrega", 80);
    DBGrid1->addColumn("DATA_EMISSAO", "Emissão", 80);
  } else {
    DBGrid1->addColumn("DATA_EMISSAO", "Emissão", 80);
    DBGrid1->addColumn("DATA_ENTREGA", "Entrega", 80);
  }
  DBGrid1->addColumn("VALOR_TOTAL", "Valor", 90);
  DBGrid1->addColumn("CODIGO_CLIENTE", "Código", 60);
  DBGrid1->addColumn("FANTASIA", "Nome Fantasia Cliente", 180);
  // The legal-name column starts hidden and is shown when the legal-name radio button is chosen.
  DBGrid1->addColumn("RAZAO_SOCIAL_CLIENTE", "Razão Social", 180).visible = false;
  DBGrid1->addColumn("LOCAL_ENTREGA", "Local de Entrega", 200);
  DBGrid1->addColumn(variante_.FreteDescricao ? "FRETE" : "CODIGO_MODALIDADE_FRETE", "Frete", 45);
  DBGrid1->addColumn("CEP", "CEP", 75);
  DBGrid1->addColumn("CIDADE", "Cidade", 120);
  DBGrid1->addColumn("UF", "UF", 30);
  DBGrid1->addColumn("BAIRRO", "Bairro", 100);
  if (variante_.TipoComissao) DBGrid1->addColumn("DESCRICAO_COMPOSICAO", "Tipo Comissão", 90);
  // DATA_ENTREGA is shown a second time under the shipment-forecast title.
  DBGrid1->addColumn("DATA_ENTREGA", "Previsão Embarque", 90);
  DBGrid1->addColumn("PESO_TOTAL_PEDIDO", "Peso Pedido", 90);
  // Double-clicking a candidate adds the current selection, the same as the add button.
  DBGrid1->onDblClick = [this](QObject* s) { b_AdicionaClick(s); };
  // Sorting on a candidate title is remembered, so it survives AbreCandidatos' reopens.
  DBGrid1->onTitleClick = [this](const std::string& campo) { CliqueTitulo(Q_Pedidos, campo); };

  DBGrid2->setDataSource(&DS_Pedido_Romaneio);
  DBGrid2->setReadOnly(true);
  DBGrid2->setMultiSelect(true);
  DBGrid2->addColumn("ORDEM_CARREGAMENTO", "Ord.", 40);
  DBGrid2->addColumn("NUMERO_PEDIDO", "Pedido", 70);
  DBGrid2->addColumn("DATA_EMISSAO", "Emissão", 80);
  DBGrid2->addColumn("VALOR_TOTAL", "Valor", 90);
  DBGrid2->addColumn("CODIGO_CLIENTE", "Código", 60);
  DBGrid2->addColumn("FANTASIA", "Nome Fantasia Cliente", 180);
  DBGrid2->addColumn("RAZAO_SOCIAL_CLIENTE", "Razão Social", 180).visible = false;
  DBGrid2->addColumn("LOCAL_ENTREGA", "Local de Entrega", 200);
  DBGrid2->addColumn(variante_.FreteDescricao ? "FRETE" : "CODIGO_MODALIDADE_FRETE", "Frete", 45);
  if (!variante_.Carregamento) DBGrid2->addColumn("DATA_ENTREGA", "Previsão Embarque", 90);
  DBGrid2->addColumn("CIDADE", "Cidade", 120);
  if (variante_.Carregamento) DBGrid2->addColumn("DATA_ENTREGA", "Previsão Embarque", 90);
  DBGrid2->addColumn("UF", "UF", 30);
  DBGrid2->addColumn("BAIRRO", "Bairro", 100);
  DBGrid2->addColumn("PESO_TOTAL_PEDIDO", "Peso Pedido", 90);
  // The manifest grid sorts on a title click only in variants that allow it.
  if (variante_.OrdenaRomaneio)
    DBGrid2->onTitleClick = [this](const std::string& campo) { CliqueTitulo(Q_Pedido_Romaneio, campo); };
}

// Key 2 turns the in-list filter on and any other key turns it off. The filter takes effect when
// FormShow next builds the candidate statement. Variants without the list filter ignore the call.
void TF_AdicionaPedidoRomaneio::restrictToInListKey(int Chave) {
  if (!variante_.FiltroListaPedidos) return;
  filtroPedidos_ = Chave == 2;
}

// --- show and the candidate list -----------------------------------------------------------------

void TF_AdicionaPedidoRomaneio::ParametrosPedidos() {
  // The team filter binds the trimmed team code. The region filter parses RegVenda, so empty or
  // non-numeric text binds 0.
  if (FIsEquipe) {
    Q_Pedidos.paramByName("CODIGO_EQUIPE_VENDA").setAsString(nexor::text::trim(EqpVenda));
  } else {
    nexor::db::Param& regiao = Q_Pedidos.paramByName("SEQUENCIAL_REGIAO_VENDA");
    regiao.setDataType(nexor::db::FieldType::Float);
    regiao.setAsFloat(std::strtod(RegVenda.c_str(), nullptr));
  }
  // Typed as Float so that the company binds as a number even when the combo's value is NULL.
  Q_Pedidos.paramByName("CODIGO_EMPRESA").setDataType(nexor::db::FieldType::Float);
  Q_Pedidos.paramByName("CODIGO_EMPRESA").setValue(contexto_.ComboEmpresa);
  Q_Pedidos.paramByName("DATA").setValue(contexto_.Data);
  // The period's end becomes the day's last instant, so orders stamped during that day are
  // included.
  Q_Pedidos.paramByName("DATA_FINAL").setValue(FimDoDia(contexto_.DataFinal));
}

void TF_AdicionaPedidoRomaneio::AbreCandidatos() {
  Q_Pedidos.close();
  // With a delivery-date filter the statement is rebuilt from the options; otherwise the text
  // FormShow prepared is used.
  if (filtroEntrega_) {
    TOpcoesSQLRomaneio opcoes;
    opcoes.Carregamento = variante_.Carregamento;
    opcoes.Regiao = FIsRegiao;
    opcoes.FiltroEntrega = true;
    Q_Pedidos.sql().setText(SQL_PedidosCandidatos(opcoes));
  } else {
    Q_Pedidos.sql().setText(FSQLRomaneio);
  }
  ParametrosPedidos();
  // A text without the parameter drops it: each reopen sets it again.
  if (nexor::db::Param* filtrar = Q_Pedidos.findParam("FILTRAR_DATA")) {
    filtrar->setDataType(nexor::db::FieldType::Float);
    filtrar->setAsInteger(filtrarData_);
  }
  if (filtroEntrega_) {
    Q_Pedidos.paramByName("DATA_INICIAL_FILTRO").setValue(filtroEntrega_->first);
    Q_Pedidos.paramByName("DATA_FINAL_FILTRO").setValue(filtroEntrega_->second);
  }
  // With a remembered sort, OrdenaPorCampo opens the query in that order. Otherwise it opens as
  // written.
  if (ordemCandidatos_.empty())
    Q_Pedidos.open();
  else
    OrdenaPorCampo(Q_Pedidos, ordemCandidatos_, TMarcadorWhere::SemOrdemAnterior);
}

void TF_AdicionaPedidoRomaneio::FormShow(QObject*) {
  // Maximised also where no window manager honours the state.
  setWindowState(windowState() | Qt::WindowMaximized);
  if (QScreen* tela = screen()) setGeometry(tela->availableGeometry());
  // The flags are reset on every show, so a second show starts without an open manifest.
  existe_romaneio = false;
  FIsRegiao = false;
  FIsEquipe = false;
  TOpcoesSQLRomaneio opcoes;
  opcoes.Carregamento = variante_.Carregamento;
  opcoes.Regiao = vFiltro_digitacao_pedido == "R";
  FIsRegiao = opcoes.Regiao;
  FIsEquipe = !opcoes.Regiao;
  // Built once per show. Every later AbreCandidatos without a delivery filter reuses this text.
  FSQLRomaneio = SQL_PedidosCandidatos(opcoes);
  if (variante_.FiltroListaPedidos)
    FSQLRomaneio =
        SubstituiTexto(FSQLRomaneio, MarcadorFiltroPedidos, filtroPedidos_ ? SQL_FiltroPedidosClausulaIn : "");
  // Orders handed over by the list are offered whatever their date.
  filtrarData_ = variante_.Carregamento || Consulta(SQL_FiltrarPorPedido, {}).isNull() ? 1 : 0;
  // Each show starts without a delivery filter or a remembered sort.
  filtroEntrega_.reset();
  ordemCandidatos_.clear();
  AbreCandidatos();
  HabilitaBotaoRomaneio();
  // A user allowed to see only their own orders gets the box checked and locked. Checking it fires
  // toggled, which reopens the candidates with the restriction.
  if (variante_.MeusPedidos) {
    nexor::db::Query* permissao = contexto_.Q_VerificaPermissao;
    const bool proprios = permissao && permissao->active() && !permissao->isEmpty() &&
                          Numero(*permissao, "VISUALIZA_PEDIDOS_USUARIO") == 1;
    chkMeusPedidos->setEnabled(!proprios);
    if (proprios) chkMeusPedidos->setChecked(true);
  }
  if (variante_.NomeNoShow) rdgNomeSocialRazaoSocialPropertiesChange();
}

// The permission query is opened lazily, on the first candidate open that needs it, for the
// current user. The own-orders parameter follows the box.
void TF_AdicionaPedidoRomaneio::Q_PedidosBeforeOpen(nexor::db::Dataset&) {
  if (!variante_.MeusPedidos) return;
  nexor::db::Query* permissao = contexto_.Q_VerificaPermissao;
  if (permissao && !permissao->active()) {
    permissao->paramByName("USUARIO").setAsString(RetornaUsuario());
    permissao->open();
  }
  nexor::db::Param& p = Q_Pedidos.paramByName("VISUALIZA_PEDIDOS_USUARIO");
  p.setDataType(nexor::db::FieldType::Float);
  p.setAsInteger(chkMeusPedidos->isChecked() ? 1 : 0);
}

void TF_AdicionaPedidoRomaneio::Q_PedidosAfterOpen(nexor::db::Dataset& DataSet) {
  Formata(DataSet, "VALOR_TOTAL", FormatoValor);
  Formata(DataSet, "PESO_TOTAL_PEDIDO", FormatoPeso);
  // In read-only mode the add buttons stay disabled even when there are candidates.
  const bool candidatos = !DataSet.isEmpty() && !somenteVisualiza_;
  b_Adiciona->setEnabled(candidatos);
  b_Adiciona_Todos->setEnabled(candidatos);
}

void TF_AdicionaPedidoRomaneio::Q_Pedido_RomaneioAfterOpen(nexor::db::Dataset& DataSet) {
  Formata(DataSet, "VALOR_TOTAL", FormatoValor);
  Formata(DataSet, "PESO_TOTAL_PEDIDO", FormatoPeso);
  const bool pedidos = !DataSet.isEmpty() && !somenteVisualiza_;
  b_Remove->setEnabled(pedidos);
  b_Remove_Todos->setEnabled(pedidos);
  // The variant's window leaves only by sending or emptying the manifest.
  if (variante_.Carregamento) B_Sair->setEnabled(DataSet.isEmpty());
  // Runs the scroll logic right after the open, so the move and remove buttons reflect the first
  // row.
  Q_Pedido_RomaneioAfterScroll(DataSet);
}

void TF_AdicionaPedidoRomaneio::Q_Pedido_RomaneioAfterScroll(nexor::db::Dataset& DataSet) {
  if (!DataSet.active() || DataSet.isEmpty()) {
    b_Sobe->setEnabled(false);
    b_Desce->setEnabled(false);
    return;
  }
  // An order with a quantity already shipped (QDTE_EXPEDIDO above 0) disables both remove buttons
  // while it is the current row.
  const bool semLotes = Numero(DataSet, "QDTE_EXPEDIDO") <= 0 && !somenteVisualiza_;
  b_Remove->setEnabled(semLotes);
  b_Remove_Todos->setEnabled(semLotes);
  const double ordem = Numero(DataSet, "ORDEM_CARREGAMENTO");
  // The manifest's highest loading order is queried on every scroll to decide whether the row can
  // move down.
  const Value maior = Consulta(SQL_OrdemMaxima, {{"romaneio", DataSet.fieldByName("SEQUENCIAL_ROMANEIO").value()}});
  // Order 1 is the top and cannot move up. A row equal to the highest order cannot move down; when
  // no highest is found, down stays enabled.
  b_Sobe->setEnabled(!somenteVisualiza_ && ordem != 1);
  b_Desce->setEnabled(!somenteVisualiza_ && !(maior.isNull() ? false : ordem == maior.toFloat()));
}

void TF_AdicionaPedidoRomaneio::chkMeusPedidosClick() {
  // Toggles that come before FormShow has built the candidate statement do not reopen anything.
  if (FSQLRomaneio.empty()) return;
  AbreCandidatos();
  HabilitaBotaoRomaneio();
}

void TF_AdicionaPedidoRomaneio::CHK_FiltroDataClick() {
  const bool marcado = CHK_FiltroData->isChecked();
  for (QDateEdit* e : {EDT_DataInicial, EDT_DataFinal}) {
    // Checking the box seeds both dates with the server's day, with the time dropped by floor.
    // Unchecking it resets them to the minimum, which the edit shows as blank.
    e->setDate(marcado ? nexor::ui::toQDate(nexor::db::DateTime{std::floor(DataServidor().days)}) : e->minimumDate());
    e->setEnabled(marcado);
  }
  B_Filtrar->setEnabled(marcado);
}

void TF_AdicionaPedidoRomaneio::B_FiltrarClick(QObject*) {
  // The end date is widened to its last instant. Unchecking the box and filtering again clears the
  // delivery filter.
  if (CHK_FiltroData->isChecked())
    filtroEntrega_.emplace(Value(nexor::ui::fromQDate(EDT_DataInicial->date())),
                           FimDoDia(Value(nexor::ui::fromQDate(EDT_DataFinal->date()))));
  else
    filtroEntrega_.reset();
  AbreCandidatos();
}

void TF_AdicionaPedidoRomaneio::CliqueTitulo(nexor::db::Query& Query, const std::string& Campo) {
  if (!Query.active()) return;
  OrdenaPorCampo(Query, Campo, TMarcadorWhere::SemOrdemAnterior);
  // Only the candidate sort is remembered: AbreCandidatos reopens that query often, while the
  // manifest's sort lasts until its next open.
  if (&Query == &Q_Pedidos) ordemCandidatos_ = Campo;
}

void TF_AdicionaPedidoRomaneio::rdgNomeSocialRazaoSocialPropertiesChange() {
  // Checked id 1 shows the legal-name column in both grids and hides the fantasy name; id 0 does
  // the opposite.
  const bool razao = rdgNomeItens->checkedId() == 1;
  for (nexor::ui::GridView* g : {DBGrid1, DBGrid2}) {
    g->setColumnVisible("FANTASIA", !razao);
    g->setColumnVisible("RAZAO_SOCIAL_CLIENTE", razao);
  }
}

// --- the manifest ----------------------------------------------------------------------------------

double TF_AdicionaPedidoRomaneio::Romaneio() const {
  // Returns 0 when no manifest is open; otherwise the number parsed from sequencial_romaneio.
  return sequencial_romaneio.empty() ? 0 : std::strtod(sequencial_romaneio.c_str(), nullptr);
}

bool TF_AdicionaPedidoRomaneio::RomaneioAberto() const { return !sequencial_romaneio.empty(); }

double TF_AdicionaPedidoRomaneio::MaiorOrdem(double Romaneio) const {
  // Returns 0 for a manifest without orders, so the first order added counts from 1.
  const Value v = Consulta(SQL_OrdemCarregamento, {{"sequencial_romaneio", Value(Romaneio)}});
  return v.isNull() ? 0 : v.toFloat();
}

void TF_AdicionaPedidoRomaneio::AbreRomaneio() {
  Q_Pedido_Romaneio.close();
  Q_Pedido_Romaneio.paramByName("CODIGO_EMPRESA").setDataType(nexor::db::FieldType::Float);
  Q_Pedido_Romaneio.paramByName("CODIGO_EMPRESA").setValue(contexto_.ComboEmpresa);
  Q_Pedido_Romaneio.paramByName("ROMANEIO").setDataType(nexor::db::FieldType::Float);
  // The manifest number comes from sequencial_romaneio, so it must be set before this call.
  Q_Pedido_Romaneio.paramByName("ROMANEIO").setAsFloat(Romaneio());
  Q_Pedido_Romaneio.open();
  GroupBox2->setTitle(QString::fromStdString(CaptionRomaneioNumero + sequencial_romaneio));
  AtualizaRotulos();
}

void TF_AdicionaPedidoRomaneio::AtualizaRotulos() {
  const bool pedidos = Q_Pedido_Romaneio.active() && !Q_Pedido_Romaneio.isEmpty();
  Label4->setText(pedidos ? QString::number(Q_Pedido_Romaneio.recordCount()) : QString("0"));
  if (!pedidos) {
    Label5->setText(QString::fromStdString(TextoPeso(0)));
    return;
  }
  double peso = 0;
  // Some variants take the gross weight from the database. The others add up PESO_TOTAL_PEDIDO
  // over the rows the grid holds.
  if (variante_.PesoBruto) {
    const Value v = Consulta(SQL_PesoBrutoRomaneio, {{"sequencial_romaneio", Value(Romaneio())}});
    peso = v.isNull() ? 0 : v.toFloat();
  } else {
    for (int r = 0; r < Q_Pedido_Romaneio.recordCount(); ++r)
      peso += Q_Pedido_Romaneio.valueAt(r, Q_Pedido_Romaneio.fieldByName("PESO_TOTAL_PEDIDO")).toFloat();
  }
  Label5->setText(QString::fromStdString(TextoPeso(peso)));
}

// Returns the form to having no manifest: clears its number, its flags and its labels, and enables
// leaving the window again.
void TF_AdicionaPedidoRomaneio::FechaRomaneio() {
  Q_Pedido_Romaneio.close();
  sequencial_romaneio.clear();
  existe_romaneio = false;
  somenteVisualiza_ = false;
  GroupBox2->setTitle("Romaneio");
  Label4->setText("0");
  Label5->setText(QString::fromStdString(TextoPeso(0)));
  B_Sair->setEnabled(true);
  b_enviar->setEnabled(false);
  b_Remove->setEnabled(false);
  b_Remove_Todos->setEnabled(false);
  b_Sobe->setEnabled(false);
  b_Desce->setEnabled(false);
}

void TF_AdicionaPedidoRomaneio::HabilitaBotaoRomaneio() {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_HabilitaBotaoRomaneio);
  q.open();
  // The button shows only when SQL_HabilitaBotaoRomaneio returns a row.
  b_Romaneio->setVisible(!q.isEmpty());
  b_Romaneio->setEnabled(!q.isEmpty());
}

bool TF_AdicionaPedidoRomaneio::VerificaRoteirizacao(double Romaneio) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_VerificaRoteirizacao);
  q.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(Romaneio);
  q.open();
  // A manifest without a routing row, or whose routing flag is not 1, may be changed.
  if (q.isEmpty() || Numero(q, "POSSUI_ROTEIRIZACAO") != 1) return true;
  const Value permite = Consulta(SQL_PermiteAlterarRomIntegrado, {});
  // A routed manifest may still be changed when the permission query returns 1. Otherwise the user
  // is warned with the routing system's name and false comes back.
  if (!permite.isNull() && permite.toFloat() == 1) return true;
  nexor::ui::messageDlg("Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no " +
                            Texto(q, "ROTEIRIZADOR") + "! Verifique!",
                        MessageKind::Warning, nexor::ui::buttons::Ok);
  return false;
}

void TF_AdicionaPedidoRomaneio::LiberaBotoesRoteirizacao(double Romaneio) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_VerificaRoteirizacao);
  q.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(Romaneio);
  q.open();
  const Value permite = Consulta(SQL_PermiteAlterarRomIntegrado, {});
  // Runs the same test as VerificaRoteirizacao, without a message. A routed manifest without the
  // permission puts the form in read-only mode, and every add, remove and move button follows.
  somenteVisualiza_ =
      !q.isEmpty() && Numero(q, "POSSUI_ROTEIRIZACAO") == 1 && !(!permite.isNull() && permite.toFloat() == 1);
  for (nexor::ui::SpeedButton* b : {b_Adiciona_Todos, b_Adiciona, b_Remove_Todos, b_Remove, b_Sobe, b_Desce})
    b->setEnabled(!somenteVisualiza_);
}

void TF_AdicionaPedidoRomaneio::ReposicionaRegistro(double Pedido) {
  AbreRomaneio();
  Q_Pedido_Romaneio.locate("SEQUENCIAL_PEDIDO", Value(Pedido));
  // The scroll handler is called explicitly, so the move buttons reflect the located order.
  Q_Pedido_RomaneioAfterScroll(Q_Pedido_Romaneio);
}

void TF_AdicionaPedidoRomaneio::MostraTomados(const std::vector<double>& Tomados) {
  if (Tomados.empty()) return;
  nexor::ui::messageDlg(MSG_PedidosOutroRomaneio1 + ListaPedidos(Tomados) + MSG_PedidosOutroRomaneio2,
                        MessageKind::Information, nexor::ui::buttons::Ok);
}

// --- creating or choosing the manifest ---------------------------------------------------------------

void TF_AdicionaPedidoRomaneio::EscolheRomaneio() {
  TF_DigitacaoPedidoSelecionaRomaneio dialogo(this,
                                              contexto_.ComboEmpresa.isNull() ? 0 : contexto_.ComboEmpresa.toFloat());
  dialogo.vFiltroDigitacaoPedido = vFiltro_digitacao_pedido;
  dialogo.showModal();
  // Cancelling the dialog aborts the whole action.
  if (dialogo.cancela) throw nexor::db::Abort();
  // A refused choice leaves no manifest behind: the next click starts again.
  const double romaneio = std::strtod(dialogo.sequencial_romaneio.c_str(), nullptr);
  if (!VerificaRoteirizacao(romaneio)) throw nexor::db::Abort();
  // A manifest that already has marchant orders is refused through Recusa.
  if (Consulta(SQL_Marchant, {{"SEQUENCIAL_ROMANEIO", Value(romaneio)}}).toFloat() > 0)
    Recusa(MSG_RomaneioPorMarchant, MessageKind::Error);
  // The chosen manifest becomes the form's only after all its checks.
  sequencial_romaneio = dialogo.sequencial_romaneio;
  existe_romaneio = true;
  codigo_empresa = contexto_.ComboEmpresa.isNull() ? 0 : contexto_.ComboEmpresa.toFloat();
}

std::optional<TNovoRomaneio> TF_AdicionaPedidoRomaneio::CriaRomaneio() {
  // Freight comes from the current candidate order. Without one, the company's default is used,
  // and "0" when there is no default either.
  std::string frete = Texto(Q_Pedidos, "CODIGO_MODALIDADE_FRETE");
  if (Q_Pedidos.fieldByName("CODIGO_MODALIDADE_FRETE").isNull()) {
    const Value padrao =
        Consulta(SQL_FretePadrao, {{"CODIGO_EMPRESA", Q_Pedidos.fieldByName("CODIGO_EMPRESA").value()}});
    frete = padrao.isNull() ? std::string("0") : padrao.toText();
  }
  nexor::db::Query* permissao = contexto_.Q_VerificaPermissao;
  const bool alterar =
      permissao && permissao->active() && !permissao->isEmpty() && Numero(*permissao, "ALTERAR_PEDIDOS") == 1;
  // A user allowed to alter orders is asked first; answering No makes them pick an existing
  // manifest, and nullopt tells the caller that no new manifest is being made.
  if (alterar && nexor::ui::messageDlg(MSG_GerarNovoRomaneio, MessageKind::Confirmation, nexor::ui::buttons::YesNo) !=
                     nexor::ui::ModalResult::Yes) {
    EscolheRomaneio();
    return std::nullopt;
  }
  TNovoRomaneio n;
  // The number is drawn from the sequence now. Inclui adopts it only if some order is actually
  // added.
  n.Sequencial = ProximoSequencial("Nexor_Ven.SQ_Romaneio");
  n.CodigoEmpresa = Q_Pedidos.fieldByName("CODIGO_EMPRESA").value();
  n.DataSaida = DataSaidaRomaneio(Q_Pedidos.fieldByName("DATA_ENTREGA").value(), DataServidor().days);
  n.SequencialRegiaoVenda = Q_Pedidos.fieldByName("SEQUENCIAL_REGIAO_VENDA").value();
  n.Usuario = RetornaUsuario();
  // The cost object is the current candidate order's, the batch's first order that the caller
  // located.
  const Value objeto =
      Consulta(SQL_ObjetoCustoPedido, {{"sequencial_pedido", Q_Pedidos.fieldByName("SEQUENCIAL_PEDIDO").value()}});
  n.ObjetoCusto = objeto.isNull() ? std::string() : objeto.toText();
  n.Frete = frete;
  return n;
}

// --- adding --------------------------------------------------------------------------------------------

std::vector<TCandidatoRomaneio> TF_AdicionaPedidoRomaneio::Candidatos(const std::vector<int>& Linhas) {
  // Turns grid row indexes into order number, composition and marchant quantity, with a NULL
  // quantity counting as 0.
  std::vector<TCandidatoRomaneio> c;
  const nexor::db::Field& pedido = Q_Pedidos.fieldByName("SEQUENCIAL_PEDIDO");
  const nexor::db::Field& composicao = Q_Pedidos.fieldByName("COMPOSICAO");
  const nexor::db::Field& marchant = Q_Pedidos.fieldByName("QTDE_MARCHANT");
  for (int r : Linhas) {
    const Value q = Q_Pedidos.valueAt(r, marchant);
    c.push_back({Q_Pedidos.valueAt(r, pedido).toFloat(), Q_Pedidos.valueAt(r, composicao).toText(),
                 q.isNull() ? 0 : q.toFloat()});
  }
  return c;
}

std::vector<TInclusaoRomaneio> TF_AdicionaPedidoRomaneio::ValidaClientes(const std::vector<double>& Pedidos) {
  // The manifest checks come from the context; without them this throws a logic error.
  if (!contexto_.Romaneio) throw std::logic_error("the order list's manifest checks are not registered");
  std::vector<TInclusaoRomaneio> aceitos;
  for (double p : Pedidos) {
    // Orders no longer in the candidate list and customers that fail the check are skipped. Each
    // accepted order carries the context's inclusion user and date, and its loading order is left
    // for Inclui to fill.
    if (!Q_Pedidos.locate("SEQUENCIAL_PEDIDO", Value(p))) continue;
    if (!contexto_.Romaneio->validaClienteInadimplenteRomaneio(Numero(Q_Pedidos, "CODIGO_CLIENTE"),
                                                               Numero(Q_Pedidos, "CODIGO_EMPRESA")))
      continue;
    aceitos.push_back({p, contexto_.usuarioInclusaoRomaneio, contexto_.dataInclusaoRomaneio, std::nullopt});
  }
  return aceitos;
}

namespace {

// The first order of IN-list key 0 that `Sql` finds with another cost object refuses the batch.
void RecusaObjetoCusto(const std::vector<double>& Pedidos, const char* Sql,
                       std::initializer_list<std::pair<const char*, Value>> Params) {
  // IN-list key 0 is cleared before and after use, so no order ids are left behind for other
  // statements using the key.
  LimpaClausulaIn(0);
  for (double p : Pedidos) InsereClausulaIn(0, Value(p));
  // The refusal message shows the value the query returns.
  const Value diferente = Consulta(Sql, Params);
  LimpaClausulaIn(0);
  if (!diferente.isNull())
    Recusa("A categoria do pedido (" + nexor::db::formatFloat("0", diferente.toFloat()) +
               ") não possui o mesmo objeto de custo do romaneio!",
           MessageKind::Error);
}

}  // namespace

void TF_AdicionaPedidoRomaneio::ValidaObjetoCusto(const std::vector<double>& Pedidos, double Romaneio) {
  RecusaObjetoCusto(Pedidos, SQL_ValidaObjetoCusto, {{"sequencial_romaneio", Value(Romaneio)}});
}

void TF_AdicionaPedidoRomaneio::ValidaObjetoCustoNovo(const std::vector<double>& Pedidos,
                                                      const std::string& ObjetoCusto) {
  RecusaObjetoCusto(Pedidos, SQL_ValidaObjetoCustoNovo,
                    {{"codigo_objeto_custo", ObjetoCusto.empty() ? Value() : Value(ObjetoCusto)}});
}

void TF_AdicionaPedidoRomaneio::Inclui(const std::vector<double>& Pedidos, std::optional<TNovoRomaneio> Novo,
                                       const std::function<std::optional<double>(int)>& Ordem, bool Renumera) {
  const bool novo = Novo.has_value();
  // A new manifest uses its drawn number and its first order's company; an open one uses the
  // form's manifest and the combo's company.
  const double romaneio = novo ? Novo->Sequencial : Romaneio();
  const double empresa =
      novo ? Novo->CodigoEmpresa.toFloat() : (contexto_.ComboEmpresa.isNull() ? 0 : contexto_.ComboEmpresa.toFloat());
  std::vector<TInclusaoRomaneio> aceitos = ValidaClientes(Pedidos);
  // Numbered among the accepted orders: a customer refused leaves no gap in the loading order.
  int posicao = 0;
  for (TInclusaoRomaneio& a : aceitos) a.Ordem = Ordem(++posicao);
  const std::vector<double> tomados =
      IncluiPedidosRomaneio(romaneio, empresa, aceitos, Novo, Renumera, variante_.Carregamento);
  // Something was added when at least one accepted order was not taken by another manifest: 3
  // accepted and 1 taken still adds.
  const bool incluiu = !aceitos.empty() && tomados.size() < aceitos.size();
  // A new manifest is adopted only when an order went into it, so a batch refused in full leaves
  // the form without a manifest.
  if (novo && incluiu) {
    sequencial_romaneio = nexor::db::formatFloat("0", romaneio);
    codigo_empresa = empresa;
  }
  // Reopening the candidates drops the orders just added from the left grid.
  AbreCandidatos();
  if (RomaneioAberto()) {
    AbreRomaneio();
    // A manifest renumbered after an addition shows its last order, the one just loaded.
    if (Renumera && !novo && !Q_Pedido_Romaneio.isEmpty()) Q_Pedido_Romaneio.last();
    B_Sair->setEnabled(false);
    b_enviar->setEnabled(true);
    HabilitaBotaoRomaneio();
  }
  MostraTomados(tomados);
}

void TF_AdicionaPedidoRomaneio::AdicionaPlano(const std::vector<int>& Linhas, bool Todos) {
  const TLoteRomaneio lote = SeparaLote(Candidatos(Linhas));
  const bool aberto = RomaneioAberto();
  const bool marchantNoRomaneio =
      aberto && Q_Pedido_Romaneio.active() && !Q_Pedido_Romaneio.isEmpty() && Numero(Q_Pedido_Romaneio, "MARCHANT") > 0;
  const TDecisaoLote d = DecideLote(lote, aberto, marchantNoRomaneio);
  // A refusal is informational when a manifest is open and an error when not.
  if (!d.Erro.empty()) Recusa(d.Erro, aberto ? MessageKind::Information : MessageKind::Error);
  if (!d.Aviso.empty()) nexor::ui::messageDlg(d.Aviso, MessageKind::Information, nexor::ui::buttons::Ok);
  if (d.Pedidos.empty()) return;
  std::optional<TNovoRomaneio> novo;
  if (!aberto) {
    // The manifest is created for the first order of the batch.
    Q_Pedidos.locate("SEQUENCIAL_PEDIDO", Value(d.Pedidos.front()));
    novo = CriaRomaneio();
  }
  // A new manifest counts from 0; an open one counts on from its highest loading order.
  const double base = novo ? 0 : MaiorOrdem(Romaneio());
  // Read after CriaRomaneio, which may have chosen an existing manifest and set this flag. That
  // makes a chosen manifest count on from its highest order.
  const bool existe = existe_romaneio;
  // A manifest made in this session of the screen is numbered 1..n after each addition; a chosen one
  // counts on from its highest, and add-all onto no manifest numbers the batch itself.
  Inclui(
      d.Pedidos, novo,
      [&](int posicao) -> std::optional<double> {
        // Examples: add-all onto no manifest numbers 1, 2, 3. A chosen manifest, or add-all onto
        // an open one, with highest order 4 gets 5, 6, 7. Every other case leaves the order empty
        // and asks for renumbering.
        if (Todos && !aberto) return posicao;
        if (existe || (Todos && aberto)) return base + posicao;
        return std::nullopt;
      },
      !existe && !(Todos && aberto));
}

void TF_AdicionaPedidoRomaneio::AdicionaCarregamento(const std::vector<int>& Linhas, bool Todos) {
  // In the loading variant, every order of a batch shares one loading order: highest plus the
  // batch size.
  const std::vector<TCandidatoRomaneio> candidatos = Candidatos(Linhas);
  std::vector<double> pedidos;
  int marchant = 0;
  for (const TCandidatoRomaneio& c : candidatos) {
    pedidos.push_back(c.Pedido);
    if (c.Marchant()) ++marchant;
  }
  if (!Todos) {
    // A selection, unlike add-all, is first checked for its size and its number of marchant
    // orders.
    const std::string recusa = RecusaLoteCarregamento(static_cast<int>(candidatos.size()), marchant);
    if (!recusa.empty()) Recusa(recusa, MessageKind::Error);
  }
  const bool aberto = RomaneioAberto();
  if (!aberto) {
    // The batch is never empty here: the click handlers refuse an empty selection and an empty
    // list.
    Q_Pedidos.locate("SEQUENCIAL_PEDIDO", Value(pedidos.front()));
    std::optional<TNovoRomaneio> novo = CriaRomaneio();
    // When CriaRomaneio returned nullopt, EscolheRomaneio has already set the chosen manifest, so
    // Romaneio() reads it.
    const double romaneio = novo ? novo->Sequencial : Romaneio();
    // A new manifest takes its first order's cost object: the rest of the batch must share it.
    if (novo)
      ValidaObjetoCustoNovo(pedidos, novo->ObjetoCusto);
    else
      ValidaObjetoCusto(pedidos, romaneio);
    // Example: highest order 2 and three orders, so each of the three gets 5.
    const double lote = (novo ? 0 : MaiorOrdem(romaneio)) + static_cast<double>(pedidos.size());
    Inclui(
        pedidos, novo, [lote](int) -> std::optional<double> { return lote; }, !existe_romaneio);
    return;
  }
  if (!Todos) {
    // An open manifest with marchant orders refuses a candidate whose composition is 'R', judged
    // on the candidate grid's current row.
    if (Q_Pedido_Romaneio.active() && !Q_Pedido_Romaneio.isEmpty() && Numero(Q_Pedido_Romaneio, "MARCHANT") > 0 &&
        Texto(Q_Pedidos, "COMPOSICAO") == "R")
      Recusa(variante_.MsgMarchantAberto, MessageKind::Information);
    ValidaObjetoCusto(pedidos, Romaneio());
    const double lote = MaiorOrdem(Romaneio()) + static_cast<double>(pedidos.size());
    Inclui(
        pedidos, std::nullopt, [lote](int) -> std::optional<double> { return lote; }, !existe_romaneio);
    return;
  }
  // Onto an open manifest every order is checked and added on its own: a refusal ends the action,
  // the orders added before stay.
  for (double p : pedidos) {
    ValidaObjetoCusto({p}, Romaneio());
    // Read again after each addition, so consecutive orders get consecutive numbers.
    const double ordem = MaiorOrdem(Romaneio()) + 1;
    Inclui(
        {p}, std::nullopt, [ordem](int) -> std::optional<double> { return ordem; }, false);
  }
}

void TF_AdicionaPedidoRomaneio::b_AdicionaClick(QObject*) {
  const std::vector<int> linhas = DBGrid1->selectedRecords();
  // An inactive list or an empty selection is refused before anything is added.
  if (!Q_Pedidos.active() || linhas.empty()) Recusa(MSG_SelecionePedidos, MessageKind::Error);
  if (variante_.Carregamento)
    AdicionaCarregamento(linhas, false);
  else
    AdicionaPlano(linhas, false);
}

void TF_AdicionaPedidoRomaneio::b_Adiciona_TodosClick(QObject*) {
  // In the loading variant, add-all is refused when the current candidate row's marchant quantity
  // is above 1.
  if (variante_.Carregamento && Q_Pedidos.active() && !Q_Pedidos.isEmpty() && Numero(Q_Pedidos, "QTDE_MARCHANT") > 1)
    Recusa(MSG_RomaneioPorMarchant, MessageKind::Error);
  // Reopened so the batch is the list as it stands now; the grid then selects every row to show
  // what is being added.
  AbreCandidatos();
  if (Q_Pedidos.isEmpty()) return;
  std::vector<int> linhas(static_cast<std::size_t>(Q_Pedidos.recordCount()));
  for (std::size_t i = 0; i < linhas.size(); ++i) linhas[i] = static_cast<int>(i);
  DBGrid1->setSelectedRecords(linhas);
  if (variante_.Carregamento)
    AdicionaCarregamento(linhas, true);
  else
    AdicionaPlano(linhas, true);
}

// --- removing --------------------------------------------------------------------------------------------

void TF_AdicionaPedidoRomaneio::RemoveLinhas(const std::vector<int>& Linhas) {
  std::vector<double> pedidos;
  const nexor::db::Field& pedido = Q_Pedido_Romaneio.fieldByName("SEQUENCIAL_PEDIDO");
  const nexor::db::Field& situacao = Q_Pedido_Romaneio.fieldByName("SITUACAO");
  for (int r : Linhas) {
    const double p = Q_Pedido_Romaneio.valueAt(r, pedido).toFloat();
    // A billed order ('F') refuses the whole removal, including the orders selected before it.
    if (Q_Pedido_Romaneio.valueAt(r, situacao).toText() == "F")
      Recusa("Operação não Permitida! O Pedido (" + nexor::db::formatFloat("0", p) + "), está Faturado!",
             MessageKind::Error);
    pedidos.push_back(p);
  }
  if (pedidos.empty()) return;
  // Returns how many orders stay on the manifest. With none left, the form closes the manifest and
  // recomputes the manifest button.
  const int restantes =
      RemovePedidosRomaneio(Romaneio(), contexto_.ComboEmpresa.isNull() ? 0 : contexto_.ComboEmpresa.toFloat(), pedidos,
                            variante_.ExcluiSemItemRomaneio);
  AbreCandidatos();
  if (restantes > 0) {
    AbreRomaneio();
  } else {
    FechaRomaneio();
    // Hidden first; HabilitaBotaoRomaneio then shows it again only if the query still finds
    // manifests.
    b_Romaneio->setVisible(false);
    b_Romaneio->setEnabled(false);
    HabilitaBotaoRomaneio();
  }
}

void TF_AdicionaPedidoRomaneio::b_RemoveClick(QObject*) {
  const std::vector<int> linhas = DBGrid2->selectedRecords();
  if (!Q_Pedido_Romaneio.active() || linhas.empty()) Recusa(MSG_SelecionePedidos, MessageKind::Error);
  RemoveLinhas(linhas);
}

void TF_AdicionaPedidoRomaneio::b_Remove_TodosClick(QObject*) {
  if (!Q_Pedido_Romaneio.active()) return;
  // Orders whose items are already in shipment stay on their manifest.
  std::vector<int> linhas;
  // Only rows with ITEM_EXPEDIDO at or below 0 are removed.
  const nexor::db::Field& lotes = Q_Pedido_Romaneio.fieldByName("ITEM_EXPEDIDO");
  for (int r = 0; r < Q_Pedido_Romaneio.recordCount(); ++r)
    if (Q_Pedido_Romaneio.valueAt(r, lotes).toFloat() <= 0) linhas.push_back(r);
  RemoveLinhas(linhas);
  // The manifest is closed in the form even when shipped orders stayed on it.
  FechaRomaneio();
  HabilitaBotaoRomaneio();
}

// --- loading order ----------------------------------------------------------------------------------------

void TF_AdicionaPedidoRomaneio::MoveOrdemCarregamento(const char* Bloco) {
  if (!Q_Pedido_Romaneio.active() || Q_Pedido_Romaneio.isEmpty()) return;
  // The order is saved before the statement runs, so the same order can be located after the
  // reopen.
  const double pedido = Numero(Q_Pedido_Romaneio, "SEQUENCIAL_PEDIDO");
  nexor::db::Query q(Data_Base());
  q.sql().setText(Bloco);
  q.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(Numero(Q_Pedido_Romaneio, "SEQUENCIAL_ROMANEIO"));
  q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
  q.execSql();
  ReposicionaRegistro(pedido);
}

void TF_AdicionaPedidoRomaneio::b_SobeClick(QObject*) { MoveOrdemCarregamento(SQL_AdiantaOrdem); }

void TF_AdicionaPedidoRomaneio::b_DesceClick(QObject*) { MoveOrdemCarregamento(SQL_RetardaOrdem); }

// --- opening and sending ----------------------------------------------------------------------------------

void TF_AdicionaPedidoRomaneio::b_RomaneioClick(QObject*) {
  // The search returns the chosen manifest's key, or NULL when cancelled.
  const Value escolhido = F_PesquisaGlobal5->Open(SQL_PesquisaRomaneiosUsuario, 1, 1, 1, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  const double romaneio = escolhido.toFloat();
  if (!VerificaRoteirizacao(romaneio)) return;
  sequencial_romaneio = nexor::db::formatFloat("0", romaneio);
  // Only some variants mark a manifest picked here as existing, which changes how additions number
  // and renumber.
  if (variante_.EscolhaMarcaExistente) existe_romaneio = true;
  AbreRomaneio();
  // Runs after AbreRomaneio, whose open ran before the read-only flag was set. The after-open
  // handler is then called again, so the remove buttons honour the flag.
  LiberaBotoesRoteirizacao(romaneio);
  Q_Pedido_RomaneioAfterOpen(Q_Pedido_Romaneio);
  B_Sair->setEnabled(false);
  b_enviar->setEnabled(true);
}

void TF_AdicionaPedidoRomaneio::b_EnviarClick(QObject*) {
  const double romaneio = Romaneio();
  if (!contexto_.Romaneio) throw std::logic_error("the order list's manifest checks are not registered");
  // A failed freight check aborts the send.
  if (!contexto_.Romaneio->ValidaTipoFretePedidoRomaneio(romaneio)) throw nexor::db::Abort();
  {
    // The Sefaz consultation runs in its own scope, so its dialog is gone before the transaction
    // starts.
    TF_ExpedicaoNovoConsultaClienteSefaz consulta(this);
    consulta.gerenciaConsultaClienteSefaz(romaneio);
    if (consulta.bloqueado)
      Recusa("OPERAÇÃO NÃO PERMITIDA! O Romaneio (" + sequencial_romaneio + ") possui Cliente(s) Bloqueado(s). \n" +
                 consulta.sMsg,
             MessageKind::Error);
    // Orders whose customer could not be consulted need a Yes and then a passing validation.
    // Either failing aborts the send.
    if (consulta.qtdeNaoConsultado > 0) {
      if (nexor::ui::messageDlg(MSG_PedidosSemConsulta, MessageKind::Confirmation, nexor::ui::buttons::YesNo) !=
          nexor::ui::ModalResult::Yes)
        throw nexor::db::Abort();
      if (!consulta.validarPedidosSemConsulta()) throw nexor::db::Abort();
    }
  }
  {
    TTransacaoGravacao transacao(*Data_Base());
    if (variante_.InverteOrdemEnvio) {
      nexor::db::Query parametros(Data_Base());
      parametros.sql().setText(SQL_UtilizaOrdemEntrega);
      parametros.paramByName("codigo_empresa").setValue(contexto_.ComboEmpresa);
      parametros.open();
      // Without parameters for the company, the transaction is undone before the refusal.
      if (parametros.isEmpty()) {
        transacao.Desfaz();
        Recusa(std::string(MSG_ConfigurarOrdem1) + "\n" + MSG_ConfigurarOrdem2);
      }
      // The loading order is inverted only when the company's parameter is 1, inside the same
      // transaction as the send.
      if (Numero(parametros, "utiliza_ordem_entrega") == 1) {
        nexor::db::Query inverte(Data_Base());
        inverte.sql().setText(SQL_InverteOrdem);
        inverte.paramByName("p_sequencial_romaneio").setAsFloat(romaneio);
        inverte.execSql();
      }
    }
    nexor::db::Query envia(Data_Base());
    envia.sql().setText(variante_.Carregamento ? SQL_EnviaRomaneioCarregamento : SQL_EnviaRomaneio);
    envia.paramByName("observacoes").setAsString(Edit1->text().toStdString());
    envia.paramByName("romaneio").setAsFloat(romaneio);
    envia.execSql();
    // Confirmed only after the inversion and the send both ran.
    transacao.Confirma();
  }
  FechaRomaneio();
  HabilitaBotaoRomaneio();
  if (variante_.LimpaObservacoesEnvio) Edit1->clear();
}

bool TF_AdicionaPedidoRomaneio::FormCloseQuery(QObject*) {
  // A window without a manifest, or with an empty one, always closes.
  if (!Q_Pedido_Romaneio.active() || Q_Pedido_Romaneio.isEmpty()) return true;
  // Variants that do not ask keep the window open while the manifest has orders.
  if (!variante_.FechaPerguntaEnvio) return false;
  const bool envia = nexor::ui::messageDlg(MSG_EnviarAoFechar, MessageKind::Confirmation, nexor::ui::buttons::YesNo) ==
                     nexor::ui::ModalResult::Yes;
  // Errors from sending or removing are handled inside runGuarded, so the close query still
  // returns.
  nexor::ui::runGuarded([&] {
    if (envia)
      b_EnviarClick(this);
    else
      b_Remove_TodosClick(this);
  });
  // The window closes only if the send or the removal left no orders open in the form.
  return !Q_Pedido_Romaneio.active() || Q_Pedido_Romaneio.isEmpty();
}
