#include "database/routines/discount_routines.h"

#include <string>
#include <utility>
#include <vector>

#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"

namespace nexor::database {

namespace {

using db::FieldType;
using db::Value;

// The agreement that fits the company, agent, customer, charging species and payment condition
// (a key left empty in the agreement fits any value; an agreement of a commercial section fits the
// customers of that section); the one naming the most keys wins, then the oldest. The column's
// value, 0 without an agreement.
Value desconto(db::CallContext& context, const std::vector<Value>& args, const std::string& coluna) {
  const std::string sql =
      "SELECT COALESCE(" + coluna +
      ", 0) FROM NEXOR_VEN__CONDICAO_DESCONTO D "
      "WHERE (CODIGO_EMPRESA IS NULL OR CODIGO_EMPRESA = :E) "
      "  AND (CODIGO_REPRESENTANTE IS NULL OR CODIGO_REPRESENTANTE = :R) "
      "  AND (CODIGO_CLIENTE IS NULL OR CODIGO_CLIENTE = :C) "
      "  AND (ID_ESPECIE_COBRANCA IS NULL OR ID_ESPECIE_COBRANCA = :S) "
      "  AND (SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR SEQUENCIAL_CONDICAO_PAGAMENTO = :P) "
      "  AND (D.ID_SECAO_COMERCIAL IS NULL OR EXISTS (SELECT 1 FROM NEXOR_VEN__SECAO_COMERCIAL_CLIENTE S "
      "       WHERE S.ID_SECAO_COMERCIAL = D.ID_SECAO_COMERCIAL AND S.CODIGO_CLIENTE = :C)) "
      "ORDER BY (CODIGO_EMPRESA IS NOT NULL) + (CODIGO_REPRESENTANTE IS NOT NULL) + (CODIGO_CLIENTE IS NOT NULL) "
      "  + (ID_ESPECIE_COBRANCA IS NOT NULL) + (SEQUENCIAL_CONDICAO_PAGAMENTO IS NOT NULL) "
      "  + (D.ID_SECAO_COMERCIAL IS NOT NULL) DESC, "
      "  ID_CONDICAO_DESCONTO LIMIT 1";
  const auto r = stock::runSql(context.connection, sql,
                               {{"E", args[0], FieldType::Float},
                                {"R", args[1], FieldType::Float},
                                {"C", args[2], FieldType::Float},
                                {"S", args[3], FieldType::Float},
                                {"P", args[4], FieldType::Float}});
  if (r.rows.empty()) return Value(0);
  return Value(r.rows[0][0].toFloat());
}

}  // namespace

void registerDiscountRoutines(db::RoutineRegistry& registry) {
  for (const char* coluna : {"DESCONTO_PROMOCIONAL", "DESCONTO_PROMOCIONAL_ATE", "DESCONTO_ESPECIAL",
                             "DESCONTO_ESPECIAL_ATE", "DESCONTO_FINANCEIRO", "DESCONTO_FINANCEIRO_ATE"}) {
    db::Routine routine;
    routine.name = std::string("NEXOR_VEN.PKG_CONDICAO_DESCONTO.") + coluna;
    routine.kind = db::RoutineKind::Function;
    routine.params = {in("P_CODIGO_EMPRESA"), in("P_CODIGO_REPRESENTANTE"), in("P_CODIGO_CLIENTE"),
                      in("P_ID_ESPECIE_COBRANCA"), in("P_SEQUENCIAL_CONDICAO_PAGAMENTO")};
    routine.returnType = FieldType::Float;
    const std::string c = coluna;
    routine.function = [c](db::CallContext& context, const std::vector<Value>& args) {
      return desconto(context, args, c);
    };
    registry.add(std::move(routine));
  }
}

}  // namespace nexor::database
