#include "database/routines/release_routines.h"

#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"

namespace nexor::database {

void registerReleaseRoutines(db::RoutineRegistry& registry) {
  registry.add(function("NEXOR.PERMISSAO_EMPRESA", {in("P_CODIGO_EMPRESA")}, db::FieldType::Float,
                        [](db::CallContext& c, const std::vector<db::Value>& args) {
                          if (args[0].isNull()) return db::Value(0);
                          const db::Result r = stock::runSql(
                              c.connection, "SELECT COUNT(1) FROM NEXOR__EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :E",
                              {{"E", args[0], db::FieldType::Float}});
                          return db::Value(r.rows[0][0].toFloat() > 0 ? 1 : 0);
                        }));
}

}  // namespace nexor::database
