#pragma once
// What a connection the library opens itself runs right after connecting: the application role
// and the session's language settings; the session of the screens also gets its current company,
// the integration connection none.

#include "platform/db/database.h"

enum class TSessao { Telas, Integracao };

// The company comes from the connection's parameter "DEFAULT COMPANY"; 1 when it is missing or no
// number.
void PreparaSessao(nexor::db::Database& Banco, TSessao Sessao);

// Makes `CodigoEmpresa` the current company of the session on `Banco`.
void DefineEmpresaSessao(nexor::db::Database& Banco, double CodigoEmpresa);
