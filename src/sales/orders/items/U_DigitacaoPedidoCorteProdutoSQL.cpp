#include "sales/orders/items/U_DigitacaoPedidoCorteProdutoSQL.h"

// Completed around the texts known. What was recovered of the earlier cuts stays recovered: a new
// cut adds to the cut total and must not make them recoverable again.
const char* const SQL_CortaProduto =
    "BEGIN\n"
    "UPDATE /*PRG #8960*/ NEXOR_VEN.ITEM_PEDIDO SET\n"
    "QUANTIDADE = :QUANTIDADE\n"
    "WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO;\n"
    "NEXOR.PKG_RPL.ENABLE_REPLICATION_MODE;\n"
    "BEGIN\n"
    "UPDATE NEXOR_VEN.ITEM_PEDIDO SET QUANTIDADE_RESGATADA = NVL(QUANTIDADE_RESGATADA, 0), DATA_CORTE = SYSDATE,\n"
    "USUARIO_CORTE = USER, QUANTIDADE_CORTE = :QUANTIDADE_CORTE, JUSTIFICATIVA_CORTE = :JUSTIFICATIVA_CORTE,\n"
    "EXPEDIDO = DECODE(:QUANTIDADE, 0, 1, 0)\n"
    "WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO;\n"
    "EXCEPTION WHEN OTHERS THEN NEXOR.PKG_RPL.DISABLE_REPLICATION_MODE; RAISE;\n"
    "END;\n"
    "NEXOR.PKG_RPL.DISABLE_REPLICATION_MODE;\n"
    "COMMIT;\n"
    "END;";
