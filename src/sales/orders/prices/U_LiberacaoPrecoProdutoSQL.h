#pragma once
// The statements of the bulk price release grid and of the default product list.

// The user's release bands, one row per band type with its lowest minimum and highest maximum,
// by that minimum.
extern const char* const SQL_FaixasUsuario;
// Whether the user may release prices outside the bands.
extern const char* const SQL_PermissaoUsuario;
// Writes one posted row as a release and commits: updates the header's releases of the product
// that cover the period, else inserts one; a price of 0 writes nothing. Releases made for an
// order item are never touched. Parameters: id_liberacao_preco, codigo_cliente,
// codigo_representante, sequencial_tabela_preco, sequencial_condicao_pagamento (0: none),
// codigo_empresa, sequencial_produto, preco_anterior, preco_liberado, peso_minimo_liberacao,
// comissao, altera_comissao, venda_liberada, data_vencimento, data_vencimento_final, rede,
// liberado_preco_fora_alcada.
extern const char* const SQL_Atualiza;
// Deletes the header's releases of the product (:sequencial_produto) that cover the period,
// except those made for an order item.
extern const char* const SQL_ExcluiLiberacoes;
// The default product list, by the digits of the product code.
extern const char* const SQL_ProdutosPadrao;
// Products outside the default list, for the product look-up.
extern const char* const SQL_PesquisaProdutoForaPadrao;
// Adds the product of the code (:codigo_produto) to the default list.
extern const char* const SQL_InsereProdutoPadrao;
// Takes the product (:sequencial_produto) out of the default list.
extern const char* const SQL_ExcluiProdutoPadrao;

// --- the bulk grid ------------------------------------------------------------------------------
// The companies the user may work in, "(01) name", and 0 "<Todas>", by the text shown.
extern const char* const SQL_PlanilhaEmpresa;
// LIBERAR_PRECO_ACORDO_QTDE_NEG of the company's sales parameters (:codigo_empresa).
extern const char* const SQL_PlanilhaParametros;
// The entity of a code (:CODIGO_ENTIDADE): ID_ENTIDADE, FANTASIA.
extern const char* const SQL_PlanilhaEntidade;
// The grid's rows for the header (:empresa, :representante, :cliente, :tabela_preco,
// :condicao_pagamento (0: none), :data_vencimento, :data_vencimento_final): the default products
// with their releases, the default products without one at the package's minimum price, and the
// other products with releases, by the digits of the product code.
extern const char* const SQL_PlanilhaProdutos;
// The customer's agents by live links, the highest entity code first (:CODIGO_CLIENTE).
extern const char* const SQL_PlanilhaRepresentantesCliente;
// The agent's tables of the company that are not cancelled, by number (:CODIGO_REPRESENTANTE,
// :CODIGO_EMPRESA).
extern const char* const SQL_PlanilhaTabelasRepresentante;
// The typed table of the company (:CODIGO_EMPRESA, :NUMERO_TABELA).
extern const char* const SQL_PlanilhaTabela;
// The customer's own table when it is not cancelled (:CODIGO_CLIENTE).
extern const char* const SQL_PlanilhaTabelaCliente;
// The conditions of the customer's situation, its main one first (:CODIGO_CLIENTE).
extern const char* const SQL_PlanilhaCondicaoCliente;
// A row when the condition is one of the customer's situation and valid for the table by the
// table's price type (:CODIGO_CLIENTE, :SEQUENCIAL_CONDICAO_PAGAMENTO, :SEQUENCIAL_TABELA_PRECO).
extern const char* const SQL_PlanilhaCondicaoTabela;
// The table price of a product for a condition and a quantity (:SEQUENCIAL_TABELA_PRECO,
// :SEQUENCIAL_PRODUTO, :SEQUENCIAL_CONDICAO_PAGAMENTO (may be NULL), :QUANTIDADE): PRECO,
// PRECO_CUSTO, VENDA_LIBERADA; no row when the product is not in the table.
extern const char* const SQL_PlanilhaPrecoTabela;
// A typed product with its minimum price for the header (:codigo_produto, :tabela_preco,
// :empresa, :cliente, :condicao_pagamento, :data_vencimento).
extern const char* const SQL_PlanilhaProdutoLinha;
// Look-ups: the agents of the customer (:CODIGO_CLIENTE); every customer with a live agent link;
// the agent's tables of the company (:CODIGO_REPRESENTANTE, :CODIGO_EMPRESA); the conditions valid
// for the customer and table (:CODIGO_CLIENTE, :SEQUENCIAL_TABELA_PRECO).
extern const char* const SQL_PlanilhaPesquisaRepresentante;
extern const char* const SQL_PlanilhaPesquisaCliente;
extern const char* const SQL_PlanilhaPesquisaTabela;
extern const char* const SQL_PlanilhaPesquisaCondicao;
