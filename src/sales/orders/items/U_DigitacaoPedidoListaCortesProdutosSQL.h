#pragma once
// The statements of the list of cuts.

// The pending cuts of the customer (:CODIGO_CLIENTE, 0 = every customer), of every order
// (:LISTA_PEDIDOS 0) or of one (:LISTA_PEDIDOS 1, :SEQUENCIAL_PEDIDO), with the stock available
// today; a cut whose product has no stock row is not listed.
extern const char* const SQL_CortesPendentes;
// The discarded cuts, with the same binds.
extern const char* const SQL_CortesDescartados;
// Discards the cuts of the IN-list of key 19 and commits.
extern const char* const SQL_DescartaCortes;
// Recovers the cuts of the IN-list of key 19 that belong to the customer (:CODIGO_CLIENTE; with
// :LISTA_PEDIDOS 0) into the order :SEQUENCIAL_PEDIDO and commits; a failure undoes the whole
// recovery.
extern const char* const SQL_RecuperaCortes;
