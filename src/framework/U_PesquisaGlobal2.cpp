/*
 * Builds and runs the older search dialog. The constructor lays out the toolbar, the search panel
 * and a read-only grid bound to Query, and wires every button, menu and grid event. Open wraps the
 * caller's statement, opens it, fills the field list only in word-search style, and shows the
 * dialog modally. Searches rewrite and reopen the same Query in place, and Tag carries the chosen
 * style to FormShow.
 */
#include "framework/U_PesquisaGlobal2.h"

#include <QComboBox>
#include <QFrame>
#include <QLayout>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/C_OrdenaTitulo.h"
#include "platform/db/field.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/wait_cursor.h"

// Built once on first use and shared by every instance; the search panel is built with this list,
// so this order is the order shown.
const QStringList& TF_PesquisaGlobal2::Operadores() {
  static const QStringList lista = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
  return lista;
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : TF_Global_Form5(parent, "F_PesquisaGlobal2") {
  using namespace nexor::ui;
  setWindowTitle("Pesquisa ");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Query.setName("Query");

  MontaBotoesConfirmacao(ToolBar1);
  B_Pesquisa = speedButton(ToolBar1, "B_Pesquisa", "&Pesquisar");
  // The expanding spacer keeps the buttons packed at the start of the toolbar.
  ToolBar1->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));

  MontaPainelPesquisa(this, Operadores());

  DBGrid1 = new GridView(this, "DBGrid1");
  place(DBGrid1, "DBGrid1");
  DBGrid1->setReadOnly(true);
  // Bound to Query, so every reopen of Query after a search or sort refreshes the grid.
  DBGrid1->setDataset(&Query);

  MontaMenusPesquisa(this, DBGrid1, "&Pesquisar", "Pesquisar");
  LigaConfirmacao(
      *this, [this](QObject* s) { B_OKClick(s); }, [this](QObject* s) { B_CancelaClick(s); });
  B_Pesquisa->onClick = [this](QObject* s) { B_PesquisaClick(s); };
  Pesquisar1->onClick = [this](QObject* s) { B_PesquisaClick(s); };
  Localizar1->onClick = [this](QObject* s) { B_PesquisaClick(s); };
  DBGrid1->onDblClick = [this](QObject* s) { B_OKClick(s); };
  DBGrid1->onTitleClick = [this](const std::string& campo) {
    OrdenaPorCampo(Query, campo, TMarcadorWhere::SemOrdemAnterior);
  };
  onShow = [this](QObject* s) { FormShow(s); };
}

nexor::db::Value TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                          int DefaultOperator, pgStyle Style) {
  // Closed first so the statement of a previous opening is not left active while it is rewritten.
  Query.close();
  Query.setDatabase(Data_Base());
  MontaSQLPesquisa(Query.sql(), SQL);
  // The destructor closes Query on every way out of Open, including a raise from open and a
  // cancel.
  struct Fecha {
    nexor::db::Query& q;
    ~Fecha() { q.close(); }
  } fecha{Query};
  // The parameter shadows the member, hence this->; the member is read again after the dialog
  // closes.
  this->ResultField = ResultField;
  Query.open();
  LeCampos(Query);
  // An empty column list is passed here, while the generic dialog passes its non-ROWID names.
  DBGrid1->model()->setColumns({});

  const bool pesquisa = Style == pgStyle::pgWordSearch;
  B_Pesquisa->setVisible(pesquisa);
  Panel1->setVisible(pesquisa);
  Pesquisar1->setEnabled(pesquisa);
  // Read by FormShow to decide where the focus goes.
  Tag = pesquisa ? 1 : 0;
  if (pesquisa) {
    ComboBox1->clear();
    for (const nexor::db::ColumnInfo& c : campos_) ComboBox1->addItem(QString::fromStdString(c.name));
    SelecionaPadroes(DefaultField, DefaultOperator);
  }
  if (showModal() != nexor::ui::ModalResult::Ok) return {};
  // ResultField is 1-based, so ResultField 1 reads field(0) of the grid's current row. The return
  // value is taken before fecha closes the query.
  return Query.field(this->ResultField - 1).value();
}

// No ConcluiPesquisa follows, so a search only refreshes the rows and the dialog stays open; a
// failing statement raises out of here.
void TF_PesquisaGlobal2::B_PesquisaClick(QObject*) {
  const TCriterioPesquisa criterio = CriterioEscolhido();
  nexor::ui::WaitCursor cursor(nexor::ui::CursorKind::DatabaseWait);
  AplicaCriterio(Query, criterio);
  Query.open();
}

void TF_PesquisaGlobal2::B_OKClick(QObject*) { setModalResult(nexor::ui::ModalResult::Ok); }

void TF_PesquisaGlobal2::B_CancelaClick(QObject*) { setModalResult(nexor::ui::ModalResult::Cancel); }

void TF_PesquisaGlobal2::FormShow(QObject*) {
  // Falls back to the grid when the edit box is hidden or disabled, since only a visible, enabled
  // widget should take the focus.
  if (Tag == 1 && Word_Search->isVisible() && Word_Search->isEnabled())
    Word_Search->setFocus();
  else
    DBGrid1->table()->setFocus();
}
