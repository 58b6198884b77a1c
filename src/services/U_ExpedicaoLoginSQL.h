#pragma once
// The statement of the shipping-release login.

// Whether the employee of a database user may release orders the registry did not check.
// Parameters: :USUARIO.
extern const char* const SQL_DireitoLiberacao;
