#pragma once
// The box picker of an order item: the free boxes of its product, each to be reserved as one.

#include "sales/orders/items/U_DigitacaoPedidoDetalheReserva.h"

class TF_DigitacaoPedidoDetalheReservaCaixa : public TCF_DigitacaoPedidoDetalheReserva {
  Q_OBJECT
 public:
  explicit TF_DigitacaoPedidoDetalheReservaCaixa(TF_DigitacaoPedidoDetalheProduto& Produto, QWidget* parent = nullptr);

 protected:
  std::string FiltroPendentes() const override;
  void Reserva() override;
};
