/*
 * Holds the SQL of the bulk price release grid and of the default product list as constant
 * strings, several assembled at compile time from macros so that the header key and the table
 * filter read the same in every statement that uses them. A release is keyed by company, agent,
 * customer, table, condition (0 stands for none and is matched through NVL) and a period whose two
 * ends must both fall inside the release's own range. Each statement here that reads, updates or
 * deletes release rows leaves out those tied to an order item. All values come in as named
 * parameters.
 */
#include "sales/orders/prices/U_LiberacaoPrecoProdutoSQL.h"

#include "sales/orders/prices/U_LiberacaoPrecoSQL.h"

// Groups by TIPO_FAIXA, so a user linked to several bands of one type gets a single row from the
// lowest minimum to the highest maximum; e.g. percentage bands 0–5 and 3–12 become one row 0–12.
// USER is the session user, and both sides are trimmed so padding in the stored name does not
// break the match. A user with no linked band gets no row.
const char* const SQL_FaixasUsuario =
    "SELECT /*PRG #6575*/ MIN(L.PERCENTUAL_MINIMO) PERCENTUAL_MINIMO,\n"
    "MAX(L.PERCENTUAL_MAXIMO) PERCENTUAL_MAXIMO, L.TIPO_FAIXA\n"
    "  FROM NEXOR_VEN.FAIXA_LIBERACAO_PRECO L, NEXOR_VEN.FAIXA_LIBERACAO_PRECO_USER U\n"
    " WHERE U.ID_FAIXA_LIBERACAO_PRECO = L.ID_FAIXA_LIBERACAO_PRECO\n"
    "   AND TRIM(U.USUARIO) = TRIM(USER)\n"
    "GROUP BY L.TIPO_FAIXA\n"
    "ORDER BY PERCENTUAL_MINIMO";

// NVL turns an unset permission into 0, but a session user with no FUNCIONARIO row gets no row at
// all rather than a 0.
const char* const SQL_PermissaoUsuario =
    "SELECT /*PRG #6575*/ NVL(PERMITE_PREC_FORA_FX_LIBERACAO, 0) PERMITE_PREC_FORA_FX_LIBERACAO\n"
    "  FROM NEXOR_RH.FUNCIONARIO WHERE USERNAME = TRIM(USER)";

// Completed around the rules known. The period condition: the release covers both ends of the
// header's period. The releasing user is written as the record editor writes it, so the list
// shows who released.
const char* const SQL_Atualiza =
    "BEGIN /*PRG #6575*/\n"
    "  IF :preco_liberado <> 0 THEN\n"
    "    UPDATE nexor_ven.liberacao_preco\n"
    "       SET preco_anterior = :preco_anterior, preco_liberado = :preco_liberado,\n"
    "           peso_minimo_liberacao = decode(:rede, 1, null, :peso_minimo_liberacao),\n"
    "           data_vencimento = :data_vencimento, data_vencimento_final = :data_vencimento_final,\n"
    "           comissao = :comissao, altera_comissao = :altera_comissao, rede = :rede,\n"
    "           venda_liberada = :venda_liberada, liberado_preco_fora_alcada = :liberado_preco_fora_alcada,\n"
    "           usuario = USER\n"
    "     WHERE sequencial_produto = :sequencial_produto\n"
    "       AND codigo_empresa = :codigo_empresa\n"
    "       AND codigo_representante = :codigo_representante\n"
    "       AND codigo_cliente = :codigo_cliente\n"
    "       AND sequencial_tabela_preco = :sequencial_tabela_preco\n"
    "       AND NVL(sequencial_condicao_pagamento, 0) = :sequencial_condicao_pagamento\n"
    "       AND :data_vencimento BETWEEN data_vencimento AND NVL(data_vencimento_final, data_vencimento)\n"
    "       AND :data_vencimento_final BETWEEN data_vencimento AND NVL(data_vencimento_final, data_vencimento)\n"
    "       AND sequencial_item_pedido IS NULL;\n"
    "    IF SQL%NOTFOUND THEN\n"
    "      INSERT INTO nexor_ven.liberacao_preco (id_liberacao_preco, codigo_cliente, codigo_empresa,\n"
    "        codigo_representante, sequencial_tabela_preco, sequencial_condicao_pagamento, sequencial_produto,\n"
    "        preco_anterior, preco_liberado, peso_minimo_liberacao, data_vencimento, data_vencimento_final,\n"
    "        comissao, altera_comissao, rede, venda_liberada, liberado_preco_fora_alcada, usuario)\n"
    "      VALUES (:id_liberacao_preco, :codigo_cliente, :codigo_empresa, :codigo_representante,\n"
    "        :sequencial_tabela_preco,\n"
    "        decode(:sequencial_condicao_pagamento, 0, NULL, :sequencial_condicao_pagamento),\n"
    "        :sequencial_produto, :preco_anterior, :preco_liberado, decode(:rede, 1, null, :peso_minimo_liberacao),\n"
    "        :data_vencimento, :data_vencimento_final, :comissao, :altera_comissao, :rede, :venda_liberada,\n"
    "        :liberado_preco_fora_alcada, USER);\n"
    "    END IF;\n"
    "  END IF;\n"
    "  COMMIT;\n"
    "END;";

// Uses the same key as the update in SQL_Atualiza, so what the grid writes for a header it can
// also remove. Condition 0 matches releases stored with a NULL condition, and a release is hit
// only when both :data_vencimento and :data_vencimento_final fall within its range, a NULL final
// date standing for its start date. E.g. a release of 1 to 31 March is deleted for a header of 5
// to 20 March, not for 25 March to 5 April. Every matching release is deleted.
const char* const SQL_ExcluiLiberacoes =
    "DELETE /*PRG #6575*/ FROM nexor_ven.liberacao_preco\n"
    " WHERE codigo_empresa = :codigo_empresa\n"
    "   AND codigo_cliente = :codigo_cliente\n"
    "   AND codigo_representante = :codigo_representante\n"
    "   AND sequencial_tabela_preco = :sequencial_tabela_preco\n"
    "   AND NVL(sequencial_condicao_pagamento, 0) = :sequencial_condicao_pagamento\n"
    "   AND sequencial_produto = :sequencial_produto\n"
    "   AND :data_vencimento BETWEEN data_vencimento AND NVL(data_vencimento_final, data_vencimento)\n"
    "   AND :data_vencimento_final BETWEEN data_vencimento AND NVL(data_vencimento_final, data_vencimento)\n"
    "   AND sequencial_item_pedido IS NULL";

// The inner join drops list entries whose product row is absent; ORDEM is the same expression the
// grid sorts by.
const char* const SQL_ProdutosPadrao =
    "SELECT /*PRG #6575*/ P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO,\n"
    "       TO_NUMBER(SUBSTR(NEXOR.SO_NUMERO(P.CODIGO_PRODUTO), 1, 50)) ORDEM\n"
    "  FROM NEXOR_VEN.LIBERACAO_PRECO_PRODUTO LP, NEXOR_VEN.PRODUTO P\n"
    " WHERE P.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO\n"
    " ORDER BY ORDEM";

// NOT EXISTS keeps each product with no entry in liberacao_preco_produto; the quoted aliases name
// the result's columns.
const char* const SQL_PesquisaProdutoForaPadrao =
    "SELECT /*PRG #6575*/ p.codigo_produto as \"Código\", p.descricao as \"Descrição\"\n"
    "  FROM nexor_ven.produto p\n"
    " WHERE NOT EXISTS (SELECT 1 FROM nexor_ven.liberacao_preco_produto lp\n"
    "                    WHERE lp.sequencial_produto = p.sequencial_produto)";

// Inserts one entry per product row whose code matches, each with its own sequence value: an
// unknown code inserts nothing, and the statement does not look for an entry already present.
const char* const SQL_InsereProdutoPadrao =
    "INSERT INTO nexor_ven.liberacao_preco_produto(id_liberacao_preco_produto, sequencial_produto)\n"
    "SELECT /*PRG #6575*/ nexor_ven.sq_liberacao_preco_produto.nextval, sequencial_produto\n"
    "  FROM nexor_ven.produto WHERE codigo_produto = :codigo_produto";

// Removes every entry of the product, duplicates included.
const char* const SQL_ExcluiProdutoPadrao =
    "DELETE /*PRG #6575*/ nexor_ven.liberacao_preco_produto WHERE sequencial_produto = :sequencial_produto";

// --- the bulk grid ------------------------------------------------------------------------------

const char* const SQL_PlanilhaEmpresa =
    "SELECT /*PRG #6575*/ * FROM (\n"
    "SELECT E.CODIGO_EMPRESA, '(' || TRIM(TO_CHAR(E.CODIGO_EMPRESA, '09')) || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL\n"
    "  FROM NEXOR_FIS.EMPRESA E JOIN NEXOR.EMPRESAS_PERMITIDAS EP ON EP.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
    "UNION ALL\n"
    "SELECT 0 CODIGO_EMPRESA, '<Todas>' RAZAO_SOCIAL FROM DUAL)\n"
    "ORDER BY RAZAO_SOCIAL";

// A company with no PARAMETROS row gives no row.
const char* const SQL_PlanilhaParametros =
    "SELECT /*PRG #6575*/ LIBERAR_PRECO_ACORDO_QTDE_NEG FROM NEXOR_VEN.PARAMETROS WHERE CODIGO_EMPRESA = "
    ":codigo_empresa";

// Turns the typed code into the ID_ENTIDADE that REPRESENTANTE and CLIENTE join on; an unknown
// code gives no row.
const char* const SQL_PlanilhaEntidade =
    "SELECT /*PRG #6575*/ ID_ENTIDADE, FANTASIA FROM NEXOR_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE";

// A release `l` of the header. Releases made for an order item are not the header's: the grid
// neither shows nor writes them.
#define PLANILHA_LIBERACAO_DO_CABECALHO(l)                                                              \
  "       " l ".CODIGO_EMPRESA = :empresa AND " l                                                       \
  ".CODIGO_REPRESENTANTE = :representante\n"                                                            \
  "   AND " l ".CODIGO_CLIENTE = :cliente AND " l                                                       \
  ".SEQUENCIAL_TABELA_PRECO = :tabela_preco\n"                                                          \
  "   AND NVL(" l                                                                                       \
  ".SEQUENCIAL_CONDICAO_PAGAMENTO, 0) = :condicao_pagamento\n"                                          \
  "   AND :data_vencimento BETWEEN " l ".DATA_VENCIMENTO AND NVL(" l ".DATA_VENCIMENTO_FINAL, " l       \
  ".DATA_VENCIMENTO)\n"                                                                                 \
  "   AND :data_vencimento_final BETWEEN " l ".DATA_VENCIMENTO AND NVL(" l ".DATA_VENCIMENTO_FINAL, " l \
  ".DATA_VENCIMENTO)\n"                                                                                 \
  "   AND " l ".SEQUENCIAL_ITEM_PEDIDO IS NULL\n"

// ORDEM is a number taken from NEXOR.SO_NUMERO of the product code, cut to 50 characters; the grid
// sorts by it and then by the code itself, which breaks ties.
#define PLANILHA_ORDEM "TO_NUMBER(SUBSTR(NEXOR.SO_NUMERO(P.CODIGO_PRODUTO), 1, 50)) ORDEM"
// True for a product on the default list; SQL_PlanilhaProdutos uses it as is for the first set and
// behind NOT for the third, so no product falls in both.
#define PLANILHA_PADRAO \
  "EXISTS (SELECT 1 FROM NEXOR_VEN.LIBERACAO_PRECO_PRODUTO LP WHERE LP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)"

// Completed around the rules known: the three sets of rows, joined by UNION ALL. A release without
// a forced-sale flag forces the sale, as pricing reads it.
#define PLANILHA_COM_LIBERACAO(padrao, existe) \
  "SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, " PLANILHA_ORDEM ", P.DESCRICAO,\n"                        \
  "       MIN(L.PRECO_ANTERIOR) PRECO_ANTERIOR, MIN(L.PRECO_LIBERADO) PRECO_LIBERADO,\n"                     \
  "       MAX(L.ALTERA_COMISSAO) ALTERA_COMISSAO, MAX(L.COMISSAO) COMISSAO,\n"                               \
  "       MAX(L.PESO_MINIMO_LIBERACAO) PESO_MINIMO_LIBERACAO, L.SEQUENCIAL_CONDICAO_PAGAMENTO,\n"            \
  "       NVL(L.VENDA_LIBERADA, 1) VENDA_LIBERADA, " padrao " PADRAO\n"                                      \
  "  FROM NEXOR_VEN.LIBERACAO_PRECO L, NEXOR_VEN.PRODUTO P\n"                                                \
  " WHERE P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO AND " existe PLANILHA_PADRAO "\n"                      \
  "   AND " PLANILHA_LIBERACAO_DO_CABECALHO("L")                                                             \
  " GROUP BY P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, L.SEQUENCIAL_CONDICAO_PAGAMENTO,\n"        \
  "       NVL(L.VENDA_LIBERADA, 1)\n"

// UNION ALL matches columns by position, so the three sets must keep the same twelve columns in
// the same order: product, code, ORDEM, description, previous price, released price, commission
// flag, commission, minimum weight, condition, sale flag, PADRAO. Sets one and three group a
// product's releases by condition and by NVL(VENDA_LIBERADA, 1), so releases differing there give
// one row per pair, each with the lowest prices and the highest commission and weight. Set two
// gives each default product lacking a header release at PRECO_MINIMO, with PRECO_LIBERADO 0.
const char* const SQL_PlanilhaProdutos =
    "SELECT /*PRG #6575*/ X.* FROM (\n" PLANILHA_COM_LIBERACAO("1", "")
    "UNION ALL\n"
    "SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, " PLANILHA_ORDEM ", P.DESCRICAO,\n"
    "       NEXOR_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(:tabela_preco, P.SEQUENCIAL_PRODUTO, :empresa, :cliente,\n"
    "         :condicao_pagamento, :data_vencimento, P.SEQUENCIAL_LINHA,\n"
    "         (SELECT C.SEQUENCIAL_REGIAO_VENDA FROM NEXOR_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :cliente),\n"
    "         :representante) PRECO_ANTERIOR,\n"
    "       0 PRECO_LIBERADO, 0 ALTERA_COMISSAO, 0 COMISSAO, 0 PESO_MINIMO_LIBERACAO,\n"
    "       0 SEQUENCIAL_CONDICAO_PAGAMENTO, 0 VENDA_LIBERADA, 1 PADRAO\n"
    "  FROM NEXOR_VEN.PRODUTO P\n"
    " WHERE " PLANILHA_PADRAO "\n"
    "   AND NOT EXISTS (SELECT 1 FROM NEXOR_VEN.LIBERACAO_PRECO L\n"
    "                    WHERE L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND\n" PLANILHA_LIBERACAO_DO_CABECALHO("L")
    "                  )\n"
    "UNION ALL\n" PLANILHA_COM_LIBERACAO("0", "NOT ")
    ") X\n"
    "ORDER BY X.ORDEM, X.CODIGO_PRODUTO";

// Only live links count: DATA_EXCLUSAO and USUARIO_EXCLUSAO must both be NULL. DISTINCT folds an
// agent linked more than once into one row.
const char* const SQL_PlanilhaRepresentantesCliente =
    "SELECT /*PRG #6575*/ DISTINCT E.CODIGO_ENTIDADE\n"
    "  FROM NEXOR_FIN.REPRESENTANTE R, NEXOR_FIN.CLIENTE_REPRESENTANTE CR, NEXOR_VEN.ENTIDADE E\n"
    " WHERE CR.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    "   AND R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE\n"
    "   AND E.ID_ENTIDADE = R.ID_ENTIDADE\n"
    "   AND CR.DATA_EXCLUSAO IS NULL\n"
    "   AND CR.USUARIO_EXCLUSAO IS NULL\n"
    " ORDER BY E.CODIGO_ENTIDADE DESC";

// The tables of agent `r` in the company; the first by number is the one the header takes.
#define PLANILHA_TABELAS_REPRESENTANTE                                         \
  "  FROM NEXOR_VEN.TABELA_PRECO T, NEXOR_VEN.TABELA_PRECO_REPRESENTANTE TP\n" \
  " WHERE TP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"            \
  "   AND TP.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n"                   \
  "   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"                                \
  "   AND T.CANCELADO <> 1\n"

// Through PLANILHA_TABELAS_REPRESENTANTE, CANCELADO <> 1 also drops a table whose CANCELADO is
// NULL, since a comparison with NULL is never true.
const char* const SQL_PlanilhaTabelasRepresentante =
    "SELECT /*PRG #6575*/ T.NUMERO_TABELA, T.DESCRICAO\n" PLANILHA_TABELAS_REPRESENTANTE " ORDER BY T.NUMERO_TABELA";

// Matches the number within the company; an unset VARIACAO_UNIDADE_VENDIDA comes back as 0, so
// callers compare it with 1 without a NULL case. An unknown number gives no row.
const char* const SQL_PlanilhaTabela =
    "SELECT /*PRG #6575*/ SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO, NVL(VARIACAO_UNIDADE_VENDIDA, 0) "
    "VARIACAO_UNIDADE_VENDIDA\n"
    "  FROM NEXOR_VEN.TABELA_PRECO WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND NUMERO_TABELA = :NUMERO_TABELA";

// Follows the customer's own SEQUENCIAL_TABELA_PRECO; a customer without one, or whose table is
// cancelled or has CANCELADO NULL, gives no row.
const char* const SQL_PlanilhaTabelaCliente =
    "SELECT /*PRG #6575*/ T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO,\n"
    "       NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA\n"
    "  FROM NEXOR_FIN.CLIENTE C, NEXOR_VEN.TABELA_PRECO T\n"
    " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    "   AND T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO\n"
    "   AND T.CANCELADO <> 1";

// NVL(PRINCIPAL, 0) DESC puts a condition marked main ahead of unmarked ones; ties go by code.
// E.g. codes 30 (main) and 10 come back as 30, 10.
const char* const SQL_PlanilhaCondicaoCliente =
    "SELECT /*PRG #6575*/ CP.CODIGO_CONDICAO_PAGAMENTO\n"
    "  FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CONDICAO_SITUACAO CS, NEXOR_VEN.CONDICAO_PAGAMENTO CP\n"
    " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    "   AND CS.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
    "   AND CP.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
    " ORDER BY NVL(CS.PRINCIPAL, 0) DESC, CP.CODIGO_CONDICAO_PAGAMENTO";

// The condition `c` is valid for the table by the table's price type: in its condition list
// ('CA'), priced for it ('CO'), or any ('UN').
#define PLANILHA_CONDICAO_DA_TABELA(c)                                                            \
  "EXISTS (SELECT 1 FROM NEXOR_VEN.TABELA_PRECO T, NEXOR_VEN.TABELA_PRECO_CONDICAO TC\n"          \
  "         WHERE T.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO AND T.TIPO_PRECO = 'CA'\n" \
  "           AND TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"                       \
  "           AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = " c                                          \
  "\n"                                                                                            \
  "        UNION\n"                                                                               \
  "        SELECT 1 FROM NEXOR_VEN.TABELA_PRECO T, NEXOR_VEN.ITEM_PRECO I\n"                      \
  "         WHERE T.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO AND T.TIPO_PRECO = 'CO'\n" \
  "           AND I.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"                        \
  "           AND I.SEQUENCIAL_CONDICAO_PAGAMENTO = " c                                           \
  "\n"                                                                                            \
  "        UNION\n"                                                                               \
  "        SELECT 1 FROM NEXOR_VEN.TABELA_PRECO T\n"                                              \
  "         WHERE T.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO AND T.TIPO_PRECO = 'UN')"

// Any row means the condition passes; LIBERACAO_CONDICAO_VALIDA_TABELA receives the bound
// :SEQUENCIAL_CONDICAO_PAGAMENTO as its condition.
const char* const SQL_PlanilhaCondicaoTabela =
    "SELECT /*PRG #6575*/ 1 FROM DUAL WHERE " LIBERACAO_CONDICAO_VALIDA_TABELA(":SEQUENCIAL_CONDICAO_PAGAMENTO");

const char* const SQL_PlanilhaPrecoTabela = "SELECT /*PRG #6575*/ " PRECO_TABELA_LIBERACAO;

// PRECO_ANTERIOR is PKG_TABELA_PRECO.PRECO_MINIMO for the typed code under the header, with the
// customer's sale region read in a scalar subquery; an unknown code gives no row.
const char* const SQL_PlanilhaProdutoLinha =
    "SELECT /*PRG #6575*/ P.SEQUENCIAL_PRODUTO, P.DESCRICAO,\n"
    "       NEXOR_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(:tabela_preco, P.SEQUENCIAL_PRODUTO, :empresa, :cliente,\n"
    "         :condicao_pagamento, :data_vencimento, P.SEQUENCIAL_LINHA,\n"
    "         (SELECT C.SEQUENCIAL_REGIAO_VENDA FROM NEXOR_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :cliente))\n"
    "         PRECO_ANTERIOR\n"
    "  FROM NEXOR_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :codigo_produto";

// The shared select list of the agent and customer look-ups; DISTINCT folds an entity reached
// through several links.
#define PLANILHA_ENTIDADES_LIGADAS                                                                      \
  "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\",\n" \
  "       E.CPF_CNPJ \"CNPJ\"\n"

// Joins through REPRESENTANTE, so it lists the entities of the customer's agents, not the
// customer's own.
const char* const SQL_PlanilhaPesquisaRepresentante = PLANILHA_ENTIDADES_LIGADAS
    "  FROM NEXOR_FIN.REPRESENTANTE R, NEXOR_FIN.CLIENTE_REPRESENTANTE CR, NEXOR_VEN.V_ENTIDADE E\n"
    " WHERE CR.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    "   AND R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE\n"
    "   AND E.ID_ENTIDADE = R.ID_ENTIDADE\n"
    "   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n"
    " ORDER BY E.FANTASIA";

// Binds no parameter: every customer with at least one live agent link, once each.
const char* const SQL_PlanilhaPesquisaCliente = PLANILHA_ENTIDADES_LIGADAS
    "  FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CLIENTE_REPRESENTANTE CR, NEXOR_VEN.V_ENTIDADE E\n"
    " WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
    "   AND E.ID_ENTIDADE = C.ID_ENTIDADE\n"
    "   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n"
    " ORDER BY E.FANTASIA";

const char* const SQL_PlanilhaPesquisaTabela =
    "SELECT /*PRG #6575*/ T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Descrição\"\n" PLANILHA_TABELAS_REPRESENTANTE
    " ORDER BY T.NUMERO_TABELA";

// A condition is listed only when it belongs to the customer's situation and
// PLANILHA_CONDICAO_DA_TABELA finds it valid: a 'CA' table needs it in TABELA_PRECO_CONDICAO, a
// 'CO' table needs an ITEM_PRECO carrying it, a 'UN' table takes any, and a table of another type
// takes none.
const char* const SQL_PlanilhaPesquisaCondicao =
    "SELECT /*PRG #6575*/ DISTINCT P.DESCRICAO \"Descrição\", P.CODIGO_CONDICAO_PAGAMENTO \"Código\"\n"
    "  FROM NEXOR_VEN.CONDICAO_PAGAMENTO P, NEXOR_FIN.CLIENTE C, NEXOR_FIN.CONDICAO_SITUACAO CS\n"
    " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    "   AND CS.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
    "   AND P.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
    "   AND " PLANILHA_CONDICAO_DA_TABELA("P.SEQUENCIAL_CONDICAO_PAGAMENTO");
