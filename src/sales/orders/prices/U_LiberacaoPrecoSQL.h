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
// The table price of a product for a condition and a quantity, after the statement's tag:
// :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_PRODUTO, :SEQUENCIAL_CONDICAO_PAGAMENTO, :QUANTIDADE.
// Completed from the rules known. The base price: the discounted price of a table whose price
// varies with the quantity, plus the value of the quantity's band; the plain price otherwise. The
// condition's surcharge and discount limit apply on top, each rounded to the condition's precision.
// A band value left empty counts as 0.
#define PRECO_TABELA_LIBERACAO                                                                                       \
  "X.PRECO_BASE\n"                                                                                                   \
  "       + DECODE(X.ACRESCIMO, 0, 0, ROUND(X.PRECO_BASE * X.ACRESCIMO / 100, X.PRECISAO))\n"                        \
  "       - DECODE(X.LIMITE_DESCONTO, 0, 0, ROUND(X.PRECO_BASE * X.LIMITE_DESCONTO / 100, X.PRECISAO)) PRECO,\n"     \
  "       X.PRECO_CUSTO, X.VENDA_LIBERADA\n"                                                                         \
  "  FROM (SELECT CASE WHEN NVL(V.VARIACAO_UNIDADE_VENDIDA, 0) = 1 THEN\n"                                           \
  "                 DECODE(NVL(V.PERMITE_DESCONTO, 0), 1, V.PRECO - V.PRECO * NVL(V.DESCONTO, 0) / 100, V.PRECO)\n"  \
  "                 + NVL(CASE WHEN :QUANTIDADE <= V.FAIXA1 OR V.FAIXA2 IS NULL THEN V.VLR_DESCONTO_FAIXA\n"         \
  "                            WHEN :QUANTIDADE <= V.FAIXA2 OR V.FAIXA3 IS NULL THEN V.VLR_DESCONTO_FAIXA2\n"        \
  "                            WHEN :QUANTIDADE <= V.FAIXA3 OR V.FAIXA4 IS NULL THEN V.VLR_DESCONTO_FAIXA3\n"        \
  "                            WHEN :QUANTIDADE <= V.FAIXA4 OR V.FAIXA5 IS NULL THEN V.VLR_DESCONTO_FAIXA4\n"        \
  "                            WHEN :QUANTIDADE <= V.FAIXA5 OR V.FAIXA6 IS NULL THEN V.VLR_DESCONTO_FAIXA5\n"        \
  "                            ELSE V.VLR_DESCONTO_FAIXA6 END, 0)\n"                                                 \
  "               ELSE NVL(V.PRECO, 0) END PRECO_BASE,\n"                                                            \
  "               NVL(TC.ACRESCIMO, 0) ACRESCIMO, NVL(TC.PRECISAO, 0) PRECISAO,\n"                                   \
  "               NVL(TC.LIMITE_DESCONTO, 0) LIMITE_DESCONTO, NVL(V.PRECO_CUSTO, 0) PRECO_CUSTO, V.VENDA_LIBERADA\n" \
  "          FROM NEXOR_VEN.V_TABELA_PRECO_VARIACAO V, NEXOR_VEN.TABELA_PRECO_CONDICAO TC\n"                         \
  "         WHERE V.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO\n"                                            \
  "           AND V.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"                                                      \
  "           AND TC.SEQUENCIAL_TABELA_PRECO(+) = V.SEQUENCIAL_TABELA_PRECO\n"                                       \
  "           AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO(+) = :SEQUENCIAL_CONDICAO_PAGAMENTO) X"

// The condition `cond` is one of the customer's situation and, for the table, in its condition list
// ('CA'), priced for it ('CO'), or any ('UN').
#define LIBERACAO_CONDICAO_VALIDA_TABELA(cond)                                                            \
  "EXISTS (SELECT 1 FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CONDICAO_SITUACAO S, NEXOR_VEN.TABELA_PRECO T,\n" \
  "               NEXOR_VEN.TABELA_PRECO_CONDICAO TC\n"                                                   \
  "         WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE AND S.SEQUENCIAL_SITUACAO_CLIENTE = "                \
  "C.SEQUENCIAL_SITUACAO_CLIENTE\n"                                                                       \
  "           AND S.SEQUENCIAL_CONDICAO_PAGAMENTO = " cond                                                \
  "\n           AND T.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO AND T.TIPO_PRECO = 'CA'\n"       \
  "           AND TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"                               \
  "           AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO\n"                   \
  "        UNION\n"                                                                                       \
  "        SELECT 1 FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CONDICAO_SITUACAO S, NEXOR_VEN.TABELA_PRECO T,\n" \
  "               NEXOR_VEN.ITEM_PRECO IP\n"                                                              \
  "         WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE AND S.SEQUENCIAL_SITUACAO_CLIENTE = "                \
  "C.SEQUENCIAL_SITUACAO_CLIENTE\n"                                                                       \
  "           AND S.SEQUENCIAL_CONDICAO_PAGAMENTO = " cond                                                \
  "\n           AND T.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO AND T.TIPO_PRECO = 'CO'\n"       \
  "           AND IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"                               \
  "           AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO\n"                   \
  "        UNION\n"                                                                                       \
  "        SELECT 1 FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CONDICAO_SITUACAO S, NEXOR_VEN.TABELA_PRECO T\n"  \
  "         WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE AND S.SEQUENCIAL_SITUACAO_CLIENTE = "                \
  "C.SEQUENCIAL_SITUACAO_CLIENTE\n"                                                                       \
  "           AND S.SEQUENCIAL_CONDICAO_PAGAMENTO = " cond                                                \
  "\n           AND T.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO AND T.TIPO_PRECO = 'UN')"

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
