#pragma once
// A plain screen or dialog: the common frame with a close button, Esc to close, and Enter as Tab.

#include <QMenu>

#include "framework/C_Global_Form5.h"
#include "platform/ui/buttons.h"

class TF_Single_Form5 : public TF_Global_Form5 {
  Q_OBJECT
 public:
  explicit TF_Single_Form5(QWidget* parent = nullptr, const QString& name = "F_Single_Form5");

  nexor::ui::SpeedButton* B_Sair;
  QMenu* PopupMenu3;
  nexor::ui::MenuItem* Sair1;

  virtual void B_SairClick(QObject* Sender);
  virtual void Sair1Click(QObject* Sender);
  virtual void FormKeyPress(QObject* Sender, QChar& Key);
};
