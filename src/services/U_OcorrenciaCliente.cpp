#include "services/U_OcorrenciaCliente.h"

#include "core/U_DataModule_Library.h"
#include "platform/db/format.h"
#include "platform/db/query.h"
#include "services/U_RelogioLocal.h"

namespace {

const char* const SQL_GravaOcorrencia =
    "INSERT /*PRG #9001*/ INTO NEXOR_FIN.OCORRENCIA_CLIENTE ( SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, "
    "TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO, NOME_ARQUIVO, ARQUIVO ) VALUES ( "
    "NEXOR_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :CODIGO_CLIENTE, SYSDATE, :TIPO_CONSULTA, 0, :HISTORICO, SYSDATE, USER, "
    ":NOME_ARQUIVO, :ARQUIVO )";
const char* const SQL_GravaBloqueio =
    "INSERT /*PRG #9001*/ INTO NEXOR_FIN.HISTORICO_BLOQUEIO_CLIENTE ( ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO, "
    "CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO ) VALUES ( NEXOR_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE.NEXTVAL, SYSDATE, "
    ":MOTIVO, 'B', :CODIGO_CLIENTE, USER, 7 )";
const char* const SQL_SituacaoSefazPedido =
    "UPDATE /*PRG #9001*/ NEXOR_VEN.PEDIDO SET SITUACAO_SEFAZ_EXPEDICAO = :SITUACAO WHERE SEQUENCIAL_PEDIDO = :PEDIDO";
const char* const SQL_TipoBloqueio =
    "SELECT /*PRG# 9001*/ TIPO, MOTIVO FROM ( SELECT H.TIPO, H.MOTIVO FROM NEXOR_FIN.HISTORICO_BLOQUEIO_CLIENTE H "
    "WHERE H.CODIGO_CLIENTE = :CODIGO_CLIENTE ORDER BY H.DATA DESC, H.ID_HISTORICO_BLOQUEIO DESC ) WHERE ROWNUM = 1";

}  // namespace

std::string NomeArquivoOcorrencia(const std::string& CGC) {
  return CGC + nexor::db::formatDateTime("ddmmyyyy", AgoraLocal()) + ".xml";
}

std::string ArquivoOcorrencia(const std::string& XML) {
  std::string saida;
  std::size_t i = 0;
  while (i < XML.size()) {
    std::size_t fim = XML.find_first_of("\r\n", i);
    if (fim == std::string::npos) fim = XML.size();
    saida += XML.substr(i, fim - i) + "\n";
    if (fim < XML.size() && XML[fim] == '\r' && fim + 1 < XML.size() && XML[fim + 1] == '\n') ++fim;
    i = fim + 1;
  }
  return saida;
}

void GravaOcorrenciaCliente(double CodigoCliente, const std::string& TipoConsulta, const std::string& Historico,
                            const std::string& NomeArquivo, const std::string& Arquivo) {
  nexor::db::Query q(Data_Base());
  q.sql().add(SQL_GravaOcorrencia);
  q.paramByName("CODIGO_CLIENTE").setAsFloat(CodigoCliente);
  q.paramByName("TIPO_CONSULTA").setAsString(TipoConsulta);
  q.paramByName("HISTORICO").setAsString(Historico);
  q.paramByName("NOME_ARQUIVO").setAsString(NomeArquivo);
  q.paramByName("ARQUIVO").setAsString(Arquivo);
  q.execSql();
}

void GravaBloqueioCliente(double CodigoCliente) {
  nexor::db::Query q(Data_Base());
  q.sql().add(SQL_GravaBloqueio);
  q.paramByName("MOTIVO").setAsString(MOTIVO_InativoSefaz);
  q.paramByName("CODIGO_CLIENTE").setAsFloat(CodigoCliente);
  q.execSql();
}

void AtualizaSituacaoSefazPedido(double SequencialPedido, const std::string& Situacao) {
  nexor::db::Query q(Data_Base());
  q.sql().add(SQL_SituacaoSefazPedido);
  q.paramByName("SITUACAO").setAsString(Situacao);
  q.paramByName("PEDIDO").setAsFloat(SequencialPedido);
  q.execSql();
}

std::string retornaTipoBloqueioCliente(double CodigoCliente) {
  nexor::db::Query q(Data_Base());
  q.sql().add(SQL_TipoBloqueio);
  q.paramByName("CODIGO_CLIENTE").setAsFloat(CodigoCliente);
  q.open();
  if (q.isEmpty() || q.fieldByName("TIPO").isNull()) return "N";
  return q.fieldByName("TIPO").asString();
}
