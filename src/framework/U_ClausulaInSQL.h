#pragma once
// The statements of the IN-list rows of nexor.clausula_in.

// The values of a list as numbers, ascending (NULL for a date or text row). Parameters: :Chave.
extern const char* const SQL_NumerosClausulaIn;
// Empties a list. Parameters: :Chave.
extern const char* const SQL_LimpaClausulaIn;
// One row, in three lines: the first, the column the value's type chooses, then the values.
// Parameters: :CHAVE and :DADOS, the value as the column's type reads it.
extern const char* const SQL_InsereClausulaIn;
extern const char* const SQL_ColunaNumero;
extern const char* const SQL_ColunaData;
extern const char* const SQL_ColunaCaracter;
extern const char* const SQL_ValoresClausulaIn;
// One row of a many-row insert of numbers, followed by the number of its parameter.
extern const char* const SQL_LinhaNumeroClausulaIn;
