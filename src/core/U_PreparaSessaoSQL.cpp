/*
 * Fixed connect-time statements: role enabling, language settings for both kinds of session, and
 * the current company.
 */
#include "core/U_PreparaSessaoSQL.h"

const char* const SQL_HabilitaPapel = "SET ROLE NEXOR_USER IDENTIFIED BY ";
const char* const SQL_ParametrosNLS = "BEGIN NEXOR.SET_NLS_PARAMETERS; END;";
// This differs from SQL_ParametrosNLS only by its leading space.
const char* const SQL_ParametrosNLSIntegracao = " BEGIN NEXOR.SET_NLS_PARAMETERS; END;";
const char* const SQL_DefineEmpresa = "BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:empresa); END;";
