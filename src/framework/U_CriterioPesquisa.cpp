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

// Outside "Idêntico" the search ignores accents as it ignores case: a clerk typing "familia" means
// "Família". The column goes through TRANSLATE with the same pairs the typed text goes through.
struct TAcentos {
  const char* Com;
  const char* Sem;
};
constexpr TAcentos AcentosMaiusculos{"ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ", "AAAAAEEEEIIIIOOOOOUUUUCN"};
constexpr TAcentos AcentosMinusculos{"áàâãäéèêëíìîïóòôõöúùûüçñ", "aaaaaeeeeiiiiooooouuuucn"};

std::string SemAcentos(const std::string& Coluna, const TAcentos& Acentos) {
  return "TRANSLATE(" + Coluna + ", '" + Acentos.Com + "', '" + Acentos.Sem + "')";
}

QString SemAcentos(QString Texto, const TAcentos& Acentos) {
  const QString com = QString::fromUtf8(Acentos.Com), sem = QString::fromUtf8(Acentos.Sem);
  for (QChar& c : Texto) {
    const qsizetype i = com.indexOf(c);
    if (i >= 0) c = sem[i];
  }
  return Texto;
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
      coluna = SemAcentos("UPPER(" + coluna + ")", AcentosMaiusculos);
      texto = SemAcentos(texto.toUpper(), AcentosMaiusculos);
      break;
    case TModoCaixa::Minusculas:
      coluna = SemAcentos("LOWER(" + coluna + ")", AcentosMinusculos);
      texto = SemAcentos(texto.toLower(), AcentosMinusculos);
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
