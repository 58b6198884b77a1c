#pragma once
// The statement of the user's prohibitions.

// NO_INSERT, NO_UPDATE and NO_DELETE of the session's user and program, NULL as 0.
extern const char* const SQL_Permissoes;
