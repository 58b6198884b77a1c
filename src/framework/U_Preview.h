#pragma once
// The report preview: a maximised window with the pages of a report, page navigation, a page box,
// a zoom list, printing and keyboard scrolling from the page box (Page Up and Page Down scroll ten
// steps and turn the page at the ends).

#include <QComboBox>
#include <QLabel>
#include <QMenu>

#include "framework/C_Global_Form5.h"
#include "framework/U_NumEdit.h"
#include "platform/report/preview_widget.h"
#include "platform/report/report.h"
#include "platform/ui/buttons.h"

class TF_Preview : public TF_Global_Form5 {
  Q_OBJECT
 public:
  explicit TF_Preview(QWidget* parent = nullptr);

  nexor::report::PreviewWidget* ppViewer1;
  QLabel* L_Status;
  nexor::ui::SpeedButton* B_Sair;
  nexor::ui::SpeedButton* B_Imprime;
  nexor::ui::SpeedButton* SpeedButton3;  // first page
  nexor::ui::SpeedButton* SpeedButton4;  // prior page
  nexor::ui::SpeedButton* SpeedButton5;  // next page
  nexor::ui::SpeedButton* SpeedButton6;  // last page
  TNumEdit* NumEdit1;
  QComboBox* AdrockComboBox1;
  QMenu* PopupMenu1;
  nexor::ui::MenuItem* Imprime1;
  nexor::ui::MenuItem* Irparapgina1;
  nexor::ui::MenuItem* Zoom1;
  nexor::ui::MenuItem* Sair1;

  // Shows the report modally; its pages are laid out as the window shows, before it paints.
  void Execute(nexor::report::Report& Report);

  void FormShow(QObject* Sender);
  void NumEdit1Exit(QObject* Sender);
  void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void AdrockComboBox1Change(const QString& Entrada);
  void B_ImprimeClick(QObject* Sender);
  void B_SairClick(QObject* Sender);

 private:
  nexor::report::Report* report_ = nullptr;
  bool Executed = false;
};

extern TF_Preview* F_Preview;
