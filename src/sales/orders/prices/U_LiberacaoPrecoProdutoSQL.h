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
