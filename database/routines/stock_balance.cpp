#include "database/routines/stock_balance.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "database/routines/stock_sql.h"
#include "platform/db/rounding.h"

namespace nexor::database::stock {

namespace {

// :EMPRESA null = every company; :ALMOXARIFADO 0 = every warehouse. Days are whole: a balance of
// the day counts at any hour, and so does a delivery on the limit day. The screens call these once
// per material, so they are plain indexed reads summed here: no grouping, no temporary tables.
constexpr std::string_view kSaldoLinhas = R"(
SELECT S.CODIGO_EMPRESA, S.CODIGO_ALMOXARIFADO, S.SEQUENCIAL_PRODUTO, S.DATA,
       S.QUANTIDADE_ESTOQUE, S.PESO_ESTOQUE, S.QUANTIDADE_RESERVADA, S.PESO_RESERVADO,
       S.QUANTIDADE_DIA, S.PESO_DIA, S.QUANTIDADE_BLOQUEADA, S.PESO_BLOQUEADO,
       S.QUANTIDADE_PRODUCAO, S.PESO_PRODUCAO
FROM NEXOR_MAT__SALDO S
WHERE S.CODIGO_MATERIAL = :MATERIAL AND S.DATA < :DATA_FIM
  AND (:EMPRESA IS NULL OR S.CODIGO_EMPRESA = :EMPRESA)
  AND (:ALMOXARIFADO = 0 OR S.CODIGO_ALMOXARIFADO = :ALMOXARIFADO))";

// The reservations of a material's products by open orders delivering before the limit.
constexpr std::string_view kReservaLinhas = R"(
SELECT P.CODIGO_EMPRESA, E.SEQUENCIAL_PRODUTO_PRINCIPAL, E.QUANTIDADE_RESERVADA, E.QUANTIDADE_RESERVADA_PESO
FROM NEXOR_VEN__PRODUTO PR
JOIN NEXOR_MAT__MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL
JOIN NEXOR_VEN__ESTOQUE_RESERVADO E ON E.SEQUENCIAL_PRODUTO_PRINCIPAL = PR.SEQUENCIAL_PRODUTO
JOIN NEXOR_VEN__PEDIDO P ON P.SEQUENCIAL_PEDIDO = E.SEQUENCIAL_PEDIDO
WHERE PR.CODIGO_MATERIAL = :MATERIAL AND P.SITUACAO IN ('E', 'A')
  AND COALESCE(P.DATA_ENTREGA, P.DATA_EMISSAO) < :LIMITE_FIM
  AND (:EMPRESA IS NULL OR P.CODIGO_EMPRESA = :EMPRESA))";

// The same reservations of one warehouse: the one each order ships from.
const std::string& reservaLinhasAlmoxarifado() {
  static const std::string sql = std::string(kReservaLinhas) + R"(
  AND :ALMOXARIFADO = CASE
        WHEN (SELECT MA.CODIGO_EMPRESA FROM NEXOR_MAT__ALMOXARIFADO MA
               WHERE MA.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO) = P.CODIGO_EMPRESA
        THEN M.CODIGO_ALMOXARIFADO
        ELSE COALESCE((SELECT PA.ALMOXARIFADO_PADRAO FROM NEXOR_VEN__PARAMETROS PA
                        WHERE PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA),
                      (SELECT MIN(A.CODIGO_ALMOXARIFADO) FROM NEXOR_MAT__ALMOXARIFADO A
                        WHERE A.CODIGO_EMPRESA = P.CODIGO_EMPRESA)) END)";
  return sql;
}

// Every material at once: the latest balance of each warehouse (the row of MAX(DATA) of its key)
// summed over the warehouses, by material, product and company.
constexpr std::string_view kTodosSaldos = R"(
SELECT L.CODIGO_MATERIAL, L.SEQUENCIAL_PRODUTO, L.CODIGO_EMPRESA,
       TOTAL(L.QUANTIDADE_ESTOQUE), TOTAL(L.PESO_ESTOQUE), TOTAL(L.QUANTIDADE_RESERVADA), TOTAL(L.PESO_RESERVADO),
       TOTAL(L.QUANTIDADE_DIA), TOTAL(L.PESO_DIA), TOTAL(L.QUANTIDADE_BLOQUEADA), TOTAL(L.PESO_BLOQUEADO),
       TOTAL(L.QUANTIDADE_PRODUCAO), TOTAL(L.PESO_PRODUCAO)
FROM (SELECT S.CODIGO_MATERIAL, S.SEQUENCIAL_PRODUTO, S.CODIGO_EMPRESA,
             S.QUANTIDADE_ESTOQUE, S.PESO_ESTOQUE, S.QUANTIDADE_RESERVADA, S.PESO_RESERVADO,
             S.QUANTIDADE_DIA, S.PESO_DIA, S.QUANTIDADE_BLOQUEADA, S.PESO_BLOQUEADO,
             S.QUANTIDADE_PRODUCAO, S.PESO_PRODUCAO, MAX(S.DATA)
      FROM NEXOR_MAT__SALDO S
      WHERE S.DATA < :DATA_FIM
      GROUP BY S.CODIGO_EMPRESA, S.CODIGO_ALMOXARIFADO, S.CODIGO_MATERIAL, S.SEQUENCIAL_PRODUTO) L
GROUP BY L.CODIGO_MATERIAL, L.SEQUENCIAL_PRODUTO, L.CODIGO_EMPRESA
ORDER BY L.CODIGO_MATERIAL, L.SEQUENCIAL_PRODUTO, L.CODIGO_EMPRESA)";

// The open orders' reservations, read from the orders through the reservations' index by order;
// the material of each product is joined here, read once, rather than looked up per reservation.
constexpr std::string_view kReservasDosPedidos = R"(
SELECT E.SEQUENCIAL_PRODUTO_PRINCIPAL, P.CODIGO_EMPRESA, E.QUANTIDADE_RESERVADA, E.QUANTIDADE_RESERVADA_PESO
FROM NEXOR_VEN__PEDIDO P
JOIN NEXOR_VEN__ESTOQUE_RESERVADO E ON E.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
WHERE P.SITUACAO IN ('E', 'A') AND COALESCE(P.DATA_ENTREGA, P.DATA_EMISSAO) < :LIMITE_FIM)";

constexpr std::string_view kMaterialDosProdutos = R"(
SELECT PR.SEQUENCIAL_PRODUTO, PR.CODIGO_MATERIAL FROM NEXOR_VEN__PRODUTO PR
JOIN NEXOR_MAT__MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL)";

constexpr std::string_view kPesoMedioSaldo = R"(
SELECT S.CODIGO_ALMOXARIFADO, S.DATA, S.QUANTIDADE_ESTOQUE, S.PESO_ESTOQUE
FROM NEXOR_MAT__SALDO S
WHERE S.SEQUENCIAL_PRODUTO = :PRODUTO AND S.CODIGO_EMPRESA = :EMPRESA AND S.DATA < :DATA_FIM
  AND (:ALMOXARIFADO = 0 OR S.CODIGO_ALMOXARIFADO = :ALMOXARIFADO))";

constexpr std::string_view kPesoMedioReservas = R"(
SELECT SUM(COALESCE(E.QUANTIDADE_RESERVADA, 0)), SUM(COALESCE(E.QUANTIDADE_RESERVADA_PESO, 0))
FROM NEXOR_VEN__ESTOQUE_RESERVADO E
JOIN NEXOR_VEN__PEDIDO P ON P.SEQUENCIAL_PEDIDO = E.SEQUENCIAL_PEDIDO
WHERE E.SEQUENCIAL_PRODUTO_PRINCIPAL = :PRODUTO AND P.SITUACAO IN ('E', 'A') AND P.CODIGO_EMPRESA = :EMPRESA)";

using Row = std::vector<db::Value>;

// The figures of a product's balance, in the order of the balance rows' columns.
constexpr double SaldoProduto::*kFiguras[] = {
    &SaldoProduto::quantidadeEstoque,   &SaldoProduto::pesoEstoque,   &SaldoProduto::quantidadeReservada,
    &SaldoProduto::pesoReservado,       &SaldoProduto::quantidadeDia, &SaldoProduto::pesoDia,
    &SaldoProduto::quantidadeBloqueada, &SaldoProduto::pesoBloqueado, &SaldoProduto::quantidadeProducao,
    &SaldoProduto::pesoProducao,
};

double figure(const db::Value& value) { return value.isNull() ? 0.0 : value.toFloat(); }

db::Value optionalKey(const std::optional<std::int64_t>& key) {
  return key ? db::Value(static_cast<long long>(*key)) : db::Value();
}

std::optional<double> averageWeight(double boxes, double weight) {
  if (boxes <= 0) return std::nullopt;
  return db::roundHalfAwayFromZero(weight / boxes, 3);
}

// The rows of the latest day (in column `dayColumn`) of each key that `keyOf` reads off a row.
template <typename Key, typename KeyOf>
std::vector<const Row*> latestRows(const db::Result& result, std::size_t dayColumn, KeyOf keyOf) {
  std::map<Key, std::pair<double, std::vector<const Row*>>> latest;
  for (const auto& row : result.rows) {
    const double day = row[dayColumn].toFloat();
    auto [it, fresh] = latest.try_emplace(keyOf(row), day, std::vector<const Row*>{});
    auto& [kept, rows] = it->second;
    if (!fresh && day < kept) continue;
    if (day > kept) rows.clear();
    kept = day;
    rows.push_back(&row);
  }
  std::vector<const Row*> out;
  for (auto& [key, entry] : latest) out.insert(out.end(), entry.second.begin(), entry.second.end());
  return out;
}

// Of a balance row laid out as kSaldoLinhas: the company, warehouse and product.
using BalanceKey = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
BalanceKey balanceKey(const Row& r) { return {r[0].toInteger(), r[1].toInteger(), r[2].toInteger()}; }

// One material's figures, summed per product and company as the rows come.
class Acumulado {
 public:
  // A balance row laid out as kSaldoLinhas.
  void addBalance(const Row& r) {
    SaldoProduto& s = of(r[0].toInteger(), r[2].toInteger());
    std::size_t c = 4;
    for (double SaldoProduto::*figura : kFiguras) s.*figura += figure(r[c++]);
  }
  void addReservation(std::int64_t empresa, std::int64_t produto, const db::Value& quantidade, const db::Value& peso) {
    SaldoProduto& s = of(empresa, produto);
    s.quantidadeReservada += figure(quantidade);
    s.pesoReservado += figure(peso);
  }
  // By product then company, each figure as stored.
  std::vector<SaldoProduto> rows() const {
    std::vector<SaldoProduto> out;
    out.reserve(saldos_.size());
    for (const auto& [key, total] : saldos_) {
      SaldoProduto s = total;
      for (double SaldoProduto::*figura : kFiguras) s.*figura = quantity(s.*figura);
      out.push_back(s);
    }
    return out;
  }

 private:
  SaldoProduto& of(std::int64_t empresa, std::int64_t produto) {
    auto [it, fresh] = saldos_.try_emplace({produto, empresa});
    if (fresh) {
      it->second.codigoEmpresa = empresa;
      it->second.sequencialProduto = produto;
    }
    return it->second;
  }
  std::map<std::pair<std::int64_t, std::int64_t>, SaldoProduto> saldos_;
};

// The first column of each row of a statement to the second.
class KeyMap {
 public:
  KeyMap(db::Connection& connection, std::string_view sql, const db::BindList& binds) {
    forEachRow(connection, sql, binds, [&](const Row& r) { map_.emplace(r[0].toInteger(), r[1].toInteger()); });
  }
  std::optional<std::int64_t> find(std::int64_t key) const {
    auto it = map_.find(key);
    if (it == map_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::unordered_map<std::int64_t, std::int64_t> map_;
};

}  // namespace

double SaldoProduto::quantidadeDisponivel() const {
  return quantity(quantidadeEstoque - quantidadeDia - quantidadeReservada - quantidadeBloqueada);
}
double SaldoProduto::pesoDisponivel() const { return quantity(pesoEstoque - pesoDia - pesoReservado - pesoBloqueado); }
double SaldoProduto::quantidadeDisponivelProducao() const {
  return quantity(quantidadeEstoque + quantidadeProducao - quantidadeReservada - quantidadeBloqueada);
}
double SaldoProduto::pesoDisponivelProducao() const {
  return quantity(pesoEstoque + pesoProducao - pesoReservado - pesoBloqueado);
}

std::vector<SaldoProduto> saldosProduto(db::Connection& connection, const SaldoFiltro& filtro) {
  const std::int64_t almoxarifado = filtro.codigoAlmoxarifado.value_or(0);
  db::BindList binds = {
      {"MATERIAL", static_cast<long long>(filtro.codigoMaterial)},     {"EMPRESA", optionalKey(filtro.codigoEmpresa)},
      {"ALMOXARIFADO", static_cast<long long>(almoxarifado)},          {"DATA_FIM", db::DateTime{filtro.data.days + 1}},
      {"LIMITE_FIM", db::DateTime{filtro.dataLimiteReserva.days + 1}},
  };
  Acumulado acumulado;
  const db::Result balances = runSql(connection, kSaldoLinhas, binds);
  for (const Row* row : latestRows<BalanceKey>(balances, 3, balanceKey)) acumulado.addBalance(*row);
  for (const auto& r :
       runSql(connection, almoxarifado == 0 ? kReservaLinhas : std::string_view(reservaLinhasAlmoxarifado()), binds)
           .rows)
    acumulado.addReservation(r[0].toInteger(), r[1].toInteger(), r[2], r[3]);
  return acumulado.rows();
}

std::span<const SaldoProduto> SaldosPorMaterial::of(std::int64_t material) const {
  auto it = std::lower_bound(faixas_.begin(), faixas_.end(), material,
                             [](const Faixa& f, std::int64_t m) { return f.material < m; });
  if (it == faixas_.end() || it->material != material) return {};
  return {saldos_.data() + it->primeira, it->quantas};
}

SaldosPorMaterial saldosTodosMateriais(db::Connection& connection, db::DateTime data, db::DateTime dataLimiteReserva) {
  using Chave = std::tuple<std::int64_t, std::int64_t, std::int64_t>;  // material, product, company
  struct Linha {
    Chave chave;
    SaldoProduto saldo;
  };
  // The balances come in key order.
  std::vector<Linha> saldos;
  forEachRow(connection, kTodosSaldos, {{"DATA_FIM", db::DateTime{data.days + 1}}}, [&](const Row& r) {
    Linha& l = saldos.emplace_back();
    l.chave = {r[0].toInteger(), r[1].toInteger(), r[2].toInteger()};
    l.saldo.sequencialProduto = r[1].toInteger();
    l.saldo.codigoEmpresa = r[2].toInteger();
    std::size_t c = 3;
    for (double SaldoProduto::*figura : kFiguras) l.saldo.*figura = figure(r[c++]);
  });

  // The reservations summed per product and company, then put in key order.
  const KeyMap materialDoProduto(connection, kMaterialDosProdutos, {});
  std::vector<Linha> reservas;
  struct ParHash {
    std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& k) const {
      return std::hash<std::int64_t>{}(k.first * 1000003 + k.second);
    }
  };
  std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::size_t, ParHash> reservaDe;  // -> reservas
  reservaDe.reserve(saldos.size());
  forEachRow(connection, kReservasDosPedidos, {{"LIMITE_FIM", db::DateTime{dataLimiteReserva.days + 1}}},
             [&](const Row& r) {
               const std::int64_t produto = r[0].toInteger();
               const std::int64_t empresa = r[1].toInteger();
               auto [it, nova] = reservaDe.try_emplace({produto, empresa}, reservas.size());
               if (nova) {
                 const auto material = materialDoProduto.find(produto);
                 if (!material) {
                   reservaDe.erase(it);
                   return;
                 }
                 Linha& l = reservas.emplace_back();
                 l.chave = {*material, produto, empresa};
                 l.saldo.sequencialProduto = produto;
                 l.saldo.codigoEmpresa = empresa;
               }
               SaldoProduto& s = reservas[it->second].saldo;
               s.quantidadeReservada += figure(r[2]);
               s.pesoReservado += figure(r[3]);
             });
  std::sort(reservas.begin(), reservas.end(), [](const Linha& a, const Linha& b) { return a.chave < b.chave; });

  // Both merged, each figure as stored.
  SaldosPorMaterial out;
  out.saldos_.reserve(saldos.size() + reservas.size());
  auto entrega = [&](const Linha& l) {
    const std::int64_t material = std::get<0>(l.chave);
    if (out.faixas_.empty() || out.faixas_.back().material != material)
      out.faixas_.push_back({material, out.saldos_.size(), 0});
    ++out.faixas_.back().quantas;
    SaldoProduto& s = out.saldos_.emplace_back(l.saldo);
    for (double SaldoProduto::*figura : kFiguras) s.*figura = quantity(s.*figura);
  };
  std::size_t b = 0, r = 0;
  while (b < saldos.size() || r < reservas.size()) {
    if (r == reservas.size() || (b < saldos.size() && saldos[b].chave < reservas[r].chave)) {
      entrega(saldos[b++]);
    } else if (b == saldos.size() || reservas[r].chave < saldos[b].chave) {
      entrega(reservas[r++]);
    } else {
      Linha l = saldos[b++];
      l.saldo.quantidadeReservada += reservas[r].saldo.quantidadeReservada;
      l.saldo.pesoReservado += reservas[r++].saldo.pesoReservado;
      entrega(l);
    }
  }
  return out;
}

std::vector<SaldoProduto> somaPorProduto(const std::vector<SaldoProduto>& saldos) {
  std::map<std::int64_t, SaldoProduto> byProduct;
  for (const auto& s : saldos) {
    auto [it, fresh] = byProduct.try_emplace(s.sequencialProduto, s);
    if (fresh) continue;
    SaldoProduto& t = it->second;
    for (double SaldoProduto::*figura : kFiguras) t.*figura = quantity(t.*figura + s.*figura);
  }
  std::vector<SaldoProduto> out;
  for (auto& [produto, s] : byProduct) out.push_back(s);
  return out;
}

std::optional<double> pesoMedioProduto(db::Connection& connection, std::int64_t sequencialProduto,
                                       std::int64_t codigoEmpresa, db::DateTime data,
                                       std::optional<std::int64_t> codigoAlmoxarifado) {
  db::BindList binds = {
      {"PRODUTO", static_cast<long long>(sequencialProduto)},
      {"EMPRESA", static_cast<long long>(codigoEmpresa)},
      {"ALMOXARIFADO", static_cast<long long>(codigoAlmoxarifado.value_or(0))},
      {"DATA_FIM", db::DateTime{data.days + 1}},
  };
  const db::Result balances = runSql(connection, kPesoMedioSaldo, binds);
  double boxes = 0, weight = 0;
  for (const Row* row : latestRows<std::int64_t>(balances, 1, [](const Row& r) { return r[0].toInteger(); })) {
    boxes += figure((*row)[2]);
    weight += figure((*row)[3]);
  }
  if (auto fromStock = averageWeight(boxes, weight)) return fromStock;
  binds.resize(2);
  const db::Result reserved = runSql(connection, kPesoMedioReservas, binds);
  if (reserved.rows.empty()) return std::nullopt;
  return averageWeight(figure(reserved.rows[0][0]), figure(reserved.rows[0][1]));
}

}  // namespace nexor::database::stock
