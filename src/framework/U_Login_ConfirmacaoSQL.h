#pragma once
// The statements of the confirming login.

#include <string>

// The probe the dialog's query keeps from its form.
extern const char* const SQL_Probe;
// A right (a column of the employee row) of a database user. Parameters: :USUARIO.
std::string SQL_DireitoFuncionario(const std::string& Coluna);
