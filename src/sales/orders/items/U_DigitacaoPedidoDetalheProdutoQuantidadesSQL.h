#pragma once
// The statements of the item form's quantities, stock displays and billing criterion, and of the
// item's price tables and campaign lookup.

extern const char* const SQL_ExpedidoItem;
extern const char* const SQL_PesoLiquidoProduto;
extern const char* const SQL_PesoMedioEstoque;
extern const char* const SQL_ExpedidoPeso;
extern const char* const SQL_ExpedidoUnidades;
extern const char* const SQL_DescricaoProduto;
extern const char* const SQL_AlmoxarifadoPadrao;
extern const char* const SQL_Estoque_venda;
extern const char* const SQL_Disponibilidade;
extern const char* const SQL_PesquisaProdutoFaturamento;
extern const char* const SQL_PesquisaUnidadeFaturamento;
extern const char* const SQL_UnidadeFaturamento;
extern const char* const SQL_TabelasPrecoItem;
extern const char* const SQL_FiltroQtdeNegociada;
extern const char* const SQL_PesquisaCampanha;
