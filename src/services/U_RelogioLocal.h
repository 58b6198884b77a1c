#pragma once
// The workstation's clock and ISO 8601 dates of the outside APIs. The checkout writes the local
// date-time into the exchange log, the token validity and the card history; tests fix the clock.

#include <optional>
#include <string>

#include "platform/db/value.h"

// Local date-time now, to the millisecond, or the fixed time while one is set.
nexor::db::DateTime AgoraLocal();
void FixaRelogioLocal(std::optional<nexor::db::DateTime> agora);

// Reads "yyyy-mm-ddThh:nn[:ss[.fff]]" with "Z", "+hh:mm" or "-hh:mm" (or none: then the time
// is taken as UTC) and gives the same instant in local time, so that every date the card history
// holds compares with SYSDATE on one clock. nullopt for any other text.
std::optional<nexor::db::DateTime> LeDataIso(const std::string& texto);

// The local date-time `local` as UTC in ISO 8601 with "Z" ("2024-05-01T13:00:00Z").
std::string DataIsoUtc(nexor::db::DateTime local);
