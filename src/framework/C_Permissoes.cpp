#include "framework/C_Permissoes.h"

#include "framework/C_PermissoesSQL.h"
#include "platform/db/query.h"

TPermissoes LePermissoes(nexor::db::Database& Banco) {
  nexor::db::Query q(&Banco);
  q.sql().add(SQL_Permissoes);
  q.open();
  auto proibido = [&q](const char* campo) { return !q.isEmpty() && q.fieldByName(campo).asFloat() == 1; };
  TPermissoes p;
  p.NO_Insert = proibido("NO_INSERT");
  p.NO_Update = proibido("NO_UPDATE");
  p.NO_Delete = proibido("NO_DELETE");
  return p;
}
