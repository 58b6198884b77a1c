#pragma once
// The statements of the order detail's close and reopen.

// The close block: the database validates the order, marks it closed and builds its store
// distribution, all or nothing (:SEQUENCIAL_PEDIDO).
extern const char* const SQL_FechaPedido;
// The same validation on its own, before the payment link is asked for (:SEQUENCIAL_PEDIDO).
extern const char* const SQL_ValidaPedido;
// A closed mix order keeps the items' total as its expected quantity (:QUANTIDADE_PREVISTA,
// :SEQUENCIAL_PEDIDO).
extern const char* const SQL_QuantidadePrevistaFechamento;
// The close state of the stored order and what the close and reopen blocks write besides it
// (:SEQUENCIAL_PEDIDO).
extern const char* const SQL_SituacaoGravadaPedido;
// The connected user's reopen permission.
extern const char* const SQL_PermiteReabrirPedido;
// A transfer order that made this order (:sequencial_pedido).
extern const char* const SQL_TransferenciaPedido;
// The plate and seal of the order's load manifest (:sequencial_pedido).
extern const char* const SQL_RomaneioPedido;
// The reopen that undoes the orders the distribution made (:SEQUENCIAL_PEDIDO).
extern const char* const SQL_ReabrePedidoDistribuicao;
// The plain reopen (:SEQUENCIAL_PEDIDO).
extern const char* const SQL_ReabrePedido;
// The reopened order must be validated again (:PEDIDO).
extern const char* const SQL_RevalidarPedido;
// The orders the distribution made from this one (:SEQUENCIAL_PEDIDO).
extern const char* const SQL_PedidosDistribuicao;
// The stored order row, for what closing the form compares the header with (:SEQUENCIAL_PEDIDO).
extern const char* const SQL_PedidoGravado;
