#include "framework/U_ClausulaIn.h"

#include "core/U_DataModule_Library.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

void LimpaClausulaIn(int Chave) {
  nexor::db::Query q(Data_Base());
  q.sql().add("DELETE NEXOR.CLAUSULA_IN WHERE CHAVE = :Chave");
  q.paramByName("Chave").setAsInteger(Chave);
  q.execSql();
}

void InsereClausulaIn(int Chave, const nexor::db::Value& Valor) {
  const char* coluna = nullptr;
  switch (Valor.type()) {
    case nexor::db::ValueType::Integer:
    case nexor::db::ValueType::Float:
      coluna = "NUMERO ) ";
      break;
    case nexor::db::ValueType::DateTime:
      coluna = "DATA )";
      break;
    case nexor::db::ValueType::Text:
      coluna = "CARACTER ) ";
      break;
    default:
      throw nexor::db::Error(0, MsgTipoDadoInvalido);
  }
  nexor::db::Query q(Data_Base());
  q.sql().add("INSERT INTO NEXOR.CLAUSULA_IN ( CHAVE , ");
  q.sql().add(coluna);
  q.sql().add("VALUES ( :CHAVE , :DADOS )");
  q.paramByName("CHAVE").setAsInteger(Chave);
  nexor::db::Param& dados = q.paramByName("DADOS");
  switch (Valor.type()) {
    case nexor::db::ValueType::DateTime:
      dados.setAsDateTime(Valor.toDateTime());
      break;
    case nexor::db::ValueType::Text:
      dados.setAsString(*Valor.textIf());
      break;
    default:
      dados.setAsFloat(Valor.toFloat());
      break;
  }
  q.execSql();
}
