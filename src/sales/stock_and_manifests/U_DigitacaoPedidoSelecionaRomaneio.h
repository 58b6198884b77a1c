#pragma once
// "Selecione o Romaneio": picks an open manifest of the last 90 days to which the manifest screens
// add orders. The caller reads `cancela` and, when it is false, `sequencial_romaneio`.

#include <QLabel>
#include <string>

#include "framework/C_Single_Form5.h"
#include "framework/U_NumEdit.h"
#include "platform/ui/buttons.h"

inline constexpr const char* MSG_RomaneioNaoEncontrado = "Atenção! Romaneio não encontrado.";

class TF_DigitacaoPedidoSelecionaRomaneio : public TF_Single_Form5 {
  Q_OBJECT
 public:
  // `Empresa`: the company of the orders being loaded.
  TF_DigitacaoPedidoSelecionaRomaneio(QWidget* parent, double Empresa);

  QLabel* Label1;
  TNumEdit* NumEdit1;
  nexor::ui::SpeedButton* SpeedButton1;
  nexor::ui::SpeedButton* SpeedButton3;
  nexor::ui::MenuItem* Confirma1;

  // "R": manifests by sales region; anything else: by sales team.
  std::string vFiltroDigitacaoPedido = "R";
  // True unless the user confirmed a manifest; the window's own close counts as cancelling.
  bool cancela = true;
  // The chosen manifest's number as text.
  std::string sequencial_romaneio;

  void SpeedButton1Click(QObject* Sender);
  void B_SairClick(QObject* Sender) override;
  void SpeedButton3Click(QObject* Sender);

 private:
  std::string ListaAtual() const;
  double empresa_;
};
