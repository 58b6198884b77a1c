#include "sales/orders/credit/U_Solicita_Alteracao_Limite_Credito.h"

#include <QHBoxLayout>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_Recusa.h"
#include "platform/db/datetime.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/qt_dates.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_CreditoRegras.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_CreditoSQL.h"
#include "sales/orders/credit/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"

using nexor::db::DatasetState;
using nexor::db::Value;

std::string SituacaoGravadaSolicitacao(const Value& Id) {
  if (Id.isNull()) return {};
  auto q = AbreConsulta(SQL_SituacaoSolicitacao, {{"ID_LIMITE_SOLICITACAO", Id}});
  return q->isEmpty() ? std::string() : Texto(*q, "SITUACAO");
}

TF_Solicita_Alteracao_Limite_Credito::TF_Solicita_Alteracao_Limite_Credito(QWidget* parent)
    : TF_EntryGrid5(parent, "F_Solicita_Alteracao_Limite_Credito") {
  setWindowTitle("Solicitação de Limite de Crédito");
  MainTable.sql().setText(SQL_Solicitacoes);
  MainTable.paramByName("DATA_INICIO").setDataType(nexor::db::FieldType::DateTime);
  MainTable.paramByName("DATA_FINAL").setDataType(nexor::db::FieldType::DateTime);
  MainTable.paramByName("codigo_cliente").setDataType(nexor::db::FieldType::Float);
  UPD_MainTable.setInsertSql(SQL_InsereSolicitacao);
  UPD_MainTable.setModifySql(SQL_AlteraSolicitacao);
  UPD_MainTable.setDeleteSql(SQL_ExcluiSolicitacao);
  MainTable.afterInsert = [this](nexor::db::Dataset& d) { MainTableAfterInsert(d); };
  MainTable.beforePost = [this](nexor::db::Dataset& d) { MainTableBeforePost(d); };
  MainTable.setFieldType("VALOR_SOLICITADO", nexor::db::FieldType::Float);
  MainTable.afterOpen = [this](nexor::db::Dataset& d) {
    MainTableAfterOpen(d);
    for (const char* c : {"VALOR_SOLICITADO", "VALOR_APROVADO"})
      if (nexor::db::Field* f = d.findField(c)) f->setDisplayFormat("###,###,##0.00");
  };

  Localiza1 = nexor::ui::menuItem(PopupMenu1, "Localiza1", "&Localiza", "F9");
  PopupMenu1->insertAction(Filtro1, Localiza1);
  Localiza1->onClick = [this](QObject*) { B_Localiza->click(); };
  B_Novo->onClick = [this](QObject* s) { B_NovoClick(s); };

  CriaFiltros();
  CriaGrade();
  cxGridBandTV = gridManutencaoCredito;
  F_Solicita_Alteracao_Limite_Credito_Detalhe = std::make_unique<TF_Solicita_Alteracao_Limite_Credito_Detalhe>(*this);
  resize(1560, 640);
}

TF_Solicita_Alteracao_Limite_Credito::~TF_Solicita_Alteracao_Limite_Credito() {
  // The editor's and the grid's controls follow MainTable: they go before it.
  F_Solicita_Alteracao_Limite_Credito_Detalhe.reset();
  delete gridManutencaoCredito;
}

void TF_Solicita_Alteracao_Limite_Credito::CriaFiltros() {
  using namespace nexor::ui;
  QFrame* filtros = panel(this, "pnlFiltros", Qt::Horizontal);
  label(filtros, "lblPeriodo", "Período");
  const QDate hoje = nexor::ui::toQDate(nexor::db::truncDate(DataServidor()));
  for (QDateEdit** e : {&edtDataInicial, &edtDataFinal}) {
    if (e == &edtDataFinal) label(filtros, "lblA", "a");
    *e = make<QDateEdit>(filtros, e == &edtDataInicial ? "edtDataInicial" : "edtDataFinal");
    (*e)->setDisplayFormat("dd/MM/yyyy");
    (*e)->setCalendarPopup(true);
    (*e)->setDate(hoje);
  }
  label(filtros, "lblClienteFiltro", "Cliente");
  edtCliente = new TNumEdit(filtros, "edtCliente");
  place(edtCliente, "edtCliente");
  edtCliente->SetDecimals(0);
  edtCliente->SetShowSeparator(false);
  edtCliente->setFixedWidth(90);
  B_ClienteSolicitaLimite = speedButton(filtros, "B_ClienteSolicitaLimite", "...", "Pesquisar Cliente (F3)");
  lblCliente = label(filtros, "lblCliente", TextoTodosClientes);
  lblCliente->setMinimumWidth(300);
  static_cast<QBoxLayout*>(filtros->layout())->addStretch(1);
  B_ClienteSolicitaLimite->onClick = [this](QObject* s) { B_ClienteSolicitaLimiteClick(s); };
  events(edtCliente).onExit = [this](QObject* s) { return edtClienteExit(s); };
  events(edtCliente).onKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key != Qt::Key_F3) return;
    Key = 0;
    B_ClienteSolicitaLimite->click();
  };
}

void TF_Solicita_Alteracao_Limite_Credito::CriaGrade() {
  using namespace nexor::ui;
  gridManutencaoCredito = make<BandedView>(this, "gridManutencaoCredito");
  BandedView& v = *gridManutencaoCredito;
  v.setReadOnly(true);
  v.setKeyFieldNames("ID_LIMITE_SOLICITACAO");
  const int solicitacao = v.addBand("Solicitação");
  const int aprovacao = v.addBand("Aprovação");
  // Widths that fit a landscape page: the listing drops the columns past its edge, and the amounts
  // and the situation are the last ones.
  v.addColumn(solicitacao, "ID_LIMITE_SOLICITACAO", "ID", 35);
  v.addColumn(solicitacao, "ORIGEM_SOLICITACAO", "Origem", 85);
  v.addColumn(solicitacao, "CODIGO_CLIENTE", "Código Cliente", 80);
  v.addColumn(solicitacao, "RAZAO_SOCIAL", "Razão Social", 120);
  v.addColumn(solicitacao, "DATA", "Data", 105);
  v.addColumn(solicitacao, "USUARIO", "Usuário", 65);
  v.addColumn(solicitacao, "MOTIVO", "Motivo", 100);
  v.addColumn(solicitacao, "VALOR_SOLICITADO", "Valor", 75);
  v.addColumn(aprovacao, "VALOR_APROVADO", "Valor", 75);
  v.addColumn(aprovacao, "DATA_APROVACAO", "Data", 105);
  v.addColumn(aprovacao, "USUARIO_APROVACAO", "Usuário", 65);
  v.addColumn(aprovacao, "INFO_SITUACAO", "Situação", 80);
  v.onCellStyle() = [this](const CellContext& c, CellStyle& s) {
    if (c.row < 0 || !MainTable.active()) return;
    if (c.selected) {
      s.text = Qt::white;
      s.background = QColor(10, 36, 106);
    } else if (MainTable.valueAt(c.row, MainTable.fieldByName("INFO_SITUACAO")).toText() == "Pendente") {
      s.text = Qt::red;
    }
  };
  v.onDblClick = [this](QObject*) { B_Altera->click(); };
  v.setDataSource(&DS_MainTable);
}

// --- the requests ----------------------------------------------------------------------------------

bool TF_Solicita_Alteracao_Limite_Credito::ValidaUsuario() {
  auto q =
      AbreConsulta(SQL_ValidaUsuarioCredito, {{"CODIGO_EMPRESA", RetornaEmpresa()}, {"USER", Value(RetornaUsuario())}});
  const bool temLinha = !q->isEmpty();
  const TRecusaRegra recusa =
      ValidaPermissaoSolicitacao(temLinha, temLinha ? campo(*q, "ATIVAR_CONTROLE_ANALI_CREDITO") : Value(),
                                 temLinha ? campo(*q, "SOLICITAR_CREDITO") : Value());
  if (!recusa) return true;
  nexor::ui::messageDlg(recusa->Texto, recusa->Tipo, nexor::ui::buttons::Ok);
  return false;
}

void TF_Solicita_Alteracao_Limite_Credito::Pesquisa() {
  MainTable.close();
  MainTable.paramByName("codigo_cliente").setAsFloat(edtCliente->Value());
  MainTable.paramByName("DATA_INICIO").setAsDateTime(nexor::ui::fromQDate(edtDataInicial->date()));
  MainTable.paramByName("DATA_FINAL").setAsDateTime(nexor::ui::fromQDate(edtDataFinal->date()));
  MainTable.open();
}

void TF_Solicita_Alteracao_Limite_Credito::AbreVazio() {
  MainTable.close();
  for (const char* p : {"codigo_cliente", "DATA_INICIO", "DATA_FINAL"}) MainTable.paramByName(p).clear();
  MainTable.open();
}

void TF_Solicita_Alteracao_Limite_Credito::FormShow(QObject* Sender) {
  // The base opens the requests with no filter bound, which lists none: nothing shows before the
  // user's right is known.
  TF_EntryGrid5::FormShow(Sender);
  if (!ValidaUsuario()) {
    close();
    return;
  }
  Pesquisa();
}

void TF_Solicita_Alteracao_Limite_Credito::B_LocalizaClick(QObject*) {
  Pesquisa();
  edtClienteExit(edtCliente);
}

bool TF_Solicita_Alteracao_Limite_Credito::edtClienteExit(QObject*) {
  const double codigo = edtCliente->Value();
  if (codigo == 0) {
    lblCliente->setText(TextoTodosClientes);
    return true;
  }
  const Value nome = BuscaValor("NEXOR_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "", Value(codigo));
  if (!nome.isNull()) {
    lblCliente->setText(QString::fromStdString(nome.toText()));
    return true;
  }
  nexor::ui::messageDlg(MSG_ClienteNaoCadastrado, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
  edtCliente->clear();
  lblCliente->setText(TextoTodosClientes);
  nexor::ui::runGuarded([&] { setActiveControl(edtCliente); });
  return false;
}

void TF_Solicita_Alteracao_Limite_Credito::B_ClienteSolicitaLimiteClick(QObject*) {
  const Value escolhido = F_PesquisaGlobal5->Open(SQL_PesquisaClienteLimite, 1, 2, 3, pgStyle::pgWordSearch);
  if (escolhido.isNull()) return;
  edtCliente->SetValue(numero(escolhido));
  edtClienteExit(edtCliente);
}

void TF_Solicita_Alteracao_Limite_Credito::B_NovoClick(QObject*) {
  F_Solicita_Alteracao_Limite_Credito_Detalhe->NovoRegistro(MainTable);
  Pesquisa();
}

void TF_Solicita_Alteracao_Limite_Credito::B_AlteraClick(QObject*) {
  if (!MainTable.active() || MainTable.isEmpty()) return;
  F_Solicita_Alteracao_Limite_Credito_Detalhe->AlteraRegistro(MainTable);
}

void TF_Solicita_Alteracao_Limite_Credito::B_ExcluiClick(QObject*) {
  if (!MainTable.active() || MainTable.isEmpty()) return;
  if (const TRecusaRegra recusa =
          ValidaExclusaoSolicitacao(SituacaoGravadaSolicitacao(MainTable.fieldByName("ID_LIMITE_SOLICITACAO").value()),
                                    Texto(MainTable, "USUARIO"), RetornaUsuario()))
    Recusa(recusa->Texto, recusa->Tipo);
  F_Solicita_Alteracao_Limite_Credito_Detalhe->ExcluiRegistro(MainTable, true, 0);
}

void TF_Solicita_Alteracao_Limite_Credito::MainTableAfterInsert(nexor::db::Dataset& d) {
  d.fieldByName("ID_LIMITE_SOLICITACAO").setValue(Value(ProximoSequencial("NEXOR_FIN.SQ_LIMITE_SOLICITACAO")));
  d.fieldByName("DATA").setValue(Value(DataServidor()));
  d.fieldByName("USUARIO").setValue(Value(RetornaUsuario()));
  d.fieldByName("SITUACAO").setValue(Value("P"));
  d.fieldByName("INFO_SITUACAO").setValue(Value("Pendente"));
  d.fieldByName("ORIGEM").setValue(Value("MA"));
  d.fieldByName("ORIGEM_SOLICITACAO").setValue(Value(TextoOrigemSolicitacao("MA")));
}

void TF_Solicita_Alteracao_Limite_Credito::MainTableBeforePost(nexor::db::Dataset& d) {
  TSolicitacaoCredito s;
  s.Inserindo = d.state() == DatasetState::Insert;
  s.CodigoCliente = d.fieldByName("CODIGO_CLIENTE").value();
  s.ClienteCadastrado =
      numero(s.CodigoCliente) != 0 &&
      !BuscaValor("NEXOR_FIN.CLIENTE", "CODIGO_CLIENTE", "CODIGO_CLIENTE", "", s.CodigoCliente).isNull();
  s.ValorSolicitado = d.fieldByName("VALOR_SOLICITADO").value();
  s.Motivo = Texto(d, "MOTIVO");
  if (!s.Inserindo) s.SituacaoGravada = SituacaoGravadaSolicitacao(d.fieldByName("ID_LIMITE_SOLICITACAO").value());
  if (const TRecusaRegra recusa = ValidaGravacaoSolicitacao(s)) Recusa(recusa->Texto, recusa->Tipo);
}

void SolicitaLimiteCreditoPedido(double CodigoCliente) {
  auto lista = std::make_unique<TF_Solicita_Alteracao_Limite_Credito>();
  lista->F_Solicita_Alteracao_Limite_Credito_Detalhe->DadosCliente(CodigoCliente, "PD");
}

nexor::ui::Form* CriaSolicitacaoLimiteCreditoHost() { return new TF_Solicita_Alteracao_Limite_Credito(); }
