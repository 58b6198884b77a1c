#pragma once
// Asks why an order is released without the usual registry check; OK does not close the dialog
// while the reason is empty.

#include <QPlainTextEdit>

#include "framework/C_Single_Form5.h"
#include "platform/ui/buttons.h"

inline constexpr const char* MSG_InformeMotivo = "Informe um Motivo!";

class TF_MotivoSintegra : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_MotivoSintegra(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1;
  nexor::ui::SpeedButton* SpeedButton1;
  // Confirmed with a reason; the reason is the memo's text.
  bool ok = false;

  virtual void FormShow(QObject* Sender);
  virtual void FormClose(QObject* Sender, nexor::ui::CloseAction& Action);
  void B_SairClick(QObject* Sender) override;
  virtual void SpeedButton1Click(QObject* Sender);
};

extern TF_MotivoSintegra* F_MotivoSintegra;
