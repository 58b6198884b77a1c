/*
 * Defines the query that reads a charging species' type and integration settings by id.
 */
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePagamentoSQL.h"

const char* const SQL_EspecieCobrancaIntegracao =
    "SELECT E.TIPO, E.ID_INTEGRACAO_API, E.TIPO_INTEGRACAO_API, E.ID_AUTO_TEXTO_INTEGRACAO FROM "
    "NEXOR_FIN.ESPECIE_COBRANCA E WHERE E.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA";
