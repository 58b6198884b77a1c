// Message and modal seams, guarded handlers, buttons and the controls' own flags.

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <stdexcept>

#include "platform/db/error.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "platform/ui/page_control.h"
#include "platform/ui/timer.h"
#include "platform/ui/wait_cursor.h"
#include "ui_test_support.h"

namespace nexor::ui {
namespace {

// No state beyond the shared UI test setup.
struct Seams : test::UiTest {};

TEST_F(Seams, ScriptedAnswersAreRecordedWithKindCaptionTextAndButtons) {
  // Later questions take their answers from this script, in the order they were queued.
  auto answers = test::scripted();
  // Queues No for a Confirmation question. The question asked below contains "gravar".
  answers->answer(ModalResult::No, MessageKind::Confirmation, "gravar");
  answers->answer(ModalResult::Ok);
  // With no caption given, the caption comes from the kind, as the recorded caption shows.
  EXPECT_EQ(messageDlg("Dados alterados. Deseja gravar o registro?", MessageKind::Confirmation, buttons::YesNoCancel),
            ModalResult::No);
  EXPECT_EQ(messageBox("Condição não informada ou não cadastrada!", "Atenção", MessageKind::Warning, buttons::Ok),
            ModalResult::Ok);
  // messages() records every question in the order it was asked.
  auto asked = answers->messages();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].caption, "Confirmação");
  EXPECT_EQ(asked[0].buttons, buttons::YesNoCancel);
  EXPECT_EQ(asked[1].caption, "Atenção");
  EXPECT_EQ(asked[1].kind, MessageKind::Warning);
  // Every queued answer was used.
  EXPECT_TRUE(answers->done());
}

TEST_F(Seams, UnexpectedOrMismatchedQuestionsFailAndGetTheAnswerThatChangesNothing) {
  std::vector<std::string> failures;
  {
    // A failure callback takes the place of test failures, so each mismatch is collected as text.
    ScriptedAnswerer answers([&](const std::string& f) { failures.push_back(f); });
    // Nothing is queued, so this is reported, and the YesNo box gets No.
    EXPECT_EQ(messageDlg("Excluir?", MessageKind::Confirmation, buttons::YesNo), ModalResult::No);
    // The queued Error answer does not match the Warning that is asked.
    answers.answer(ModalResult::Yes, MessageKind::Error);
    messageDlg("aviso", MessageKind::Warning, buttons::Ok);
    // A save answer is queued but a print dialog is asked, so printDialog returns false.
    answers.saveFile("/tmp/x.xlsx");
    QPrinter printer;
    EXPECT_FALSE(printDialog(printer));  // a save dialog was expected
    // Never used, so it is reported when answers leaves the block.
    answers.print(true);
  }
  ASSERT_EQ(failures.size(), 4u);
  EXPECT_NE(failures[0].find("unexpected message box"), std::string::npos);
  EXPECT_NE(failures[1].find("expected a error message"), std::string::npos);
  EXPECT_NE(failures[2].find("expected a save dialog, got print dialog"), std::string::npos);
  EXPECT_NE(failures[3].find("never shown"), std::string::npos);
}

// For each set of buttons, checks which button Enter and Esc choose, by their Portuguese captions
// with & accelerators.
TEST_F(Seams, EveryBoxAnswersEnterWithItsFirstButtonAndEscWithTheOneThatChangesNothing) {
  struct Caso {
    MessageButtons botoes;
    const char *enter, *esc;
  };
  for (const Caso& c :
       {Caso{buttons::Ok, "OK", "OK"}, Caso{buttons::OkCancel, "OK", "Cancelar"}, Caso{buttons::YesNo, "&Sim", "&Não"},
        Caso{buttons::YesNoCancel, "&Sim", "Cancelar"},
        Caso{MessageButton::Abort | MessageButton::Retry | MessageButton::Ignore, "&Abortar", "&Abortar"}}) {
    QMessageBox box;
    // Prepares a real QMessageBox without showing it.
    prepareMessageBox(box, Question{MessageKind::Confirmation, "Confirmação", "Fechar o pedido?", c.botoes});
    // describe names the failing button set in the test output.
    ASSERT_TRUE(box.defaultButton() && box.escapeButton()) << describe(c.botoes);
    EXPECT_EQ(box.defaultButton()->text(), QString::fromUtf8(c.enter)) << describe(c.botoes);
    EXPECT_EQ(box.escapeButton()->text(), QString::fromUtf8(c.esc)) << describe(c.botoes);
    EXPECT_EQ(box.windowTitle(), "Confirmação");
  }
}

TEST_F(Seams, FileAndPrintDialogsAnswerFromTheScript) {
  auto answers = test::scripted();
  // Answers are chained: the save gets a path, the open gets none, and the print is accepted.
  answers->saveFile("/tmp/relatorio.xlsx").openFile(std::nullopt).print(true);
  FileQuestion save;
  save.caption = "Salvar";
  save.defaultSuffix = "xlsx";
  EXPECT_EQ(saveFileName(save), "/tmp/relatorio.xlsx");
  EXPECT_EQ(openFileName(FileQuestion{}), std::nullopt);
  QPrinter printer;
  EXPECT_TRUE(printDialog(printer));
  // asked() keeps the question as passed, including its default suffix.
  EXPECT_EQ(answers->asked()[0].file.defaultSuffix, "xlsx");
}

TEST_F(Seams, ScriptedDialogsReturnAcceptedAsOk) {
  auto answers = test::scripted();
  QDialog dialog;
  dialog.setObjectName("SaveDialog1");
  // The script for the dialog named "SaveDialog1" accepts it and returns None.
  answers->modal("SaveDialog1", [](QWidget& w) {
    static_cast<QDialog&>(w).accept();
    return ModalResult::None;
  });
  // An accepted dialog comes back as Ok.
  EXPECT_EQ(showModal(dialog), ModalResult::Ok);
}

struct Guarded : test::UiTest {
  void SetUp() override {
    // Keeps the handler being replaced so TearDown can put it back for other tests.
    previous = setExceptionHandler([this](const std::exception& e) { reported.push_back(e.what()); });
  }
  void TearDown() override { setExceptionHandler(previous); }
  ExceptionHandler previous;
  std::vector<std::string> reported;
};

TEST_F(Guarded, FailuresReachTheInstalledHandlerAndAbortIsSilent) {
  // The guarded call returns int's default, 0, when the wrapped call fails.
  auto failing = guarded([](int n) -> int {
    if (n == 1) throw db::Error(1, "ORA-00001: unique constraint violated");
    if (n == 2) throw db::Abort();
    // A thrown value that is not an exception is reported as "Unknown error". db::Abort is not
    // reported at all.
    if (n == 3) throw 42;
    return n * 10;
  });
  EXPECT_EQ(failing(1), 0);
  EXPECT_EQ(failing(2), 0);
  EXPECT_EQ(failing(3), 0);
  EXPECT_EQ(failing(4), 40);
  EXPECT_EQ(reported, (std::vector<std::string>{"ORA-00001: unique constraint violated", "Unknown error"}));
}

TEST_F(Guarded, AFailingHandlerNeverEscapes) {
  // A handler that throws does not let the throw out of runGuarded.
  setExceptionHandler([](const std::exception&) { throw std::runtime_error("error form broken"); });
  EXPECT_FALSE(runGuarded([] { throw std::runtime_error("x"); }));
}

TEST_F(Guarded, TheDefaultHandlerShowsAnErrorMessageBox) {
  // An empty handler selects the default, which shows an error message box. The script expects
  // that box with the database message.
  setExceptionHandler({});
  auto answers = test::scripted();
  answers->answer(ModalResult::Ok, MessageKind::Error, "ORA-20001: Pedido bloqueado");
  EXPECT_FALSE(runGuarded([] { throw db::Error(20001, "ORA-20001: Pedido bloqueado"); }));
}

TEST_F(Guarded, ClickHandlersRunGuardedForThePersonAndPropagateForCode) {
  Form form(nullptr, "F");
  Button* b = button(&form, "B_Grava", "&Grava");
  b->onClick = [](QObject*) { throw std::runtime_error("falhou"); };
  form.show();
  // A mouse click runs the click handler guarded, so its failure reaches the handler.
  test::clickMouse(*b);
  EXPECT_EQ(reported, (std::vector<std::string>{"falhou"}));
  // click() from code lets the failure reach the caller.
  EXPECT_THROW(b->click(), std::runtime_error);
}

struct Controls : test::UiTest {};

TEST_F(Controls, ClickInCodeRunsTheHandlerOfADisabledButtonButAPersonsClickDoesNot) {
  Form form(nullptr, "F");
  Button* b = button(&form, "B_Novo", "&Novo", "Cria um novo registro", "Ins");
  SpeedButton* s = speedButton(&form, "B_Sair", "&Sair", "Fechar a janela");
  MenuItem* item = new MenuItem(&form, "Novo1", "&Novo");
  int clicks = 0;
  // All three controls share one counting handler.
  b->onClick = s->onClick = item->onClick = [&](QObject*) { ++clicks; };
  b->setEnabled(false);
  s->setEnabled(false);
  item->setEnabled(false);
  form.show();
  // A person's click or trigger on a disabled control is ignored.
  test::clickMouse(*b);
  test::clickMouse(*s);
  item->trigger();
  EXPECT_EQ(clicks, 0);
  // From code, click() runs the handler even while the control is disabled.
  b->click();
  s->click();
  item->click();
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(b->toolTip(), "Cria um novo registro");
  EXPECT_EQ(b->shortcut(), QKeySequence("Ins"));
  EXPECT_EQ(&find<Button>(form, "B_Novo"), b);
  // find throws std::logic_error when no child has the name.
  EXPECT_THROW(find<Button>(form, "B_Nada"), std::logic_error);
}

// visibleFlag and enabledFlag read a control's own setting, not the state it gets from its
// parents.
TEST_F(Controls, VisibleAndEnabledAreTheControlsOwnFlags) {
  Form form(nullptr, "F");
  QFrame* outer = panel(&form, "Panel1");
  QLineEdit* e = edit(outer, "Edit1");
  QCheckBox* hiddenOne = checkBox(outer, "Check1", "x");
  hiddenOne->hide();
  outer->setEnabled(false);
  outer->hide();
  EXPECT_TRUE(visibleFlag(e));  // hidden only because its panel is
  EXPECT_FALSE(visibleFlag(hiddenOne));
  EXPECT_TRUE(enabledFlag(e));
  // Qt reports the edit disabled through its panel, while its own flag stays set.
  EXPECT_FALSE(e->isEnabled());
  EXPECT_FALSE(enabledFlag(outer));
  e->setEnabled(false);
  outer->setEnabled(true);
  EXPECT_FALSE(enabledFlag(e));
}

// Changing pages from code fires no onChange. A hidden page keeps its widget and object name.
TEST_F(Controls, PageChangesInCodeDoNotFireTheChangeHandlerAndHiddenPagesKeepTheirTab) {
  Form form(nullptr, "F");
  PageControl* pages = pageControl(&form, "PageControl1");
  QWidget* produtos = tabSheet(pages, "Tab_Produto", "&Produtos");
  QWidget* exportacao = tabSheet(pages, "Tab_Exp", "E&xportação");
  int changes = 0;
  pages->onChange = [&](QObject*) { ++changes; };
  pages->setPageVisible(exportacao, false);
  pages->setActivePage(produtos);
  EXPECT_FALSE(pages->pageVisible(exportacao));
  EXPECT_TRUE(pages->pageVisible(produtos));
  EXPECT_EQ(&find<QWidget>(form, "Tab_Exp"), exportacao);
  pages->setPageVisible(exportacao, true);
  pages->setCurrentIndex(1);  // as a click on the tab
  // Only setCurrentIndex, standing for a tab click, fired onChange.
  EXPECT_EQ(changes, 1);
}

TEST_F(Controls, WaitCursorIsRestoredAlsoOnFailure) {
  try {
    WaitCursor wait(CursorKind::DatabaseWait);
    // The database wait kind uses Qt's busy cursor.
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    throw std::runtime_error("consulta falhou");
  } catch (const std::runtime_error&) {
  }
  // Unwinding from the throw removed the override cursor.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Controls, TimerExpiriesRunGuardedUntilDisabled) {
  std::vector<std::string> reported;
  ExceptionHandler previous = setExceptionHandler([&](const std::exception& e) { reported.push_back(e.what()); });
  Form form(nullptr, "F");
  // Created disabled, with an interval of 1.
  Timer timer(&form, "Timer1", 1, false);
  EXPECT_EQ(&find<Timer>(form, "Timer1"), &timer);
  int ticks = 0;
  timer.onTimer = [&](QObject*) {
    ++ticks;
    throw std::runtime_error("atualização falhou");
  };
  timer.setEnabled(true);
  // Waits for one expiry at most a few seconds; the count itself is not timed.
  for (QDeadlineTimer deadline(5000); ticks == 0 && !deadline.hasExpired();) QApplication::processEvents();
  // Stops the timer as soon as one expiry is seen.
  timer.setEnabled(false);
  const int seen = ticks;
  ASSERT_GE(seen, 1);
  EXPECT_EQ(reported.front(), "atualização falhou");
  // Processes events for 20 ms to show that no expiry runs after disabling.
  for (QDeadlineTimer deadline(20); !deadline.hasExpired();) QApplication::processEvents();
  EXPECT_EQ(ticks, seen);
  EXPECT_THROW(timer.fire(), std::runtime_error);  // in code its failure reaches the caller
  setExceptionHandler(previous);
}

TEST_F(Controls, ScreenshotSavesAPngOfTheActiveWindow) {
  QTemporaryDir dir;
  const QString path = dir.filePath("shot.png");
  Form form(nullptr, "F_Shot");
  label(&form, "Label1", "Consulta de Estoque");
  form.resize(320, 200);
  test::activate(form);
  // Saves the active window, here the 320 by 200 form.
  ASSERT_TRUE(saveScreenshot(path));
  QImage shot(path);
  EXPECT_EQ(shot.size(), QSize(320, 200));
}

}  // namespace
}  // namespace nexor::ui
