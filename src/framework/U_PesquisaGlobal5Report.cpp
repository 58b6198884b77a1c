/*
 * Builds and runs the multi-selection lookup. The constructor sets Query to cached updates, so SEL
 * ticks are edits held in memory, and lays out the panels, check boxes and a grid with a SEL check
 * column. Open checks parametrosPesquisa, wraps the statement with MontaSQL, opens it to learn its
 * fields, picks the active column, the grid columns and the search list, and shows the dialog
 * modally. FormShow resets the situation boxes and runs the first search. Every search rebuilds
 * the statement from parametrosPesquisa.Sql, so the parameters must stay filled until showModal
 * returns; Encerra resets them afterwards and Resultado reads the chosen values before the query
 * closes.
 */
#include "framework/U_PesquisaGlobal5Report.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/wait_cursor.h"

namespace {

// The tick column's name, used for the check column, the one editable column, its blank caption,
// its exclusion from the search list and the reading of the result.
constexpr const char* kCampoSelecao = "SEL";
// Besides the tick the grid has nine columns for the statement's own fields.
constexpr int kColunasDados = 9;

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : TF_Global_Form5(parent, "F_PesquisaGlobal5Report") {
  using namespace nexor::ui;
  setWindowTitle("Pesquisa ");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Query.setName("Query");
  Query.setCachedUpdates(true);
  // With cached updates, the edit and post calls in MarcaTodos and cxGrid1DblClick change only the
  // cached rows.
  Query.setUpdateObject(&UpdateSQL1);

  MontaBotoesConfirmacao(ToolBar1);
  B_Localiza = speedButton(ToolBar1, "B_Localiza", "&Localizar", "Localiza um registro");
  B_Localiza->setEnabled(false);
  ToolBar1->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));

  MontaPainelPesquisa(this, OperadoresPesquisa());
  pnlAtivo = panel(Panel1, "pnlAtivo", Qt::Horizontal);
  chkAtivos = checkBox(pnlAtivo, "chkAtivos", "Ativos");
  // Starts with only actives; FormShow sets the same state again on every show.
  chkAtivos->setChecked(true);
  chkInativos = checkBox(pnlAtivo, "chkInativos", "Inativos");
  pnlMultiplasSelecao = panel(this, "pnlMultiplasSelecao", Qt::Horizontal);
  b_SelecionarTodos = speedButton(pnlMultiplasSelecao, "b_SelecionarTodos", "", "Selecionar Todos");
  b_DesmarcarTodos = speedButton(pnlMultiplasSelecao, "b_DesmarcarTodos", "", "Desmarcar Todos");
  b_InverterSelecao = speedButton(pnlMultiplasSelecao, "b_InverterSelecao", "", "Inverter Seleção");
  // Created with an empty caption, so each button shows its tooltip as its text.
  for (SpeedButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao}) b->setText(b->toolTip());
  pnlMultiplasSelecao->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));

  cxGrid1 = new GridView(this, "cxGrid1");
  place(cxGrid1, "cxGrid1");
  cxGrid1->setDataset(&Query);
  cxGrid1->setCheckColumn(kCampoSelecao);
  cxGrid1->onCellStyle() = [this](const CellContext& c, CellStyle& s) { cxGrid1DBTableView1CustomDrawCell(c, s); };

  MontaMenusPesquisa(this, cxGrid1, "&Localizar", "Localizar");
  LigaConfirmacao(
      *this, [this](QObject* s) { B_OKClick(s); }, [this](QObject* s) { B_CancelaClick(s); });
  B_Localiza->onClick = [this](QObject* s) { B_LocalizaClick(s); };
  Pesquisar1->onClick = [this](QObject* s) { B_LocalizaClick(s); };
  Localizar1->onClick = [this](QObject* s) { Localizar1Click(s); };
  b_SelecionarTodos->onClick = [this](QObject* s) { b_SelecionarTodosClick(s); };
  b_DesmarcarTodos->onClick = [this](QObject* s) { b_DesmarcarTodosClick(s); };
  b_InverterSelecao->onClick = [this](QObject* s) { b_InverterSelecaoClick(s); };
  cxGrid1->onDblClick = [this](QObject* s) { cxGrid1DblClick(s); };
  // A person's click on a situation searches again; setting them in code does not.
  for (QCheckBox* c : {chkAtivos, chkInativos})
    connect(c, &QCheckBox::clicked, this, [this, c] { runGuarded([&] { B_LocalizaClick(c); }); });
  connect(Word_Search, &QLineEdit::textChanged, this,
          [this] { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); });
  onShow = [this](QObject* s) { FormShow(s); };
}

// Each call clears the list, so any earlier criterion, situation filter or sort is dropped.
// Example: Sql "select id, nome from x" becomes the lines "SELECT T.*  FROM (", the statement, ")
// T ", then the ClausulaWhere and ClausulaOrderBy lines.
void TF_PesquisaGlobal5Report::MontaSQL() {
  nexor::db::StringList& sql = Query.sql();
  sql.clear();
  sql.add("SELECT T.*  FROM (");
  sql.add(parametrosPesquisa.Sql);
  sql.add(") T ");
  sql.add(ClausulaWhere);
  sql.add(ClausulaOrderBy);
}

std::unique_ptr<nexor::db::StringList> TF_PesquisaGlobal5Report::Open() {
  // Declared first, so it also runs when the empty-statement check raises. Reset restores every
  // default, including an empty Sql, ResultField 1, DefaultField 2 and DefaultOperator 3.
  struct Encerra {
    TF_PesquisaGlobal5Report& f;
    ~Encerra() {
      f.Query.close();
      f.parametrosPesquisa.Reset();
    }
  } encerra{*this};

  TParametrosPesquisa& p = parametrosPesquisa;
  // A caller that reopens without filling the parameters again would send "FROM ()".
  if (nexor::text::trim(p.Sql).empty()) throw nexor::db::Error(0, MSG_PesquisaSemInstrucao);

  // Copied into members because parametrosPesquisa is reset when Open ends.
  multipla_ = p.utilizaMultiplasSelecao;
  pnlMultiplasSelecao->setVisible(multipla_);

  Query.close();
  Query.setDatabase(Data_Base());
  MontaSQL();
  // A statement that fails to open raises here; Encerra still closes the query and resets the
  // parameters.
  Query.open();

  LeCampos(Query);
  // The active column is taken from the statement only when its result has one: a word such as
  // INATIVO in the text must not filter on a column that does not exist.
  if (p.nomeCampoAtivo.empty() && QString::fromStdString(p.Sql).toUpper().contains("ATIVO") && Query.findField("ATIVO"))
    p.nomeCampoAtivo = "ATIVO";
  campoAtivo_ = p.nomeCampoAtivo;
  usaAtivo_ = !campoAtivo_.empty();
  pnlAtivo->setVisible(usaAtivo_);

  std::vector<std::string> colunas;
  const int limite = multipla_ ? kColunasDados + 1 : kColunasDados;
  // With multiple selection SEL comes first, so one more column is shown. Example: 12 fields give
  // the first 10 names (SEL plus nine); without multiple selection they give the first 9. Fields
  // past the limit still appear in the search list.
  for (int i = 0; i < static_cast<int>(campos_.size()) && i < limite; ++i) colunas.push_back(campos_[i].name);
  cxGrid1->model()->setColumns(colunas);
  cxGrid1->setReadOnly(!multipla_);
  for (const std::string& c : colunas)
    cxGrid1->setColumnReadOnly(c, !(multipla_ && nexor::text::equalsIgnoreCase(c, kCampoSelecao)));
  if (multipla_) cxGrid1->model()->setColumnCaption(kCampoSelecao, " ");

  ComboBox1->clear();
  for (const nexor::db::ColumnInfo& c : campos_) {
    if (nexor::text::equalsIgnoreCase(c.name, p.nomeCampoAtivo) ||
        (multipla_ && nexor::text::equalsIgnoreCase(c.name, kCampoSelecao)))
      continue;
    ComboBox1->addItem(QString::fromStdString(c.name));
  }
  QHeaderView* titulos = cxGrid1->table()->horizontalHeader();
  // More than three searchable fields get draggable, content-sized columns; fewer stretch to fill
  // the grid.
  if (ComboBox1->count() > 3) {
    titulos->setSectionResizeMode(QHeaderView::Interactive);
    cxGrid1->table()->resizeColumnsToContents();
  } else {
    titulos->setSectionResizeMode(QHeaderView::Stretch);
  }
  SelecionaPadroes(p.DefaultField, p.DefaultOperator);

  if (showModal() != nexor::ui::ModalResult::Ok) return nullptr;
  // Resultado runs inside the return expression, before Encerra closes the query.
  return Resultado();
}

std::unique_ptr<nexor::db::StringList> TF_PesquisaGlobal5Report::Resultado() {
  auto lista = std::make_unique<nexor::db::StringList>();
  const int resultado = parametrosPesquisa.ResultField;
  if (!multipla_) {
    // Single selection: ResultField 1 reads field(0) of the current row.
    lista->add(Query.field(resultado - 1).asString());
    return lista;
  }
  // The field after the SEL column.
  const nexor::db::Field& valor = Query.field(resultado);
  const nexor::db::Field& selecao = Query.fieldByName(kCampoSelecao);
  // A lone row is returned whether or not it is ticked.
  if (Query.recordCount() == 1) {
    lista->add(valor.asStringOf(Query.valueAt(0, valor)));
    return lista;
  }
  for (int linha = 0; linha < Query.recordCount(); ++linha) {
    const nexor::db::Value tick = Query.valueAt(linha, selecao);
    // A NULL tick is skipped. When nothing is ticked the list comes back empty, not nullptr.
    if (!tick.isNull() && tick.toFloat() == 1) lista->add(valor.asStringOf(Query.valueAt(linha, valor)));
  }
  return lista;
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject*) {
  // Neither situation checked: a message is shown and the current rows stay as they are.
  if (usaAtivo_ && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
    nexor::ui::messageDlg(MSG_InformeSituacao, nexor::ui::MessageKind::Information, nexor::ui::buttons::Ok);
    return;
  }
  const TCriterioPesquisa criterio = CriterioEscolhido();
  {
    nexor::ui::WaitCursor cursor(nexor::ui::CursorKind::DatabaseWait);
    // The ticks go with the rows: the statement is built anew.
    MontaSQL();
    AplicaCriterio(Query, criterio);
    if (usaAtivo_) {
      // Both boxes checked leave situacao empty, so no filter is added. Example: "ATIVO" with only
      // Ativos checked adds " AND ATIVO = 1 ".
      std::string situacao;
      if (chkAtivos->isChecked() && !chkInativos->isChecked())
        situacao = " AND " + campoAtivo_ + " = 1 ";
      else if (chkInativos->isChecked() && !chkAtivos->isChecked())
        situacao = " AND " + campoAtivo_ + " = 0 ";
      // Right after the criterion, so that a sort after the ORDER BY marker cannot come before it.
      Query.sql().insert(LinhaMarcador(Query.sql(), ClausulaWhere) + 2, situacao);
    }
    Query.open();
  }
  // ConcluiPesquisa gets a callback that confirms the dialog with OK.
  ConcluiPesquisa(Query, [this](QObject*) { B_OKClick(this); });
}

void TF_PesquisaGlobal5Report::Localizar1Click(QObject* Sender) {
  B_LocalizaClick(Sender);
  // The search may already have closed the dialog; then the grid is not focused.
  if (isVisible()) cxGrid1->table()->setFocus();
}

void TF_PesquisaGlobal5Report::B_OKClick(QObject*) { setModalResult(nexor::ui::ModalResult::Ok); }

void TF_PesquisaGlobal5Report::B_CancelaClick(QObject*) { setModalResult(nexor::ui::ModalResult::Cancel); }

void TF_PesquisaGlobal5Report::cxGrid1DblClick(QObject*) {
  // Ticks the double-clicked row first so that it is among the returned values.
  if (multipla_ && Query.active() && !Query.isEmpty()) {
    Query.edit();
    Query.fieldByName(kCampoSelecao).setValue(1);
    Query.post();
  }
  B_OKClick(this);
}

void TF_PesquisaGlobal5Report::MarcaTodos(int (*regra)(int)) {
  if (!Query.active() || Query.isEmpty()) return;
  // The bookmark brings the grid back to the row that was current before the loop.
  const nexor::db::Bookmark atual = Query.bookmark();
  nexor::db::Field& selecao = Query.fieldByName(kCampoSelecao);
  // Controls are disabled so the grid does not redraw on every row, and Religa enables them again
  // even when an edit or post raises.
  Query.disableControls();
  struct Religa {
    nexor::db::Query& q;
    ~Religa() { q.enableControls(); }
  } religa{Query};
  for (Query.first(); !Query.eof(); Query.next()) {
    // A NULL tick counts as 0, so inverting turns it into 1.
    const int tick = selecao.isNull() ? 0 : static_cast<int>(selecao.asInteger());
    Query.edit();
    selecao.setValue(regra(tick));
    Query.post();
  }
  Query.gotoBookmark(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(QObject*) {
  MarcaTodos([](int) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(QObject*) {
  MarcaTodos([](int) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(QObject*) {
  // Any value other than 1 becomes 1.
  MarcaTodos([](int tick) { return tick == 1 ? 0 : 1; });
}

void TF_PesquisaGlobal5Report::FormShow(QObject*) {
  Word_Search->setFocus();
  Word_Search->selectAll();
  // setChecked does not emit clicked, so these lines start no extra search; the search below runs
  // with only actives checked.
  chkAtivos->setChecked(true);
  chkInativos->setChecked(false);
  B_LocalizaClick(this);
}

QColor TF_PesquisaGlobal5Report::CorSelecionada() { return QColor(10, 36, 106); }

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(const nexor::ui::CellContext& Celula,
                                                                 nexor::ui::CellStyle& Estilo) {
  // A negative row lies outside the data, so only real rows are highlighted. The focused row wins
  // over the inactive colour.
  if (Celula.row >= 0 && Celula.row == Query.currentRow()) {
    Estilo.text = QColor(Qt::white);
    Estilo.background = CorSelecionada();
    return;
  }
  Estilo.text = QColor(Qt::black);
  if (usaAtivo_ && Celula.row >= 0 && Query.active()) {
    if (const nexor::db::Field* ativo = Query.findField(campoAtivo_)) {
      // Any value whose text is not "1", such as 0 or NULL, marks the row inactive and draws it
      // red. The field is looked up again for each cell.
      if (Query.valueAt(Celula.row, *ativo).toText() != "1") Estilo.text = QColor(Qt::red);
    }
  }
}
