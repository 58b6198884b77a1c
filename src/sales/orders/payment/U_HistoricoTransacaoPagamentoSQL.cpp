#include "sales/orders/payment/U_HistoricoTransacaoPagamentoSQL.h"

// Status 8 is a chargeback; a status the acquirer's answers never give (or none) stays empty
// rather than pass for a chargeback. Rows of one moment keep the order they were written in.
const char* const SQL_HistoricoTransacaoPagamento =
    "SELECT DECODE(HTC.OPERACAO, 'A', 'Pré-Autorização Crédito', 'C', 'Cancelamento', 'P', 'Consulta "
    "Pré-Autorização', 'F', 'Consulta Faturamento', 'V', 'Captura de Valor') OPERACAO ,HTC.DATA ,HTC.DATA_EVENTO "
    ",HTC.VIGENCIA_AUTORIZACAO ,HTC.VALOR ,DECODE(HTC.STATUS, 1, 'Pendente', 2, 'Pago', 3, 'Negado', 4, 'Expirado', "
    "'5', 'Cancelado', 6, 'Não Finalizado', 7, 'Autorizado', 8, 'Chargeback') STATUS ,M.SIGNIFICADO MOTIVO FROM "
    "NEXOR_VEN.HISTORICO_TRANSACAO_CARTAO HTC ,NEXOR_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO M WHERE HTC.MOTIVO = "
    "M.CODIGO_RESPOSTA(+) AND HTC.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ORDER BY HTC.DATA, HTC.DATA_EVENTO ASC, "
    "HTC.ID_HISTORICO_TRANSACAO_CARTAO";
