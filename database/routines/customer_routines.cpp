/*
 * Registers RETORNA_LOCAL_ENTREGA, which turns one of a customer's delivery places into a line of
 * text. The handler looks up the place by customer and place sequence and joins the street to the
 * number with ", " and the city to the UF with "/". It then joins street, district and city with "
 * - " and skips any empty part. The routine record is filled in field by field before it is added.
 */
#include "database/routines/customer_routines.h"

#include <string>
#include <utility>
#include <vector>

#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"

namespace nexor::database {

namespace {

using db::FieldType;
using db::Value;

// "street, number - district - city/UF" of the place; NULL for place 0 or an unknown one. Parts
// the place lacks are left out with their separators.
Value retornaLocalEntrega(db::CallContext& context, const std::vector<Value>& args) {
  // Place 0 counts as no place: like a NULL customer or a NULL place, it gives NULL without any
  // query.
  if (args[0].isNull() || args[1].isNull() || args[1].toFloat() == 0) return {};
  const auto r = stock::runSql(context.connection,
                               "SELECT ENDERECO, NUMERO, BAIRRO, CIDADE, UF FROM NEXOR_FIN__LOCAL_ENTREGA "
                               "WHERE CODIGO_CLIENTE = :C AND SEQUENCIAL_LOCAL_ENTREGA = :L",
                               {{"C", args[0], FieldType::Float}, {"L", args[1], FieldType::Float}});
  if (r.rows.empty()) return {};
  const auto& l = r.rows[0];
  auto t = [](const Value& v) { return v.isNull() ? std::string() : v.toText(); };
  std::string rua = t(l[0]);
  // Street "Rua A" with number "10" gives "Rua A, 10". With no street, the result is just "10".
  if (!t(l[1]).empty()) rua += (rua.empty() ? "" : ", ") + t(l[1]);
  std::string cidade = t(l[3]);
  if (!t(l[4]).empty()) cidade += (cidade.empty() ? "" : "/") + t(l[4]);
  std::string texto;
  // With no district, the parts above give "Rua A, 10 - Campinas/SP".
  for (const std::string& parte : {rua, t(l[2]), cidade}) {
    if (parte.empty()) continue;
    if (!texto.empty()) texto += " - ";
    texto += parte;
  }
  // When all five columns are empty or NULL, the result is NULL, never an empty string.
  return texto.empty() ? Value() : Value(texto);
}

}  // namespace

void registerCustomerRoutines(db::RoutineRegistry& registry) {
  db::Routine routine;
  routine.name = "NEXOR_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA";
  routine.kind = db::RoutineKind::Function;
  routine.params = {in("P_CODIGO_CLIENTE"), in("P_SEQUENCIAL_LOCAL_ENTREGA")};
  routine.returnType = FieldType::Text;
  routine.function = retornaLocalEntrega;
  registry.add(std::move(routine));
}

}  // namespace nexor::database
