#pragma once
// The session and framework routines of the stand-in database: NLS settings, current company,
// the session's prohibitions, the error wording and the accounting inconsistencies, each under its
// full Oracle name.

#include <functional>
#include <string>

#include "platform/db/routines.h"

namespace nexor::database {

// Names of the package state these routines keep per connection.
inline constexpr const char* kNoInsert = "NEXOR.PKG_NEXOR.NO_INSERT";
inline constexpr const char* kNoUpdate = "NEXOR.PKG_NEXOR.NO_UPDATE";
inline constexpr const char* kNoDelete = "NEXOR.PKG_NEXOR.NO_DELETE";
inline constexpr const char* kPendingInconsistencies = "NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.PENDENTES";

void registerSessionRoutines(db::RoutineRegistry& registry);

// The user wording of an engine error text, as NEXOR.PKG_ERRO.MENSAGEM_ERRO gives it, with the
// wording table read through `lookup` (code -> wording, empty when the table has none).
std::string errorWording(const std::string& message, const std::function<std::string(int code)>& lookup);

}  // namespace nexor::database
