/*
 * Runs the role and language statements on a connection the library opens itself; only the session
 * of the screens then gets a current company.
 */
#include "core/U_PreparaSessao.h"

#include "core/U_ConfiguracaoInstalacao.h"
#include "core/U_PreparaSessaoSQL.h"
#include "platform/db/format.h"
#include "platform/db/query.h"

void PreparaSessao(nexor::db::Database& Banco, TSessao Sessao) {
  nexor::db::Query q(&Banco);
  // The role password comes from the installation setting "ROLE PASSWORD", empty by default, and
  // is appended to the statement text.
  q.sql().add(SQL_HabilitaPapel + LeConfiguracao("ROLE PASSWORD", ""));
  q.execSql();

  q.sql().clear();
  q.sql().add(Sessao == TSessao::Telas ? SQL_ParametrosNLS : SQL_ParametrosNLSIntegracao);
  q.execSql();
  // The integration session stops here, with no current company.
  if (Sessao == TSessao::Integracao) return;

  double empresa = 1;
  // If "DEFAULT COMPANY" is missing or not a number, the company stays 1; "DEFAULT COMPANY=3"
  // gives 3.
  if (auto lido = nexor::db::strToFloat(Banco.params().value("DEFAULT COMPANY"))) empresa = *lido;
  DefineEmpresaSessao(Banco, empresa);
}

void DefineEmpresaSessao(nexor::db::Database& Banco, double CodigoEmpresa) {
  nexor::db::Query q(&Banco);
  q.sql().add(SQL_DefineEmpresa);
  q.paramByName("empresa").setAsFloat(CodigoEmpresa);
  q.execSql();
}
