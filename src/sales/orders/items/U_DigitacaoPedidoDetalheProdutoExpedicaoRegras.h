#pragma once
// The rules of the item's shipping page that need no widget: the checks of a shipping criterion,
// the reservation counters, how selected pallets cover what is missing and when a reservation
// would book more than the item holds.

#include <string>
#include <vector>

#include "platform/db/value.h"

// A quantity as the counters read it: a whole number, halves to the even neighbour.
double QuantidadeInteira(double Valor);

// The criterion mode the radio buttons give: production date, expiry date, or (neither) batch.
enum class TModoCriterio { Producao, Validade, Lote };
char CriterioDoModo(TModoCriterio Modo);
// The mode of a stored criterion ('P', 'V', anything else batch).
TModoCriterio ModoDoCriterio(const std::string& Criterio);

struct TRecusaCriterio {
  enum class TFoco { Nenhum, DataInicial, DataFinal, NumeroLote };
  std::string Mensagem;  // empty: the criterion may be saved
  TFoco Foco = TFoco::Nenhum;
};

// The dialog's own checks: both dates, the first not after the last, when the criterion is by
// date; otherwise the batch number.
TRecusaCriterio ValidaCriterio(bool PorData, const nexor::db::Value& DataInicial, const nexor::db::Value& DataFinal,
                               const std::string& NumeroLote);

// A unit item's criteria may not cover more than its unit quantity through the composition:
// `SomaGravada` the criteria already saved, `Anterior` the saved quantity of the criterion being
// changed (none for a new one). Empty when it passes; weight items have no limit.
std::string ValidaQuantidadeCriterio(bool ItemUnidade, double SomaGravada, bool Alterando, double Anterior,
                                     double Quantidade, double QuantidadePedido);

struct TContadoresReserva {
  std::string Total, Faltam;  // "Total do Ítem:" and "Faltam:"
  double FaltamValor = 0;     // what may still be reserved, never below 0
};

TContadoresReserva ContadoresReserva(double QuantidadeItem, double TotalReserva);

// What each selected pallet reserves, in the order shown: as much as it offers while something is
// missing, the rest of what is missing from the last one, nothing from those after.
std::vector<double> DistribuiPallets(double Faltam, const std::vector<double>& Oferecidos);

// Empty when `Reservado` (what the item holds with what is being added) is no more than the item's
// quantity as the counters read it.
std::string ValidaExcessoReserva(double Reservado, double QuantidadeItem);

// The quantity typed in a pallet's "Disponível" cell: above 0 and no more than the pallet holds.
std::string ValidaQuantidadePallet(double Oferecida, double Disponivel);

extern const char* const MSG_CaixaIndisponivel;
extern const char* const MSG_PalletIndisponivel;
