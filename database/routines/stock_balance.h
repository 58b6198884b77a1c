#pragma once
// Stock balances of a material: the latest balance of each warehouse up to a day, less what open
// orders delivering up to a limit day have reserved.
//
// NEXOR_MAT.SALDO holds, per company, warehouse, material, product and day: the physical stock
// (QUANTIDADE_ESTOQUE boxes, PESO_ESTOQUE kg), the part of it produced that day (_DIA), the part
// blocked for sale (_BLOQUEADA/_BLOQUEADO), stock held outside sales orders (_RESERVADA/_RESERVADO)
// and the production still expected that day (_PRODUCAO). Orders reserve through
// NEXOR_VEN.ESTOQUE_RESERVADO. An order ships from its material's own warehouse when that belongs
// to the order's company, else from the company's default warehouse (NEXOR_VEN.PARAMETROS
// ALMOXARIFADO_PADRAO) or its lowest-numbered one: its reservation leaves that warehouse's stock.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/db/connection.h"

namespace nexor::database::stock {

struct SaldoFiltro {
  std::int64_t codigoMaterial = 0;
  std::optional<std::int64_t> codigoEmpresa;       // nullopt = every company
  std::optional<std::int64_t> codigoAlmoxarifado;  // nullopt or 0 = every warehouse
  db::DateTime data;                               // balance day
  db::DateTime dataLimiteReserva;                  // orders delivering up to this day reserve
};

// Figures in boxes (quantidade) and kg (peso).
struct SaldoProduto {
  std::int64_t codigoEmpresa = 0;
  std::int64_t sequencialProduto = 0;
  double quantidadeEstoque = 0, pesoEstoque = 0;
  double quantidadeReservada = 0, pesoReservado = 0;  // held in stock plus reserved by orders
  double quantidadeDia = 0, pesoDia = 0;
  double quantidadeBloqueada = 0, pesoBloqueado = 0;
  double quantidadeProducao = 0, pesoProducao = 0;

  // Free for sale, the day's production left out.
  double quantidadeDisponivel() const;
  double pesoDisponivel() const;
  // Free for sale counting the day's production, made and still expected.
  double quantidadeDisponivelProducao() const;
  double pesoDisponivelProducao() const;
};

// One row per company and product that has a balance or a reservation, by product then company.
std::vector<SaldoProduto> saldosProduto(db::Connection& connection, const SaldoFiltro& filtro);

// What saldosProduto gives for every material, no company or warehouse chosen: for a query that
// asks for all of them. One flat table, by material, product and company.
class SaldosPorMaterial {
 public:
  // The rows of `material`, by product then company; empty for a material with no balance and no
  // reservation.
  std::span<const SaldoProduto> of(std::int64_t material) const;
  // Every row, by material, product and company.
  const std::vector<SaldoProduto>& rows() const { return saldos_; }
  // Materials that have rows.
  std::size_t size() const { return faixas_.size(); }

 private:
  friend SaldosPorMaterial saldosTodosMateriais(db::Connection&, db::DateTime, db::DateTime);
  struct Faixa {
    std::int64_t material;
    std::size_t primeira, quantas;
  };
  std::vector<SaldoProduto> saldos_;
  std::vector<Faixa> faixas_;  // by material
};
// Each table read once: the latest balances summed per product and company in SQL; the open
// orders, the products' materials and the reservations joined here by their keys.
SaldosPorMaterial saldosTodosMateriais(db::Connection& connection, db::DateTime data, db::DateTime dataLimiteReserva);

// The same rows summed over the companies, one per product.
std::vector<SaldoProduto> somaPorProduto(const std::vector<SaldoProduto>& saldos);

// The average weight of one box of a product in a company: stock weight over boxes of the latest
// balance up to `data` (in one warehouse, or in all for 0/nullopt), else that of the open orders'
// reservations; nullopt when neither has boxes.
std::optional<double> pesoMedioProduto(db::Connection& connection, std::int64_t sequencialProduto,
                                       std::int64_t codigoEmpresa, db::DateTime data,
                                       std::optional<std::int64_t> codigoAlmoxarifado);

}  // namespace nexor::database::stock
