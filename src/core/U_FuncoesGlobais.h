#pragma once
// Helpers every screen calls for small database tasks (one value or row by key, configuration,
// the session's company, user and date, sequences), for changed records and locked controls, for
// text and numbers; and the convention by which code edits a query's SQL at run time.
//
// Each database helper runs one statement on its own query of "Data_Base" and frees it before it
// returns; failures reach the caller unless a helper says otherwise.

#include <QByteArray>
#include <QImage>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/string_list.h"
#include "platform/db/value.h"

class QWidget;

// A parameter list as BuscaRegistro returns it: one parameter per column, named after it.
class TParams {
 public:
  int Count() const { return static_cast<int>(itens_.size()); }
  nexor::db::Param& Items(int indice) { return itens_.at(indice); }
  // Case-insensitive; ParamByName raises "Parameter 'X' not found" when there is none.
  nexor::db::Param& ParamByName(std::string_view nome);
  nexor::db::Param* FindParam(std::string_view nome);
  nexor::db::Param& Add(nexor::db::Param parametro);

 private:
  std::vector<nexor::db::Param> itens_;
};

// --- database helpers -----------------------------------------------------------------------

// "<Todas>" for Empresa <= 0; the company's name in upper case, empty when there is none.
std::string RetornaNomeEmpresa(double Empresa);
// The logo of the session's current company; nullptr when it has none or it cannot be read.
std::unique_ptr<QImage> RetornaLogotipoEmpresa();
// The same logo as PNG bytes, as a report image takes it; empty where there is none.
QByteArray LogotipoEmpresaPNG();
// The session's database user and user id.
std::string RetornaUsuario();
int RetornaCodigoUsuario();
// The first column of the first row of Tabela where Chave = Valor (and Condicao, when given);
// NULL when no row matches. Tabela, Campo, Chave and Condicao are texts of the calling code;
// Valor is bound, never pasted.
nexor::db::Value BuscaValor(const std::string& Tabela, const std::string& Campo, const std::string& Chave,
                            const std::string& Condicao, const nexor::db::Value& Valor);
// The columns Campos of that row as parameters holding the values' texts, typed like the columns;
// nullptr when no row matches.
std::unique_ptr<TParams> BuscaRegistro(const std::string& Tabela, const std::string& Campos, const std::string& Chave,
                                       const std::string& Condicao, const nexor::db::Value& Valor);
// A column of NEXOR.CONFIG_NEXOR; NULL when the table is empty.
nexor::db::Value RetornaConfiguracao(const std::string& Campo);
// The session's current company as an integer; NULL before the session has one.
nexor::db::Value RetornaEmpresa();
// The next number of a sequence, drawn on "Data_Base" or on `Banco` (the integration connection
// draws on its own); any failure raises "Sequence <name> não existe!".
double ProximoSequencial(const std::string& Sequence);
double ProximoSequencial(const std::string& Sequence, nexor::db::Database& Banco);
// The database server's date and time.
nexor::db::DateTime DataServidor();
// The company's line of business ("FRIG"); empty when there is no such company.
std::string RetornaRamoAtividade(double Empresa);
// True for category 0 and for active categories; a disabled or unknown category is reported to
// the user here and gives false.
bool CategoriaPedidoAtiva(double Categoria);
// The entity's ATIVA; 0 when there is no such entity.
int EntidadeAtiva(double IdEntidade);

// --- helpers without database ----------------------------------------------------------------

// Every occurrence, case-sensitive, left to right; replaced text is not scanned again.
std::string SubstituiTexto(const std::string& Texto, const std::string& Antigo, const std::string& Novo);
// SubstituiTexto on every line of the query's SQL (which closes the query).
void SubstituiTextoSQL(nexor::db::Query& Query, const std::string& Antigo, const std::string& Novo);
// Whether the current record of an open dataset was changed by the user.
bool RegistroAlterado(const nexor::db::Dataset* Query);
// Locks (Habilita false) or unlocks the controls inside Container: edit boxes become read-only,
// other editors, buttons, check and radio boxes, combo boxes and grids are disabled. Containers
// themselves are left as they are.
void HabilitaControles(QWidget* Container, bool Habilita);
nexor::db::Value IIf(const nexor::db::Value& Condicao, const nexor::db::Value& SeVerdadeiro,
                     const nexor::db::Value& SeFalso);
// The integer part, plus 1 when the fraction (to four decimals) is 0.5 or more; negative values
// truncate toward zero.
long long ArredondaMoeda(double Valor);
// Half to even at Decimais places (2.5 -> 2, 3.5 -> 4 at none).
double Arredonda(double Valor, int Decimais);
std::string SomenteNumeros(const std::string& Texto);
nexor::db::DateTime PrimeiroDiaMes(nexor::db::DateTime Data);

// --- the SQL marker convention ----------------------------------------------------------------
// Run-time criteria stand after the WHERE marker line, the run-time sort after the ORDER BY
// marker line, which follows it. Both are comments the database ignores.

inline constexpr const char* ClausulaWhere = "/* Clausula WHERE */";
inline constexpr const char* ClausulaOrderBy = "/* Clausula ORDER BY */";

// The last line holding the marker (case-sensitive, anywhere in the line); -1 when none does.
int LinhaMarcador(const nexor::db::StringList& Sql, std::string_view Marcador);
// "SELECT * FROM (", the statement, ")", the two markers and the sort line when there is one.
void MontaSQLPesquisa(nexor::db::StringList& Sql, const std::string& Instrucao, const std::string& Ordem = {});
// Replaces the criteria: the lines from the WHERE marker up to the ORDER BY marker give way to the
// WHERE marker and `Criterio` (which begins with "WHERE ").
void DefineCriterioSQL(nexor::db::StringList& Sql, const std::string& Criterio);
// Replaces the sort: the lines from the ORDER BY marker to the end give way to the marker and
// `Ordem`; the WHERE marker is added first when missing.
void DefineOrdemSQL(nexor::db::StringList& Sql, const std::string& Ordem);
