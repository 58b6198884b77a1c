#pragma once
// The loading-order variant of the order assignment ("/*PRG# 6544*/"): the same screen with the
// variant's values (TVarianteRomaneio): every batch gets one loading order, a manifest keeps to
// one cost object, the loading order is never reversed at sending and the window cannot close
// while the manifest holds orders.

#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneio.h"

class TF_AdicionaPedidoRomaneioCarregamento : public TF_AdicionaPedidoRomaneio {
  Q_OBJECT
 public:
  explicit TF_AdicionaPedidoRomaneioCarregamento(TContextoPedido& Contexto, QWidget* parent = nullptr);
};
