#pragma once
// The error form: every error no screen handles ends here. The user reads the database's wording
// of it; the technical text stays behind for support ("Copiar informações técnicas"). Errors of
// the accounting posting (marked "CTB_ONLINE") show the inconsistencies it recorded instead.

#include <QPointer>
#include <exception>
#include <string>

#include "platform/ui/form.h"

class QLabel;
class QMenu;
class QPlainTextEdit;

namespace nexor::ui {
class MenuItem;
class SpeedButton;
}  // namespace nexor::ui

class TF_Erro : public nexor::ui::Form {
  Q_OBJECT
 public:
  explicit TF_Erro(QWidget* parent = nullptr);

  // The application's exception handler.
  void Translate(QObject* Sender, const std::exception& E);

  void SpeedButton1Click(QObject* Sender);
  void Copiarinformaestcnicas1Click(QObject* Sender);

  QLabel* Image1;
  QLabel* Image2;
  QPlainTextEdit* Memo1;
  nexor::ui::SpeedButton* SpeedButton1;
  QMenu* PopupMenu1;
  nexor::ui::MenuItem* Copiarinformaestcnicas1;
  nexor::ui::MenuItem* Fechar1;

  const std::string& MensagemTecnica() const { return sMensagemTecnica; }

 private:
  void TrataContabilizacao(const std::exception& E);
  void MostraMensagem(const std::string& mensagem);

  std::string sMensagemTecnica;
  bool traduzindo_ = false;
};

extern TF_Erro* F_Erro;
