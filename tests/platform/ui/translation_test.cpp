// Language switching of open forms, messages by key, and the grid-text localiser file.

#include "platform/ui/translation.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "platform/ui/buttons.h"
#include "platform/ui/components.h"
#include "platform/ui/form.h"
#include "platform/ui/page_control.h"
#include "ui_test_support.h"

namespace nexor::ui {
namespace {

struct Translated : test::UiTest {
  // The dispatcher is one instance for the whole process, so each test ends back on language 1;
  // otherwise a test that leaves Spanish or English active would change the starting texts of the
  // next test.
  void TearDown() override { LanguageDispatcher::instance().setLanguage(1); }
};

// Each text list is ordered by language number: entry 0 for language 1, entry 1 for language 2
// (Spanish) and entry 2 for language 3 (English), as the expectations after each switch show. An
// empty entry falls back to the first one.
TEST_F(Translated, SwitchingTheLanguageUpdatesEveryOpenFormAndFallsBackToPortuguese) {
  Form list(nullptr, "F_EntryGrid5");
  Button* novo = button(&list, "B_Novo", "&Novo", "Cria um novo registro");
  PageControl* pages = pageControl(&list, "PageControl1");
  tabSheet(pages, "Tab_Produto", "&Produtos");
  auto* lang = new Translation(&list, "siLang_F_EntryGrid5");
  lang->addText("B_Novo", "Caption", {"&Novo", "&Nuevo", "&New"});
  lang->addText("B_Novo", "Hint", {"Cria um novo registro", "", "Creates a new record"});
  lang->addText("Tab_Produto", "Caption", {"&Produtos", "&Productos", "&Products"});
  lang->addText("F_EntryGrid5", "Caption", {"Listagem", "Listado", "Report"});
  lang->addMessage("IDS_0", {"Listagem ", "Listado", "Report"});

  // A second form with its own Translation shows that one setLanguage call reaches every open
  // form, not only the one built last.
  Form other(nullptr, "F_Other");
  label(&other, "Label1", "Código");
  auto* otherLang = new Translation(&other, "siLang_F_Other");
  otherLang->addText("Label1", "Caption", {"Código", "Código", "Code"});

  LanguageDispatcher::instance().setLanguage(3);
  EXPECT_EQ(novo->text(), "&New");
  EXPECT_EQ(novo->toolTip(), "Creates a new record");
  EXPECT_EQ(pages->tabText(0), "&Products");
  EXPECT_EQ(list.windowTitle(), "Report");
  EXPECT_EQ(find<QLabel>(other, "Label1").text(), "Code");
  EXPECT_EQ(lang->message("IDS_0"), "Report");

  LanguageDispatcher::instance().setLanguage(2);
  EXPECT_EQ(novo->text(), "&Nuevo");
  EXPECT_EQ(novo->toolTip(), "Cria um novo registro");  // no Spanish text: Portuguese
  EXPECT_EQ(lang->message("IDS_0"), "Listado");
  // A key that was never added comes back as the key itself rather than an empty string.
  EXPECT_EQ(lang->message("IDS_9"), "IDS_9");

  // Any number outside the three languages is stored as Portuguese, so language() reports
  // Portuguese and every text returns to its first entry.
  LanguageDispatcher::instance().setLanguage(7);  // not a language: Portuguese
  EXPECT_EQ(LanguageDispatcher::instance().language(), Language::Portuguese);
  EXPECT_EQ(novo->text(), "&Novo");
  EXPECT_EQ(lang->message("IDS_0"), "Listagem ");
}

// Qt's own dialog texts switch as well. Spanish "Cancel" happens to read the same as the
// Portuguese, while English returns the source text unchanged.
TEST_F(Translated, QtsOwnTextsFollowTheLanguage) {
  auto qt = [](const char* context, const char* text) { return QCoreApplication::translate(context, text); };
  LanguageDispatcher::instance().setLanguage(1);
  EXPECT_EQ(qt("QFileDialog", "Look in:"), "Procurar em:");
  EXPECT_EQ(qt("QPlatformTheme", "Cancel"), "Cancelar");
  LanguageDispatcher::instance().setLanguage(2);
  EXPECT_EQ(qt("QPlatformTheme", "Cancel"), "Cancelar");
  EXPECT_EQ(qt("QFileDialog", "Look in:"), "Ver en:");
  LanguageDispatcher::instance().setLanguage(3);
  EXPECT_EQ(qt("QFileDialog", "Look in:"), "Look in:");
}

// The Translation is built after the switch, so each addText applies the active language at once
// and the button shows Spanish without another setLanguage call.
TEST_F(Translated, AFormOpenedAfterTheSwitchShowsTheActiveLanguage) {
  LanguageDispatcher::instance().setLanguage(2);
  Form form(nullptr, "F");
  Button* b = button(&form, "B_Sair", "&Sair");
  Translation lang(&form, "siLang_F");
  lang.addText("B_Sair", "Caption", {"&Sair", "&Salir", "&Exit"});
  EXPECT_EQ(b->text(), "&Salir");
}

// Localizer is a singleton, so the test ends with reset() to restore the built-in texts for later
// tests. A failed load leaves text() returning the default it is given.
TEST_F(Translated, LocaliserReadsTheFirstSectionOfItsFileAndKeepsBuiltInsOtherwise) {
  Localizer& loc = Localizer::instance();
  EXPECT_FALSE(loc.load("/nonexistent/traducaodevexpress.ini"));
  EXPECT_EQ(loc.text("GridNoData", "<No data to display>"), "<No data to display>");

  QTemporaryDir dir;
  QFile file(dir.filePath("traducaodevexpress.ini"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "[Portuguese (Brazilian)]\nGridNoData=<Nenhum dado para exibir>\nGroupBox = Arraste aqui\n"
      "[English]\nGridNoData=<No data>\nOnlyEnglish=x\n");
  file.close();
  ASSERT_TRUE(loc.load(file.fileName()));
  EXPECT_EQ(loc.text("GridNoData", "<No data to display>"), "<Nenhum dado para exibir>");
  // The spaces around "=" are dropped from both key and value.
  EXPECT_EQ(loc.text("GroupBox", ""), "Arraste aqui");
  // "OnlyEnglish" exists only in the second section, so the built-in default is returned.
  EXPECT_EQ(loc.text("OnlyEnglish", "builtin"), "builtin");
  loc.reset();
}

}  // namespace
}  // namespace nexor::ui
