#include "framework/U_Preview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>

#include "platform/ui/components.h"
#include "platform/ui/control_events.h"

TF_Preview* F_Preview = nullptr;

TF_Preview::TF_Preview(QWidget* parent) : TF_Global_Form5(parent, "F_Preview") {
  using namespace nexor::ui;
  setWindowTitle("Visualização");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setWindowState(Qt::WindowMaximized);

  B_Sair = speedButton(ToolBar1, "B_Sair", "&Sair", "Fechar a janela");
  B_Imprime = speedButton(ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório");
  Divisor(ToolBar1);
  SpeedButton3 = speedButton(ToolBar1, "SpeedButton3", "|<", "Primeira página");
  SpeedButton4 = speedButton(ToolBar1, "SpeedButton4", "<", "Página anterior");
  SpeedButton5 = speedButton(ToolBar1, "SpeedButton5", ">", "Próxima página");
  SpeedButton6 = speedButton(ToolBar1, "SpeedButton6", ">|", "Última página");
  Divisor(ToolBar1);
  label(ToolBar1, "Label1", "Paginação");
  NumEdit1 = new TNumEdit(ToolBar1, "NumEdit1");
  place(NumEdit1, "NumEdit1");
  NumEdit1->SetAlignment(Qt::AlignCenter);
  NumEdit1->SetDecimals(0);
  NumEdit1->setToolTip("Ir para a página ...");
  NumEdit1->SetValue(1);
  NumEdit1->setMaximumWidth(60);  // a page number, not the toolbar's free width
  label(ToolBar1, "Label2", "Zoom");
  AdrockComboBox1 = comboBox(ToolBar1, "AdrockComboBox1", nexor::report::PreviewDialog::zoomEntries());
  ToolBar1->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));

  ppViewer1 = new nexor::report::PreviewWidget(this);
  place(ppViewer1, "ppViewer1");
  L_Status = label(this, "L_Status", "");

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Imprime1 = menuItem(PopupMenu1, "Imprime1", "Imprime", "Ctrl+P");
  Irparapgina1 = menuItem(PopupMenu1, "Irparapgina1", "Ir para página ...", "Ctrl+G");
  Zoom1 = menuItem(PopupMenu1, "Zoom1", "Zoom", "Ctrl+Z");
  Sair1 = menuItem(PopupMenu1, "Sair1", "Sair", "Esc");
  AssociaMenu(this, PopupMenu1);

  B_Sair->onClick = [this](QObject* s) { B_SairClick(s); };
  Sair1->onClick = [this](QObject* s) { B_SairClick(s); };
  B_Imprime->onClick = [this](QObject* s) { B_ImprimeClick(s); };
  Imprime1->onClick = [this](QObject* s) { B_ImprimeClick(s); };
  Irparapgina1->onClick = [this](QObject*) { NumEdit1->setFocus(); };
  Zoom1->onClick = [this](QObject*) { AdrockComboBox1->setFocus(); };
  SpeedButton3->onClick = [this](QObject*) { ppViewer1->firstPage(); };
  SpeedButton4->onClick = [this](QObject*) { ppViewer1->priorPage(); };
  SpeedButton5->onClick = [this](QObject*) { ppViewer1->nextPage(); };
  SpeedButton6->onClick = [this](QObject*) { ppViewer1->lastPage(); };
  connect(ppViewer1, &nexor::report::PreviewWidget::statusChanged, L_Status, &QLabel::setText);
  connect(ppViewer1, &nexor::report::PreviewWidget::pageChanged, NumEdit1,
          [this](int pagina) { NumEdit1->SetValue(pagina); });
  connect(AdrockComboBox1, &QComboBox::textActivated, this, [this](const QString& e) { AdrockComboBox1Change(e); });
  ControlEvents& eventos = events(NumEdit1);
  eventos.setOnExit([this](QObject* s) { NumEdit1Exit(s); });
  eventos.onKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { NumEdit1KeyDown(s, k, m); };
  onShow = [this](QObject* s) { FormShow(s); };
}

void TF_Preview::Execute(nexor::report::Report& Report) {
  report_ = &Report;
  struct Solta {
    nexor::report::Report*& r;
    ~Solta() { r = nullptr; }
  } solta{report_};
  showModal();
}

void TF_Preview::FormShow(QObject*) {
  Executed = false;
  AdrockComboBox1->setCurrentIndex(0);
  ppViewer1->setZoomMode(nexor::report::ZoomMode::PageWidth);
  if (report_) {
    ppViewer1->setDocument(report_->layout());
    Executed = true;
  }
  NumEdit1->setFocus();
}

void TF_Preview::NumEdit1Exit(QObject*) { ppViewer1->setPage(static_cast<int>(NumEdit1->Value())); }

void TF_Preview::NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
  switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      NumEdit1Exit(Sender);
      Key = 0;
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // The viewer scrolls and turns pages; the page box keeps its text.
      QKeyEvent tecla(QEvent::KeyPress, Key, Shift & Qt::ControlModifier);
      QCoreApplication::sendEvent(ppViewer1, &tecla);
      Key = 0;
      return;
    }
    default:
      return;
  }
}

void TF_Preview::AdrockComboBox1Change(const QString& Entrada) {
  using nexor::report::ZoomMode;
  if (Entrada == "Largura da Página") {
    ppViewer1->setZoomMode(ZoomMode::PageWidth);
  } else if (Entrada == "Página Inteira") {
    ppViewer1->setZoomMode(ZoomMode::WholePage);
  } else if (Entrada == "Tamanho Normal") {
    ppViewer1->setZoomPercent(100);
  } else {
    QString digitos = Entrada;
    digitos.remove('%');
    bool ok = false;
    const int percentual = digitos.toInt(&ok);
    if (ok) ppViewer1->setZoomPercent(percentual);
  }
  NumEdit1->setFocus();
}

void TF_Preview::B_ImprimeClick(QObject*) { ppViewer1->print(); }

void TF_Preview::B_SairClick(QObject*) { close(); }
