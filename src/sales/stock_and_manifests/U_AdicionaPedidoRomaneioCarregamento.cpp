/*
 * Builds the loading-order screen: the shared screen constructed with VarianteCarregamento's
 * values and its own name.
 */
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioCarregamento.h"

TF_AdicionaPedidoRomaneioCarregamento::TF_AdicionaPedidoRomaneioCarregamento(TContextoPedido& Contexto, QWidget* parent)
    : TF_AdicionaPedidoRomaneio(Contexto, VarianteCarregamento(), parent, "F_AdicionaPedidoRomaneioCarregamento") {}
