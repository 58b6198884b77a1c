#pragma once
// The statement of the card-payment history form.

// The order's card transactions, oldest first, with the texts of their operation, status and
// reason (:SEQUENCIAL_PEDIDO).
extern const char* const SQL_HistoricoTransacaoPagamento;
