#pragma once
// The rows a registry check writes about a customer.

// One occurrence row of the customer, dated and signed by the session.
// Parameters: :CODIGO_CLIENTE, :TIPO_CONSULTA, :HISTORICO, :NOME_ARQUIVO, :ARQUIVO.
extern const char* const SQL_GravaOcorrencia;
// The customer's blocking row, type "B", reason type 7.
// Parameters: :MOTIVO, :CODIGO_CLIENTE.
extern const char* const SQL_GravaBloqueio;
// The order's registry situation at shipping.
// Parameters: :SITUACAO, :PEDIDO.
extern const char* const SQL_SituacaoSefazPedido;
// The type and reason of the customer's latest blocking row.
// Parameters: :CODIGO_CLIENTE.
extern const char* const SQL_TipoBloqueio;
