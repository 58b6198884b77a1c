#pragma once
// The routines the registry and postal-code lookups call:
//   NEXOR.SO_NUMERO(p_texto) -> the digits of the text in their order; NULL when it has none
//     (so a CNPJ written with or without its punctuation compares equal).

#include <string>

#include "platform/db/routines.h"

namespace nexor::database {

// What NEXOR.SO_NUMERO answers for a text; empty when it has no digit.
std::string soNumero(const std::string& texto);

void registerRegistryRoutines(db::RoutineRegistry& registry);

}  // namespace nexor::database
