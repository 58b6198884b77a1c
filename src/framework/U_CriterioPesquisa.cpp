#include "framework/U_CriterioPesquisa.h"

#include "core/U_FuncoesGlobais.h"
#include "framework/C_OrdenaTitulo.h"
#include "platform/db/datetime.h"
#include "platform/db/format.h"
#include "platform/text/text.h"

namespace {

// The pattern text for LIKE: the wildcards and the escape character itself stand for themselves.
QString Literal(const QString& Texto) { return QString::fromStdString(nexor::text::likeLiteral(Texto.toStdString())); }

nexor::db::Value ValorComparado(nexor::db::FieldType Tipo, TModoCaixa Modo, const QString& Texto) {
  const std::string texto = Texto.toStdString();
  if (Modo == TModoCaixa::Identico && !texto.empty()) {
    switch (Tipo) {
      case nexor::db::FieldType::Integer:
      case nexor::db::FieldType::Float:
        if (auto numero = nexor::db::strToFloat(texto)) return *numero;
        break;
      case nexor::db::FieldType::DateTime:
        if (auto data = nexor::db::parseDateTime(texto)) return *data;
        break;
      default:
        break;
    }
  }
  // An empty text binds NULL, as the original database took it: "=" then finds nothing.
  if (texto.empty()) return {};
  return texto;
}

}  // namespace

const QStringList& OperadoresPesquisa() {
  static const QStringList lista = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
  return lista;
}

bool OperadorDoTexto(const QString& Texto, TOperadorPesquisa& Operador) {
  const int i = OperadoresPesquisa().indexOf(Texto);
  if (i < 0) return false;
  Operador = static_cast<TOperadorPesquisa>(i);
  return true;
}

TCriterioPesquisa MontaCriterio(const std::string& Campo, nexor::db::FieldType Tipo, TOperadorPesquisa Operador,
                                TModoCaixa Modo, const QString& Texto) {
  QString texto = Texto.trimmed();
  std::string coluna = CampoEntreAspas(Campo);
  switch (Modo) {
    case TModoCaixa::Maiusculas:
      coluna = "UPPER(" + coluna + ")";
      texto = texto.toUpper();
      break;
    case TModoCaixa::Minusculas:
      coluna = "LOWER(" + coluna + ")";
      texto = texto.toLower();
      break;
    case TModoCaixa::Identico:
      break;
  }

  const std::string parametro = std::string(":") + ParametroPesquisa;
  const std::string like = "LIKE " + parametro + nexor::text::likeEscapeClause;
  TCriterioPesquisa c;
  switch (Operador) {
    case TOperadorPesquisa::Contendo:
      c.Linha = like;
      c.Valor = ("%" + Literal(texto) + "%").toStdString();
      break;
    case TOperadorPesquisa::Iniciado:
      c.Linha = like;
      c.Valor = (Literal(texto) + "%").toStdString();
      break;
    case TOperadorPesquisa::Finalizado:
      c.Linha = like;
      c.Valor = ("%" + Literal(texto)).toStdString();
      break;
    default:
      c.Linha = OperadoresPesquisa()[static_cast<int>(Operador)].toStdString() + " " + parametro;
      c.Valor = ValorComparado(Tipo, Modo, texto);
      break;
  }
  c.Linha = "WHERE " + coluna + " " + c.Linha;
  return c;
}

void AplicaCriterio(nexor::db::Query& Query, const TCriterioPesquisa& Criterio) {
  DefineCriterioSQL(Query.sql(), Criterio.Linha);
  nexor::db::Param& p = Query.paramByName(ParametroPesquisa);
  switch (Criterio.Valor.type()) {
    case nexor::db::ValueType::Float:
      p.setAsFloat(Criterio.Valor.toFloat());
      break;
    case nexor::db::ValueType::DateTime:
      p.setAsDateTime(Criterio.Valor.toDateTime());
      break;
    default:
      p.setAsString(Criterio.Valor.toText());
      break;
  }
}
