#pragma once
// The statements of the header defaults and the freight modality.

// The customer's species allowed for the payment condition, its default first (:CLIENTE,
// :SEQUENCIAL_CONDICAO_PAGAMENTO).
extern const char* const SQL_EspecieCobrancaClientePadrao;
// The species of the customer's latest invoiced order of a category and company (:CLIENTE,
// :CATEGORIA, :EMPRESA).
extern const char* const SQL_EspecieUltimoPedidoFaturado;
// The freight modalities offered, the default first (:CODIGO_EMPRESA, :CODIGO_CLIENTE).
extern const char* const SQL_ModalidadePadrao;
