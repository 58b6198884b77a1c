/*
 * Holds the order list's manifest queries as fixed texts with named parameters.
 * SQL_ClienteInadimplente unions open, overdue receivables of charging types CO and CA with open
 * post-dated cheques that have a movement of type 2 carrying a return reason. It then joins the
 * company's sales parameters, so only companies with VALIDA_CLIENTE_DEV_ROMANEIO = 1 return rows,
 * ordered by due date.
 */
#include "sales/stock_and_manifests/U_GeraRomaneioPedidoSQL.h"

// Takes no parameter: it matches USERNAME against the database session's own user. A login with no
// employee row returns no rows, and the caller then denies permission.
const char* const SQL_PermiteGerarRomaneio =
    "SELECT /*PRG# 0263*/ PERMITE_GERAR_ROM_TELA_PEDIDO FROM NEXOR_RH.FUNCIONARIO WHERE USERNAME = USER";

// GROUP BY, not COUNT(DISTINCT): orders without a modality are a modality of their own.
const char* const SQL_ModalidadesFreteRomaneio =
    "SELECT /*PRG# 0263*/ P.CODIGO_MODALIDADE_FRETE FROM NEXOR_VEN.PEDIDO P\n"
    "WHERE P.SEQUENCIAL_ROMANEIO = :sequencial_romaneio\n"
    "GROUP BY P.CODIGO_MODALIDADE_FRETE";

// Completed around the named tables and conditions.
const char* const SQL_ClienteInadimplente =
    "SELECT /*PRG# 0263*/ D.NUMERO_TITULO, D.DATA_VENCIMENTO, E.RAZAO_SOCIAL NOME_EMPRESA\n"
    "FROM (SELECT TR.NUMERO_TITULO, TR.DATA_VENCIMENTO, TR.CODIGO_EMPRESA_LOCAL CODIGO_EMPRESA\n"
    "        FROM NEXOR_FIN.TITULO_RECEBER TR, NEXOR_FIN.ESPECIE_COBRANCA EC\n"
    "       WHERE EC.ID_ESPECIE_COBRANCA = TR.ID_ESPECIE_COBRANCA\n"
    "         AND EC.TIPO IN ('CO', 'CA')\n"
    "         AND TR.DATA_BAIXA IS NULL\n"
    "         AND TR.DATA_VENCIMENTO < TRUNC(SYSDATE)\n"
    "         AND TR.CODIGO_EMPRESA_LOCAL = :codigo_empresa\n"
    "         AND TR.CODIGO_CLIENTE = :codigo_cliente\n"
    "      UNION ALL\n"
    "      SELECT CP.NUMERO_CHEQUE, CP.DATA_VENCIMENTO, CP.CODIGO_EMPRESA\n"
    "        FROM NEXOR_FIN.CHEQUE_PRE CP\n"
    "       WHERE CP.DATA_BAIXA IS NULL\n"
    "         AND CP.CODIGO_EMPRESA = :codigo_empresa\n"
    "         AND CP.CODIGO_CLIENTE = :codigo_cliente\n"
    "         AND EXISTS (SELECT 1 FROM NEXOR_FIN.MOVIMENTO_CHEQUE_PRE M, NEXOR_FIN.MOTIVO_DEVOLUCAO MD\n"
    "                      WHERE M.SEQUENCIAL_CHEQUE_PRE = CP.SEQUENCIAL_CHEQUE_PRE\n"
    "                        AND M.TIPO = 2\n"
    "                        AND MD.CODIGO_MOTIVO_DEVOLUCAO = M.CODIGO_MOTIVO_DEVOLUCAO)) D,\n"
    "     NEXOR_FIS.EMPRESA E, NEXOR_VEN.PARAMETROS PR\n"
    "WHERE E.CODIGO_EMPRESA = D.CODIGO_EMPRESA\n"
    "  AND PR.CODIGO_EMPRESA = D.CODIGO_EMPRESA\n"
    "  AND PR.VALIDA_CLIENTE_DEV_ROMANEIO = 1\n"
    "ORDER BY D.DATA_VENCIMENTO";
