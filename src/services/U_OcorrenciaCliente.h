#pragma once
// The rows a registry check writes about a customer, in the one format of the whole system: the
// occurrence NEXOR_FIN.OCORRENCIA_CLIENTE, the blocking history nexor_fin.historico_bloqueio_cliente
// and the order's registry situation at shipping. Each statement runs on "Data_Base" and commits
// on its own outside a transaction.

#include <string>

inline constexpr const char* TipoConsultaAutomatica = "Z";
inline constexpr const char* TipoConsultaManual = "O";
inline constexpr const char* HST_ConsultaAutomatica = "Consulta Automática Sefaz";
inline constexpr const char* HST_ConsultaSemConexao =
    "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão na Internet.";
inline constexpr const char* MOTIVO_InativoSefaz = "NEGATIVADO - INATIVO NA SEFAZ";

// SITUACAO_SEFAZ_EXPEDICAO of an order.
inline constexpr const char* SituacaoSefazHabilitado = "H";
inline constexpr const char* SituacaoSefazBloqueado = "B";
inline constexpr const char* SituacaoSefazNaoConsultado = "N";

// The customer's CGC as stored, today's local date as DDMMYYYY and ".xml".
std::string NomeArquivoOcorrencia(const std::string& CGC);
// The reply as lines, each ending with a line break; empty for an empty reply.
std::string ArquivoOcorrencia(const std::string& XML);

// One occurrence row of the customer; an empty NomeArquivo or Arquivo is stored as NULL.
void GravaOcorrenciaCliente(double CodigoCliente, const std::string& TipoConsulta, const std::string& Historico,
                            const std::string& NomeArquivo, const std::string& Arquivo);
// The blocking row "NEGATIVADO - INATIVO NA SEFAZ", TIPO "B", TIPO_MOTIVO 7.
void GravaBloqueioCliente(double CodigoCliente);
// SITUACAO_SEFAZ_EXPEDICAO of the order: "H", "B" or "N".
void AtualizaSituacaoSefazPedido(double SequencialPedido, const std::string& Situacao);
// The TIPO of the customer's latest blocking row (latest DATA, then highest id); "N" without one.
std::string retornaTipoBloqueioCliente(double CodigoCliente);
