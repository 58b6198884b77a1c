#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoSQL.h"

// Completed around the system's own lines: the declaration, the IF and the block's end.
const char* const SQL_FechaPedido =
    "DECLARE V_ERRO VARCHAR2(250); BEGIN V_ERRO ::= NEXOR_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO); IF V_ERRO "
    "IS NOT NULL THEN RAISE_APPLICATION_ERROR(-20001, V_ERRO); END IF; UPDATE NEXOR_VEN.PEDIDO SET FECHADO = 1, "
    "REVALIDAR_PEDIDO = 0 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; "
    "NEXOR_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(:SEQUENCIAL_PEDIDO); COMMIT; END;";

// Ours: the close block's first lines, raising the same error.
const char* const SQL_ValidaPedido =
    "DECLARE V_ERRO VARCHAR2(250); BEGIN V_ERRO ::= NEXOR_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO); IF V_ERRO "
    "IS NOT NULL THEN RAISE_APPLICATION_ERROR(-20001, V_ERRO); END IF; END;";

// Ours.
const char* const SQL_QuantidadePrevistaFechamento =
    "UPDATE /*PRG#270*/ NEXOR_VEN.PEDIDO SET QUANTIDADE_PREVISTA = :QUANTIDADE_PREVISTA\n"
    " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";

// Ours.
const char* const SQL_SituacaoGravadaPedido =
    "SELECT /*PRG#270*/ NVL(P.FECHADO, 0) FECHADO, P.REVALIDAR_PEDIDO, P.SITUACAO, P.DATA_CANCELAMENTO,\n"
    " P.SEQUENCIAL_MOTIVO_CANCELAMENTO, P.QUANTIDADE_PREVISTA, P.SEQUENCIAL_ROMANEIO, P.CARTAO_SITUACAO\n"
    "  FROM NEXOR_VEN.PEDIDO P\n"
    " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";

// Completed: the system's select list and table, the user's row.
const char* const SQL_PermiteReabrirPedido =
    "SELECT PERMITE_REABRIR_PEDIDO    FROM NEXOR_RH.FUNCIONARIO WHERE USERNAME = USER";

// Completed: the key.
const char* const SQL_TransferenciaPedido =
    "select 1   \n"
    "  from nexor_pcp.ordem_transferencia  \n"
    " where transf_sequencial_pedido = :sequencial_pedido";

// Ours.
const char* const SQL_RomaneioPedido =
    "select /*PRG#270*/ r.placa_veiculo, r.numero_lacre\n"
    "  from nexor_ven.pedido p, nexor_ven.romaneio r\n"
    " where p.sequencial_pedido = :sequencial_pedido\n"
    "   and r.sequencial_romaneio = p.sequencial_romaneio";

// Completed around the system's lines: the SET list and the key.
const char* const SQL_ReabrePedidoDistribuicao =
    "begin \n"
    " UPDATE NEXOR_VEN.PEDIDO PE \n"
    "    SET PE.SITUACAO = 'A', PE.DATA_CANCELAMENTO = NULL, PE.SEQUENCIAL_MOTIVO_CANCELAMENTO = NULL, PE.FECHADO = 0\n"
    "  WHERE PE.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
    " NEXOR_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE(:SEQUENCIAL_PEDIDO);\n"
    "commit;\n"
    "end;";

// Completed: the system says only that it sets FECHADO = 0 and commits.
const char* const SQL_ReabrePedido =
    "BEGIN UPDATE NEXOR_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; COMMIT; END;";

const char* const SQL_RevalidarPedido =
    " UPDATE NEXOR_VEN.PEDIDO                SET REVALIDAR_PEDIDO = 1          WHERE SEQUENCIAL_PEDIDO = :PEDIDO ";

const char* const SQL_PedidosDistribuicao =
    "SELECT 1 FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO_ORIGEM = :SEQUENCIAL_PEDIDO";

// Ours.
const char* const SQL_PedidoGravado =
    "SELECT /*PRG#270*/ P.* FROM NEXOR_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";
