#pragma once
// The statements of the cancel order dialog.

// The cancellation reasons the user may choose (all but reason 1) after a blank row of key 0.
extern const char* const SQL_Motivo;
// The order's payment link and its charging species (:SEQUENCIAL_PEDIDO, as text).
extern const char* const SQL_PedidoCancelamento;
// Cancels the order (:sequencial_pedido) on the date (:data) for the reason (:sequencial_motivo)
// and commits.
extern const char* const SQL_CancelarPedido;
// Keeps the acquirer's order number of a link payment (:ORDER_NUMBER_LINK) on the order
// (:SEQUENCIAL_PEDIDO) when none is recorded.
extern const char* const SQL_GravaOrderNumber;
