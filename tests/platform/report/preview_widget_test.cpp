#include "platform/report/preview_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/report/printing.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "readers.h"

namespace nexor::report {
namespace {

Document pages(int count) {
  Document doc;
  doc.title = "Visualização";
  for (int i = 1; i <= count; ++i) {
    Page page;
    PageElement e;
    e.name = "body";
    e.rect = {20, 20, 150, 10};
    e.text = "Conteúdo da página " + std::to_string(i);
    page.elements.push_back(e);
    doc.pages.push_back(page);
  }
  return doc;
}

void press(QWidget& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent event(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(&w, &event);
}

TEST(PreviewWidget, NavigatesPagesWithinTheDocument) {
  PreviewWidget v;
  v.resize(800, 600);
  std::vector<int> seen;
  QObject::connect(&v, &PreviewWidget::pageChanged, [&](int p) { seen.push_back(p); });
  v.setDocument(pages(4));
  EXPECT_EQ(v.currentPage(), 1);
  v.nextPage();
  v.nextPage();
  EXPECT_EQ(v.currentPage(), 3);
  v.lastPage();
  v.nextPage();  // stays on the last
  EXPECT_EQ(v.currentPage(), 4);
  v.priorPage();
  EXPECT_EQ(v.currentPage(), 3);
  v.firstPage();
  v.priorPage();
  EXPECT_EQ(v.currentPage(), 1);
  v.setPage(99);
  EXPECT_EQ(v.currentPage(), 4);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 3, 1, 4}));

  PreviewWidget empty;
  empty.setDocument(Document{});
  empty.nextPage();
  EXPECT_EQ(empty.currentPage(), 0);
}

TEST(PreviewWidget, ZoomModesScaleThePage) {
  PreviewWidget v;
  v.resize(900, 700);
  v.show();
  v.setDocument(pages(1));
  int room = v.viewport()->width() - 2 * v.deadSpace();

  v.setZoomMode(ZoomMode::PageWidth);
  EXPECT_NEAR(v.pageImage().width(), room, 1);

  v.setZoomMode(ZoomMode::WholePage);
  EXPECT_LE(v.pageImage().height(), v.viewport()->height() - 2 * v.deadSpace() + 1);
  EXPECT_LE(v.pageImage().width(), room + 1);

  v.setZoomPercent(50);
  int half = v.pageImage().width();
  v.setZoomPercent(100);
  EXPECT_NEAR(v.pageImage().width(), 2 * half, 2);
  EXPECT_NEAR(v.pixelsPerMm(), v.logicalDpiX() / 25.4, 1e-9);
}

TEST(PreviewDialog, ZoomListEntriesAndPageBox) {
  PreviewDialog dialog(pages(5));
  dialog.resize(900, 700);
  EXPECT_EQ(PreviewDialog::zoomEntries().size(), 9);
  PreviewWidget& v = dialog.viewer();
  dialog.chooseZoom("Tamanho Normal");
  double normal = v.pixelsPerMm();
  dialog.chooseZoom("150%");
  EXPECT_EQ(v.zoomPercent(), 150);
  dialog.chooseZoom("100%");
  EXPECT_DOUBLE_EQ(v.pixelsPerMm(), normal);
  dialog.chooseZoom("Página Inteira");
  EXPECT_EQ(v.zoomMode(), ZoomMode::WholePage);

  auto* box = dialog.findChild<QSpinBox*>("pageBox");
  ASSERT_TRUE(box);
  box->setValue(3);
  emit box->editingFinished();
  EXPECT_EQ(v.currentPage(), 3);
  dialog.findChild<QToolButton*>("nextPage")->click();
  EXPECT_EQ(box->value(), 4);
  dialog.findChild<QToolButton*>("firstPage")->click();
  EXPECT_EQ(box->value(), 1);
}

// Maximised also where no window manager honours the state.
TEST(PreviewDialog, ShowsOnTheScreensFreeArea) {
  PreviewDialog dialog(pages(1));
  dialog.show();
  ASSERT_NE(dialog.screen(), nullptr);
  EXPECT_EQ(dialog.size(), dialog.screen()->availableGeometry().size());
  dialog.hide();
}

TEST(PreviewWidget, PageKeysScrollFirstThenTurnThePage) {
  PreviewWidget v;
  v.resize(600, 400);
  v.show();
  v.setDocument(pages(3));
  v.setZoomMode(ZoomMode::PageWidth);  // the page is taller than the window
  QScrollBar* bar = v.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);

  press(v, Qt::Key_PageDown);
  EXPECT_EQ(v.currentPage(), 1);
  EXPECT_GT(bar->value(), 0);
  press(v, Qt::Key_End);
  EXPECT_EQ(bar->value(), bar->maximum());
  press(v, Qt::Key_PageDown);
  EXPECT_EQ(v.currentPage(), 2);
  EXPECT_EQ(bar->value(), 0);
  press(v, Qt::Key_PageUp);  // at the top: the prior page, at its bottom
  EXPECT_EQ(v.currentPage(), 1);
  EXPECT_EQ(bar->value(), bar->maximum());
  press(v, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(v.currentPage(), 3);
  press(v, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(v.currentPage(), 1);
}

// Answers the print dialog by sending the job to a PDF file, or cancels.
class PrintToFile : public ui::ModalRunner {
 public:
  explicit PrintToFile(std::string path) : path_(std::move(path)) {}
  ui::ModalResult runModal(QWidget& window) override {
    auto* preview = qobject_cast<PreviewDialog*>(&window);
    if (!preview) throw std::logic_error("unexpected window");
    shownPages = preview->viewer().pageCount();
    preview->findChild<QToolButton*>("print")->click();
    return ui::ModalResult::Cancel;
  }
  std::optional<std::string> saveFileName(const ui::FileQuestion&) override { throw std::logic_error("unexpected"); }
  std::optional<std::string> openFileName(const ui::FileQuestion&) override { throw std::logic_error("unexpected"); }
  bool printDialog(QPrinter& printer) override {
    ++asked;
    if (path_.empty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path_));
    if (range) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(range->first, range->second);
    }
    return true;
  }
  int asked = 0;
  int shownPages = 0;
  std::optional<std::pair<int, int>> range;

 private:
  std::string path_;
};

class PrintSeam : public ::testing::Test {
 protected:
  void install(PrintToFile& runner) { previous_ = ui::setModalRunner(&runner); }
  void TearDown() override { ui::setModalRunner(previous_); }
  ui::ModalRunner* previous_ = nullptr;
  QTemporaryDir dir;
};

TEST_F(PrintSeam, PreviewShownThroughTheSeamPrintsThroughTheDialogSeam) {
  std::string path = dir.filePath("impresso.pdf").toStdString();
  PrintToFile runner(path);
  install(runner);
  showPreview(pages(3));
  EXPECT_EQ(runner.shownPages, 3);
  EXPECT_EQ(runner.asked, 1);
  std::string text = testing::pdfText(path);
  for (int i = 1; i <= 3; ++i)
    EXPECT_NE(text.find("Conteúdo da página " + std::to_string(i)), std::string::npos) << text;
}

TEST_F(PrintSeam, APageRangePrintsOnlyThosePagesAndCancelPrintsNothing) {
  std::string path = dir.filePath("faixa.pdf").toStdString();
  PrintToFile runner(path);
  runner.range = std::make_pair(2, 3);
  install(runner);
  const std::optional<PrintedPages> printed = printWithDialog(pages(4));
  ASSERT_TRUE(printed);
  EXPECT_EQ(printed->from, 2);
  EXPECT_EQ(printed->to, 3);
  EXPECT_TRUE(printed->includes(2, 3));
  EXPECT_FALSE(printed->includes(1, 2));
  std::string text = testing::pdfText(path);
  EXPECT_EQ(text.find("página 1"), std::string::npos);
  EXPECT_NE(text.find("página 2"), std::string::npos);
  EXPECT_NE(text.find("página 3"), std::string::npos);
  EXPECT_EQ(text.find("página 4"), std::string::npos);

  // A range past the last page prints nothing, and says so.
  runner.range = std::make_pair(5, 6);
  const std::optional<PrintedPages> past = printWithDialog(pages(4));
  ASSERT_TRUE(past);
  EXPECT_TRUE(past->none());

  PrintToFile cancel("");
  ui::setModalRunner(&cancel);
  PreviewWidget v;
  v.setDocument(pages(2));
  EXPECT_FALSE(v.print());
  EXPECT_EQ(cancel.asked, 1);
}

// Records each message instead of showing it.
class RecordingAnswerer : public ui::MessageAnswerer {
 public:
  ui::ModalResult ask(const ui::Question& question) override {
    asked.push_back(question);
    return ui::ModalResult::Ok;
  }
  std::vector<ui::Question> asked;
};

TEST_F(PrintSeam, APrinterThatCannotStartIsToldFromThePreview) {
  PrintToFile runner(dir.filePath("no/such/folder/impresso.pdf").toStdString());
  install(runner);
  RecordingAnswerer answerer;
  ui::MessageAnswerer* previous = ui::setMessageAnswerer(&answerer);
  showPreview(pages(2));
  ui::setMessageAnswerer(previous);
  EXPECT_EQ(runner.asked, 1);
  ASSERT_EQ(answerer.asked.size(), 1u);
  EXPECT_EQ(answerer.asked[0].kind, ui::MessageKind::Error);
  EXPECT_EQ(answerer.asked[0].text, "Não foi possível iniciar a impressão.");
}

}  // namespace
}  // namespace nexor::report
