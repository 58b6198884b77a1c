#pragma once
// The statement of the accounting-inconsistency list.

// What the accounting posting recorded, by date and kind, with the description cut to 250
// characters for the grid.
extern const char* const SQL_Inconsistencia;
