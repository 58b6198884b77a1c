#pragma once
// The statements of the price release list and of its record editor.

// --- the list --------------------------------------------------------------------------------
// The company's releases, newest first, under the list's markers (:CODIGO_EMPRESA).
extern const char* const SQL_Liberacoes;
// The update object's statements. The fields "Preço Anterior", "Preço Liberado", "Data" and
// "Usuário Liberação" are written through PRECO_ANTERIOR, PRECO_LIBERADO, DATA_VENCIMENTO and
// USUARIO.
extern const char* const SQL_InsertLiberacao;
extern const char* const SQL_ModifyLiberacao;
extern const char* const SQL_DeleteLiberacao;
// The companies the user may work in, "( 01) name" by name.
extern const char* const SQL_LiberacaoEmpresa;
// The company's sales parameters (:codigo_empresa); only tabela_preco_descentralizada is read.
extern const char* const SQL_LiberacaoParametros;
// The company's latest release in a table that is not cancelled (:CODIGO_EMPRESA).
extern const char* const SQL_UltimaLiberacao;

// --- computations the release screens share ----------------------------------------------------
// The table price of a product: PRECO, PRECO_CUSTO, VENDA_LIBERADA; no row when the product is not
// in the table. :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_PRODUTO, :SEQUENCIAL_CONDICAO_PAGAMENTO (may
// be NULL), :QUANTIDADE (0 when not used).
extern const char* const SQL_LiberacaoPrecoTabela;
// A row when the condition is one of the customer's situation and valid for the table by its
// price type. :CODIGO_CLIENTE, :SEQUENCIAL_CONDICAO_PAGAMENTO, :SEQUENCIAL_TABELA_PRECO.
extern const char* const SQL_LiberacaoCondicaoTabela;
// The user's release bands, one row per band, by minimum.
extern const char* const SQL_FaixasLiberacao;
// The table by number (:NUMERO_TABELA); the company condition is added by the caller.
extern const char* const SQL_LiberacaoTabelaExiste;
extern const char* const SQL_LiberacaoFiltroEmpresaTabela;
// A row when the table (:SEQUENCIAL_TABELA_PRECO) has price type 'UN'.
extern const char* const SQL_LiberacaoTabelaUnica;

// --- the record editor --------------------------------------------------------------------------
extern const char* const SQL_LiberacaoEntidade;
// The typed table with its price type and quantity variation (:NUMERO_TABELA [, :CODIGO_EMPRESA]).
extern const char* const SQL_LiberacaoTabelaDigitada;
// Look-ups: every agent; the agent's customers (:CODIGO_REPRESENTANTE); the agent's tables
// (:CODIGO_REPRESENTANTE, :DESCENTRALIZADA, :CODIGO_EMPRESA); the conditions valid for the
// customer and table (:CODIGO_CLIENTE, :SEQUENCIAL_TABELA_PRECO); the table's products
// (:SEQUENCIAL_TABELA_PRECO).
extern const char* const SQL_LiberacaoPesquisaRepresentante;
extern const char* const SQL_LiberacaoPesquisaCliente;
extern const char* const SQL_LiberacaoPesquisaTabela;
extern const char* const SQL_LiberacaoPesquisaCondicao;
extern const char* const SQL_LiberacaoPesquisaProduto;
// The customer's tables, the default first (:CODIGO_CLIENTE, :DESCENTRALIZADA, :CODIGO_EMPRESA).
extern const char* const SQL_LiberacaoTabelasCliente;
// The agent's tables with their count (:CODIGO_REPRESENTANTE, :DESCENTRALIZADA, :CODIGO_EMPRESA).
extern const char* const SQL_LiberacaoTabelasRepresentante;
// The conditions valid for the customer and table, the situation's main one first, with their
// count and whether each is the main one (:CODIGO_CLIENTE, :SEQUENCIAL_TABELA_PRECO).
extern const char* const SQL_LiberacaoCondicoesSugeridas;

// --- the order detail's road -----------------------------------------------------------------
// The release of an order item: the item's own before a general one of the order's quantity
// (:CODIGO_CLIENTE, :CODIGO_REPRESENTANTE, :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_PRODUTO,
// :CODIGO_EMPRESA, :DATA_VENCIMENTO, :PESO_MINIMO_LIBERACAO, :SEQUENCIAL_ITEM_PEDIDO).
extern const char* const SQL_LiberacaoItemPedido;
