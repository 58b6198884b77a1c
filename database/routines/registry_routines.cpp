#include "database/routines/registry_routines.h"

namespace nexor::database {

std::string soNumero(const std::string& texto) {
  std::string digitos;
  for (char c : texto)
    if (c >= '0' && c <= '9') digitos += c;
  return digitos;
}

void registerRegistryRoutines(db::RoutineRegistry& registry) {
  db::Routine soNumeroRoutine;
  soNumeroRoutine.name = "NEXOR.SO_NUMERO";
  soNumeroRoutine.kind = db::RoutineKind::Function;
  db::RoutineParam texto;
  texto.name = "P_TEXTO";
  texto.type = db::FieldType::Text;
  soNumeroRoutine.params = {texto};
  soNumeroRoutine.returnType = db::FieldType::Text;
  soNumeroRoutine.function = [](db::CallContext&, const std::vector<db::Value>& args) {
    if (args[0].isNull()) return db::Value();
    std::string digitos = soNumero(args[0].toText());
    // Oracle keeps no empty texts: a text without digits is NULL.
    return digitos.empty() ? db::Value() : db::Value(digitos);
  };
  registry.add(std::move(soNumeroRoutine));
}

}  // namespace nexor::database
