#pragma once
// The statements of the data module: the session handover rows the host writes before DBSync.

// The handover rows ("*BDE*NAME" = value), in the host's order. No parameters.
extern const char* const SQL_LeSessaoBDE;
// Deletes the handover rows once read. No parameters.
extern const char* const SQL_ApagaSessaoBDE;
