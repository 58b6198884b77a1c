/*
 * Holds the statement texts of the price release list and its record editor. A shared join of a
 * company's releases with their customer and agent entities, table, product and optional payment
 * condition feeds both the list, wrapped in an outer select that carries the list's markers, and
 * the latest-release query. The header's price and condition-validity macros are spliced into the
 * table-price statement, the condition check, the condition look-up and the suggested conditions.
 * The table look-ups take a :DESCENTRALIZADA switch that limits them to the company's own tables.
 */
#include "sales/orders/prices/U_LiberacaoPrecoSQL.h"

// The releases with their customer, agent, table, product and condition, one company's.
#define LIBERACOES_EMPRESA                                                                                            \
  "SELECT L.CODIGO_CLIENTE, EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, EC.CPF_CNPJ CGC_CLIENTE,\n"                   \
  "       EC.FANTASIA \"Cliente\", EC.NOME RAZAO_SOCIAL_CLIENTE, L.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO,\n"           \
  "       P.DESCRICAO \"Produto\", L.CODIGO_REPRESENTANTE, ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE,\n"       \
  "       ER.NOME RAZAO_SOCIAL_REPRESENTANTE, ER.FANTASIA \"Representante\", L.DATA_VENCIMENTO \"Data\",\n"           \
  "       L.PRECO_ANTERIOR \"Preço Anterior\", L.PRECO_LIBERADO \"Preço Liberado\", L.ID_LIBERACAO_PRECO,\n"        \
  "       L.CODIGO_EMPRESA, L.SEQUENCIAL_TABELA_PRECO, L.ALTERA_COMISSAO, T.NUMERO_TABELA \"Número Tabela\",\n"      \
  "       T.DESCRICAO \"Tabela Preço\", L.SEQUENCIAL_CONDICAO_PAGAMENTO, L.COMISSAO,\n"                              \
  "       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO \"Condição Pagamento\", L.USUARIO \"Usuário Liberação\",\n" \
  "       L.PRECO_CUSTO_ANTERIOR, L.PRECO_CUSTO_LIBERADO, L.ALTERA_PRECO_CUSTO,\n"                                    \
  "       NVL(L.VENDA_LIBERADA, 1) VENDA_LIBERADA, L.LIBERADO_PRECO_FORA_ALCADA, L.PESO_MINIMO_LIBERACAO,\n"          \
  "       NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA, L.REDE, L.SEQUENCIAL_ITEM_PEDIDO\n"            \
  "  FROM NEXOR_VEN.LIBERACAO_PRECO L, NEXOR_VEN.TABELA_PRECO T, NEXOR_FIN.CLIENTE C,\n"                              \
  "       NEXOR_FIN.REPRESENTANTE R, NEXOR_VEN.ENTIDADE EC, NEXOR_VEN.ENTIDADE ER, NEXOR_VEN.PRODUTO P,\n"            \
  "       NEXOR_VEN.CONDICAO_PAGAMENTO CP\n"                                                                          \
  " WHERE T.SEQUENCIAL_TABELA_PRECO = L.SEQUENCIAL_TABELA_PRECO\n"                                                    \
  "   AND C.CODIGO_CLIENTE = L.CODIGO_CLIENTE\n"                                                                      \
  "   AND EC.ID_ENTIDADE = C.ID_ENTIDADE\n"                                                                           \
  "   AND R.CODIGO_REPRESENTANTE = L.CODIGO_REPRESENTANTE\n"                                                          \
  "   AND ER.ID_ENTIDADE = R.ID_ENTIDADE\n"                                                                           \
  "   AND P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO\n"                                                              \
  "   AND L.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO(+)\n"                                    \
  "   AND L.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"

// Completed around the columns and joins known: the outer select carries the list's markers, so
// that a title click sorts on the columns as the grid names them.
const char* const SQL_Liberacoes = "SELECT /*PRG#295*/ * FROM (\n" LIBERACOES_EMPRESA
                                   ")\n"
                                   "/* Clausula WHERE */\n"
                                   "/* Clausula ORDER BY */\n"
                                   "ORDER BY \"Data\" DESC, ID_LIBERACAO_PRECO DESC";

// Every column of the row is bound, ID_LIBERACAO_PRECO included, so the record must carry its key
// before posting; nothing in this statement generates it.
const char* const SQL_InsertLiberacao =
    "INSERT INTO NEXOR_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_CLIENTE, CODIGO_EMPRESA, CODIGO_REPRESENTANTE,\n"
    "  SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, PRECO_ANTERIOR, PRECO_LIBERADO,\n"
    "  DATA_VENCIMENTO, COMISSAO, ALTERA_COMISSAO, PRECO_CUSTO_ANTERIOR, PRECO_CUSTO_LIBERADO, ALTERA_PRECO_CUSTO,\n"
    "  VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA, PESO_MINIMO_LIBERACAO, REDE, SEQUENCIAL_ITEM_PEDIDO, USUARIO)\n"
    "VALUES (:ID_LIBERACAO_PRECO, :CODIGO_CLIENTE, :CODIGO_EMPRESA, :CODIGO_REPRESENTANTE,\n"
    "  :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_CONDICAO_PAGAMENTO, :SEQUENCIAL_PRODUTO, :PRECO_ANTERIOR, "
    ":PRECO_LIBERADO,\n"
    "  :DATA_VENCIMENTO, :COMISSAO, :ALTERA_COMISSAO, :PRECO_CUSTO_ANTERIOR, :PRECO_CUSTO_LIBERADO,\n"
    "  :ALTERA_PRECO_CUSTO, :VENDA_LIBERADA, :LIBERADO_PRECO_FORA_ALCADA, :PESO_MINIMO_LIBERACAO, :REDE,\n"
    "  :SEQUENCIAL_ITEM_PEDIDO, :USUARIO)";

// An existing release keeps its customer, agent, table, condition, product, date and table price.
const char* const SQL_ModifyLiberacao =
    "UPDATE NEXOR_VEN.LIBERACAO_PRECO\n"
    "   SET PRECO_LIBERADO = :PRECO_LIBERADO, PRECO_CUSTO_LIBERADO = :PRECO_CUSTO_LIBERADO,\n"
    "       ALTERA_PRECO_CUSTO = :ALTERA_PRECO_CUSTO, ALTERA_COMISSAO = :ALTERA_COMISSAO, COMISSAO = :COMISSAO,\n"
    "       VENDA_LIBERADA = :VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA = :LIBERADO_PRECO_FORA_ALCADA,\n"
    "       PESO_MINIMO_LIBERACAO = :PESO_MINIMO_LIBERACAO, REDE = :REDE, USUARIO = :USUARIO\n"
    " WHERE ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO";

// Deletes by the :OLD_ value of the key, the one the row had when read, so a key edited in the
// record cannot point the delete at another row.
const char* const SQL_DeleteLiberacao =
    "DELETE FROM NEXOR_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO";

// Only companies for which nexor.permissao_empresa returns 1. to_char with '09' leaves a sign
// position, so company 1 labels as "( 01) name". The outer sort is on that label, which begins
// with the code, so companies come out in code order: "( 02) Beta" sorts before "( 10) Alpha".
const char* const SQL_LiberacaoEmpresa =
    "select * from( select codigo_empresa, '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social from "
    "nexor_fis.empresa where nexor.permissao_empresa(empresa.codigo_empresa) = 1 )order by razao_social";

// No row comes back when the company has no parameters row.
const char* const SQL_LiberacaoParametros =
    "select utiliza_ordem_carregamento, consulta_sintegra, consulta_sintegra_marchant, utiliza_frete_pedido, "
    "dias_maximo_entrega, tabela_preco_descentralizada, filtro_digitacao_pedido from nexor_ven.parametros where "
    "codigo_empresa = :codigo_empresa";

// The sort sits inside the subquery so that ROWNUM <= 1 keeps the newest row after ordering.
// Applied at the same level, ROWNUM would pick a row before the sort.
const char* const SQL_UltimaLiberacao = "SELECT /*PRG#295*/ * FROM (\n" LIBERACOES_EMPRESA
                                        "   AND T.CANCELADO <> 1\n"
                                        " ORDER BY L.DATA_VENCIMENTO DESC, L.ID_LIBERACAO_PRECO DESC)\n"
                                        "WHERE ROWNUM <= 1";

// The header's price macro begins with its select list, so the tag followed by the macro makes a
// complete select.
const char* const SQL_LiberacaoPrecoTabela = "SELECT /*PRG#295*/ " PRECO_TABELA_LIBERACAO;

// Selecting from DUAL yields one row when the EXISTS holds and none otherwise. The macro gets the
// bind name, so the condition being tested comes from the parameter.
const char* const SQL_LiberacaoCondicaoTabela =
    "SELECT /*PRG#295*/ 1 FROM DUAL WHERE " LIBERACAO_CONDICAO_VALIDA_TABELA(":SEQUENCIAL_CONDICAO_PAGAMENTO");

// TRIM on both sides makes the band's user match the session USER even when either is padded. Rows
// come ordered by minimum, the order in which the bands are walked.
const char* const SQL_FaixasLiberacao =
    "SELECT L.PERCENTUAL_MINIMO, L.PERCENTUAL_MAXIMO, L.TIPO_FAIXA FROM NEXOR_VEN.FAIXA_LIBERACAO_PRECO L, "
    "NEXOR_VEN.FAIXA_LIBERACAO_PRECO_USER U WHERE L.ID_FAIXA_LIBERACAO_PRECO = U.ID_FAIXA_LIBERACAO_PRECO AND "
    "TRIM(U.USUARIO) = TRIM(USER) ORDER BY PERCENTUAL_MINIMO";

// Has no company condition of its own; the caller appends SQL_LiberacaoFiltroEmpresaTabela when
// the company's tables are its own.
const char* const SQL_LiberacaoTabelaExiste =
    "SELECT /*PRG#295*/ SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO FROM NEXOR_VEN.TABELA_PRECO WHERE "
    "NUMERO_TABELA = :NUMERO_TABELA";

// Starts with a space and AND so that it can be appended straight after an existing WHERE clause.
const char* const SQL_LiberacaoFiltroEmpresaTabela = " AND CODIGO_EMPRESA = :CODIGO_EMPRESA ";

// 'UN' is the price type for which the condition macro accepts any condition of the customer's
// situation.
const char* const SQL_LiberacaoTabelaUnica =
    "SELECT /*PRG#295*/ 1 FROM NEXOR_VEN.TABELA_PRECO TP WHERE TP.TIPO_PRECO = 'UN' AND TP.SEQUENCIAL_TABELA_PRECO = "
    ":SEQUENCIAL_TABELA_PRECO";

const char* const SQL_LiberacaoEntidade =
    "SELECT ID_ENTIDADE FROM NEXOR_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE";

// NVL turns a missing variation into 0, so such a table reads as one whose price does not vary
// with the quantity sold.
const char* const SQL_LiberacaoTabelaDigitada =
    "SELECT SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO, NVL(VARIACAO_UNIDADE_VENDIDA, 0) "
    "VARIACAO_UNIDADE_VENDIDA FROM NEXOR_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :NUMERO_TABELA";

// Agents are the entities that have a row in REPRESENTANTE.
const char* const SQL_LiberacaoPesquisaRepresentante =
    "SELECT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\" FROM NEXOR_VEN.V_ENTIDADE E, "
    "NEXOR_FIN.REPRESENTANTE R WHERE E.ID_ENTIDADE = R.ID_ENTIDADE";

// DISTINCT folds repeated rows the join can produce, for example two customer rows that share one
// entity.
const char* const SQL_LiberacaoPesquisaCliente =
    "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\", E.CPF_CNPJ "
    "\"CNPJ\" FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CLIENTE_REPRESENTANTE CR, NEXOR_VEN.V_ENTIDADE E WHERE "
    "CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND E.ID_ENTIDADE = C.ID_ENTIDADE AND CR.CODIGO_REPRESENTANTE = "
    ":CODIGO_REPRESENTANTE ORDER BY E.FANTASIA";

// With :DESCENTRALIZADA = 0 every table of the agent passes. With 1, only tables whose
// CODIGO_EMPRESA equals :CODIGO_EMPRESA pass. Cancelled tables never appear.
const char* const SQL_LiberacaoPesquisaTabela =
    "SELECT T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Descrição\" FROM NEXOR_VEN.TABELA_PRECO T, "
    "NEXOR_VEN.TABELA_PRECO_REPRESENTANTE TP WHERE TP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND "
    "TP.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND T.CANCELADO <> 1 AND (:DESCENTRALIZADA = 0 OR "
    "T.CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// The macro is given the outer row's column, so each condition is tested against the customer and
// table on its own.
const char* const SQL_LiberacaoPesquisaCondicao =
    "SELECT DISTINCT P.descricao \"Descrição\", P.Codigo_Condicao_Pagamento \"Código\" FROM "
    "NEXOR_VEN.CONDICAO_PAGAMENTO P WHERE " LIBERACAO_CONDICAO_VALIDA_TABELA("P.SEQUENCIAL_CONDICAO_PAGAMENTO");

// Only products that have a price item in the table are offered.
const char* const SQL_LiberacaoPesquisaProduto =
    "SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\" FROM NEXOR_VEN.PRODUTO P WHERE EXISTS (SELECT 1 "
    "FROM NEXOR_VEN.ITEM_PRECO IP WHERE IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND IP.SEQUENCIAL_TABELA_PRECO = "
    ":SEQUENCIAL_TABELA_PRECO)";

// NVL(C.PADRAO,0) DESC puts the customer's default table first. Tables without the flag count as 0
// and follow by number. The same :DESCENTRALIZADA rule as the agent's look-up applies.
const char* const SQL_LiberacaoTabelasCliente =
    "SELECT /*PRG#295*/ T.SEQUENCIAL_TABELA_PRECO, T.Numero_Tabela, T.Descricao, T.TIPO_QTDE_NEGOCIADA,\n"
    "       NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA, T.TIPO_PRECO\n"
    "  FROM NEXOR_FIN.CLIENTE_TABELA_PRECO C, NEXOR_VEN.TABELA_PRECO T\n"
    " WHERE T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    "   AND T.CANCELADO <> 1 AND (:DESCENTRALIZADA = 0 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA)\n"
    " ORDER BY NVL(C.PADRAO,0) DESC, T.NUMERO_TABELA";

// COUNT(1) OVER () gives every row the total number of rows, so a caller can tell whether exactly
// one table exists without running a second query.
const char* const SQL_LiberacaoTabelasRepresentante =
    "SELECT /*PRG#295*/ T.SEQUENCIAL_TABELA_PRECO, T.Numero_Tabela, T.Descricao, T.TIPO_QTDE_NEGOCIADA,\n"
    "       NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA, T.TIPO_PRECO, COUNT(1) over() qtde_tabela\n"
    "  FROM NEXOR_VEN.TABELA_PRECO_REPRESENTANTE TP, NEXOR_VEN.TABELA_PRECO T\n"
    " WHERE T.SEQUENCIAL_TABELA_PRECO = TP.SEQUENCIAL_TABELA_PRECO AND TP.CODIGO_REPRESENTANTE = "
    ":CODIGO_REPRESENTANTE\n"
    "   AND T.CANCELADO <> 1 AND (:DESCENTRALIZADA = 0 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// PRINCIPAL is the highest flag among the customer's situation rows for the condition, or 0 when
// it has none. QTDE repeats the row count on each row, as in the agent's tables.
const char* const SQL_LiberacaoCondicoesSugeridas =
    "SELECT /*PRG#295*/ P.CODIGO_CONDICAO_PAGAMENTO, P.DESCRICAO, P.SEQUENCIAL_CONDICAO_PAGAMENTO,\n"
    "       COUNT(1) OVER () QTDE,\n"
    "       NVL((SELECT MAX(S.PRINCIPAL) FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CONDICAO_SITUACAO S\n"
    "             WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    "               AND S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
    "               AND S.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO), 0) PRINCIPAL\n"
    "  FROM NEXOR_VEN.CONDICAO_PAGAMENTO P\n"
    " WHERE " LIBERACAO_CONDICAO_VALIDA_TABELA(
        "P.SEQUENCIAL_CONDICAO_PAGAMENTO") "\n ORDER BY PRINCIPAL DESC, P.CODIGO_CONDICAO_PAGAMENTO";

// Completed around the keys known. The item's own release is found whatever quantity it was made
// for; a general one only for the order's quantity (none counts as 0).
const char* const SQL_LiberacaoItemPedido =
    "SELECT /*PRG# 0263*/ L.ID_LIBERACAO_PRECO FROM NEXOR_VEN.LIBERACAO_PRECO L\n"
    " WHERE L.CODIGO_CLIENTE = :CODIGO_CLIENTE AND L.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n"
    "   AND L.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO AND L.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    "   AND L.CODIGO_EMPRESA = :CODIGO_EMPRESA AND TRUNC(L.DATA_VENCIMENTO) = TRUNC(:DATA_VENCIMENTO)\n"
    "   AND (L.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO\n"
    "        OR (L.SEQUENCIAL_ITEM_PEDIDO IS NULL\n"
    "            AND NVL(L.PESO_MINIMO_LIBERACAO, 0) = NVL(:PESO_MINIMO_LIBERACAO, 0)))\n"
    " ORDER BY L.SEQUENCIAL_ITEM_PEDIDO, L.ID_LIBERACAO_PRECO DESC";
