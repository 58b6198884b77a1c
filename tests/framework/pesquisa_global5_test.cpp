/*
 * Drives the global search dialog through its modal Open call against a seeded table, once per
 * database engine. Each test queues a scripted handler under the dialog's name. Open shows the
 * dialog, the handler works its widgets as a person would and returns how it closes, and the test
 * then checks the value Open returned or what the handler captured. SetUp stores codes 1 to 7,
 * with names that exercise case, accents, quotes and LIKE wildcards, plus code 8 with a null name.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "framework/U_PesquisaGlobal5.h"
#include "pesquisa_fixture.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "support/input.h"

namespace {

using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Field positions passed to Open are 1-based: with this statement 1 is CODIGO and 2 is NOME, as
// the OK and single-match tests show.
constexpr const char* kSelect = "SELECT CODIGO, NOME FROM NEXOR.TESTE_PESQUISA";

class PesquisaGlobal5Test : public nexor::test::EmCadaMotor<pesquisa_testing::BibliotecaTest> {
 protected:
  void SetUp() override {
    BibliotecaTest::SetUp();
    tabelaDeTeste("CREATE TABLE NEXOR__TESTE_PESQUISA (CODIGO NUMBER NOT NULL, NOME VARCHAR2(60))");
    const char* nomes[] = {"xABCx", "Ação Social", "D'Ávila", "Desconto 50%", "500 caixas", "Carne_moída", "Zeta"};
    int codigo = 1;
    for (const char* nome : nomes)
      sql("INSERT INTO NEXOR.TESTE_PESQUISA (CODIGO, NOME) VALUES (:C, :N)", {{"C", codigo++}, {"N", nome}});
    sql("INSERT INTO NEXOR.TESTE_PESQUISA (CODIGO, NOME) VALUES (8, NULL)");
    // The tests use the shared dialog instance rather than a fresh one. The search loop below
    // opens it once per case, so a criterion left over from an earlier Open would change the
    // expected rows.
    dialogo = F_PesquisaGlobal5;
  }

  // `acao` plays the person while the dialog is shown and returns how it closes.
  void prepara(std::function<ModalResult(TF_PesquisaGlobal5&)> acao) {
    // `acao` is captured by value so it outlives this call; the handler only runs later, while
    // Open shows the dialog.
    respostas.modal("F_PesquisaGlobal5", [this, acao](QWidget&) { return acao(*dialogo); });
  }
  // Returns the result-column value of the row the dialog closed on, or null on cancel. The
  // defaults are word-search style with no order field.
  nexor::db::Value abre(const std::string& instrucao, int resultado, int campo, int operador,
                        std::function<ModalResult(TF_PesquisaGlobal5&)> acao, pgStyle estilo = pgStyle::pgWordSearch,
                        const std::string& ordem = {}) {
    prepara(std::move(acao));
    return dialogo->Open(instrucao, resultado, campo, operador, estilo, ordem);
  }

  // The text goes in first because the search button is enabled only while there is text (see the
  // last test). The click comes last so the search uses the chosen mode and operator.
  static void pesquisa(TF_PesquisaGlobal5& d, const QString& texto, QRadioButton* modo, const QString& operador) {
    d.Word_Search->setText(texto);
    modo->setChecked(true);
    d.ComboBox2->setCurrentText(operador);
    d.B_Localiza->click();
  }

  static std::vector<std::string> nomes(nexor::db::Query& q) {
    std::vector<std::string> r;
    // Reads by row index, so the vector keeps the query's row order.
    for (int i = 0; i < q.recordCount(); ++i) r.push_back(q.valueAt(i, q.fieldByName("NOME")).toText());
    return r;
  }

  TF_PesquisaGlobal5* dialogo = nullptr;
};

// Field 2 names NOME in the statement and stays the default even though NOME is the only item, at
// index 0, once ROWID is left out. Tag is 1 in word-search style, against 0 in the single style
// below.
TEST_P(PesquisaGlobal5Test, RowidColumnIsNeitherListedNorShownAndTheDefaultFieldFollowsTheName) {
  abre("SELECT ROWID, NOME FROM NEXOR.TESTE_PESQUISA", 2, 2, 3, [](TF_PesquisaGlobal5& d) {
    EXPECT_EQ(d.ComboBox1->count(), 1);
    EXPECT_EQ(d.ComboBox1->currentText(), "NOME");
    EXPECT_EQ(d.ComboBox2->currentText(), "Contendo");
    EXPECT_EQ(d.DBGrid1->model()->columnCount(), 1);
    EXPECT_EQ(d.DBGrid1->model()->columnField(0), "NOME");
    EXPECT_TRUE(d.Panel1->isVisible());
    EXPECT_EQ(d.Tag, 1);
    return ModalResult::Cancel;
  });
}

TEST_P(PesquisaGlobal5Test, CancelReturnsNullAndClosesTheQuery) {
  nexor::db::Value v = abre(kSelect, 1, 2, 1, [](TF_PesquisaGlobal5&) { return ModalResult::Cancel; });
  EXPECT_TRUE(v.isNull());
  EXPECT_FALSE(dialogo->Query.active());
}

// The long name forces column 1 (NOME) to be at least as wide as that text in the grid's font.
// Column 0 must still be resizable by hand.
TEST_P(PesquisaGlobal5Test, ColumnsAreAsWideAsTheirTextsAndStayResizable) {
  sql("INSERT INTO NEXOR.TESTE_PESQUISA (CODIGO, NOME) VALUES (9, 'Picanha Maturada Embalada a Vácuo 1 kg')");
  abre(kSelect, 1, 2, 3, [](TF_PesquisaGlobal5& d) {
    QTableView* tabela = d.DBGrid1->table();
    const int largura = tabela->fontMetrics().horizontalAdvance("Picanha Maturada Embalada a Vácuo 1 kg");
    EXPECT_GE(tabela->columnWidth(1), largura);
    EXPECT_EQ(tabela->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    return ModalResult::Cancel;
  });
}

// Esc sets Cancel, then the handler returns Ok, yet Open still returns null: the close reason Esc
// set is the one reported.
TEST_P(PesquisaGlobal5Test, EscInTheSearchTextCancels) {
  ModalResult fechou = ModalResult::None;
  nexor::db::Value v = abre(kSelect, 1, 2, 1, [&](TF_PesquisaGlobal5& d) {
    nexor::test::pressKey(*d.Word_Search, Qt::Key_Escape);
    fechou = d.modalResult();
    return ModalResult::Ok;
  });
  EXPECT_EQ(fechou, ModalResult::Cancel);
  EXPECT_TRUE(v.isNull());
}

TEST_P(PesquisaGlobal5Test, OkReturnsTheResultFieldOfTheCurrentRow) {
  // ORDER BY fixes the row order. After next() the current row is code 2, and result field 2 is
  // NOME. The click itself closes the dialog, so the handler returns None.
  nexor::db::Value v = abre(kSelect + std::string(" ORDER BY CODIGO"), 2, 2, 1, [](TF_PesquisaGlobal5& d) {
    d.Query.next();
    d.B_OK->click();
    return ModalResult::None;
  });
  EXPECT_EQ(v.toText(), "Ação Social");
}

// One search: text, mode, operator, and the names expected in NOME order.
struct CasoPesquisa {
  const char* descricao;
  QString texto;
  int modo;  // 0 upper, 1 lower, 2 exact
  QString operador;
  std::vector<std::string> achados;
};

// Examples: "acao" in upper mode with Iniciado finds "Ação Social" because case and accents are
// dropped, while exact mode with "Acao" finds nothing. Quotes, % and _ are matched as literal
// characters. In "comparison", exact "< D" gives the three names that sort below D, and row 8's
// null name never matches.
TEST_P(PesquisaGlobal5Test, WordSearchFindsByModeAndOperatorWithTheTextOnlyBound) {
  const std::vector<CasoPesquisa> casos = {
      {"upper case finds mixed case", "abc", 0, "Contendo", {"xABCx"}},
      {"exact case does not", "abc", 2, "Contendo", {}},
      {"upper case is Unicode", "ção", 0, "Contendo", {"Ação Social"}},
      {"upper case ignores accents", "acao", 0, "Iniciado", {"Ação Social"}},
      {"lower case ignores accents", "MOIDA", 1, "Finalizado", {"Carne_moída"}},
      {"exact case keeps them", "Acao", 2, "Iniciado", {}},
      {"lower case mode", "AÇÃO", 1, "Iniciado", {"Ação Social"}},
      {"a quote is literal", "d'á", 0, "Iniciado", {"D'Ávila"}},
      {"a percent sign is literal", "0%", 0, "Finalizado", {"Desconto 50%"}},
      {"an underscore is literal", "_", 0, "Contendo", {"Carne_moída"}},
      {"a lone percent sign is literal", "%", 0, "Contendo", {"Desconto 50%"}},
      {"the text is trimmed", "  zeta  ", 0, "=", {"Zeta"}},
      {"empty text with = finds nothing", "", 0, "=", {}},
      {"comparison", "D", 2, "<", {"500 caixas", "Ação Social", "Carne_moída"}},
  };
  for (const CasoPesquisa& caso : casos) {
    SCOPED_TRACE(caso.descricao);
    std::vector<std::string> achados;
    bool aberto = false;
    abre(
        kSelect, 2, 2, 3,
        [&](TF_PesquisaGlobal5& d) {
          QRadioButton* modos[] = {d.RadioMaiuscula, d.RadioMinuscula, d.RadioIdentico};
          pesquisa(d, caso.texto, modos[caso.modo], caso.operador);
          achados = nomes(d.Query);
          // Captured inside the handler, because a single match has already closed the dialog by
          // then.
          aberto = d.isVisible();
          return ModalResult::Cancel;
        },
        pgStyle::pgWordSearch, "NOME");
    EXPECT_EQ(achados, caso.achados);
    // Exactly one row closes the dialog as OK; none or several keep it open.
    EXPECT_EQ(aberto, caso.achados.size() != 1);
  }
  // `erros` holds the fixture's collected errors; no case may add one.
  EXPECT_TRUE(erros.empty());
}

// "inexistente" matches nothing, so the dialog stays open with 0 rows. "zet" with Iniciado matches
// only Zeta, which closes the dialog with result field 1, code 7.
TEST_P(PesquisaGlobal5Test, ASingleMatchClosesWithItsValueAndNoMatchKeepsTheDialogOpen) {
  nexor::db::Value v = abre(kSelect, 1, 2, 3, [](TF_PesquisaGlobal5& d) {
    pesquisa(d, "inexistente", d.RadioMaiuscula, "Contendo");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Query.recordCount(), 0);
    pesquisa(d, "zet", d.RadioMaiuscula, "Iniciado");
    EXPECT_FALSE(d.isVisible());
    return ModalResult::None;
  });
  EXPECT_EQ(v.toInteger(), 7);
}

// CODIGO comes from an NVL expression. Exact "=" on field 1 with "5" must match code 5, whose NOME
// (result field 2) is "500 caixas".
TEST_P(PesquisaGlobal5Test, ExactComparisonOfANumberColumnFromAnExpressionReadsTheTextAsANumber) {
  nexor::db::Value v =
      abre("SELECT NVL(CODIGO, 0) CODIGO, NOME FROM NEXOR.TESTE_PESQUISA", 2, 1, 4, [](TF_PesquisaGlobal5& d) {
        pesquisa(d, "5", d.RadioIdentico, "=");
        return ModalResult::None;
      });
  EXPECT_EQ(v.toText(), "500 caixas");
}

// After two searches and two title clicks there is still one WHERE line, and the last line sorts
// on the title clicked last. The parameter holds the latest text upper-cased and wrapped, "%O%".
// The rows are the names containing O, in code order 2, 4, 6.
TEST_P(PesquisaGlobal5Test, SearchesAndTitleClicksKeepOneCriterionAndOneSortLine) {
  abre(kSelect, 1, 2, 3, [this](TF_PesquisaGlobal5& d) {
    pesquisa(d, "a", d.RadioMaiuscula, "Contendo");
    pesquisa(d, "o", d.RadioMaiuscula, "Contendo");
    d.DBGrid1->onTitleClick("NOME");
    d.DBGrid1->onTitleClick("CODIGO");
    const auto& linhas = d.Query.sql().lines();
    EXPECT_EQ(
        std::count_if(linhas.begin(), linhas.end(), [](const std::string& l) { return l.rfind("WHERE ", 0) == 0; }), 1);
    EXPECT_EQ(linhas.back(), "ORDER BY \"CODIGO\"");
    EXPECT_EQ(d.Query.paramByName("PESQUISA").asString(), "%O%");
    EXPECT_EQ(nomes(d.Query), (std::vector<std::string>{"Ação Social", "Desconto 50%", "Carne_moída"}));
    EXPECT_TRUE(erros.empty());
    return ModalResult::Cancel;
  });
}

// Single style hides the panel and search button, disables Pesquisar1 and leaves Tag 0. The order
// field " NOME " is trimmed and quoted into the last SQL line, so the first row is the lowest
// name.
TEST_P(PesquisaGlobal5Test, OrderFieldSortsAtOpeningAndSingleStyleHidesThePanel) {
  abre(
      kSelect, 1, 1, 1,
      [](TF_PesquisaGlobal5& d) {
        EXPECT_FALSE(d.Panel1->isVisible());
        EXPECT_FALSE(d.B_Localiza->isVisible());
        EXPECT_FALSE(d.Pesquisar1->isEnabled());
        EXPECT_EQ(d.Tag, 0);
        EXPECT_EQ(d.Query.sql().lines().back(), "ORDER BY \"NOME\"");
        EXPECT_EQ(d.Query.valueAt(0, d.Query.fieldByName("NOME")).toText(), "500 caixas");
        return ModalResult::Cancel;
      },
      pgStyle::pgSingle, " NOME ");
}

TEST_P(PesquisaGlobal5Test, DefaultsOutOfRangeLeaveNoSelectionAndTheSearchRefusesWithAMessage) {
  // Field 0 and field 3 fall outside kSelect's two columns, and operator 10 is out of range. Each
  // pair leaves a combo without a selection, so the search shows the MSG_SelecioneCampo warning,
  // keeps the dialog open and leaves the row count unchanged. One warning is queued per pass, and
  // done() confirms each was used.
  for (auto [campo, operador] : {std::pair{0, 1}, std::pair{3, 1}, std::pair{1, 10}}) {
    prepara([](TF_PesquisaGlobal5& d) {
      const int linhas = d.Query.recordCount();
      d.Word_Search->setText("a");
      static_cast<QToolButton*>(d.B_Localiza)->click();
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.Query.recordCount(), linhas);
      return ModalResult::Cancel;
    });
    respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_SelecioneCampo);
    dialogo->Open(kSelect, 1, campo, operador, pgStyle::pgWordSearch);
  }
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty());
}

// Field 1 is ROWID, which is not listed, so nothing is selected (index -1) and the search warns.
TEST_P(PesquisaGlobal5Test, DefaultFieldOnTheRowidColumnLeavesNoSelection) {
  prepara([](TF_PesquisaGlobal5& d) {
    EXPECT_EQ(d.ComboBox1->currentIndex(), -1);
    d.Word_Search->setText("a");
    static_cast<QToolButton*>(d.B_Localiza)->click();
    return ModalResult::Cancel;
  });
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_SelecioneCampo);
  dialogo->Open("SELECT ROWID, NOME FROM NEXOR.TESTE_PESQUISA", 2, 1, 3, pgStyle::pgWordSearch);
  EXPECT_TRUE(respostas.done());
}

// The column does not exist. No handler is queued because the dialog never shows; the error
// reaches the caller and the query is not left active.
TEST_P(PesquisaGlobal5Test, AStatementThatFailsToOpenRaisesToTheCaller) {
  EXPECT_THROW(dialogo->Open("SELECT NADA FROM NEXOR.TESTE_PESQUISA", 1, 1, 1, pgStyle::pgWordSearch),
               nexor::db::Error);
  EXPECT_FALSE(dialogo->Query.active());
}

// No Open is needed here, because the button state follows the text directly.
TEST_P(PesquisaGlobal5Test, SearchButtonIsEnabledExactlyWithText) {
  dialogo->Word_Search->setText("x");
  EXPECT_TRUE(dialogo->B_Localiza->isEnabled());
  dialogo->Word_Search->clear();
  EXPECT_FALSE(dialogo->B_Localiza->isEnabled());
}

NEXOR_ON_EACH_ENGINE(PesquisaGlobal5Test);

}  // namespace
