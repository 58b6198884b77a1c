#pragma once
// The builders every routine file registers its routines with: a parameter, a procedure and a
// function, under the names the registry gives them.

#include <string>
#include <utility>
#include <vector>

#include "platform/db/routines.h"

namespace nexor::database {

inline db::RoutineParam in(std::string name, db::FieldType type = db::FieldType::Float) {
  db::RoutineParam param;
  param.name = std::move(name);
  param.type = type;
  param.mode = db::ParamMode::In;
  return param;
}

inline db::Routine procedure(std::string name, std::vector<db::RoutineParam> params, db::ProcedureBody body) {
  db::Routine r;
  r.name = std::move(name);
  r.kind = db::RoutineKind::Procedure;
  r.params = std::move(params);
  r.procedure = std::move(body);
  return r;
}

inline db::Routine function(std::string name, std::vector<db::RoutineParam> params, db::FieldType result,
                            db::FunctionBody body) {
  db::Routine r;
  r.name = std::move(name);
  r.kind = db::RoutineKind::Function;
  r.params = std::move(params);
  r.returnType = result;
  r.function = std::move(body);
  return r;
}

}  // namespace nexor::database
