/*
 * Builds the lookup, configuration and sequence statements from texts the caller supplies, and
 * holds the fixed statements of the global helpers. Identifiers and conditions are pasted into the
 * text, while values such as the key or company go as bind parameters.
 */
#include "core/U_FuncoesGlobaisSQL.h"

std::string SQL_Busca(const std::string& Tabela, const std::string& Campos, const std::string& Chave,
                      const std::string& Condicao) {
  // The key value is always bound as :1. For example, ("T", "A,B", "ID", "X=1") gives "SELECT A,B
  // FROM T WHERE ID = :1" and then the line "AND (X=1)". The parentheses keep an OR inside
  // Condicao from loosening the key test.
  std::string sql = "SELECT " + Campos + " FROM " + Tabela + " WHERE " + Chave + " = :1";
  if (!Condicao.empty()) sql += "\nAND (" + Condicao + ")";
  return sql;
}

std::string SQL_Configuracao(const std::string& Campo) { return "SELECT " + Campo + " FROM NEXOR.CONFIG_NEXOR"; }

std::string SQL_ProximoSequencial(const std::string& Sequence) {
  // Each execution draws a new value from the sequence, read back under the column name
  // SEQUENCIAL.
  return "SELECT " + Sequence + ".NEXTVAL SEQUENCIAL FROM DUAL";
}

const char* const SQL_NomeEmpresa = "select RAZAO_SOCIAL NOME from NEXOR_FIS.EMPRESA WHERE Codigo_Empresa=:empresa";
const char* const SQL_LogotipoEmpresa =
    "SELECT LOGOTIPO FROM NEXOR_FIS.EMPRESA\n"
    " WHERE CODIGO_EMPRESA = NEXOR.PKG_NEXOR.GET_EMPRESA";
const char* const SQL_Usuario = "SELECT USER FROM DUAL";
const char* const SQL_CodigoUsuario = "SELECT UID CODIGO_USER FROM DUAL";
const char* const SQL_Empresa = "select NEXOR.PKG_NEXOR.Get_Empresa EMPRESA from dual";
const char* const SQL_DataServidor =
    "SELECT SYSDATE Data\n"
    "FROM DUAL";
const char* const SQL_RamoAtividade =
    "SELECT RAMO_ATIVIDADE FROM NEXOR_FIS.EMPRESA \n"
    " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA ";
const char* const SQL_CategoriaPedido =
    " Select Ativa \n"
    "   from nexor_ven.categoria_pedido \n"
    "  where sequencial_categoria_pedido = :sequencial_categoria_pedido";
const char* const SQL_EntidadeAtiva =
    " select ativa \n"
    "   from nexor_ven.entidade \n"
    "  where id_entidade = :id_entidade ";
