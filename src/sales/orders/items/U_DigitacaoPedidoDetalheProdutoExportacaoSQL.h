#pragma once
// The statements of the item's export lines: the lines with their entry invoices, the invoice
// lookup with its balance, the check of a typed invoice and the sum the item is checked against.

extern const char* const SQL_ItemPedidoExportacao;
extern const char* const SQL_InsereItemPedidoExportacao;
extern const char* const SQL_ModificaItemPedidoExportacao;
extern const char* const SQL_ExcluiItemPedidoExportacao;
extern const char* const SQL_CategoriaExportacao;
extern const char* const SQL_MaterialProduto;
extern const char* const SQL_PesquisaNotaEntrada;
extern const char* const SQL_NotaEntradaExportacao;
extern const char* const SQL_TotalExportado;
extern const char* const SQL_PesoMedioItem;
extern const char* const SQL_PesoLiquidoProdutoItem;
