/*
 * The price release list of one company and its save rules; the user adds, alters and deletes
 * releases through the record editor this form owns. The chosen company lives in the current row
 * of Q_Empresa. Empresa() reads it, B_LocalizaClick reopens MainTable with it, and AbreParametros
 * reopens Q_Parametros, from which Descentralizada() is read. SelecionaEmpresa and a choice in the
 * box both move that row. New, alter and delete all go through B_NovoClick to the editor, which
 * edits MainTable. MainTableAfterInsert fills a new row's defaults, and MainTableBeforePost
 * refuses a save with a message, a focused field and an Abort.
 */
#include "sales/orders/prices/U_LiberacaoPreco.h"

#include <QHBoxLayout>
#include <QLabel>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/prices/U_LiberacaoPrecoDetalhe.h"
#include "sales/orders/prices/U_LiberacaoPrecoProduto.h"
#include "sales/orders/prices/U_LiberacaoPrecoRegras.h"
#include "sales/orders/prices/U_LiberacaoPrecoSQL.h"

using nexor::db::Value;

namespace {

// Set by MainTableAfterOpen: prices show four decimals, the commission two.
const char* const FormatoPreco = "##,###,##0.0000";
const char* const FormatoComissao = "##,###,##0.00";

// What METODO_C carries from the company's latest release into a new one.
const char* const CamposUltimaLiberacao[] = {"CODIGO_REPRESENTANTE",
                                             "CODIGO_CLIENTE",
                                             "SEQUENCIAL_TABELA_PRECO",
                                             "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                             "CODIGO_ENTIDADE_REPRESENTANTE",
                                             "Representante",
                                             "CODIGO_ENTIDADE_CLIENTE",
                                             "Cliente",
                                             "Número Tabela",
                                             "Tabela Preço",
                                             "Condição Pagamento",
                                             "CODIGO_CONDICAO_PAGAMENTO"};

}  // namespace

// Members are built in their declared order, so Q_Empresa exists before DS_Empresa takes its
// address.
TF_LiberacaoPreco::TF_LiberacaoPreco(QWidget* parent)
    : TF_EntryGrid5(parent, "F_LiberacaoPreco"),
      Q_Empresa(Data_Base()),
      DS_Empresa(&Q_Empresa),
      Q_Parametros(Data_Base()) {
  using namespace nexor::ui;
  setWindowTitle("Liberação de Preço");
  MainTable.sql().setText(SQL_Liberacoes);
  UPD_MainTable.setInsertSql(SQL_InsertLiberacao);
  UPD_MainTable.setModifySql(SQL_ModifyLiberacao);
  UPD_MainTable.setDeleteSql(SQL_DeleteLiberacao);
  // The update statements' parameters take their values from the dataset fields whose names are
  // captions.
  UPD_MainTable.mapParam("PRECO_ANTERIOR", "Preço Anterior");
  UPD_MainTable.mapParam("PRECO_LIBERADO", "Preço Liberado");
  UPD_MainTable.mapParam("DATA_VENCIMENTO", "Data");
  UPD_MainTable.mapParam("USUARIO", "Usuário Liberação");
  // Both hooks capture this; the destructor clears them.
  MainTable.afterInsert = [this](nexor::db::Dataset& d) { MainTableAfterInsert(d); };
  MainTable.beforePost = [this](nexor::db::Dataset& d) { MainTableBeforePost(d); };
  Q_Empresa.setName("Q_Empresa");
  Q_Empresa.sql().setText(SQL_LiberacaoEmpresa);
  Q_Parametros.setName("Q_Parametros");
  Q_Parametros.sql().setText(SQL_LiberacaoParametros);

  QFrame* empresa = panel(this, "Panel1", Qt::Horizontal);
  label(empresa, "Label1", "Empresa");
  DBLookupComboBox1 = make<DbLookupComboBox>(empresa, "DBLookupComboBox1");
  DBLookupComboBox1->setListSource(&DS_Empresa, "CODIGO_EMPRESA", "RAZAO_SOCIAL");
  DBLookupComboBox1->setMinimumWidth(320);
  static_cast<QHBoxLayout*>(empresa->layout())->addStretch();
  // QComboBox::activated fires only on a choice by the user, so setting the key in code does not
  // reload the list.
  connect(DBLookupComboBox1, QOverload<int>::of(&QComboBox::activated), this,
          [this] { runGuarded([&] { DBLookupComboBox1CloseUp(); }); });

  DBGrid1 = make<GridView>(this, "DBGrid1");
  DBGrid1->setDataSource(&DS_MainTable);
  DBGrid1->setReadOnly(true);
  DBGrid1->addColumn("Data", "Data", 90);
  DBGrid1->addColumn("Cliente", "Cliente", 240);
  DBGrid1->addColumn("Produto", "Produto", 310);
  DBGrid1->addColumn("Preço Anterior", "Anterior", 90);
  DBGrid1->addColumn("Preço Liberado", "Liberado", 90);
  DBGrid1->addColumn("Representante", "Representante", 180);
  // The row numbers and the scroll bar besides the columns.
  DBGrid1->setMinimumSize(1060, 420);
  // Any sender other than B_Novo and B_Exclui falls to the alter branch of B_NovoClick, so a
  // double click alters the current row.
  DBGrid1->onDblClick = [this](QObject*) { B_NovoClick(B_Altera); };
  DBGrid1->onTitleClick = [this](const std::string& campo) { runGuarded([&] { DBGrid1TitleClick(campo); }); };
  // What "&Imprime" lists and the criteria filter takes its captions from.
  Grid = DBGrid1;

  Panel2 = panel(this, "Panel2", Qt::Horizontal);
  SpeedButton1 = speedButton(Panel2, "SpeedButton1", "Planilha de Liberação");
  static_cast<QHBoxLayout*>(Panel2->layout())->addStretch();
  SpeedButton1->onClick = [this](QObject* s) { SpeedButton1Click(s); };
  B_Novo->onClick = [this](QObject* s) { B_NovoClick(s); };

  // FormCreate.
  detalhe_ = std::make_unique<TF_LiberacaoPrecoDetalhe>(*this, this);
  Q_Empresa.open();
  // Opens the parameters of the first company row, or of NULL when there is no company, so
  // Descentralizada() has a value before FormShow picks the user's company.
  AbreParametros(Q_Empresa.isEmpty() ? Value() : Q_Empresa.fieldByName("CODIGO_EMPRESA").value());
}

// The editor's controls are bound to DS_MainTable and the editor holds a reference to this list,
// so it goes first. The cleared hooks keep MainTable, which the base class destroys later, from
// calling into this part of the form.
TF_LiberacaoPreco::~TF_LiberacaoPreco() {
  // FormDestroy. The editor and the controls follow this list's datasets: they go first.
  detalhe_.reset();
  MainTable.afterInsert = nullptr;
  MainTable.beforePost = nullptr;
  Grid = nullptr;
  delete DBGrid1;
  delete DBLookupComboBox1;
}

// The query is closed before its parameter changes so that open() runs with the new company. An
// empty result makes Descentralizada() false.
void TF_LiberacaoPreco::AbreParametros(const Value& Empresa) {
  Q_Parametros.close();
  Q_Parametros.paramByName("codigo_empresa").setValue(Empresa);
  Q_Parametros.open();
}

// Empresa() reads the Q_Empresa row, not the box, so the parameters follow whatever row locate
// left current.
void TF_LiberacaoPreco::SelecionaEmpresa(const Value& Codigo) {
  DBLookupComboBox1->setKeyValue(Codigo);
  if (Q_Empresa.active() && !Codigo.isNull()) Q_Empresa.locate("CODIGO_EMPRESA", Codigo);
  AbreParametros(Empresa());
}

Value TF_LiberacaoPreco::Empresa() const {
  if (!Q_Empresa.active() || Q_Empresa.isEmpty()) return {};
  return Q_Empresa.fieldByName("CODIGO_EMPRESA").value();
}

bool TF_LiberacaoPreco::Descentralizada() const {
  return Q_Parametros.active() && !Q_Parametros.isEmpty() &&
         numero(Q_Parametros.fieldByName("tabela_preco_descentralizada").value()) == 1;
}

// The company is chosen before B_Localiza is clicked, because the list's search reads Empresa().
void TF_LiberacaoPreco::FormShow(QObject* Sender) {
  TF_EntryGrid5::FormShow(Sender);
  SelecionaEmpresa(RetornaEmpresa());
  B_Localiza->click();
}

void TF_LiberacaoPreco::B_LocalizaClick(QObject* Sender) {
  TF_EntryGrid5::B_LocalizaClick(Sender);
  MainTable.close();
  // Closing first is needed: a new parameter takes effect only on open. A NULL company is passed
  // as it is.
  MainTable.paramByName("CODIGO_EMPRESA").setValue(Empresa());
  MainTable.open();
}

// The row is located before the list reloads, so B_LocalizaClick and AbreParametros both see the
// chosen company.
void TF_LiberacaoPreco::DBLookupComboBox1CloseUp() {
  const Value escolhida = DBLookupComboBox1->keyValue();
  if (Q_Empresa.active() && !escolhida.isNull()) Q_Empresa.locate("CODIGO_EMPRESA", escolhida);
  B_LocalizaClick(DBLookupComboBox1);
  AbreParametros(Empresa());
}

// Dispatch by sender. Delete needs B_Exclui enabled and a current row. Alter needs a row, so a
// double click on an empty list does nothing. New always goes to the editor.
void TF_LiberacaoPreco::B_NovoClick(QObject* Sender) {
  if (Sender == B_Novo) {
    detalhe_->NovoRegistro(MainTable);
  } else if (Sender == B_Exclui) {
    if (nexor::ui::enabledFlag(B_Exclui) && MainTable.active() && !MainTable.isEmpty())
      detalhe_->ExcluiRegistro(MainTable, true, 0);
  } else if (MainTable.active() && !MainTable.isEmpty()) {
    detalhe_->AlteraRegistro(MainTable);
  }
}

void TF_LiberacaoPreco::SpeedButton1Click(QObject*) {
  AbrePlanilhaLiberacao(this);
  // The sheet wrote each row it posted: the list shows them.
  MainTable.close();
  MainTable.open();
}

void TF_LiberacaoPreco::DBGrid1TitleClick(const std::string& Campo) { CliqueTitulo(*DBGrid1, Campo); }

void TF_LiberacaoPreco::MainTableAfterOpen(nexor::db::Dataset& DataSet) {
  // findField skips any caption the opened statement lacks, rather than failing. The formats are
  // set before the base class's own after-open step.
  for (const char* c : {"Preço Anterior", "Preço Liberado", "PRECO_CUSTO_ANTERIOR", "PRECO_CUSTO_LIBERADO"})
    if (nexor::db::Field* f = DataSet.findField(c)) f->setDisplayFormat(FormatoPreco);
  if (nexor::db::Field* f = DataSet.findField("COMISSAO")) f->setDisplayFormat(FormatoComissao);
  TF_EntryGrid5::MainTableAfterOpen(DataSet);
}

// Defaults of a new row: an id from the sequence, the chosen company, the server's date cut to the
// day, four flags at 0 and the current user.
void TF_LiberacaoPreco::MainTableAfterInsert(nexor::db::Dataset& DataSet) {
  DataSet.fieldByName("ID_LIBERACAO_PRECO").setAsFloat(ProximoSequencial("NEXOR_VEN.SQ_LIBERACAO_PRECO"));
  DataSet.fieldByName("CODIGO_EMPRESA").setValue(Empresa());
  DataSet.fieldByName("Data").setAsDateTime(nexor::db::truncDate(DataServidor()));
  for (const char* c : {"ALTERA_COMISSAO", "ALTERA_PRECO_CUSTO", "VENDA_LIBERADA", "REDE"})
    DataSet.fieldByName(c).setAsInteger(0);
  DataSet.fieldByName("Usuário Liberação").setAsString(RetornaUsuario());
  // Only under the METODO_C billing setting does a new release start from the company's latest
  // one.
  if (RetornaConfiguracao("calculo_faturamento").toText() != "METODO_C") return;
  nexor::db::Query ultima(Data_Base());
  ultima.sql().setText(SQL_UltimaLiberacao);
  ultima.paramByName("CODIGO_EMPRESA").setValue(Empresa());
  ultima.open();
  // With no earlier release the defaults above stand.
  if (ultima.isEmpty()) return;
  // fieldByName is used on both sides, so each name in CamposUltimaLiberacao must exist in both
  // the latest-release query and MainTable.
  for (const char* c : CamposUltimaLiberacao) DataSet.fieldByName(c).setValue(ultima.fieldByName(c).value());
}

// A false result means the release may be saved. Otherwise the user sees the refusal, the editor
// focuses the field it names, if any, and Abort stops the post.
void TF_LiberacaoPreco::MainTableBeforePost(nexor::db::Dataset& DataSet) {
  const TRecusaLiberacao r = ValidaGravacaoLiberacao(DataSet, *Data_Base(), Descentralizada());
  if (!r) return;
  nexor::ui::messageDlg(r.Mensagem, r.Tipo, nexor::ui::buttons::Ok);
  if (r.Campo != TRecusaLiberacao::Foco::Nenhum) detalhe_->FocaCampo(r.Campo);
  throw nexor::db::Abort();
}
