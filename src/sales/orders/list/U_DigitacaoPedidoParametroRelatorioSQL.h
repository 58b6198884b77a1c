#pragma once
// The statements of the order print dialog.

#include <string>

// The orders to print: the list's order query (its columns, status texts and visibility rules)
// with "/*FILTRO*/" inside both branches for the orders' IN-list and "/*IMPRESSOS*/" for the
// orders not printed yet, with the columns the layouts print, by SEQUENCIAL_PEDIDO. Takes the list
// query's parameters.
const std::string& SQL_PedidosImpressao();
// What "/*FILTRO*/" becomes: the orders of IN-list key 2.
extern const char* const SQL_FiltroPedidosImpressao;
// What "/*IMPRESSOS*/" becomes for "Somente Pedidos não Impressos".
extern const char* const SQL_FiltroNaoImpressos;
// The items of one order (:sequencial_pedido) with their tax, freight and print figures.
extern const char* const SQL_ItemPedidoImpressao;
// Marks one order (:SEQUENCIAL_PEDIDO) as printed.
extern const char* const SQL_MarcaImpresso;
