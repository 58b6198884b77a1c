#pragma once
// The pallet picker of an order item: one row per pallet with the free quantity of the product;
// the "Disponível" cell says how much of it to reserve, and the ticked pallets cover what the item
// still misses in the order shown.

#include "sales/orders/items/U_DigitacaoPedidoDetalheReserva.h"

class TF_DigitacaoPedidoDetalheReservaPallet : public TCF_DigitacaoPedidoDetalheReserva {
  Q_OBJECT
 public:
  explicit TF_DigitacaoPedidoDetalheReservaPallet(TF_DigitacaoPedidoDetalheProduto& Produto, QWidget* parent = nullptr);

  // What a pallet's row offers: the typed quantity, else what the pallet holds.
  double Oferecido(int Registro) const;

 protected:
  std::string FiltroPendentes() const override;
  void Reserva() override;
};
