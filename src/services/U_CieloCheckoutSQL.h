#pragma once
// The statements of the payment-link checkout client.

// The API row's credentials, bearer token and its validity.
// Parameters: :id_integracao_api.
extern const char* const SQL_TokenAPI;
// The order's checkout data. Amounts go out as cents texts (two decimals with every "." and ","
// removed: 1234.50 gives "123450"), the weight as grams. The products' description is joined by
// DescricaoProdutos.
// Parameters: :SEQUENCIAL_PEDIDO.
extern const char* const SQL_Pedido;
// One segment per item: description in 20 columns, weight, value, and a closing bar.
// Parameters: :SEQUENCIAL_PEDIDO.
extern const char* const SQL_SegmentosProdutos;
// Brings the order's pre-authorisation amount up to date, committed at once.
// Parameters: :p_sequencial_pedido.
extern const char* const SQL_AtualizaPercPreAutorizacao;
// Stores a renewed bearer token and its validity.
// Parameters: :TOKEN, :VALIDADE_TOKEN, :ID_INTEGRACAO_API.
extern const char* const SQL_GravaToken;
