#pragma once
// An OK/Cancel dialog, drawn like the common frame. Both buttons close it; descendants keep their
// own result.

#include "framework/C_Global_Form5.h"
#include "platform/ui/buttons.h"

class TFilter : public TF_Global_Form5 {
  Q_OBJECT
 public:
  explicit TFilter(QWidget* parent = nullptr, const QString& name = "Filter");

  nexor::ui::SpeedButton* B_OK;
  nexor::ui::SpeedButton* B_Cancela;

  virtual void B_OKClick(QObject* Sender);
  virtual void B_CancelaClick(QObject* Sender);
  virtual void FormKeyPress(QObject* Sender, QChar& Key);
};
