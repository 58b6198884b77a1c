#include "framework/C_Single_Form5.h"

#include <QActionEvent>

#include "framework/C_EnterComoTab.h"
#include "platform/ui/components.h"

namespace {

// The pop-up's items work on the whole window: one a descendant adds after the base attached the
// menu (a confirming item on Enter) gets its shortcut on the window too.
class TItensNaJanela : public QObject {
 public:
  TItensNaJanela(QMenu* Menu, QWidget* Janela) : QObject(Menu), janela_(Janela) { Menu->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* Evento) override {
    if (Evento->type() == QEvent::ActionAdded) {
      QAction* acao = static_cast<QActionEvent*>(Evento)->action();
      acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      janela_->addAction(acao);
    }
    return false;
  }

 private:
  QWidget* janela_;
};

}  // namespace

TF_Single_Form5::TF_Single_Form5(QWidget* parent, const QString& name) : TF_Global_Form5(parent, name) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setKeyPreview(true);
  B_Sair = nexor::ui::speedButton(ToolBar1, "B_Sair", "&Sair", "Fechar a tela");
  PopupMenu3 = new QMenu(this);
  PopupMenu3->setObjectName("PopupMenu3");
  Sair1 = nexor::ui::menuItem(PopupMenu3, "Sair1", "&Sair", "Esc");
  AssociaMenu(this, PopupMenu3);
  new TItensNaJanela(PopupMenu3, this);

  B_Sair->onClick = [this](QObject* s) { B_SairClick(s); };
  Sair1->onClick = [this](QObject* s) { Sair1Click(s); };
  onKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
}

void TF_Single_Form5::B_SairClick(QObject*) { close(); }

void TF_Single_Form5::Sair1Click(QObject*) { B_Sair->click(); }

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) { EnterComoTab(*this, Key, TEnterNoMemo::QuebraLinha); }
