// The list base: buttons by the session's prohibitions and the list's rows, read at every show and
// closed when they cannot be read; the filter criteria kept while the list is open; printing
// through the listing; the context menu.

#include <QApplication>

#include "base_forms_fixture.h"
#include "framework/C_EntryGrid5.h"
#include "platform/db/error.h"
#include "platform/ui/components.h"
#include "platform/ui/translation.h"

namespace framework_testing {
namespace {

using nexor::db::Value;

// A list descendant: its MainTable reads the test table, its grid is bound to the list's data
// source, and each button handler it overrides counts clicks in cliques. The filter and print
// handlers still call the base, so the tests drive the real base code.
class TF_ListaTeste : public TF_EntryGrid5 {
 public:
  TF_ListaTeste() : TF_EntryGrid5(nullptr, "F_ListaTeste") {
    // The window title ends up in the printed title after the translated listing word, for example
    // "Listagem de Registros".
    setWindowTitle("de Registros");
    MainTable.sql().add("SELECT ID, NOME FROM NEXOR.REGISTRO_TESTE");
    UPD_MainTable.setInsertSql("INSERT INTO NEXOR.REGISTRO_TESTE (ID, NOME) VALUES (:ID, :NOME)");
    Grade = new nexor::ui::GridView(this, "Grade");
    nexor::ui::place(Grade, "Grade");
    Grade->setDataSource(&DS_MainTable);
    // B_Novo has no handler to override here, so its onClick is replaced instead.
    B_Novo->onClick = [this](QObject*) { ++cliques["B_Novo"]; };
  }
  void B_AlteraClick(QObject*) override { ++cliques["B_Altera"]; }
  void B_ExcluiClick(QObject*) override { ++cliques["B_Exclui"]; }
  void B_FiltroClick(QObject* s) override {
    ++cliques["B_Filtro"];
    // MenuItemsClickTheirButtons switches this off so that the base filter, which has no dialog
    // factory set in that test, is not run.
    if (filtraDeVerdade) TF_EntryGrid5::B_FiltroClick(s);
  }
  void B_PrintClick(QObject* s) override {
    ++cliques["B_Print"];
    TF_EntryGrid5::B_PrintClick(s);
  }
  nexor::ui::GridView* Grade;
  std::map<std::string, int> cliques;
  bool filtraDeVerdade = true;
};

// The filter dialog as the list sees it: what it was given, and what the person leaves in it.
struct FiltroFalso : IFiltroGlobal2 {
  // The dialog's criteria dataset, with the same five columns that the list hands over and takes
  // back.
  nexor::db::MemDataset criterios{{{"CONECTOR", nexor::db::FieldType::Text, 2},
                                   {"CAMPO", nexor::db::FieldType::Text, 30},
                                   {"OPERADOR", nexor::db::FieldType::Text, 15},
                                   {"VALOR1", nexor::db::FieldType::Text, 40},
                                   {"VALOR2", nexor::db::FieldType::Text, 40}}};
  std::vector<std::string>* recebidos;
  std::string campoDigitado;
  bool ok;
  FiltroFalso(std::vector<std::string>* r, std::string campo, bool confirma)
      : recebidos(r), campoDigitado(std::move(campo)), ok(confirma) {}
  nexor::db::Dataset& Criterios() override { return criterios; }
  // Records the CAMPO of every criterion the list handed in, then appends one with the typed
  // field, as if the person had added it. OK then reports whether the dialog was confirmed.
  void Filtro(nexor::db::Query&) override {
    for (criterios.first(); !criterios.eof(); criterios.next())
      recebidos->push_back(criterios.fieldByName("CAMPO").asString());
    criterios.append();
    criterios.fieldByName("CONECTOR").setAsString("E");
    criterios.fieldByName("CAMPO").setAsString(campoDigitado);
    criterios.post();
  }
  bool OK() const override { return ok; }
};

// Records each call as a string, in the order the list makes them.
struct ListagemFalsa : IListagem5 {
  std::vector<std::string>* registro;
  explicit ListagemFalsa(std::vector<std::string>* r) : registro(r) {}
  void CriaRelatorio(nexor::ui::GridView& g) override { registro->push_back("grade " + g.objectName().toStdString()); }
  void CriaRelatorio(nexor::ui::BandedView& g) override {
    registro->push_back("bandas " + g.objectName().toStdString());
  }
  void DefineTitulo(const std::string& t) override { registro->push_back("titulo " + t); }
  void Visualiza() override { registro->push_back("visualiza"); }
};

class EntryGrid5Test : public nexor::test::EmCadaMotor<BibliotecaTest> {
 protected:
  void SetUp() override {
    BibliotecaTest::SetUp();
    tabelaDeTeste("CREATE TABLE NEXOR__REGISTRO_TESTE (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(30) NOT NULL)");
    lista = std::make_unique<TF_ListaTeste>();
  }
  // The dialog factories and the language are process-wide, so they are reset here; otherwise one
  // test's fake or language would reach the next test.
  void TearDown() override {
    lista.reset();
    DefineCriaFiltroGlobal2(nullptr);
    DefineCriaListagem5(nullptr);
    nexor::ui::LanguageDispatcher::instance().setLanguage(1);
    BibliotecaTest::TearDown();
  }
  // Rows are inserted natively, after the list has been built but before it is shown.
  void comLinhas() { nativo("INSERT INTO NEXOR__REGISTRO_TESTE VALUES (1, 'ANA'), (2, 'BIA')"); }
  void mostra() {
    lista->hide();
    lista->show();
  }
  std::string estado() {
    // One character per button, in the order Novo, Altera, Exclui, Print, '1' for enabled; for
    // example "1101" means only delete is closed.
    std::string s;
    for (QWidget* b : {static_cast<QWidget*>(lista->B_Novo), static_cast<QWidget*>(lista->B_Altera),
                       static_cast<QWidget*>(lista->B_Exclui), static_cast<QWidget*>(lista->B_Print)})
      s += nexor::ui::enabledFlag(b) ? '1' : '0';
    return s;
  }
  std::string estadoMenu() {
    std::string s;
    for (QAction* m : {lista->Novo1, lista->Altera1, lista->Exclui1, lista->Imprime1}) s += m->isEnabled() ? '1' : '0';
    return s;
  }

  std::unique_ptr<TF_ListaTeste> lista;
};

TEST_P(EntryGrid5Test, ButtonsFollowTheProhibitionsAndTheRows) {
  struct Caso {
    const char* nome;
    Value insert, update, del;
    bool linhas;
    const char* novoAlteraExcluiImprime;
  };
  const Caso casos[] = {
      {"all allowed", 0, 0, 0, true, "1111"},
      {"allowed as NULL", Value(), Value(), Value(), true, "1111"},
      {"delete prohibited with rows", 0, 0, 1, true, "1101"},
      {"insert prohibited", 1, 0, 0, true, "0111"},
      {"update prohibited still changes (read-only editor)", 0, 1, 0, true, "1111"},
      {"empty list", 0, 0, 0, false, "1000"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    if (c.linhas) comLinhas();
    // The values are insert, update and delete. A null counts as allowed, and 1 prohibits.
    Permissoes(c.insert, c.update, c.del);
    mostra();
    EXPECT_EQ(estado(), c.novoAlteraExcluiImprime);
    EXPECT_EQ(estadoMenu(), c.novoAlteraExcluiImprime);
    EXPECT_TRUE(erros.empty());
  }
}

// The buttons follow the row count as the dataset changes, without a new show: the first posted
// row enables change, delete and print, and deleting the last row closes them again.
TEST_P(EntryGrid5Test, FirstPostedRecordEnablesChangeDeleteAndPrint) {
  mostra();
  EXPECT_EQ(estado(), "1000");
  lista->MainTable.append();
  lista->MainTable.fieldByName("ID").setAsInteger(1);
  lista->MainTable.fieldByName("NOME").setAsString("ANA");
  lista->MainTable.post();
  EXPECT_EQ(estado(), "1111");
  lista->MainTable.deleteRecord();
  EXPECT_EQ(estado(), "1000");
}

TEST_P(EntryGrid5Test, ProhibitionsAreReadAtEveryShow) {
  comLinhas();
  mostra();
  EXPECT_EQ(estado(), "1111");
  // A changed prohibition takes effect at the next show; nothing read at the first show is kept.
  Permissoes(0, 0, 1);
  mostra();
  EXPECT_EQ(estado(), "1101");
}

TEST_P(EntryGrid5Test, UnreadableProhibitionsLeaveEveryActionClosed) {
  comLinhas();
  // "X" cannot be read as a prohibition. Exactly one error is reported, and every action, Novo
  // included, stays closed.
  Permissoes(Value("X"), 0, 0);
  mostra();
  EXPECT_EQ(erros.size(), 1u);
  EXPECT_EQ(estado(), "0000");
  EXPECT_EQ(estadoMenu(), "0000");
}

TEST_P(EntryGrid5Test, FilterCriteriaAreKeptWhileTheListIsOpen) {
  std::vector<std::string> recebidos;
  // Trace: dialog 1 receives nothing, adds NOME and confirms, so NOME is kept. Dialog 2 receives
  // NOME, adds ID and cancels, so ID is dropped. Dialog 3 receives NOME, adds ID and confirms,
  // giving 2 criteria. After the list closes, dialog 4 receives nothing.
  std::vector<std::pair<std::string, bool>> dialogos = {{"NOME", true}, {"ID", false}, {"ID", true}, {"NOME", true}};
  std::size_t proximo = 0;
  DefineCriaFiltroGlobal2([&](TF_EntryGrid5&) {
    auto [campo, ok] = dialogos.at(proximo++);
    return std::make_unique<FiltroFalso>(&recebidos, campo, ok);
  });
  mostra();
  lista->B_Filtro->click();
  EXPECT_EQ(recebidos, std::vector<std::string>{});
  recebidos.clear();
  lista->Filtro1->click();  // cancelled: what it typed is not kept
  EXPECT_EQ(recebidos, std::vector<std::string>{"NOME"});
  recebidos.clear();
  lista->B_Filtro->click();
  EXPECT_EQ(recebidos, std::vector<std::string>{"NOME"});
  EXPECT_EQ(lista->Q_Criterio_Filtro2.recordCount(), 2);
  // Only the criteria are kept between uses; the dialog itself is not.
  EXPECT_EQ(lista->F_FiltroGlobal2, nullptr);

  lista->close();
  recebidos.clear();
  mostra();
  lista->B_Filtro->click();
  EXPECT_EQ(recebidos, std::vector<std::string>{}) << "a reopened list starts without criteria";
}

TEST_P(EntryGrid5Test, PrintGoesThroughTheListingOfTheFirstViewSet) {
  std::vector<std::string> registro;
  int criadas = 0;
  DefineCriaListagem5([&] {
    ++criadas;
    return std::make_unique<ListagemFalsa>(&registro);
  });
  comLinhas();
  mostra();
  lista->B_Print->click();
  // Both Grid and cxGridTV are unset here, so there is no view to print from.
  EXPECT_EQ(criadas, 0) << "a list that sets no grid prints nothing";

  // With Grid set, the listing is built from that grid, and its title is the translated listing
  // word followed by the window title.
  lista->Grid = lista->Grade;
  lista->Imprime1->click();
  EXPECT_EQ(registro, (std::vector<std::string>{"grade Grade", "titulo Listagem de Registros", "visualiza"}));

  registro.clear();
  // Another language gives another word in the title. Clearing Grid and setting cxGridTV instead
  // shows that either view is used.
  nexor::ui::LanguageDispatcher::instance().setLanguage(3);
  lista->Grid = nullptr;
  lista->cxGridTV = lista->Grade;
  lista->B_Print->click();
  EXPECT_EQ(registro, (std::vector<std::string>{"grade Grade", "titulo Reportde Registros", "visualiza"}));
}

TEST_P(EntryGrid5Test, MenuItemsClickTheirButtons) {
  comLinhas();
  mostra();
  // Clicking Filtro1 here only counts the click; the real filter stays out.
  lista->filtraDeVerdade = false;
  for (nexor::ui::MenuItem* item : {lista->Novo1, lista->Altera1, lista->Exclui1, lista->Filtro1, lista->Imprime1})
    item->click();
  EXPECT_EQ(lista->cliques, (std::map<std::string, int>{
                                {"B_Novo", 1}, {"B_Altera", 1}, {"B_Exclui", 1}, {"B_Filtro", 1}, {"B_Print", 1}}));
  // Sair1 closes the list.
  lista->Sair1->click();
  EXPECT_FALSE(lista->isVisible());
}

NEXOR_ON_EACH_ENGINE(EntryGrid5Test);

}  // namespace
}  // namespace framework_testing
