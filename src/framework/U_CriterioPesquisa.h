#pragma once
// The word search the search dialogs share: the criterion line after the WHERE marker and the
// value bound to it. The typed text reaches the statement only as the bound value; a percent sign,
// an underscore or a backslash in it is escaped, so that it finds itself and not any text.

#include <QString>
#include <QStringList>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/value.h"

// The operators of the field lists, in the order of the newer dialogs.
enum class TOperadorPesquisa { Iniciado, Finalizado, Contendo, Igual, Menor, MenorIgual, Maior, MaiorIgual, Diferente };

enum class TModoCaixa { Maiusculas, Minusculas, Identico };

// "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>".
const QStringList& OperadoresPesquisa();
// The operator of a list entry's text; false when the text is none of them.
bool OperadorDoTexto(const QString& Texto, TOperadorPesquisa& Operador);

inline constexpr const char* ParametroPesquisa = "PESQUISA";
inline constexpr const char* MSG_SelecioneCampo = "Selecione o campo e o operador da pesquisa.";

struct TCriterioPesquisa {
  std::string Linha;  // "WHERE ..." with the parameter :PESQUISA
  nexor::db::Value Valor;
};

// The criterion on the column `Campo` (of type `Tipo`) for the trimmed `Texto`. In the case modes the column goes
// through UPPER or LOWER and the text is converted the same way. Compared exactly, a number field is compared with the
// text read as a number and a date field with it read as a date, when it reads as one, as the original database
// converted the text to the column's type.
TCriterioPesquisa MontaCriterio(const std::string& Campo, nexor::db::FieldType Tipo, TOperadorPesquisa Operador,
                                TModoCaixa Modo, const QString& Texto);

// Puts the criterion after the WHERE marker of `Query` (replacing an earlier one) and binds its
// value.
void AplicaCriterio(nexor::db::Query& Query, const TCriterioPesquisa& Criterio);
