#pragma once
// The statements of the user's check-box preferences.

// Stores the preference text of the session's user for a screen, updating its row or adding one.
// Parameters: :PREFERENCIA (a blob), :FORM.
extern const char* const SQL_GravaPreferencias;
// The preference text of the session's user for a screen. Parameters: :FORM.
extern const char* const SQL_Preferencias;
