#include "database/routines/stock_balance.h"

#include <map>
#include <utility>

#include "database/routines/stock_sql.h"
#include "platform/db/rounding.h"

namespace nexor::database::stock {

namespace {

// :EMPRESA null = every company; :ALMOXARIFADO 0 = every warehouse. Days are whole: a balance of
// the day counts at any hour, and so does a delivery on the limit day.
constexpr std::string_view kSaldos = R"(
WITH ULTIMO AS (
  SELECT S.CODIGO_EMPRESA, S.CODIGO_ALMOXARIFADO, S.SEQUENCIAL_PRODUTO, MAX(S.DATA) AS DATA
  FROM NEXOR_MAT__SALDO S
  WHERE S.CODIGO_MATERIAL = :MATERIAL AND S.DATA < :DATA_FIM
    AND (:EMPRESA IS NULL OR S.CODIGO_EMPRESA = :EMPRESA)
    AND (:ALMOXARIFADO = 0 OR S.CODIGO_ALMOXARIFADO = :ALMOXARIFADO)
  GROUP BY S.CODIGO_EMPRESA, S.CODIGO_ALMOXARIFADO, S.SEQUENCIAL_PRODUTO
), SALDOS AS (
  SELECT S.CODIGO_EMPRESA, S.SEQUENCIAL_PRODUTO,
         SUM(COALESCE(S.QUANTIDADE_ESTOQUE, 0)) AS QE, SUM(COALESCE(S.PESO_ESTOQUE, 0)) AS PE,
         SUM(COALESCE(S.QUANTIDADE_RESERVADA, 0)) AS QR, SUM(COALESCE(S.PESO_RESERVADO, 0)) AS PR,
         SUM(COALESCE(S.QUANTIDADE_DIA, 0)) AS QD, SUM(COALESCE(S.PESO_DIA, 0)) AS PD,
         SUM(COALESCE(S.QUANTIDADE_BLOQUEADA, 0)) AS QB, SUM(COALESCE(S.PESO_BLOQUEADO, 0)) AS PB,
         SUM(COALESCE(S.QUANTIDADE_PRODUCAO, 0)) AS QP, SUM(COALESCE(S.PESO_PRODUCAO, 0)) AS PP
  FROM NEXOR_MAT__SALDO S
  JOIN ULTIMO U ON U.CODIGO_EMPRESA = S.CODIGO_EMPRESA AND U.CODIGO_ALMOXARIFADO = S.CODIGO_ALMOXARIFADO
   AND U.SEQUENCIAL_PRODUTO = S.SEQUENCIAL_PRODUTO AND U.DATA = S.DATA
  WHERE S.CODIGO_MATERIAL = :MATERIAL
  GROUP BY S.CODIGO_EMPRESA, S.SEQUENCIAL_PRODUTO
), RESERVAS AS (
  SELECT P.CODIGO_EMPRESA, E.SEQUENCIAL_PRODUTO_PRINCIPAL AS SEQUENCIAL_PRODUTO,
         SUM(COALESCE(E.QUANTIDADE_RESERVADA, 0)) AS QR, SUM(COALESCE(E.QUANTIDADE_RESERVADA_PESO, 0)) AS PR
  FROM NEXOR_VEN__ESTOQUE_RESERVADO E
  JOIN NEXOR_VEN__PEDIDO P ON P.SEQUENCIAL_PEDIDO = E.SEQUENCIAL_PEDIDO
  JOIN NEXOR_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO_PRINCIPAL
  JOIN NEXOR_MAT__MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL
  LEFT JOIN NEXOR_MAT__ALMOXARIFADO MA ON MA.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO
  LEFT JOIN NEXOR_VEN__PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
  WHERE PR.CODIGO_MATERIAL = :MATERIAL AND P.SITUACAO IN ('E', 'A')
    AND COALESCE(P.DATA_ENTREGA, P.DATA_EMISSAO) < :LIMITE_FIM
    AND (:EMPRESA IS NULL OR P.CODIGO_EMPRESA = :EMPRESA)
    AND (:ALMOXARIFADO = 0 OR :ALMOXARIFADO = CASE WHEN MA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
           THEN M.CODIGO_ALMOXARIFADO
           ELSE COALESCE(PA.ALMOXARIFADO_PADRAO, (SELECT MIN(A.CODIGO_ALMOXARIFADO) FROM NEXOR_MAT__ALMOXARIFADO A
                                                  WHERE A.CODIGO_EMPRESA = P.CODIGO_EMPRESA)) END)
  GROUP BY P.CODIGO_EMPRESA, E.SEQUENCIAL_PRODUTO_PRINCIPAL
), CHAVES AS (
  SELECT CODIGO_EMPRESA, SEQUENCIAL_PRODUTO FROM SALDOS
  UNION
  SELECT CODIGO_EMPRESA, SEQUENCIAL_PRODUTO FROM RESERVAS
)
SELECT K.CODIGO_EMPRESA, K.SEQUENCIAL_PRODUTO,
       COALESCE(S.QE, 0), COALESCE(S.PE, 0), COALESCE(S.QR, 0) + COALESCE(R.QR, 0),
       COALESCE(S.PR, 0) + COALESCE(R.PR, 0), COALESCE(S.QD, 0), COALESCE(S.PD, 0),
       COALESCE(S.QB, 0), COALESCE(S.PB, 0), COALESCE(S.QP, 0), COALESCE(S.PP, 0)
FROM CHAVES K
LEFT JOIN SALDOS S ON S.CODIGO_EMPRESA = K.CODIGO_EMPRESA AND S.SEQUENCIAL_PRODUTO = K.SEQUENCIAL_PRODUTO
LEFT JOIN RESERVAS R ON R.CODIGO_EMPRESA = K.CODIGO_EMPRESA AND R.SEQUENCIAL_PRODUTO = K.SEQUENCIAL_PRODUTO
ORDER BY K.SEQUENCIAL_PRODUTO, K.CODIGO_EMPRESA)";

constexpr std::string_view kPesoMedioSaldo = R"(
WITH ULTIMO AS (
  SELECT S.CODIGO_ALMOXARIFADO, MAX(S.DATA) AS DATA
  FROM NEXOR_MAT__SALDO S
  WHERE S.SEQUENCIAL_PRODUTO = :PRODUTO AND S.CODIGO_EMPRESA = :EMPRESA AND S.DATA < :DATA_FIM
    AND (:ALMOXARIFADO = 0 OR S.CODIGO_ALMOXARIFADO = :ALMOXARIFADO)
  GROUP BY S.CODIGO_ALMOXARIFADO
)
SELECT SUM(COALESCE(S.QUANTIDADE_ESTOQUE, 0)), SUM(COALESCE(S.PESO_ESTOQUE, 0))
FROM NEXOR_MAT__SALDO S
JOIN ULTIMO U ON U.CODIGO_ALMOXARIFADO = S.CODIGO_ALMOXARIFADO AND U.DATA = S.DATA
WHERE S.SEQUENCIAL_PRODUTO = :PRODUTO AND S.CODIGO_EMPRESA = :EMPRESA)";

constexpr std::string_view kPesoMedioReservas = R"(
SELECT SUM(COALESCE(E.QUANTIDADE_RESERVADA, 0)), SUM(COALESCE(E.QUANTIDADE_RESERVADA_PESO, 0))
FROM NEXOR_VEN__ESTOQUE_RESERVADO E
JOIN NEXOR_VEN__PEDIDO P ON P.SEQUENCIAL_PEDIDO = E.SEQUENCIAL_PEDIDO
WHERE E.SEQUENCIAL_PRODUTO_PRINCIPAL = :PRODUTO AND P.CODIGO_EMPRESA = :EMPRESA AND P.SITUACAO IN ('E', 'A'))";

db::Value optionalKey(const std::optional<std::int64_t>& key) {
  return key ? db::Value(static_cast<long long>(*key)) : db::Value();
}

std::optional<double> averageWeight(const db::Result& result) {
  if (result.rows.empty()) return std::nullopt;
  double boxes = result.rows[0][0].toFloat();
  double weight = result.rows[0][1].toFloat();
  if (boxes <= 0) return std::nullopt;
  return db::roundHalfAwayFromZero(weight / boxes, 3);
}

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
  db::BindList binds = {
      {"MATERIAL", static_cast<long long>(filtro.codigoMaterial)},
      {"EMPRESA", optionalKey(filtro.codigoEmpresa)},
      {"ALMOXARIFADO", static_cast<long long>(filtro.codigoAlmoxarifado.value_or(0))},
      {"DATA_FIM", db::DateTime{filtro.data.days + 1}},
      {"LIMITE_FIM", db::DateTime{filtro.dataLimiteReserva.days + 1}},
  };
  std::vector<SaldoProduto> out;
  for (const auto& row : runSql(connection, kSaldos, binds).rows) {
    SaldoProduto s;
    s.codigoEmpresa = row[0].toInteger();
    s.sequencialProduto = row[1].toInteger();
    s.quantidadeEstoque = quantity(row[2].toFloat());
    s.pesoEstoque = quantity(row[3].toFloat());
    s.quantidadeReservada = quantity(row[4].toFloat());
    s.pesoReservado = quantity(row[5].toFloat());
    s.quantidadeDia = quantity(row[6].toFloat());
    s.pesoDia = quantity(row[7].toFloat());
    s.quantidadeBloqueada = quantity(row[8].toFloat());
    s.pesoBloqueado = quantity(row[9].toFloat());
    s.quantidadeProducao = quantity(row[10].toFloat());
    s.pesoProducao = quantity(row[11].toFloat());
    out.push_back(s);
  }
  return out;
}

std::vector<SaldoProduto> somaPorProduto(const std::vector<SaldoProduto>& saldos) {
  std::map<std::int64_t, SaldoProduto> byProduct;
  for (const auto& s : saldos) {
    auto [it, fresh] = byProduct.try_emplace(s.sequencialProduto, s);
    if (fresh) continue;
    SaldoProduto& t = it->second;
    t.quantidadeEstoque = quantity(t.quantidadeEstoque + s.quantidadeEstoque);
    t.pesoEstoque = quantity(t.pesoEstoque + s.pesoEstoque);
    t.quantidadeReservada = quantity(t.quantidadeReservada + s.quantidadeReservada);
    t.pesoReservado = quantity(t.pesoReservado + s.pesoReservado);
    t.quantidadeDia = quantity(t.quantidadeDia + s.quantidadeDia);
    t.pesoDia = quantity(t.pesoDia + s.pesoDia);
    t.quantidadeBloqueada = quantity(t.quantidadeBloqueada + s.quantidadeBloqueada);
    t.pesoBloqueado = quantity(t.pesoBloqueado + s.pesoBloqueado);
    t.quantidadeProducao = quantity(t.quantidadeProducao + s.quantidadeProducao);
    t.pesoProducao = quantity(t.pesoProducao + s.pesoProducao);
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
  if (auto fromStock = averageWeight(runSql(connection, kPesoMedioSaldo, binds))) return fromStock;
  binds.resize(2);
  return averageWeight(runSql(connection, kPesoMedioReservas, binds));
}

}  // namespace nexor::database::stock
