#pragma once
// The statements of the integration connection: the API and resource rows and the exchange log.

// The API row: its URL without a final slash and its credentials.
// Parameters: :id_integracao_api.
extern const char* const SQL_DadosAPI;
// The resource of an API by name, ignoring case.
// Parameters: :nome_recurso, :id_integracao_api.
extern const char* const SQL_IntegracaoRecurso;
// One exchange-log row.
// Parameters: :id_integracao_log, :id_integracao_recurso, :timestamp_log, :identificador, :chave, :situacao,
// :resolve_integracao.
extern const char* const SQL_InsereLog;
// The texts sent and received of an exchange-log row.
// Parameters: :json_envio, :json_retorno, :mensagem_retorno, :id_integracao_log.
extern const char* const SQL_TextosLog;
// The resource's last exchange and its message.
// Parameters: :ponteiro_integracao, :ultima_mensagem, :id_integracao_recurso.
extern const char* const SQL_CarimbaRecurso;
// A row when the resource is configured for an API whose URL is set.
// Parameters: :NomeRecurso, :IDIntegracaoAPI.
extern const char* const SQL_RecursoHabilitado;
// The resource's service path.
// Parameters: :NomeRecurso, :IDIntegracaoAPI.
extern const char* const SQL_NomeServico;
