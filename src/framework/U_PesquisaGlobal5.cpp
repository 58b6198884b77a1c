/*
 * Builds and runs the generic lookup. The constructor lays out the toolbar, the search panel and a
 * read-only grid bound to Query, and wires every button, menu and grid event. Open wraps the
 * caller's statement with an optional ORDER BY, binds its parameters, opens it, and shows the
 * dialog modally, returning the ResultField column of the current row on OK. B_LocalizaClick
 * rewrites the statement with the chosen criterion and reopens it, and ConcluiPesquisa may then
 * confirm the dialog. Each model reset resizes the columns through AjustaColunas. Tag carries the
 * style of the opening to FormShow.
 */
#include "framework/U_PesquisaGlobal5.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QTableView>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/C_OrdenaTitulo.h"
#include "platform/db/field.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/wait_cursor.h"

namespace {

// Closes the query however the dialog ends.
struct FechaAoSair {
  nexor::db::Query& query;
  // Held by reference, so it closes the dialog's own Query, not a copy.
  ~FechaAoSair() { query.close(); }
};

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : TF_Global_Form5(parent, "F_PesquisaGlobal5") {
  using namespace nexor::ui;
  setWindowTitle("Pesquisa ");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Query.setName("Query");

  MontaBotoesConfirmacao(ToolBar1);
  B_Localiza = speedButton(ToolBar1, "B_Localiza", "&Localizar", "Localiza um registro");
  // Stays disabled until Word_Search holds text; Word_SearchChange keeps it in step with the box.
  B_Localiza->setEnabled(false);
  B_Tabela = speedButton(ToolBar1, "B_Tabela", "&Tabela");
  B_Tabela->hide();
  ToolBar1->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));

  MontaPainelPesquisa(this, OperadoresPesquisa());

  DBGrid1 = new GridView(this, "DBGrid1");
  place(DBGrid1, "DBGrid1");
  DBGrid1->setReadOnly(true);
  DBGrid1->setDataset(&Query);
  // Descriptions that differ only at their end ("Picanha Maturada 1 kg", "Picanha Maturada 2 kg")
  // must show whole: each search sizes the columns to what they hold, and the person may widen them.
  QHeaderView* titulos = DBGrid1->table()->horizontalHeader();
  titulos->setSectionResizeMode(QHeaderView::Interactive);
  titulos->setStretchLastSection(true);
  // Connected with this as context, so the resize stops when the dialog is destroyed.
  connect(DBGrid1->model(), &QAbstractItemModel::modelReset, this, [this] { AjustaColunas(); });
  resize(720, 440);

  MontaMenusPesquisa(this, DBGrid1, "&Localizar", "Localizar");
  LigaConfirmacao(
      *this, [this](QObject* s) { B_OKClick(s); }, [this](QObject* s) { B_CancelaClick(s); });
  B_Localiza->onClick = [this](QObject* s) { B_LocalizaClick(s); };
  Pesquisar1->onClick = [this](QObject* s) { B_LocalizaClick(s); };
  // Unlike the button and Pesquisar1, this path also moves the focus to the grid after searching.
  Localizar1->onClick = [this](QObject* s) { Localizar1Click(s); };
  DBGrid1->onDblClick = [this](QObject* s) { B_OKClick(s); };
  DBGrid1->onTitleClick = [this](const std::string& campo) { DBGrid1TitleClick(campo); };
  // textChanged also fires when the text is set in code, so B_Localiza follows any change to the
  // box.
  connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
  onShow = [this](QObject* s) { FormShow(s); };
}

nexor::db::Value TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField,
                                          int DefaultOperator, pgStyle Style, const std::string& OrderField) {
  // Forwards with no parameters to bind.
  return Open(SQL, {}, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

nexor::db::Value TF_PesquisaGlobal5::Open(const std::string& SQL,
                                          const std::vector<std::pair<std::string, nexor::db::Value>>& Parametros,
                                          int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                                          const std::string& OrderField) {
  Query.close();
  Query.setDatabase(Data_Base());
  const std::string ordem = nexor::text::trim(OrderField);
  // A blank OrderField adds no ORDER BY; "  Nome " is trimmed to "Nome" before CampoEntreAspas.
  MontaSQLPesquisa(Query.sql(), SQL, ordem.empty() ? std::string() : "ORDER BY " + CampoEntreAspas(ordem));
  // Bound after the statement is set, so each name is looked up in the wrapped statement; text
  // values go through setAsString, and every other type keeps its type through setValue.
  for (const auto& [nome, valor] : Parametros) {
    nexor::db::Param& p = Query.paramByName(nome);
    if (valor.type() == nexor::db::ValueType::Text)
      p.setAsString(valor.toText());
    else
      p.setValue(valor);
  }
  // Query is already closed from the start of Open, so a raise while binding leaves nothing open
  // even before this guard exists.
  FechaAoSair fecha{Query};
  this->ResultField = ResultField;
  Query.open();
  // Needs the opened query to read its columns.
  LeColunas();

  const bool pesquisa = Style == pgStyle::pgWordSearch;
  B_Localiza->setVisible(pesquisa);
  Panel1->setVisible(pesquisa);
  Pesquisar1->setEnabled(pesquisa);
  if (pesquisa) {
    ComboBox1->clear();
    for (const nexor::db::ColumnInfo& c : campos_) ComboBox1->addItem(QString::fromStdString(c.name));
    // Runs before the ROWID removal, so DefaultField counts the ROWID column. Example: with items
    // A, ROWID, B and B current, removing ROWID leaves B current at index 1.
    SelecionaPadroes(DefaultField, DefaultOperator);
    // Only the last ROWID entry goes; when it was the preselected one, nothing stays selected.
    for (int i = ComboBox1->count() - 1; i >= 0; --i) {
      // Upper-casing matches "rowid" and any other casing.
      if (ComboBox1->itemText(i).toUpper() != "ROWID") continue;
      const bool eraAtual = ComboBox1->currentIndex() == i;
      ComboBox1->removeItem(i);
      if (eraAtual) ComboBox1->setCurrentIndex(-1);
      break;
    }
    Tag = 1;
  } else {
    Tag = 0;
  }

  if (showModal() != nexor::ui::ModalResult::Ok) return {};
  // The value is read before fecha closes the query; ResultField 1 reads field(0).
  return Query.field(this->ResultField - 1).value();
}

void TF_PesquisaGlobal5::LeColunas() {
  LeCampos(Query);
  std::vector<std::string> visiveis;
  for (const nexor::db::ColumnInfo& c : campos_)
    if (!nexor::text::equalsIgnoreCase(c.name, "ROWID")) visiveis.push_back(c.name);
  // The grid keeps these columns across the searches and sorts of this opening.
  DBGrid1->model()->setColumns(visiveis);
}

void TF_PesquisaGlobal5::AjustaColunas() {
  // A very long text must not push the other columns out of sight.
  constexpr int LarguraMaxima = 420;
  QTableView* tabela = DBGrid1->table();
  // Example: a column whose text would need 600 pixels is cut to 420; one needing 150 keeps 150.
  tabela->resizeColumnsToContents();
  for (int c = 0; c < DBGrid1->model()->columnCount(); ++c)
    if (tabela->columnWidth(c) > LarguraMaxima) tabela->setColumnWidth(c, LarguraMaxima);
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject*) {
  // The criterion is read before the wait cursor appears, and the inner block restores the cursor
  // before ConcluiPesquisa runs.
  const TCriterioPesquisa criterio = CriterioEscolhido();
  {
    nexor::ui::WaitCursor cursor(nexor::ui::CursorKind::DatabaseWait);
    AplicaCriterio(Query, criterio);
    Query.open();
  }
  // ConcluiPesquisa gets a callback that confirms the dialog with OK.
  ConcluiPesquisa(Query, [this](QObject*) { B_OKClick(this); });
}

void TF_PesquisaGlobal5::Localizar1Click(QObject* Sender) {
  B_LocalizaClick(Sender);
  // The search may already have closed the dialog through the OK callback; then the grid is not
  // focused.
  if (isVisible()) DBGrid1->table()->setFocus();
}

void TF_PesquisaGlobal5::B_OKClick(QObject*) { setModalResult(nexor::ui::ModalResult::Ok); }

void TF_PesquisaGlobal5::B_CancelaClick(QObject*) { setModalResult(nexor::ui::ModalResult::Cancel); }

void TF_PesquisaGlobal5::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5::DBGrid1TitleClick(const std::string& Campo) {
  OrdenaPorCampo(Query, Campo, TMarcadorWhere::SemOrdemAnterior);
}

void TF_PesquisaGlobal5::FormShow(QObject*) {
  if (Tag == 1) {
    Word_Search->setFocus();
    // Selecting the old word lets the person type over it at once.
    Word_Search->selectAll();
  } else {
    DBGrid1->table()->setFocus();
  }
}
