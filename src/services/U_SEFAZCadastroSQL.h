#pragma once
// The statements of the registry lookup: its settings and its one-day cache.

// The invoice manager's settings of the session's current company.
extern const char* const SQL_Parametros;
// A reply of the last day for a CNPJ and state.
// Parameters: :pCNPJ, :pUF.
extern const char* const SQL_Cache;
// Stores a reply, dropping the older ones.
// Parameters: :pCNPJ, :pUF, :pXML.
extern const char* const SQL_GravaCache;
// The UF comes from the reply: it is bound, never pasted into the statement.
// The name of the city with an IBGE code in a state.
// Parameters: :codigo_municipio_ibge, :uf.
extern const char* const SQL_CidadeIBGE;
