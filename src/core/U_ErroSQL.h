#pragma once
// The statements of the error form.

// The user's wording of an error message.
// Parameters: :1, the message.
extern const char* const SQL_MensagemErro;
// Records the accounting posting's inconsistencies (the texts joined without separators).
extern const char* const SQL_GravaInconsistencia;
// Forgets the recorded inconsistencies and empties their table.
extern const char* const SQL_ZeraInconsistencia;
