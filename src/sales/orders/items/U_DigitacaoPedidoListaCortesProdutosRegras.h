#pragma once
// The rules of the list of cuts, over the pending cuts' rows: which marked cuts can be recovered
// and what they are worth, and the customer's credit checks before a recovery.

#include <functional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"

inline constexpr const char* MSG_SemItensDescarte = "Não há itens selecionados para realizar o descarte!";
inline constexpr const char* MSG_ConfirmaDescarte =
    "Os itens selecionados serão descartados e não aparecerão mais como corte a ser resgatado. Confirma Operação?";
inline constexpr const char* MSG_SemItensRecuperar = "Não há itens selecionados para recuperar!";
inline constexpr const char* MSG_SemEstoqueRecuperar =
    "Não há estoque disponível para recuperar os itens selecionados!";
inline constexpr const char* MSG_ItensSemEstoque =
    " item(ns) selecionado(s) sem estoque disponível não foi(ram) recuperado(s).";
inline constexpr const char* MSG_LimiteCredito = "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !";
inline constexpr const char* MSG_LimitePorPedido = "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !";
inline constexpr const char* MSG_LimitePorDia = "Valor do Pedido Ultrapassou o limite por Dia do Cliente !";
inline constexpr const char* MSG_TituloAdvertenciaCredito = ".:: Advertência ::.";

// The marked cuts of the pending list.
struct TSelecaoCortes {
  // Every marked cut: what a discard takes.
  std::vector<double> Marcados;
  // Marked cuts with stock and figures: what a recovery takes.
  std::vector<double> Itens;
  // Their value (VALOR_TOTAL_ITEM), checked against the customer's credit.
  double ValorPendente = 0;
  int Selecionados() const { return static_cast<int>(Marcados.size()); }
  int SemEstoque() const { return static_cast<int>(Marcados.size() - Itens.size()); }
};

// The rows of `Pendentes` (its cursor does not move). `Marcado(row)`: the row's tick.
TSelecaoCortes SelecionaCortes(const nexor::db::Dataset& Pendentes, const std::function<bool(int Row)>& Marcado);

// The order detail's credit checks as the recovery calls them (true: the limit would be exceeded).
class ICreditoCortes {
 public:
  virtual ~ICreditoCortes() = default;
  // Reads the header's customer again and gives its TIPO_LIMITE_PEDIDO ("D": the limit is per day).
  virtual std::string TipoLimitePedido() = 0;
  virtual bool UltrapassouLimiteCredito(double ValorPendente, bool AtualizaItem) = 0;
  virtual bool UltrapassouLimitePedido(double ValorPendente) = 0;
  virtual bool UltrapassouLimiteDia(double ValorPendente) = 0;
};

// The credit refusal of recovering cuts worth `ValorPendente`, or none.
TRecusaRegra VerificaCreditoRecuperacao(ICreditoCortes& Credito, double ValorPendente);
