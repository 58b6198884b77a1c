#pragma once
// Asks why an order is cancelled, cancels it through the database package and, once that is
// committed, voids its card payment at the provider when it was paid through a payment link. A
// void that fails or is refused is reported: the order stays cancelled and its card status shows
// what the provider holds.

#include <string>

#include "framework/C_Single_Form5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"

class TF_DigitacaoPedido;

inline constexpr const char* MSG_InformeMotivoCancelamento = "É Necessário Informar o Motivo de Cancelamento!";
inline constexpr const char* MSG_EspecieSemIntegracao =
    "A espécie de cobrança do pedido é cartão sem integração com a operadora: o pedido não foi cancelado.";
inline constexpr const char* MSG_LinkNaoExcluido =
    "\n\nO pedido foi cancelado, mas o link de pagamento não foi excluído.";
inline constexpr const char* MSG_EstornoPendente =
    "\n\nO pedido foi cancelado, mas o pagamento no cartão não foi estornado. Verifique o estorno com a operadora.";

class TF_DigitacaoPedidoCancelamento : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_DigitacaoPedidoCancelamento(QWidget* parent = nullptr);

  // The order to cancel (SEQUENCIAL_PEDIDO), set before showing.
  double pedido = 0;
  // The order was cancelled in this showing.
  bool Cancelado = false;

  nexor::db::Query Q_Motivo;
  nexor::db::DataSource DS_Motivo;
  nexor::db::Query Q_Pedido;
  nexor::ui::DbLookupComboBox* cmbMotivo;
  nexor::ui::SpeedButton* btnConfirmar;

  virtual void FormShow(QObject* Sender);
  virtual void btnConfirmarClick(QObject* Sender);
  // Before the cancel: for a link whose order number is not known yet, asks the provider for it;
  // false (after the message) when the provider could not answer.
  bool ConsultaPagamentoCartao(const std::string& Pedido);
  // After the cancel is committed: voids the card payment and deletes the link. Empty when all
  // went through or nothing was due; else the message to show.
  std::string CancelaPagamentoCartao(const std::string& Pedido);

 private:
  void AbrePedido(const std::string& Pedido);
  // The order's species is a card without the provider's integration: nothing can be cancelled.
  bool CartaoSemIntegracao();
};

// Installs the dialog as the one the list's cancel action shows.
void InstalaCancelamentoPedido();
