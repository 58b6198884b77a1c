#include "framework/C_OrdenaTitulo.h"

#include <exception>
#include <vector>

#include "core/U_FuncoesGlobais.h"
#include "platform/ui/wait_cursor.h"

std::string CampoEntreAspas(const std::string& Campo) {
  std::string r = "\"";
  for (char c : Campo) {
    r += c;
    if (c == '"') r += '"';
  }
  return r + "\"";
}

void OrdenaPorCampo(nexor::db::Query& Query, const std::string& Campo, TMarcadorWhere Regra,
                    const std::string& Sentido) {
  nexor::ui::WaitCursor cursor(nexor::ui::CursorKind::DatabaseWait);
  nexor::db::StringList& sql = Query.sql();
  const std::vector<std::string> anterior = sql.lines();
  const bool estavaAberta = Query.active();

  const int ordem = LinhaMarcador(sql, ClausulaOrderBy);
  const bool achouOrdem = ordem > 0;
  if (achouOrdem) {
    while (sql.count() > ordem) sql.remove(sql.count() - 1);
  }
  const bool poeWhere = Regra == TMarcadorWhere::SemOrdemAnterior ? !achouOrdem : LinhaMarcador(sql, ClausulaWhere) < 0;
  if (poeWhere) sql.add(ClausulaWhere);
  sql.add(ClausulaOrderBy);
  sql.add("ORDER BY " + CampoEntreAspas(Campo) + (Sentido.empty() ? "" : " " + Sentido));

  try {
    Query.open();
  } catch (...) {
    const std::exception_ptr erro = std::current_exception();
    sql.clear();
    for (const std::string& linha : anterior) sql.add(linha);
    if (estavaAberta) {
      try {
        Query.open();
      } catch (const std::exception&) {
        // The sort's own failure is the one to report; the list stays closed as it would have.
      }
    }
    std::rethrow_exception(erro);
  }
}
