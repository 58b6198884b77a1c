#pragma once
// The statements of the global helpers. A lookup's table, columns, key and condition are texts of
// the calling code; every value goes as a parameter.

#include <string>

// The first row of `Tabela` whose `Chave` is :1, with `Condicao` (when not empty) on a line of its
// own.
std::string SQL_Busca(const std::string& Tabela, const std::string& Campos, const std::string& Chave,
                      const std::string& Condicao);
// A column of the one row of NEXOR.CONFIG_NEXOR.
std::string SQL_Configuracao(const std::string& Campo);
// The next value of a sequence, as SEQUENCIAL.
std::string SQL_ProximoSequencial(const std::string& Sequence);

// The company's name. Parameters: :empresa.
extern const char* const SQL_NomeEmpresa;
// The logo of the session's current company.
extern const char* const SQL_LogotipoEmpresa;
// The session's database user, and its user id.
extern const char* const SQL_Usuario;
extern const char* const SQL_CodigoUsuario;
// The session's current company.
extern const char* const SQL_Empresa;
// The database server's date and time.
extern const char* const SQL_DataServidor;
// The company's line of business. Parameters: :CODIGO_EMPRESA.
extern const char* const SQL_RamoAtividade;
// Whether an order category is active. Parameters: :sequencial_categoria_pedido.
extern const char* const SQL_CategoriaPedido;
// Whether an entity is active. Parameters: :id_entidade.
extern const char* const SQL_EntidadeAtiva;
