#pragma once
// The statements of the order status and of the form state that follows it.

// SITUACAO_PED, SITUACAO_PEDIDO and CONDICAO_PEDIDO of one order, with the figures they come from
// (:SEQUENCIAL_PEDIDO).
extern const char* const SQL_BuscaSituacao;
// The situations of the order's electronic invoices (:sequencial_pedido).
extern const char* const SQL_SituacaoNotaPedido;
// How many distinct species of the customer the payment condition allows (:CODIGO_CLIENTE,
// :SEQUENCIAL_CONDICAO_PAGAMENTO).
extern const char* const SQL_EspeciesPermitidasCliente;
// A row when the category asks for the registry check (:SEQUENCIAL_CATEGORIA_PEDIDO).
extern const char* const SQL_AtivaConsultaSefaz;
