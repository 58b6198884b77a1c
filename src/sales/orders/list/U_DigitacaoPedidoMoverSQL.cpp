#include "sales/orders/list/U_DigitacaoPedidoMoverSQL.h"

// Completed around the texts known: the list of allowed companies minus the origin.
const char* const SQL_EmpresaDestino =
    "SELECT /*PRG# 0263*/ E.CODIGO_EMPRESA, '(' || TRIM(TO_CHAR(E.CODIGO_EMPRESA, '09')) || ') ' || E.RAZAO_SOCIAL"
    " RAZAO_SOCIAL\n"
    "FROM NEXOR_FIS.EMPRESA E\n"
    " JOIN NEXOR.EMPRESAS_PERMITIDAS EP ON EP.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
    "WHERE E.CODIGO_EMPRESA <> :CODIGO_EMPRESA_ORIGEM\n"
    "ORDER BY 2";

const char* const SQL_MoverPedidoEmpresa =
    " BEGIN \n"
    "   NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(:SEQUENCIAL_PEDIDO_ORIGEM, :CODIGO_EMPRESA_DESTINO); \n"
    "   COMMIT;  \n"
    " END;       ";
