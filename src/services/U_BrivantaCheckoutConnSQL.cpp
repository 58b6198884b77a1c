#include "services/U_BrivantaCheckoutConnSQL.h"

const char* const SQL_DadosAPI =
    "SELECT api.id_integracao_api, api.nome, CASE WHEN substr(api.url, length(api.url), 1) = '/' THEN substr(api.url, "
    "1, length(api.url) - 1) ELSE api.url END url, trim(api.usuario) usuario, trim(api.senha) senha, trim(api.token) "
    "token FROM nexor_mat.integracao_api api WHERE api.id_integracao_api = :id_integracao_api";

const char* const SQL_IntegracaoRecurso =
    "select id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure, frequencia, id_job, "
    "ponteiro_integracao, ultima_mensagem, resolve_automatico from nexor_mat.integracao_recurso r where "
    "upper(r.nome_recurso) = upper( :nome_recurso ) and r.id_integracao_api = :id_integracao_api and rownum <= 1";

const char* const SQL_InsereLog =
    "insert into nexor_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log, identificador, "
    "chave, situacao, resolve_integracao) values (:id_integracao_log, :id_integracao_recurso, :timestamp_log, "
    ":identificador, :chave, :situacao, :resolve_integracao)";

const char* const SQL_TextosLog =
    "update nexor_mat.integracao_log set json_envio = :json_envio, json_retorno = :json_retorno, mensagem_retorno = "
    ":mensagem_retorno where id_integracao_log = :id_integracao_log";

const char* const SQL_CarimbaRecurso =
    "update nexor_mat.integracao_recurso set ponteiro_integracao = :ponteiro_integracao, ultima_mensagem = "
    ":ultima_mensagem where id_integracao_recurso = :id_integracao_recurso";

const char* const SQL_RecursoHabilitado =
    "select 1 from nexor_mat.integracao_recurso ir , nexor_mat.integracao_api ia where upper(ir.nome_recurso) = "
    "upper(:NomeRecurso) and ir.id_integracao_api = ia.id_integracao_api and ia.id_integracao_api = "
    ":IDIntegracaoAPI and ia.url is not null";

const char* const SQL_NomeServico =
    "select ir.stored_procedure Servico from nexor_mat.integracao_recurso ir , nexor_mat.integracao_api ia where "
    "upper(ir.nome_recurso) = upper(:NomeRecurso) and ir.id_integracao_api = ia.id_integracao_api and "
    "ia.id_integracao_api = :IDIntegracaoAPI and ia.url is not null";
