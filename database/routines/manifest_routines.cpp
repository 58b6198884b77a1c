#include "database/routines/manifest_routines.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"
#include "platform/db/error.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::database {

namespace {

using db::FieldType;
using db::Value;

constexpr const char* kPesoItens =
    "SELECT IT.SEQUENCIAL_PEDIDO, SUM(COALESCE(CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'P' THEN IT.QUANTIDADE "
    "ELSE IT.QUANTIDADE * COALESCE(PR.PESO_BRUTO, PR.PESO_LIQUIDO) END, 0)) "
    "FROM NEXOR_VEN__ITEM_PEDIDO IT JOIN NEXOR_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO ";

using Pesos = std::map<double, double>;

Pesos lePesos(db::Connection& c) {
  Pesos pesos;
  for (const auto& r : stock::runSql(c, std::string(kPesoItens) + "GROUP BY IT.SEQUENCIAL_PEDIDO").rows)
    pesos[r[0].toFloat()] = r[1].isNull() ? 0.0 : r[1].toFloat();
  return pesos;
}

// The candidate and manifest lists ask for every order they show: the weights of all orders are
// read once while the data is unchanged, and one order's alone inside a write.
Value calculaPesoItensPedido(db::CallContext& context, const std::vector<Value>& args) {
  if (args[0].isNull()) return {};
  const double pedido = args[0].toFloat();
  if (auto* sqlite = dynamic_cast<db::sqlite::SqliteConnection*>(&context.connection)) {
    if (auto pesos = sqlite->memoWhileUnchanged<Pesos>("NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO",
                                                       [&] { return lePesos(context.connection); })) {
      auto it = pesos->find(pedido);
      return Value(it == pesos->end() ? 0.0 : it->second);
    }
  }
  const db::Result r = stock::runSql(context.connection, std::string(kPesoItens) + "WHERE IT.SEQUENCIAL_PEDIDO = :P",
                                     {{"P", Value(pedido), FieldType::Float}});
  return Value(r.rows.empty() || r.rows[0][1].isNull() ? 0.0 : r.rows[0][1].toFloat());
}

struct Posicao {
  double pedido;
  double ordem;
};

// The manifest's orders in loading order; orders taken off the sequence (0 or none) come last.
std::vector<Posicao> ordensRomaneio(db::Connection& c, double romaneio) {
  std::vector<Posicao> ordens;
  for (const auto& r : stock::runSql(c,
                                     "SELECT SEQUENCIAL_PEDIDO, COALESCE(ORDEM_CARREGAMENTO, 0) FROM NEXOR_VEN__PEDIDO "
                                     "WHERE SEQUENCIAL_ROMANEIO = :R "
                                     "ORDER BY CASE WHEN COALESCE(ORDEM_CARREGAMENTO, 0) = 0 THEN 9999 "
                                     "ELSE ORDEM_CARREGAMENTO END, SEQUENCIAL_PEDIDO",
                                     {{"R", Value(romaneio), FieldType::Float}})
                           .rows)
    ordens.push_back({r[0].toFloat(), r[1].toFloat()});
  return ordens;
}

void gravaOrdem(db::Connection& c, double pedido, double ordem) {
  stock::runSql(c, "UPDATE NEXOR_VEN__PEDIDO SET ORDEM_CARREGAMENTO = :O WHERE SEQUENCIAL_PEDIDO = :P",
                {{"O", Value(ordem), FieldType::Float}, {"P", Value(pedido), FieldType::Float}});
}

// Moves the order one place (-1 earlier, +1 later). Two orders sharing a place cannot change places
// by their numbers, so such a manifest is first numbered 1..n in its loading order.
void moveOrdem(db::CallContext& context, std::vector<Value>& args, int sentido) {
  stock::requireWriteContext(context);
  const auto romaneio = stock::numberArg(args[0]);
  const auto pedido = stock::numberArg(args[1]);
  if (!romaneio || !pedido) throw db::Error::oracle(20001, "Romaneio e pedido devem ser informados.");
  db::Connection& c = context.connection;
  std::vector<Posicao> ordens = ordensRomaneio(c, *romaneio);
  auto atual = std::find_if(ordens.begin(), ordens.end(), [&](const Posicao& p) { return p.pedido == *pedido; });
  if (atual == ordens.end()) throw db::Error::oracle(20001, "O pedido não pertence ao romaneio.");
  const auto i = static_cast<std::size_t>(atual - ordens.begin());
  if ((sentido < 0 && i == 0) || (sentido > 0 && i + 1 == ordens.size())) return;
  const std::size_t j = sentido < 0 ? i - 1 : i + 1;
  bool distintas = true;
  for (std::size_t k = 0; k < ordens.size(); ++k)
    distintas = distintas && ordens[k].ordem > 0 && (k == 0 || ordens[k].ordem != ordens[k - 1].ordem);
  if (!distintas)
    for (std::size_t k = 0; k < ordens.size(); ++k) {
      ordens[k].ordem = static_cast<double>(k + 1);
      gravaOrdem(c, ordens[k].pedido, ordens[k].ordem);
    }
  gravaOrdem(c, ordens[i].pedido, ordens[j].ordem);
  gravaOrdem(c, ordens[j].pedido, ordens[i].ordem);
}

db::Routine procedimento(std::string nome, int sentido) {
  db::Routine r;
  r.name = std::move(nome);
  r.kind = db::RoutineKind::Procedure;
  r.params = {in("P_SEQUENCIAL_ROMANEIO"), in("P_SEQUENCIAL_PEDIDO")};
  r.procedure = [sentido](db::CallContext& c, std::vector<Value>& args) { moveOrdem(c, args, sentido); };
  return r;
}

}  // namespace

void registerManifestRoutines(db::RoutineRegistry& registry) {
  db::Routine peso;
  peso.name = "NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO";
  peso.kind = db::RoutineKind::Function;
  peso.params = {in("P_SEQUENCIAL_PEDIDO")};
  peso.returnType = FieldType::Float;
  peso.function = calculaPesoItensPedido;
  registry.add(std::move(peso));
  registry.add(procedimento("NEXOR_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO", -1));
  registry.add(procedimento("NEXOR_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO", +1));
}

}  // namespace nexor::database
