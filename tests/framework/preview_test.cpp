/*
 * Runs the report preview window over a report of 120 one-line rows held in memory, checking its
 * size, page navigation, keyboard scrolling and zoom. mostra queues a scripted handler for the
 * preview's modal display and then calls Execute. The handler runs the test's action while the
 * window is shown and closes it with Cancel.
 */
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

#include "framework/U_Preview.h"
#include "pesquisa_fixture.h"
#include "platform/db/mem_dataset.h"

namespace {

using nexor::ui::ModalResult;

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dados.addFieldDef({"ITEM", nexor::db::FieldType::Text, 30});
    dados.open();
    // 120 rows at a detail height of 8 make the report span several pages; the navigation test
    // requires at least 3.
    for (int i = 1; i <= 120; ++i) {
      dados.append();
      dados.fieldByName("ITEM").setValue("Item " + std::to_string(i));
      dados.post();
    }
    relatorio.dataset = &dados;
    relatorio.detail.height = 8;
    relatorio.detail.addField({10, 1, 80, 6}, "ITEM");
  }

  static void tecla(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, m);
    QCoreApplication::sendEvent(w, &e);
  }
  static void digita(TF_Preview& f, const QString& texto) {
    // selectAll makes the typed digits replace the current number, and Return commits it.
    f.NumEdit1->selectAll();
    for (QChar c : texto) {
      // The key code is derived from the digit and the character is sent as text, as a real key
      // press carries both.
      QKeyEvent e(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(f.NumEdit1, &e);
    }
    tecla(f.NumEdit1, Qt::Key_Return);
  }

  void mostra(std::function<void(TF_Preview&)> acao) {
    // The handler captures `preview` by reference, which holds because it only runs inside Execute
    // below.
    TF_Preview preview;
    respostas.modal("F_Preview", [&](QWidget&) {
      acao(preview);
      return ModalResult::Cancel;
    });
    preview.Execute(relatorio);
  }

  QApplication& app = pesquisa_testing::aplicacao();
  nexor::db::MemDataset dados;
  nexor::report::Report relatorio;
  nexor::ui::ScriptedAnswerer respostas{[](const std::string& falha) { ADD_FAILURE() << falha; }};
};

// Maximised also where no window manager honours the state: a page must be readable.
TEST_F(PreviewTest, ThePreviewTakesTheScreensFreeArea) {
  mostra([](TF_Preview& f) {
    ASSERT_NE(f.screen(), nullptr);
    EXPECT_EQ(f.size(), f.screen()->availableGeometry().size());
  });
}

// Typing 3 goes to page 3. Typing 99 stops at the last page and rewrites the box with that page.
// Starting from the last page, the two button clicks must land on page 2, with the box following.
TEST_F(PreviewTest, ShowingRendersTheReportAndThePageBoxGoesToTheTypedPage) {
  mostra([](TF_Preview& f) {
    const int paginas = f.ppViewer1->pageCount();
    ASSERT_GE(paginas, 3);
    EXPECT_EQ(f.ppViewer1->currentPage(), 1);
    EXPECT_EQ(f.L_Status->text(), QString("Página 1 de %1").arg(paginas));
    EXPECT_EQ(f.AdrockComboBox1->currentText(), "Largura da Página");
    digita(f, "3");
    EXPECT_EQ(f.ppViewer1->currentPage(), 3);
    digita(f, "99");
    EXPECT_EQ(f.ppViewer1->currentPage(), paginas);
    EXPECT_EQ(f.NumEdit1->Value(), paginas);
    f.SpeedButton3->click();
    f.SpeedButton5->click();
    EXPECT_EQ(f.ppViewer1->currentPage(), 2);
    EXPECT_EQ(f.NumEdit1->Value(), 2);
  });
}

// The small window and 150% zoom make the page taller than the view, so the scroll bar has room.
// PageDown first scrolls within page 1. From the bottom (End), PageDown turns to page 2 at its
// top, and PageUp returns to page 1 at its bottom. Ctrl+End and Ctrl+Home jump to the last and
// first pages. Keys go to the page box, so navigation works with focus there.
TEST_F(PreviewTest, PageDownScrollsATallPageBeforeTurningIt) {
  mostra([](TF_Preview& f) {
    f.resize(600, 400);
    f.AdrockComboBox1Change("150%");
    QScrollBar* barra = f.ppViewer1->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    tecla(f.NumEdit1, Qt::Key_PageDown);
    EXPECT_GT(barra->value(), 0);
    EXPECT_EQ(f.ppViewer1->currentPage(), 1);
    tecla(f.NumEdit1, Qt::Key_End);
    tecla(f.NumEdit1, Qt::Key_PageDown);
    EXPECT_EQ(f.ppViewer1->currentPage(), 2);
    EXPECT_EQ(barra->value(), 0);
    tecla(f.NumEdit1, Qt::Key_PageUp);
    EXPECT_EQ(f.ppViewer1->currentPage(), 1);
    EXPECT_EQ(barra->value(), barra->maximum());
    tecla(f.NumEdit1, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(f.ppViewer1->currentPage(), f.ppViewer1->pageCount());
    tecla(f.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(f.ppViewer1->currentPage(), 1);
  });
}

// "Tamanho Normal" must give the same scale as 100%, and 50% exactly half of it.
TEST_F(PreviewTest, NormalSizeAndOneHundredPercentAreTheSameZoom) {
  mostra([](TF_Preview& f) {
    f.AdrockComboBox1Change("Tamanho Normal");
    const double normal = f.ppViewer1->pixelsPerMm();
    f.AdrockComboBox1Change("50%");
    EXPECT_DOUBLE_EQ(f.ppViewer1->pixelsPerMm(), normal / 2);
    f.AdrockComboBox1Change("100%");
    EXPECT_DOUBLE_EQ(f.ppViewer1->pixelsPerMm(), normal);
  });
}

}  // namespace
