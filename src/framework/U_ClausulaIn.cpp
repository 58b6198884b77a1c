#include "framework/U_ClausulaIn.h"

#include <algorithm>
#include <string>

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

void InsereNumerosClausulaIn(int Chave, const std::vector<double>& Numeros) {
  // Rows per statement: the full batches share one text, and so one translation.
  constexpr std::size_t Lote = 200;
  nexor::db::Query q(Data_Base());
  std::size_t feitos = 0;
  while (feitos < Numeros.size()) {
    const std::size_t n = std::min(Lote, Numeros.size() - feitos);
    if (q.paramCount() != static_cast<int>(n) + 1) {
      std::string texto = std::string(SQL_InsereClausulaIn) + SQL_ColunaNumero;
      for (std::size_t i = 0; i < n; ++i)
        texto += std::string(i ? " UNION ALL " : "") + SQL_LinhaNumeroClausulaIn + std::to_string(i + 1) + " FROM DUAL";
      q.sql().setText(texto);
      q.paramByName("CHAVE").setAsInteger(Chave);
    }
    for (std::size_t i = 0; i < n; ++i) q.param(static_cast<int>(i) + 1).setAsFloat(Numeros[feitos + i]);
    q.execSql();
    feitos += n;
  }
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
