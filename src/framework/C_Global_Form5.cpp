#include "framework/C_Global_Form5.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

#include "platform/ui/components.h"

TF_Global_Form5::TF_Global_Form5(QWidget* parent, const QString& name) : nexor::ui::Form(parent, name) {
  setWindowTitle("<Inserir um Título>");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel_ToolBar = nexor::ui::panel(this, "Panel_ToolBar");
  Panel_ToolBar->setAutoFillBackground(true);
  Panel_ToolBar->setStyleSheet("QFrame#Panel_ToolBar { background: white; }");
  Panel_ToolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  Panel_ToolBar->layout()->setContentsMargins(0, 0, 0, 0);
  Panel_TopToolBar = nexor::ui::panel(Panel_ToolBar, "Panel_TopToolBar");
  Panel_TopToolBar->setFixedHeight(2);
  ToolBar1 = nexor::ui::toolbar(Panel_ToolBar, "ToolBar1");
  Panel_Separator_1 = nexor::ui::panel(ToolBar1, "Panel_Separator_1");
  Panel_Separator_1->setFixedWidth(4);
  Bevel_Panel = new QFrame(Panel_ToolBar);
  nexor::ui::place(Bevel_Panel, "Bevel_Panel");
  Bevel_Panel->setFrameShape(QFrame::HLine);
  Bevel_Panel->setFrameShadow(QFrame::Sunken);
}

void TF_Global_Form5::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && (windowState() & Qt::WindowMaximized)) {
    nexor::ui::fitMaximized(*this);
  } else if (!event->spontaneous()) {
    if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen()) {
      QRect r = frameGeometry();
      r.moveCenter(tela->availableGeometry().center());
      move(r.topLeft());
    }
  }
  nexor::ui::Form::showEvent(event);
}

QFrame* Divisor(QWidget* parent, const QString& name) {
  auto* linha = new QFrame(parent);
  nexor::ui::place(linha, name);
  linha->setFrameShape(QFrame::VLine);
  linha->setFrameShadow(QFrame::Sunken);
  return linha;
}

void AssociaMenu(QWidget* control, QMenu* menu) {
  for (QAction* acao : menu->actions()) {
    acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    control->addAction(acao);
  }
  // A control has one context menu: a descendant's replaces the base's, whose shortcuts stay.
  QObject::disconnect(control, &QWidget::customContextMenuRequested, nullptr, nullptr);
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                   [control, menu](const QPoint& p) { menu->popup(control->mapToGlobal(p)); });
}
