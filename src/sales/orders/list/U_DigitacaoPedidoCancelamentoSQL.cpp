/*
 * SQL texts of the order-cancellation dialog: the reason list, with a blank reason 0 the dialog
 * starts on and refuses, the order's link and species, the cancel block, and the order-number
 * write.
 */
#include "sales/orders/list/U_DigitacaoPedidoCancelamentoSQL.h"

// Completed around the texts known.
const char* const SQL_Motivo =
    "SELECT /*PRG# 0263*/ SEQUENCIAL_MOTIVO_CANCELAMENTO, DESCRICAO FROM NEXOR_VEN.MOTIVO_CANCELAMENTO\n"
    " WHERE SEQUENCIAL_MOTIVO_CANCELAMENTO <> 1\n"
    "UNION ALL\n"
    "SELECT 0 SEQUENCIAL_MOTIVO_CANCELAMENTO, ' ' DESCRICAO FROM DUAL\n"
    "ORDER BY 1";

// The outer join still returns an order without a species, with TIPO and TIPO_INTEGRACAO_API null.
const char* const SQL_PedidoCancelamento =
    "SELECT /*PRG# 0263*/ P.ID_LINK, P.ORDER_NUMBER_LINK, P.CARTAO_SITUACAO, E.TIPO, E.TIPO_INTEGRACAO_API\n"
    "  FROM NEXOR_VEN.PEDIDO P, NEXOR_FIN.ESPECIE_COBRANCA E\n"
    " WHERE E.ID_ESPECIE_COBRANCA (+) = P.ID_ESPECIE_COBRANCA\n"
    "   AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";

// The block commits itself, so the cancel is final before any card void starts.
const char* const SQL_CancelarPedido =
    " BEGIN /*PRG# 0263*/ \n"
    "   nexor_ven.pkg_pedido.cancelar(:sequencial_pedido, :data, :sequencial_motivo ); \n"
    "   COMMIT;  \n"
    " END;       ";

// An order number already recorded is never overwritten.
const char* const SQL_GravaOrderNumber =
    "UPDATE /*PRG# 0263*/ NEXOR_VEN.PEDIDO SET ORDER_NUMBER_LINK = :ORDER_NUMBER_LINK\n"
    " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND ORDER_NUMBER_LINK IS NULL";
