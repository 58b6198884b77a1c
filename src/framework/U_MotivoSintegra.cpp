#include "framework/U_MotivoSintegra.h"

#include "platform/ui/components.h"
#include "platform/ui/messages.h"

TF_MotivoSintegra* F_MotivoSintegra = nullptr;

TF_MotivoSintegra::TF_MotivoSintegra(QWidget* parent) : TF_Single_Form5(parent, "F_MotivoSintegra") {
  setWindowTitle("Motivo para Liberação do Pedido");
  B_Sair->setText("&Ok");
  B_Sair->setToolTip("Ok e Fechar a tela");
  SpeedButton1 = nexor::ui::speedButton(ToolBar1, "SpeedButton1", "&Cancelar", "Cancelar");
  Memo1 = nexor::ui::memo(this, "Memo1");
  SpeedButton1->onClick = [this](QObject* s) { SpeedButton1Click(s); };
  onShow = [this](QObject* s) { FormShow(s); };
  onClose = [this](QObject* s, nexor::ui::CloseAction& a) { FormClose(s, a); };
}

void TF_MotivoSintegra::FormShow(QObject*) { ok = false; }

void TF_MotivoSintegra::B_SairClick(QObject*) {
  ok = true;
  close();
}

void TF_MotivoSintegra::SpeedButton1Click(QObject*) { close(); }

void TF_MotivoSintegra::FormClose(QObject*, nexor::ui::CloseAction& Action) {
  // A reason of blanks explains nothing.
  if (ok && Memo1->toPlainText().trimmed().isEmpty()) {
    nexor::ui::messageDlg(MSG_InformeMotivo, nexor::ui::MessageKind::Warning, nexor::ui::buttons::Ok);
    ok = false;
    Action = nexor::ui::CloseAction::None;
  }
}
