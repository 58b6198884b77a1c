#include "framework/U_ClausulaIn.h"

#include "core/U_DataModule_Library.h"
#include "framework/U_ClausulaInSQL.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

std::optional<std::vector<double>> NumerosClausulaIn(int Chave) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_NumerosClausulaIn);
  q.paramByName("Chave").setAsInteger(Chave);
  q.open();
  std::vector<double> numeros;
  for (q.first(); !q.eof(); q.next()) {
    if (q.field(0).isNull()) return std::nullopt;
    numeros.push_back(q.field(0).asFloat());
  }
  return numeros;
}

void LimpaClausulaIn(int Chave) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_LimpaClausulaIn);
  q.paramByName("Chave").setAsInteger(Chave);
  q.execSql();
}

void InsereClausulaIn(int Chave, const nexor::db::Value& Valor) {
  const char* coluna = nullptr;
  switch (Valor.type()) {
    case nexor::db::ValueType::Integer:
    case nexor::db::ValueType::Float:
      coluna = SQL_ColunaNumero;
      break;
    case nexor::db::ValueType::DateTime:
      coluna = SQL_ColunaData;
      break;
    case nexor::db::ValueType::Text:
      coluna = SQL_ColunaCaracter;
      break;
    default:
      throw nexor::db::Error(0, MSG_TipoDadoInvalido);
  }
  nexor::db::Query q(Data_Base());
  q.sql().add(SQL_InsereClausulaIn);
  q.sql().add(coluna);
  q.sql().add(SQL_ValoresClausulaIn);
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
