#pragma once
// The statements of the card-payment answers.

// An approved card status is kept when a link is created, updated or queried again: a paid
// order never goes back to awaiting approval.
// Parameters: :ID_LINK, :URL_LINK, :CARTAO_SITUACAO, :SITUACAO, :SEQUENCIAL_PEDIDO, :OPERACAO, :DATA, :DATA_EVENTO,
// :VIGENCIA_AUTORIZACAO, :VALOR, :STATUS.
extern const char* const SQL_RetornoLink;
// The call that queues the link's notification, inside the link's block.
// Parameters: :SEQUENCIAL_PEDIDO.
extern const char* const SQL_NotificacaoLink;
// The end of the link's block.
extern const char* const SQL_FimBloco;
// The link's payment: its order number, situation and card status, and a history row, in replication mode, committed.
// Parameters: :ORDER_NUMBER_LINK, :SITUACAO, :CARTAO_SITUACAO, :DATA_ALTERACAO, :SEQUENCIAL_PEDIDO, :OPERACAO, :DATA,
// :DATA_EVENTO, :VIGENCIA_AUTORIZACAO, :VALOR, :STATUS, :URL_LINK.
extern const char* const SQL_RetornoPagamentoLink;
// Leaves replication mode after a failed block.
extern const char* const SQL_DesligaReplicacao;
// The card status of a payment queried by order number, and a history row.
// Parameters: :CARTAO_SITUACAO, :SEQUENCIAL_PEDIDO, :OPERACAO, :DATA, :DATA_EVENTO, :VIGENCIA_AUTORIZACAO, :VALOR,
// :STATUS, :BANDEIRA, :CODIGO_AUTORIZACAO.
extern const char* const SQL_RetornoOrderNumber;
// The card status after a capture or void, and a history row.
// Parameters: :CARTAO_SITUACAO, :SEQUENCIAL_PEDIDO, :OPERACAO, :DATA, :DATA_EVENTO, :VALOR, :STATUS.
extern const char* const SQL_RetornoTransacao;
// The end of the order's pre-authorisation when it is still valid.
// Parameters: :p_sequencial_pedido.
extern const char* const SQL_AutorizacaoVigente;
