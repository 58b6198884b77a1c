// The criteria filter on a list query (criteria reach the statement only as bound values, a bad
// criterion leaves the list as it was) and the listing built from a grid (portrait, landscape,
// columns left out, alignment by the kind of grid).

#include "base_forms_fixture.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/C_OrdenaTitulo.h"
#include "framework/U_FiltroGlobal2.h"
#include "framework/U_Listagem5.h"
#include "platform/db/datetime.h"
#include "platform/db/mem_dataset.h"
#include "platform/ui/banded_view.h"
#include "platform/ui/grid_view.h"
#include "support/criterios_filtro.h"

namespace framework_testing {
namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

using TCriterio = nexor::test::Criterio;

// Every test runs against four rows on each engine: O'BRIEN carries a quote, row 3 has a null
// VALOR, and row 2 lies at 15:00 on the last day of January, so a date range must take in the
// whole of its last day.
class FiltroGlobal2Test : public nexor::test::EmCadaMotor<BibliotecaTest> {
 protected:
  void SetUp() override {
    BibliotecaTest::SetUp();
    tabelaDeTeste(
        "CREATE TABLE NEXOR__FILTRO_TESTE (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(30), DATA DATE, "
        "VALOR NUMBER(12,2))");
    // Builds 2024 date-times from a month, a day and an optional hour.
    const auto d = [](int m, int dia, int h = 0) {
      return Value(nexor::db::encodeDateTime({2024, m, dia, h, 0, 0, 0}));
    };
    const std::vector<std::vector<Value>> linhas = {{1, "ANA", d(1, 1), 1.5},
                                                    {2, "BIA", d(1, 31, 15), 2.25},
                                                    {3, "O'BRIEN", d(2, 1), Value()},
                                                    {4, "ANABELA", d(12, 31), 10}};
    for (const auto& l : linhas)
      sql("INSERT INTO NEXOR.FILTRO_TESTE (ID, NOME, DATA, VALOR) VALUES (:1, :2, :3, :4)",
          {{"1", l[0]}, {"2", l[1]}, {"3", l[2]}, {"4", l[3]}});
    q = std::make_unique<nexor::db::Query>(Data_Base());
    nexor::db::Query& lista = *q;
    lista.sql().add("SELECT ID, NOME, DATA, VALOR FROM NEXOR.FILTRO_TESTE");
    // The query carries the WHERE and ORDER BY marker lines that the filter and the title sort
    // rewrite, and ORDER BY ID DESC gives results in descending ID order.
    lista.sql().add(ClausulaWhere);
    lista.sql().add(ClausulaOrderBy);
    lista.sql().add("ORDER BY ID DESC");
    lista.open();
  }

  // Runs the dialog on the list with these criteria, confirmed.
  // `depois` scripts what the dialog is expected to show once it closed.
  void filtra(const std::vector<TCriterio>& criterios, std::function<void()> depois = {}) {
    // A new dialog per call, so no criteria carry over from one call to the next.
    TF_FiltroGlobal2 f;
    respostas.modal("F_FiltroGlobal2", [&](QWidget&) {
      nexor::test::preencheCriterios(f, criterios);
      return ModalResult::Cancel;
    });
    // Messages the dialog shows are scripted before Filtro runs, because they appear while it is
    // modal.
    if (depois) depois();
    f.Filtro(*q);
    // Tells the tests whether the filter was applied or the dialog ended without applying it.
    ok = f.OK();
  }

  std::vector<long long> ids() {
    std::vector<long long> r;
    // IDs in the order the query returns them, so the expected lists also check the ordering.
    for (q->first(); !q->eof(); q->next()) r.push_back(q->fieldByName("ID").asInteger());
    return r;
  }

  // On the session, once the library is up.
  std::unique_ptr<nexor::db::Query> q;
  bool ok = false;
};

TEST_P(FiltroGlobal2Test, EachOperatorSelectsItsRowsWithTheValuesBoundNeverWritten) {
  struct Caso {
    std::vector<TCriterio> criterios;
    std::vector<long long> esperado;
  };
  // Examples: ENTRE 01/01 to 31/01 takes row 2 at 15:00 on the 31st, giving {2,1}. "1,5" is read
  // with a decimal comma, so MAIOR keeps 2.25 and 10, giving {4,2}. CONTENDO "'BR" matches O'BRIEN
  // through its quote.
  const std::vector<Caso> casos = {
      {{{"E", "NOME", "IGUAL", "ANA"}, {"OU", "NOME", "IGUAL", "BIA"}}, {2, 1}},
      {{{"E", "DATA", "ENTRE", "01/01/2024", "31/01/2024"}}, {2, 1}},
      {{{"E", "ID", "DENTRO", "1, 3,4"}}, {4, 3, 1}},
      {{{"E", "NOME", "CONTENDO", "'BR"}}, {3}},
      {{{"E", "NOME", "INICIADO", "ANA"}}, {4, 1}},
      {{{"E", "NOME", "FINALIZADO", "IA"}}, {2}},
      {{{"E", "VALOR", "MAIOR", "1,5"}}, {4, 2}},
      {{{"E", "VALOR", "MENOR IGUAL", "2.25"}}, {2, 1}},
      {{{"E", "VALOR", "NULO", ""}}, {3}},
      {{{"E", "ID", "DIFERENTE", "2"}, {"E", "DATA", "MAIOR IGUAL", "01/02/2024"}}, {4, 3}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.criterios[0].campo) + " " + c.criterios[0].operador);
    filtra(c.criterios);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ids(), c.esperado);
    const std::string texto = q->sql().text();
    for (const TCriterio& k : c.criterios) {
      // Values shorter than 3 characters, such as "2" or "IA", are skipped because they could
      // appear in the statement by chance. Each longer value must be absent from the text, which
      // shows it reached the query only as a bound parameter.
      if (std::string(k.valor1).size() >= 3) {
        EXPECT_EQ(texto.find(k.valor1), std::string::npos) << texto;
      }
    }
    // The filter keeps the list's own ORDER BY.
    EXPECT_NE(texto.find("ORDER BY ID DESC"), std::string::npos);
  }
}

TEST_P(FiltroGlobal2Test, NoCriteriaRemovesTheFilterAndATitleSortKeepsTheCriteria) {
  filtra({{"E", "NOME", "INICIADO", "ANA"}});
  ASSERT_EQ(ids(), (std::vector<long long>{4, 1}));
  // Sorting by a title keeps the filter: still rows 1 and 4, now in ascending order.
  OrdenaPorCampo(*q, "ID", TMarcadorWhere::SemMarcadorWhere, "ASC");
  EXPECT_EQ(ids(), (std::vector<long long>{1, 4}));
  filtra({});
  EXPECT_TRUE(ok);
  // An empty set of criteria removes the filter. All four rows come back ascending, since the
  // title sort replaced the descending order.
  EXPECT_EQ(ids(), (std::vector<long long>{1, 2, 3, 4}));
}

TEST_P(FiltroGlobal2Test, ABadCriterionLeavesTheListAsItWas) {
  filtra({{"E", "NOME", "IGUAL", "BIA"}});
  const std::string antes = q->sql().text();
  // A non-numeric value for a number, and a list with an empty item.
  for (const TCriterio& ruim : {TCriterio{"E", "VALOR", "IGUAL", "abc"}, TCriterio{"E", "ID", "DENTRO", "1,,2"}}) {
    SCOPED_TRACE(ruim.valor1);
    // Each bad criterion shows one error, scripted here.
    filtra({ruim}, [&] { respostas.answer(ModalResult::Ok, MessageKind::Error, MSG_ErroCriterio); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(q->sql().text(), antes);
    EXPECT_TRUE(q->active());
    // The query stays open, with the statement and the rows from the earlier BIA filter.
    EXPECT_EQ(ids(), std::vector<long long>{2});
  }
  EXPECT_TRUE(respostas.done());
}

TEST_P(FiltroGlobal2Test, AnInvalidDateKeepsTheDialogOpenWithWhatWasTyped) {
  TF_FiltroGlobal2 f;
  respostas.modal("F_FiltroGlobal2", [&](QWidget&) {
    f.B_Insere->click();
    EXPECT_EQ(f.Q_Criterio.fieldByName("CAMPO").asString(), "ID") << "a new row starts on the first field";
    EXPECT_EQ(f.Q_Criterio.fieldByName("OPERADOR").asString(), "IGUAL");
    f.Q_Criterio.fieldByName("CAMPO").setValue("DATA");
    // 31/02/2024 is not a real date.
    f.Q_Criterio.fieldByName("VALOR1").setValue("31/02/2024");
    f.B_OK->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Q_Criterio.fieldByName("VALOR1").asString(), "31/02/2024");
    return ModalResult::Cancel;
  });
  // The error is scripted before Filtro; the dialog shows it while still open.
  respostas.answer(ModalResult::Ok, MessageKind::Error, "Data Inválida!");
  f.Filtro(*q);
  EXPECT_FALSE(f.OK());
  // The typed criterion is kept in the dialog, but the list stays unfiltered, all four rows in
  // descending order.
  EXPECT_EQ(f.Q_Criterio.recordCount(), 1);
  EXPECT_EQ(ids(), (std::vector<long long>{4, 3, 2, 1}));
}

// The list base opens the (empty) criteria before the dialog fills its field list.
TEST_P(FiltroGlobal2Test, OpeningOnNoCriteriaShowsNoErrorAndEditsNothing) {
  TF_FiltroGlobal2 f;
  f.Q_Criterio.open();
  respostas.modal("F_FiltroGlobal2", [&](QWidget&) {
    EXPECT_EQ(f.Q_Criterio.state(), nexor::db::DatasetState::Browse);
    // The four fields of the query, with none selected while there is no criterion.
    EXPECT_EQ(f.DBComboBox1->count(), 4);
    EXPECT_EQ(f.DBComboBox1->currentIndex(), -1);
    return ModalResult::Cancel;
  });
  f.Filtro(*q);
  EXPECT_TRUE(respostas.done());
  // Cancelling with no criteria leaves the criteria empty; nothing was appended.
  EXPECT_TRUE(f.Q_Criterio.isEmpty());
  // A second use with a criterion kept shows its field.
  f.Q_Criterio.append();
  f.Q_Criterio.fieldByName("CAMPO").setValue("NOME");
  f.Q_Criterio.post();
  respostas.modal("F_FiltroGlobal2", [&](QWidget&) {
    EXPECT_EQ(f.DBComboBox1->currentText(), "NOME");
    return ModalResult::Cancel;
  });
  f.Filtro(*q);
  EXPECT_EQ(f.Q_Criterio.fieldByName("CAMPO").asString(), "NOME");
}

// The fields go by the captions the list shows (a field it does not show stays out, a shared
// caption comes with its field), the criteria keep the field's name, and picking a field or an
// operator before "+" starts the first criterion instead of failing on an empty list.
TEST_P(FiltroGlobal2Test, FieldsAreOfferedByTheirCaptionsAndTheFirstChoiceStartsACriterion) {
  TF_FiltroGlobal2 f;
  // The first value is the caption the list shows, the second a detail. ID gets nothing and so is
  // left out. "Pedido" is shared, so each entry adds its detail, or the field's name when the
  // detail is empty.
  f.Legenda = [](const std::string& campo) -> TLegendaCampo {
    if (campo == "NOME") return {"Nome Cliente", "Cliente"};
    if (campo == "DATA") return {"Pedido", "Entrega"};
    if (campo == "VALOR") return {"Pedido", ""};
    return {};
  };
  f.Q_Criterio.open();
  respostas.modal("F_FiltroGlobal2", [&](QWidget&) {
    QStringList itens;
    for (int i = 0; i < f.DBComboBox1->count(); ++i) itens << f.DBComboBox1->itemText(i);
    EXPECT_EQ(itens, (QStringList{"Nome Cliente", "Pedido (Entrega)", "Pedido (VALOR)"}));
    f.DBComboBox2->setCurrentText("INICIADO");
    // The test calls the change handler itself after setting the text. Choosing an operator before
    // "+" starts a criterion in Insert, with the connector E.
    f.DBComboBox2Change();
    EXPECT_EQ(f.Q_Criterio.state(), nexor::db::DatasetState::Insert);
    EXPECT_EQ(f.Q_Criterio.fieldByName("OPERADOR").asString(), "INICIADO");
    EXPECT_EQ(f.Q_Criterio.fieldByName("CONECTOR").asString(), "E");
    f.DBComboBox1->setCurrentIndex(0);
    EXPECT_EQ(f.Q_Criterio.fieldByName("CAMPO").asString(), "NOME");
    // The criterion stores the field's name in CAMPO and the caption it was offered under in
    // LEGENDA.
    EXPECT_EQ(f.Q_Criterio.fieldByName("LEGENDA").asString(), "Nome Cliente");
    f.Q_Criterio.fieldByName("VALOR1").setValue("ANA");
    f.B_OK->click();
    return ModalResult::Cancel;
  });
  f.Filtro(*q);
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(f.OK());
  EXPECT_EQ(ids(), (std::vector<long long>{4, 1}));
}

TEST_P(FiltroGlobal2Test, ChangingTheOperatorClearsTheValuesItDoesNotTake) {
  TF_FiltroGlobal2 f;
  f.Q_Criterio.open();
  f.Q_Criterio.append();
  f.Q_Criterio.fieldByName("VALOR1").setValue("A");
  f.Q_Criterio.fieldByName("VALOR2").setValue("B");
  f.Q_Criterio.post();
  f.DBComboBox2->setCurrentText("ENTRE");
  f.DBComboBox2Change();
  // ENTRE takes two values, so VALOR2 is kept and its edit stays writable.
  EXPECT_EQ(f.Q_Criterio.fieldByName("VALOR2").asString(), "B");
  EXPECT_FALSE(f.DBEdit2->readOnly());
  f.DBComboBox2->setCurrentText("MAIOR");
  f.DBComboBox2Change();
  // MAIOR takes one value: VALOR2 is cleared and its edit made read-only, while VALOR1 is kept.
  EXPECT_TRUE(f.Q_Criterio.fieldByName("VALOR2").isNull());
  EXPECT_EQ(f.Q_Criterio.fieldByName("VALOR1").asString(), "A");
  EXPECT_TRUE(f.DBEdit2->readOnly());
  f.DBComboBox2->setCurrentText("NULO");
  f.DBComboBox2Change();
  // NULO takes no value, so VALOR1 is cleared as well.
  EXPECT_TRUE(f.Q_Criterio.fieldByName("VALOR1").isNull());
  EXPECT_TRUE(f.DBEdit1->readOnly());
}

// The listing tests need only the application, not the database engines, and share one dataset row
// with a code kept as text, a float and an integer.
class Listagem5Test : public AplicacaoTest {
 protected:
  Listagem5Test() {
    dados.addFieldDef({"CODIGO", nexor::db::FieldType::Text, 10});
    dados.addFieldDef({"VALOR", nexor::db::FieldType::Float});
    dados.addFieldDef({"CHAVE", nexor::db::FieldType::Integer});
    dados.open();
    dados.append();
    dados.fieldByName("CODIGO").setValue("00123");
    dados.fieldByName("VALOR").setValue(12.5);
    dados.fieldByName("CHAVE").setValue(77);
    dados.post();
  }
  // Pixels for millimetres at the screen's density.
  static int px(double mm) {
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    // For example, at 96 dpi px(40) is 40 × 96 / 25.4 = 151.18, which is truncated to 151.
    return static_cast<int>(mm * dpi / 25.4);
  }
  // Right edge, in millimetres, of the named element on the page.
  static double direitaDe(const nexor::report::Page& p, const char* nome) { return p.find(nome)->rect.right(); }

  nexor::db::MemDataset dados;
};

TEST_F(Listagem5Test, ColumnsThatFitPrintPortraitAndHiddenOnesAreLeftOut) {
  nexor::ui::GridView grade;
  grade.setDataset(&dados);
  grade.addColumn("CODIGO", "Código", px(40));
  grade.addColumn("VALOR", "Valor", px(40));
  grade.addColumn("CHAVE", "Chave", px(40));
  grade.setColumnVisible("CHAVE", false);
  TF_Listagem5 l;
  l.CriaRelatorio(grade);
  l.DefineTitulo("Listagem de Produtos");
  // The hidden CHAVE column is left out; the two visible 40 mm columns fit in portrait.
  EXPECT_EQ(l.Colunas(), (std::vector<std::string>{"Código", "Valor"}));
  const nexor::report::Document doc = l.QuickRep.layout();
  EXPECT_EQ(doc.setup.orientation, nexor::report::Orientation::Portrait);
  const nexor::report::Page& p = doc.pages.at(0);
  EXPECT_EQ(p.find("QRLabel1")->text, "Listagem de Produtos");
  // The code prints as text with its leading zeros kept; in a grid, text is left-aligned and
  // numbers right-aligned.
  EXPECT_EQ(p.find("CODIGO")->text, "00123");
  EXPECT_EQ(p.find("CODIGO")->style.align, nexor::report::HAlign::Left);
  EXPECT_EQ(p.find("VALOR")->style.align, nexor::report::HAlign::Right);
  // The page-number element ends at 200 mm in portrait.
  EXPECT_NEAR(direitaDe(p, "QRSysData2"), 200, 0.5);
}

TEST_F(Listagem5Test, TooWideTurnsLandscapeAndWhatPassesEvenThatIsLeftOutWhileLaterColumnsAreTried) {
  nexor::ui::GridView grade;
  grade.setDataset(&dados);
  grade.addColumn("CODIGO", "Código", px(150));
  grade.addColumn("VALOR", "Valor", px(150));  // passes 277 mm after the first: left out
  grade.addColumn("CHAVE", "Chave", px(30));
  TF_Listagem5 l;
  l.CriaRelatorio(grade);
  // Trace: Código takes 150 mm, Valor would bring the total to 300 mm and is skipped, and Chave
  // brings it to 180 mm and fits.
  EXPECT_EQ(l.Colunas(), (std::vector<std::string>{"Código", "Chave"}));
  const nexor::report::Document doc = l.QuickRep.layout();
  EXPECT_EQ(doc.setup.orientation, nexor::report::Orientation::Landscape);
  // In landscape the same element ends at 287 mm.
  EXPECT_NEAR(direitaDe(doc.pages.at(0), "QRSysData2"), 287, 0.5);
}

TEST_F(Listagem5Test, ABandedViewRightAlignsItsTextsAndNoDatasetGivesAnEmptyReport) {
  nexor::ui::BandedView bandas;
  bandas.addColumn(bandas.addBand("Produto"), "CODIGO", "Código", px(30));
  bandas.setDataset(&dados);
  TF_Listagem5 l;
  l.CriaRelatorio(bandas);
  // A banded view right-aligns even its text columns.
  EXPECT_EQ(l.QuickRep.layout().pages.at(0).find("CODIGO")->style.align, nexor::report::HAlign::Right);

  nexor::ui::GridView vazia;
  TF_Listagem5 v;
  v.CriaRelatorio(vazia);
  EXPECT_TRUE(v.Colunas().empty());
  // A grid with no dataset still gives a report, with one page and no columns.
  EXPECT_EQ(v.QuickRep.layout().pages.size(), 1u);
}

// Only the filter tests run once per engine; the listing tests use TEST_F.
NEXOR_ON_EACH_ENGINE(FiltroGlobal2Test);

}  // namespace
}  // namespace framework_testing
