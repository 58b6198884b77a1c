#pragma once
// The statements every connection the library opens itself runs first.

// Enables the application role; the role's password (a setting) follows the text.
extern const char* const SQL_HabilitaPapel;
// The session's language, number and date settings.
extern const char* const SQL_ParametrosNLS;
// The same, as the integration connection sends it.
extern const char* const SQL_ParametrosNLSIntegracao;
// Makes :empresa the session's current company.
extern const char* const SQL_DefineEmpresa;
