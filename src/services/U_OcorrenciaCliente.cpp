#include "services/U_OcorrenciaCliente.h"

#include "core/U_DataModule_Library.h"
#include "platform/db/format.h"
#include "platform/db/query.h"
#include "services/U_OcorrenciaClienteSQL.h"
#include "services/U_RelogioLocal.h"

namespace {}  // namespace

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
