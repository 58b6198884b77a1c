#pragma once
// Sorting a list by a click on a column title: the query's sort line after the ORDER BY marker is
// replaced by one on the column's field, and the query is opened again.

#include <string>

#include "platform/db/query.h"

// When the WHERE marker goes in before the new ORDER BY marker.
enum class TMarcadorWhere {
  SemOrdemAnterior,  // when the text had no ORDER BY marker (query screens, record editor)
  SemMarcadorWhere,  // when no line holds the WHERE marker (list base)
};

// The field name in double quotes, a double quote inside it doubled.
std::string CampoEntreAspas(const std::string& Campo);

// Deletes the lines from the last ORDER BY marker on (a marker on the first line is not taken
// as one), adds the WHERE marker by `Regra`, then the ORDER BY marker and "ORDER BY " with the
// quoted field and, when given, a blank and `Sentido`; reopens the query under the database wait
// cursor. When the reopen fails the query gets its previous text back and is opened with it, so
// that a bad sort line does not leave the list unable to refresh; the error reaches the caller.
void OrdenaPorCampo(nexor::db::Query& Query, const std::string& Campo, TMarcadorWhere Regra,
                    const std::string& Sentido = {});
