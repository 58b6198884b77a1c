// The small base forms: Enter as Tab in its variants, sorting by a column title through the marker
// lines, and the texts, hints and shortcuts of their components.

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <algorithm>

#include "base_forms_fixture.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/C_Consult_Form5.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_EnterComoTab.h"
#include "framework/C_EntryGrid5.h"
#include "framework/C_Filter.h"
#include "framework/C_OrdenaTitulo.h"
#include "framework/C_Single_Form5.h"
#include "platform/db/error.h"
#include "platform/db/mem_dataset.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/components.h"

namespace framework_testing {
namespace {

// --- Enter as Tab ------------------------------------------------------------------------------

class EnterComoTabTest : public AplicacaoTest {
 protected:
  // Builds four controls on the form in this order: an edit, a disabled edit, a memo and a last
  // edit, then activates the form. The Enter tests expect focus to move through them in this
  // creation order.
  void monta(nexor::ui::Form& form) {
    primeiro = nexor::ui::edit(&form, "Primeiro");
    desligado = nexor::ui::edit(&form, "Desligado");
    desligado->setEnabled(false);
    texto = nexor::ui::memo(&form, "Texto");
    ultimo = nexor::ui::edit(&form, "Ultimo");
    ativa(form);
  }
  // These are children of the form passed to monta, so the form owns them. They point into
  // whichever form the current test built.
  QLineEdit* primeiro = nullptr;
  QLineEdit* desligado = nullptr;
  QPlainTextEdit* texto = nullptr;
  QLineEdit* ultimo = nullptr;
};

// Enter on Primeiro skips the disabled Desligado and lands on the memo. Enter on Ultimo wraps
// around to Primeiro.
TEST_F(EnterComoTabTest, EnterMovesToTheNextEnabledControlAndWraps) {
  TF_Single_Form5 form;
  monta(form);
  foca(*primeiro);
  tecla(*primeiro, Qt::Key_Return, "\r");
  EXPECT_EQ(QApplication::focusWidget(), texto) << "the disabled edit is skipped";
  foca(*ultimo);
  tecla(*ultimo, Qt::Key_Return, "\r");
  EXPECT_EQ(QApplication::focusWidget(), primeiro) << "from the last control to the first";
  // Enter is consumed as a focus move, so no text reaches the edit.
  EXPECT_TRUE(primeiro->text().isEmpty());
}

TEST_F(EnterComoTabTest, EnterInAMemoFollowsTheFormsVariant) {
  struct Caso {
    TEnterNoMemo variante;
    bool quebraLinha;
  };
  // Each case builds a fresh plain Form with key preview on, so the form sees the key before the
  // memo and hands it to EnterComoTab with that case's variant. With QuebraLinha the memo gets a
  // newline and keeps focus. With MudaFoco focus leaves the memo and the memo stays empty.
  for (Caso c : {Caso{TEnterNoMemo::QuebraLinha, true}, Caso{TEnterNoMemo::MudaFoco, false}}) {
    nexor::ui::Form form;
    form.setKeyPreview(true);
    form.onKeyPress = [&](QObject*, QChar& k) { EnterComoTab(form, k, c.variante); };
    monta(form);
    foca(*texto);
    tecla(*texto, Qt::Key_Return, "\r");
    EXPECT_EQ(texto->toPlainText() == "\n", c.quebraLinha);
    EXPECT_EQ(QApplication::focusWidget() == texto, c.quebraLinha);
  }
}

// The grid starts at row 1, column B. The first Enter moves to C, and the second wraps to A on the
// same row. The focus stays in the table instead of leaving the grid.
TEST_F(EnterComoTabTest, EnterInTheLastGridColumnSelectsTheFirstOfTheSameRow) {
  nexor::db::MemDataset dados({{"A", nexor::db::FieldType::Text, 5},
                               {"B", nexor::db::FieldType::Text, 5},
                               {"C", nexor::db::FieldType::Text, 5}});
  dados.open();
  // Two rows, so that a second row exists and the test can see that the wrap does not advance to
  // another row.
  for (const char* v : {"x", "y"}) {
    dados.append();
    dados.fieldByName("A").setAsString(v);
    dados.post();
  }
  TF_Single_Form5 form;
  auto* grade = new nexor::ui::GridView(&form, "Grade");
  nexor::ui::place(grade, "Grade");
  grade->setDataset(&dados);
  ativa(form);
  // index(1, 1) is the second row, column B.
  grade->table()->setCurrentIndex(grade->model()->index(1, 1));
  foca(*grade->table());
  tecla(*grade->table(), Qt::Key_Return, "\r");
  EXPECT_EQ(grade->focusedField(), "C");
  tecla(*grade->table(), Qt::Key_Return, "\r");
  EXPECT_EQ(grade->focusedField(), "A");
  EXPECT_EQ(grade->table()->currentIndex().row(), 1);
  EXPECT_EQ(QApplication::focusWidget(), grade->table());
}

// A banded grid that walks its cells on Enter keeps the key: the focus stays in the grid.
TEST_F(EnterComoTabTest, EnterInABandedGridThatWalksItsCellsStaysInTheGrid) {
  nexor::db::MemDataset dados({{"A", nexor::db::FieldType::Text, 5}, {"B", nexor::db::FieldType::Text, 5}});
  dados.open();
  dados.append();
  dados.post();
  TF_Single_Form5 form;
  auto* grade = nexor::ui::make<nexor::ui::BandedView>(&form, "Grade");
  const int banda = grade->addBand("Dados");
  grade->addColumn(banda, "A");
  grade->addColumn(banda, "B");
  grade->setDataset(&dados);
  // This setting is what makes the grid keep Enter for itself. The Depois edit below gives the
  // focus somewhere to go if Enter escaped the grid.
  grade->setEnterMovesToNextCell(true);
  primeiro = nexor::ui::edit(&form, "Depois");
  ativa(form);
  foca(*grade->tree());
  grade->setFocusedField("A");
  tecla(*grade->tree(), Qt::Key_Return, "\r");
  EXPECT_EQ(grade->focusedField(), "B");
  EXPECT_EQ(QApplication::focusWidget(), grade->tree());
}

// TFilter is an OK/Cancel dialog, and Enter still moves from the first edit past the disabled one
// to the memo.
TEST_F(EnterComoTabTest, OkCancelDialogMovesOnEnter) {
  TFilter dialogo;
  monta(dialogo);
  foca(*primeiro);
  tecla(*primeiro, Qt::Key_Return, "\r");
  EXPECT_EQ(QApplication::focusWidget(), texto);
}

// --- sorting by a column title ---------------------------------------------------------------------

class OrdenaTituloTest : public nexor::test::EmCadaMotor<BibliotecaTest> {
 protected:
  // The three rows make the first name differ by sort order: by NOME the first is ANA, by ID (1)
  // it is CAIO.
  void SetUp() override {
    BibliotecaTest::SetUp();
    tabelaDeTeste("CREATE TABLE NEXOR__REGISTRO_TESTE (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(30) NOT NULL)");
    nativo("INSERT INTO NEXOR__REGISTRO_TESTE VALUES (1, 'CAIO'), (2, 'ANA'), (3, 'BIA')");
    q = std::make_unique<nexor::db::Query>(Data_Base());
  }
  // The query was built on Data_Base(), so it is destroyed before the base fixture tears down.
  void TearDown() override {
    q.reset();
    BibliotecaTest::TearDown();
  }
  // Returns the SQL text split into lines, so the tests compare marker and sort lines one by one.
  std::vector<std::string> linhas() { return q->sql().lines(); }
  // Called after OrdenaPorCampo without an explicit open, so it relies on the sort leaving the
  // query open.
  std::string primeiroNome() {
    q->first();
    return q->fieldByName("NOME").asString();
  }
  std::unique_ptr<nexor::db::Query> q;
};

TEST_P(OrdenaTituloTest, MarkersAndSortLineByRule) {
  const std::string base = "SELECT ID, NOME FROM NEXOR.REGISTRO_TESTE";
  const std::string where = ClausulaWhere, ordem = ClausulaOrderBy;
  struct Caso {
    const char* nome;
    std::vector<std::string> antes;
    TMarcadorWhere regra;
    std::vector<std::string> depois;
  };
  // ClausulaWhere and ClausulaOrderBy are marker lines. With no markers, both rules append a WHERE
  // marker, an order marker and the ORDER BY line. With only a WHERE marker, SemOrdemAnterior
  // appends another WHERE marker, while SemMarcadorWhere reuses the existing one. An earlier ORDER
  // BY after the order marker is replaced, not kept.
  const Caso casos[] = {
      {"no markers, query screen", {base}, TMarcadorWhere::SemOrdemAnterior, {base, where, ordem, "ORDER BY \"NOME\""}},
      {"no markers, list", {base}, TMarcadorWhere::SemMarcadorWhere, {base, where, ordem, "ORDER BY \"NOME\""}},
      {"WHERE marker only, query screen adds another",
       {base, where, "WHERE ID > 0"},
       TMarcadorWhere::SemOrdemAnterior,
       {base, where, "WHERE ID > 0", where, ordem, "ORDER BY \"NOME\""}},
      {"WHERE marker only, list keeps one",
       {base, where, "WHERE ID > 0"},
       TMarcadorWhere::SemMarcadorWhere,
       {base, where, "WHERE ID > 0", ordem, "ORDER BY \"NOME\""}},
      {"earlier sort replaced",
       {base, where, ordem, "ORDER BY \"ID\""},
       TMarcadorWhere::SemOrdemAnterior,
       {base, where, ordem, "ORDER BY \"NOME\""}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The query is reused across cases, so its text is cleared each time.
    q->sql().clear();
    for (const auto& l : c.antes) q->sql().add(l);
    OrdenaPorCampo(*q, "NOME", c.regra);
    EXPECT_EQ(linhas(), c.depois);
    // Every case sorts by NOME, so ANA must come first.
    EXPECT_EQ(primeiroNome(), "ANA");
  }
}

// After two title clicks, NOME then ID, exactly one ORDER BY line remains and it names ID. The
// first row is then ID 1, CAIO.
TEST_P(OrdenaTituloTest, TwoClicksLeaveOneSortLineForTheSecondColumn) {
  TF_Consult_Form5 tela;
  nexor::ui::GridView grade(nullptr, "Grade");
  q->sql().add("SELECT ID, NOME FROM NEXOR.REGISTRO_TESTE");
  q->open();
  grade.setDataset(q.get());
  tela.CliqueTitulo(grade, "NOME");
  tela.CliqueTitulo(grade, "ID");
  const auto l = linhas();
  // rfind with position 0 only matches at the start, so this counts the lines that begin with
  // ORDER BY.
  EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("ORDER BY", 0) == 0; }), 1);
  EXPECT_EQ(l.back(), "ORDER BY \"ID\"");
  EXPECT_EQ(primeiroNome(), "CAIO");
}

// Doubling the embedded quote turns A"B into "A""B". The SELECT aliases NOME under that quoted
// name, so sorting by it yields ANA in field 0.
TEST_P(OrdenaTituloTest, QuoteInAFieldNameIsDoubled) {
  EXPECT_EQ(CampoEntreAspas("NOME"), "\"NOME\"");
  EXPECT_EQ(CampoEntreAspas("A\"B"), "\"A\"\"B\"");
  q->sql().add("SELECT NOME \"A\"\"B\" FROM NEXOR.REGISTRO_TESTE");
  OrdenaPorCampo(*q, "A\"B", TMarcadorWhere::SemOrdemAnterior);
  EXPECT_EQ(linhas().back(), "ORDER BY \"A\"\"B\"");
  q->first();
  EXPECT_EQ(q->field(0).asString(), "ANA");
}

// A column that does not exist in the statement makes the sort throw. The SQL goes back to its
// previous lines, the query stays open with its 3 rows, and a later reopen succeeds.
TEST_P(OrdenaTituloTest, FailedSortGivesTheListItsPreviousTextBack) {
  q->sql().add("SELECT ID, NOME FROM NEXOR.REGISTRO_TESTE");
  q->open();
  const auto antes = linhas();
  // A calculated column is no column of the statement.
  EXPECT_THROW(OrdenaPorCampo(*q, "TOTAL_CALCULADO", TMarcadorWhere::SemOrdemAnterior), nexor::db::Error);
  EXPECT_EQ(linhas(), antes);
  EXPECT_TRUE(q->active());
  EXPECT_EQ(q->recordCount(), 3);
  q->close();
  EXPECT_NO_THROW(q->open()) << "a later refresh works";
}

TEST_P(OrdenaTituloTest, ViewTitleClicksToggleAscendingAndDescending) {
  TF_EntryGrid5 lista;
  lista.MainTable.sql().add("SELECT ID, NOME FROM NEXOR.REGISTRO_TESTE");
  lista.MainTable.open();
  nexor::ui::GridView grade(nullptr, "Grade");
  grade.setDataSource(&lista.DS_MainTable);
  // Clicking the same title toggles ASC and DESC, starting with ASC. A different column starts
  // again at ASC. After the final ID ASC, the first row has ID 1.
  const std::pair<const char*, const char*> cliques[] = {{"NOME", "ORDER BY \"NOME\" ASC"},
                                                         {"NOME", "ORDER BY \"NOME\" DESC"},
                                                         {"NOME", "ORDER BY \"NOME\" ASC"},
                                                         {"ID", "ORDER BY \"ID\" ASC"}};
  for (auto [campo, linha] : cliques) {
    lista.CliqueTituloCxGrid(grade, campo);
    EXPECT_EQ(lista.MainTable.sql().lines().back(), linha);
  }
  lista.MainTable.first();
  EXPECT_EQ(lista.MainTable.fieldByName("ID").asInteger(), 1);
}

// On the entry list, Enter in a memo moves focus to the next control and inserts no newline.
TEST_P(OrdenaTituloTest, ListaEnterComoTabMovesOutOfAMemo) {
  TF_EntryGrid5 lista;
  QPlainTextEdit* texto = nexor::ui::memo(&lista, "Texto");
  QLineEdit* depois = nexor::ui::edit(&lista, "Depois");
  ativa(lista);
  foca(*texto);
  tecla(*texto, Qt::Key_Return, "\r");
  EXPECT_EQ(QApplication::focusWidget(), depois);
  EXPECT_TRUE(texto->toPlainText().isEmpty());
}

// --- texts ------------------------------------------------------------------------------------------

class TextosTest : public nexor::test::EmCadaMotor<BibliotecaTest> {};

TEST_P(TextosTest, ButtonsAndMenuItemsCarryTheirCaptionsHintsAndShortcuts) {
  TF_Single_Form5 simples;
  TFilter filtro;
  TF_Consult_Form5 consulta;
  TF_EntryGrid5 lista;
  TF_DetailGrid5 editor;
  struct Caso {
    QWidget* form;
    const char* nome;
    const char* texto;
    const char* dica;  // hint, or shortcut for a menu item
  };
  const Caso casos[] = {
      {&simples, "B_Sair", "&Sair", "Fechar a tela"},
      {&simples, "Sair1", "&Sair", "Esc"},
      {&filtro, "B_OK", "&OK", ""},
      {&filtro, "B_Cancela", "&Cancela", ""},
      {&consulta, "B_Sair", "&Sair", "Fechar a janela"},
      {&consulta, "B_Localiza", "&Localizar", "Localiza um registro"},
      {&consulta, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado"},
      {&consulta, "b_imprime", "&Imprime", "Imprimir os dados da consulta"},
      {&consulta, "b_grafico", "&Gráfico", "Exibir o gráfico da consulta"},
      {&lista, "B_Novo", "&Novo", "Cria um novo registro"},
      {&lista, "B_Altera", "&Altera", "Altera o registro corrente"},
      {&lista, "B_Exclui", "&Exclui", "Exclui o registro corrente"},
      {&lista, "B_Localiza", "&Localiza", "Localiza um registro"},
      {&lista, "B_Filtro", "&Filtro", "Filtra os dados"},
      {&lista, "B_Print", "&Imprime", "Imprime relatório de conferência"},
      {&lista, "B_Sair", "&Sair", "Fechar a janela"},
      {&lista, "Novo1", "&Novo", "Ins"},
      {&lista, "Altera1", "&Altera", "Alt+Return"},
      {&lista, "Exclui1", "&Exclui", "Ctrl+Del"},
      {&lista, "Filtro1", "&Filtro", "Ctrl+F"},
      {&lista, "Imprime1", "&Imprime", "Ctrl+P"},
      {&lista, "Sair1", "&Sair", "Alt+F4"},
      {&editor, "B_Novo", "&Novo", "Gravar e inserir um registro"},
      {&editor, "B_Grava", "&Grava", "Gravar e fechar a tela"},
      {&editor, "B_Sair", "&Sair", "Fechar a janela"},
      {&editor, "Novo1", "&Novo", "Ins"},
      {&editor, "Grava1", "&Grava", "Ctrl+S"},
      {&editor, "Sair1", "&Sair", "Esc"},
      {&editor, "Adiciona1", "&Adiciona", "Ins"},
      {&editor, "Modifica1", "&Modifica", "Return"},
      {&editor, "Exclui1", "&Exclui", "Ctrl+Del"},
  };
  // Menu items are QActions, so a name found as an action is checked against its shortcut text.
  // Otherwise the name is looked up as a button and checked against its tool tip. An empty
  // expected hint means the button has no tool tip.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.form->objectName().toStdString() + "." + c.nome);
    if (auto* acao = c.form->findChild<QAction*>(c.nome)) {
      EXPECT_EQ(acao->text().toStdString(), c.texto);
      EXPECT_EQ(acao->shortcut().toString().toStdString(), c.dica);
    } else {
      auto& botao = nexor::ui::find<QAbstractButton>(*c.form, c.nome);
      EXPECT_EQ(botao.text().toStdString(), c.texto);
      EXPECT_EQ(botao.toolTip().toStdString(), c.dica);
    }
  }
  // b_grafico and B_Pesquisa_Principal must exist but have their own visible setting off.
  EXPECT_FALSE(nexor::ui::visibleFlag(&nexor::ui::find<QWidget>(consulta, "b_grafico")));
  EXPECT_FALSE(nexor::ui::visibleFlag(&nexor::ui::find<QWidget>(lista, "B_Pesquisa_Principal")));
  // A form that sets no title keeps this default one.
  EXPECT_EQ(simples.windowTitle().toStdString(), "<Inserir um Título>");
}

// --- context menus ---------------------------------------------------------------------------------

class MenuDeContextoTest : public AplicacaoTest {};

// After AssociaMenu, a right click shows the descendant's menu instead of the base PopupMenu3. The
// base's Sair1 action stays on the form, so its shortcut keeps working.
TEST_F(MenuDeContextoTest, ADescendantsMenuReplacesTheBasesOnARightClickAndTheBasesShortcutsStay) {
  TF_Single_Form5 form;
  auto* proprio = new QMenu(&form);
  nexor::ui::menuItem(proprio, "Localizar1", "Localizar");
  AssociaMenu(&form, proprio);
  ativa(form);

  // A mouse-reason context event at (10, 10), with the matching global position, as a real right
  // click would send.
  QContextMenuEvent clique(QContextMenuEvent::Mouse, QPoint(10, 10), form.mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(&form, &clique);
  EXPECT_TRUE(proprio->isVisible());
  EXPECT_FALSE(form.PopupMenu3->isVisible()) << "one menu per right click";
  // The popup is hidden so it does not stay open after the test.
  proprio->hide();
  EXPECT_TRUE(form.actions().contains(form.Sair1)) << "Esc still closes the form";
}

// Runs these parameterized suites once per database engine.
NEXOR_ON_EACH_ENGINE(OrdenaTituloTest);
NEXOR_ON_EACH_ENGINE(TextosTest);

}  // namespace
}  // namespace framework_testing
