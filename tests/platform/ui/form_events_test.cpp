// Exit, enter and key semantics of forms; close query, show and modal results.

#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "platform/db/error.h"
#include "platform/ui/buttons.h"
#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form.h"
#include "ui_test_support.h"

namespace nexor::ui {
namespace {

using test::activate;
using test::focus;

struct TwoEdits : test::UiTest {
  void SetUp() override {
    panel(&form, "Panel1");
    a = edit(&form, "EditA");
    b = edit(&form, "EditB");
    c = edit(&form, "EditC");
    for (QLineEdit* e : {a, b, c}) {
      QString name = e->objectName();
      // Each handler captures the edit's object name rather than the pointer, so the log entries
      // read as "enter EditB" or "exit EditC" and can be compared as plain strings.
      events(e).onEnter = [this, name](QObject*) { log.push_back("enter " + name.toStdString()); };
      events(e).setOnExit([this, name](QObject*) { log.push_back("exit " + name.toStdString()); });
    }
    // Activating the form and then focusing EditA makes A the active control; clearing the log
    // afterwards drops the "enter EditA" this produced, so every test starts from an empty log
    // with A active.
    activate(form);
    focus(*a);
    log.clear();
  }
  // Built before SetUp runs; SetUp then creates the panel and the three edits inside this form.
  Form form{nullptr, "F_Test"};
  QLineEdit *a = nullptr, *b = nullptr, *c = nullptr;
  std::vector<std::string> log;
};

// A move inside one form runs the old control's exit before the new control's enter, and it
// updates activeControl to the new control.
TEST_F(TwoEdits, FocusMoveWithinTheFormFiresExitThenEnter) {
  focus(*b);
  EXPECT_EQ(log, (std::vector<std::string>{"exit EditA", "enter EditB"}));
  EXPECT_EQ(form.activeControl(), b);
}

TEST_F(TwoEdits, AnExitThatSendsTheFocusElsewhereIsWhereTheUserGoes) {
  // This exit moves the focus to C itself, so the click on B never takes effect: the log shows no
  // "enter EditB", and activeControl and Qt's focus widget both end up on C.
  events(a).setOnExit([&](QObject*) {
    log.push_back("exit EditA");
    c->setFocus(Qt::OtherFocusReason);
  });
  focus(*b);
  EXPECT_EQ(log, (std::vector<std::string>{"exit EditA", "enter EditC"}));
  EXPECT_EQ(form.activeControl(), c);
  EXPECT_EQ(QApplication::focusWidget(), c);
  // The next move leaves the control the exit chose, not the one clicked before.
  log.clear();
  focus(*b);
  EXPECT_EQ(log, (std::vector<std::string>{"exit EditC", "enter EditB"}));
}

// Focus moving to a separate top-level widget is not a move within the form, so A's exit does not
// run; coming back to A is then no change at all, so nothing is logged either.
TEST_F(TwoEdits, AnotherWindowTakingTheFocusFiresNoExitAndComingBackFiresNothing) {
  QWidget box;
  auto* inBox = new QPushButton("OK", &box);
  activate(box);
  focus(*inBox);
  EXPECT_TRUE(log.empty());
  activate(form);
  focus(*a);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(form.activeControl(), a);
}

// After a round trip through another window the form still counts A as active, so clicking C runs
// A's exit and then C's enter, just as a direct move would.
TEST_F(TwoEdits, ClickingAnotherControlAfterAnOtherWindowFiresTheExitOfTheActiveControl) {
  QWidget box;
  activate(box);
  activate(form);
  focus(*c);
  EXPECT_EQ(log, (std::vector<std::string>{"exit EditA", "enter EditC"}));
}

TEST_F(TwoEdits, RefusingExitKeepsTheFocusOnceWithOneMessageAndNoPingPong) {
  // The scripted answer supplies the Ok for the single error box that A's exit shows, so the test
  // never blocks on a real dialog.
  auto answers = test::scripted();
  answers->answer(ModalResult::Ok, MessageKind::Error, "valor A");
  int exitsOfA = 0;
  events(a).setOnExit([&](QObject*) {
    ++exitsOfA;
    messageDlg("valor A inválido", MessageKind::Error, buttons::Ok);
    return false;
  });
  int exitsOfB = 0;
  // B's exit is counted to prove that the refused move never settles on B; the expected count of
  // zero means the focus returning to A does not pass through B's exit.
  events(b).setOnExit([&](QObject*) {
    ++exitsOfB;
    return false;
  });
  focus(*b);
  EXPECT_EQ(exitsOfA, 1);
  EXPECT_EQ(exitsOfB, 0);
  EXPECT_EQ(QApplication::focusWidget(), a);
  EXPECT_EQ(form.activeControl(), a);
  EXPECT_EQ(answers->messages().size(), 1u);
  // The refused move leaves nothing pending: a later allowed move behaves normally.
  events(a).setOnExit([&](QObject*) {});
  log.clear();
  focus(*c);
  EXPECT_EQ(log, (std::vector<std::string>{"enter EditC"}));
}

TEST_F(TwoEdits, ThrowingExitKeepsTheFocusAndReachesTheExceptionHandlerButAbortIsSilent) {
  std::vector<std::string> reported;
  // The previous handler is kept so it can be restored at the end and later tests see the usual
  // handler again.
  ExceptionHandler previous = setExceptionHandler([&](const std::exception& e) { reported.push_back(e.what()); });
  events(a).setOnExit([](QObject*) { throw db::Error(20001, "ORA-20001: recusado"); });
  focus(*b);
  EXPECT_EQ(QApplication::focusWidget(), a);
  EXPECT_EQ(reported, (std::vector<std::string>{"ORA-20001: recusado"}));

  // db::Abort also keeps the focus on A, but unlike db::Error it adds nothing to the reported
  // list.
  events(a).setOnExit([](QObject*) { throw db::Abort(); });
  focus(*c);
  EXPECT_EQ(QApplication::focusWidget(), a);
  EXPECT_EQ(reported.size(), 1u);
  setExceptionHandler(previous);
}

// Called from code, setActiveControl runs the exit and lets its exception reach the caller,
// leaving A active; once the exit accepts, null clears the active control, and setting A again
// runs A's enter.
TEST_F(TwoEdits, SetActiveControlRunsTheExitAndLetsItsFailureReachTheCaller) {
  events(a).setOnExit([](QObject*) { throw db::Error(0, "campo obrigatório"); });
  EXPECT_THROW(form.setActiveControl(nullptr), db::Error);
  EXPECT_EQ(form.activeControl(), a);

  events(a).setOnExit([&](QObject*) { log.push_back("exit EditA"); });
  form.setActiveControl(nullptr);
  EXPECT_EQ(form.activeControl(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"exit EditA"}));
  form.setActiveControl(a);
  EXPECT_EQ(log, (std::vector<std::string>{"exit EditA", "enter EditA"}));
}

TEST_F(TwoEdits, AnEditorInsideAControlBelongsToThatControl) {
  // The inner edit is a child of B, so focusing it counts as staying in B: no exit or enter is
  // logged and activeControl stays on B.
  auto* inner = new QLineEdit(b);
  focus(*b);
  log.clear();
  focus(*inner);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(form.activeControl(), b);
}

TEST_F(TwoEdits, KeyPreviewLetsTheFormSwallowKeysBeforeTheControl) {
  std::vector<std::string> seen;
  // With key preview the form sees every key first; clearing the key to a null QChar stops it from
  // reaching the edit, and selectNext moves the focus from A to B.
  form.onKeyPress = [&](QObject*, QChar& key) {
    seen.push_back("form " + QString(key).toStdString());
    if (key == QChar('\r')) {
      key = QChar();
      form.selectNext();
    }
  };
  events(a).onKeyPress = [&](QObject*, QChar& key) { seen.push_back("edit " + QString(key).toStdString()); };

  test::pressKey(*a, Qt::Key_X, "x");
  EXPECT_EQ(seen, (std::vector<std::string>{"edit x"}));  // no key preview yet

  form.setKeyPreview(true);
  seen.clear();
  test::pressKey(*a, Qt::Key_X, "x");
  test::pressKey(*a, Qt::Key_Return, "\r");
  EXPECT_EQ(seen, (std::vector<std::string>{"form x", "edit x", "form \r"}));
  EXPECT_EQ(QApplication::focusWidget(), b);
  // Key preview was off for the first x and on for the second, and both x reached the edit, so the
  // text is "xx"; the swallowed Enter added nothing.
  EXPECT_EQ(a->text(), "xx");  // both x reached the edit, the Enter did not
}

// A control's key-down sees Enter before the form's key-press can turn it into a Tab.
TEST_F(TwoEdits, KeyPreviewRunsTheControlsKeyDownBeforeTheFormsKeyPress) {
  std::vector<std::string> seen;
  form.setKeyPreview(true);
  form.onKeyDown = [&](QObject*, int&, Qt::KeyboardModifiers) { seen.push_back("form down"); };
  form.onKeyPress = [&](QObject*, QChar& key) {
    seen.push_back("form press");
    if (key == QChar('\r')) {
      key = QChar();
      form.selectNext();
    }
  };
  bool swallow = false;
  // When swallow is set, this key-down zeroes the key. The trace then stops after "edit down": no
  // press event runs and the focus stays on A. Otherwise the form's press turns Enter into
  // selectNext, and the edit's press is never reached.
  events(a).onKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) {
    seen.push_back("edit down");
    if (swallow) key = 0;
  };
  events(a).onKeyPress = [&](QObject*, QChar&) { seen.push_back("edit press"); };

  test::pressKey(*a, Qt::Key_X, "x");
  EXPECT_EQ(seen, (std::vector<std::string>{"form down", "edit down", "form press", "edit press"}));
  EXPECT_EQ(a->text(), "x");
  seen.clear();
  swallow = true;
  test::pressKey(*a, Qt::Key_Return, "\r");
  EXPECT_EQ(seen, (std::vector<std::string>{"form down", "edit down"}));
  EXPECT_EQ(QApplication::focusWidget(), a);
  seen.clear();
  swallow = false;
  test::pressKey(*a, Qt::Key_Return, "\r");
  EXPECT_EQ(seen, (std::vector<std::string>{"form down", "edit down", "form press"}));
  EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST_F(TwoEdits, KeyDownSwallowedByTheFormNeverReachesTheControl) {
  form.setKeyPreview(true);
  // Zeroing the key in the form's key-down stops it before the control's key-down, so F3 never
  // reaches the edit while F4 does, once.
  form.onKeyDown = [](QObject*, int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_F3) key = 0;
  };
  int controlSaw = 0;
  events(a).onKeyDown = [&](QObject*, int&, Qt::KeyboardModifiers) { ++controlSaw; };
  test::pressKey(*a, Qt::Key_F3);
  EXPECT_EQ(controlSaw, 0);
  test::pressKey(*a, Qt::Key_F4);
  EXPECT_EQ(controlSaw, 1);
}

struct FormLifecycle : test::UiTest {};

// A close query that returns false makes close() return false before onClose runs. When it returns
// true with the action left at None, onClose runs but the form stays open. Only the Hide action
// lets close() return true and hides the form.
TEST_F(FormLifecycle, CloseQueryAndCloseActionCanKeepTheFormOpen) {
  Form form(nullptr, "F_Close");
  bool allow = false;
  CloseAction chosen = CloseAction::None;
  int closes = 0;
  form.onCloseQuery = [&](QObject*) { return allow; };
  form.onClose = [&](QObject*, CloseAction& action) {
    ++closes;
    action = chosen;
  };
  form.show();
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(closes, 0);
  allow = true;
  EXPECT_FALSE(form.close());
  EXPECT_EQ(closes, 1);
  chosen = CloseAction::Hide;
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
}

// onShow runs on every show, not only the first, so a show, hide and show counts 2.
TEST_F(FormLifecycle, ShowHandlerRunsAtEachShow) {
  Form form(nullptr, "F_Show");
  int shows = 0;
  form.onShow = [&](QObject*) { ++shows; };
  form.show();
  form.hide();
  form.show();
  EXPECT_EQ(shows, 2);
}

TEST_F(FormLifecycle, ScriptedModalRunsTheShowHandlerAndReturnsTheResultSetByAButton) {
  auto answers = test::scripted();
  Form form(nullptr, "F_Dialog");
  Button* ok = button(&form, "B_OK", "&OK");
  ok->onClick = [&](QObject*) { form.setModalResult(ModalResult::Ok); };
  bool shown = false;
  form.onShow = [&](QObject*) { shown = true; };
  // The script for "F_Dialog" clicks B_OK, whose onClick sets the modal result to Ok. The script
  // itself returns None, yet showModal returns Ok, and the form is hidden afterwards.
  answers->modal("F_Dialog", [](QWidget& w) {
    find<Button>(w, "B_OK").click();
    return ModalResult::None;
  });
  EXPECT_EQ(form.showModal(), ModalResult::Ok);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(FormLifecycle, ScriptedModalLeftOpenClosesThroughTheCloseQueryWithTheScriptResult) {
  auto answers = test::scripted();
  Form form(nullptr, "F_Dialog");
  int queries = 0;
  form.onCloseQuery = [&](QObject*) {
    ++queries;
    return true;
  };
  // This script returns Cancel without closing the form, so showModal closes it through
  // onCloseQuery exactly once and returns the script's Cancel.
  answers->modal("F_Dialog", [](QWidget&) { return ModalResult::Cancel; });
  EXPECT_EQ(form.showModal(), ModalResult::Cancel);
  EXPECT_EQ(queries, 1);
}

}  // namespace
}  // namespace nexor::ui
