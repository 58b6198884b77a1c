/*
 * Rules for an order item's shipping page that need no widget. Criterion checks return a message
 * with the field to focus, and quantity checks return a message string; both are empty when the
 * input passes. Quantities are compared at three decimals after half-even rounding, while figures
 * in messages are rounded to six. The reservation counters and the pallet split both count the
 * item in whole units through QuantidadeInteira, so FaltamValor can serve as DistribuiPallets'
 * Faltam.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExpedicaoRegras.h"

#include <algorithm>

#include "platform/db/format.h"
#include "platform/db/rounding.h"
#include "platform/text/text.h"

namespace {

const char* const MSG_DataInicial = "Data Inicial Deve Ser Preenchida.";
const char* const MSG_DataFinal = "Data Final Deve Ser Preenchida.";
const char* const MSG_DatasInvertidas = "Data Inicial Deve Ser Menor Que a Data Final";
const char* const MSG_NumeroLote = "Número do Lote dev ser Preenchido.";
const char* const MSG_QuantidadeCriterio1 = "Quantidade do critério(";
const char* const MSG_QuantidadeCriterio2 = ") deve ser menor ou igual a quantidade do Pedido(";
const char* const MSG_QuantidadeCriterio3 = ")!!";
const char* const MSG_QuantidadeCriterioObs = "Obs: Aqui é considerado a quantidade da composição do produto.";
const char* const MSG_ExcessoReserva1 = "A reserva ultrapassa a quantidade do ítem! Quantidade reservada: ";
const char* const MSG_ExcessoReserva2 = ", quantidade do ítem: ";
const char* const MSG_QuantidadePallet =
    "A quantidade a reservar do pallet deve ser maior que zero e no máximo a quantidade disponível (";

// Figures in a message: the sum of a few decimals read without the binary noise.
std::string numeroTexto(double Valor) { return nexor::db::floatToStr(nexor::db::roundHalfEven(Valor, 6)); }

}  // namespace

// Unlike the messages above, these two have external linkage, and each carries a %s for the box or
// pallet to be named.
const char* const MSG_CaixaIndisponivel = "A caixa %s não está mais disponível para reserva! Pesquise novamente.";
const char* const MSG_PalletIndisponivel =
    "O pallet %s não está mais disponível para reserva nesta quantidade! Pesquise novamente.";

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double QuantidadeInteira(double Valor) { return nexor::db::roundHalfEven(Valor, 0); }

char CriterioDoModo(TModoCriterio Modo) {
  switch (Modo) {
    case TModoCriterio::Producao:
      return 'P';
    case TModoCriterio::Validade:
      return 'V';
    case TModoCriterio::Lote:
      return 'L';
  }
  // Every enumerator is handled above, so this only answers a value outside the enum.
  return 'L';
}

// The match is exact, so "p" or " P" read as batch.
TModoCriterio ModoDoCriterio(const std::string& Criterio) {
  if (Criterio == "P") return TModoCriterio::Producao;
  if (Criterio == "V") return TModoCriterio::Validade;
  return TModoCriterio::Lote;
}

TRecusaCriterio ValidaCriterio(bool PorData, const nexor::db::Value& DataInicial, const nexor::db::Value& DataFinal,
                               const std::string& NumeroLote) {
  using F = TRecusaCriterio::TFoco;
  if (PorData) {
    if (DataInicial.isNull()) return {MSG_DataInicial, F::DataInicial};
    if (DataFinal.isNull()) return {MSG_DataFinal, F::DataFinal};
    // Equal dates pass; only a final date strictly before the initial one is refused.
    if (DataFinal.toFloat() < DataInicial.toFloat()) return {MSG_DatasInvertidas, F::DataInicial};
    return {};
  }
  // A batch number of only spaces counts as empty.
  if (nexor::text::trim(NumeroLote).empty()) return {MSG_NumeroLote, F::NumeroLote};
  return {};
}

std::string ValidaQuantidadeCriterio(bool ItemUnidade, double SomaGravada, bool Alterando, double Anterior,
                                     double Quantidade, double QuantidadePedido) {
  if (!ItemUnidade) return {};
  // Compared at the quantities' own three decimals: 0.1 + 0.2 is no more than 0.3.
  const double total = nexor::db::roundHalfEven((Alterando ? SomaGravada - Anterior : SomaGravada) + Quantidade, 3);
  if (total <= nexor::db::roundHalfEven(QuantidadePedido, 3)) return {};
  return MSG_QuantidadeCriterio1 + numeroTexto(total) + MSG_QuantidadeCriterio2 + numeroTexto(QuantidadePedido) +
         MSG_QuantidadeCriterio3 + "\r\r" + MSG_QuantidadeCriterioObs;
}

TContadoresReserva ContadoresReserva(double QuantidadeItem, double TotalReserva) {
  TContadoresReserva c;
  // Both sides are whole before subtracting: item 10.4 reads 10 and reservation 7.6 reads 8, so 2
  // are missing and shown as "02".
  const double faltam = QuantidadeInteira(QuantidadeItem) - QuantidadeInteira(TotalReserva);
  c.Total = nexor::db::formatFloat("00", QuantidadeInteira(QuantidadeItem));
  // The difference is whole, so below 1 means nothing or an over-reservation; both show "0" and
  // give a FaltamValor of 0.
  c.Faltam = faltam < 1 ? "0" : nexor::db::formatFloat("00", faltam);
  c.FaltamValor = std::max(0.0, faltam);
  return c;
}

std::vector<double> DistribuiPallets(double Faltam, const std::vector<double>& Oferecidos) {
  std::vector<double> reservas;
  reservas.reserve(Oferecidos.size());
  for (double oferecido : Oferecidos) {
    // What is reserved is what leaves the remainder: both the same figure.
    const double reserva = Faltam > 0 ? std::min(oferecido, Faltam) : 0;
    reservas.push_back(reserva);
    // Rounding keeps repeated subtraction from drifting. With 10 missing and offers 4, 8, 3, the
    // reservations are 4, 6, 0.
    Faltam = nexor::db::roundHalfEven(Faltam - reserva, 6);
  }
  return reservas;
}

std::string ValidaExcessoReserva(double Reservado, double QuantidadeItem) {
  // The item's quantity is taken whole, so an item of 10.4 refuses a reservation of 10.2.
  if (nexor::db::roundHalfEven(Reservado, 3) <= QuantidadeInteira(QuantidadeItem)) return {};
  return MSG_ExcessoReserva1 + numeroTexto(Reservado) + MSG_ExcessoReserva2 +
         numeroTexto(QuantidadeInteira(QuantidadeItem)) + ".";
}

std::string ValidaQuantidadePallet(double Oferecida, double Disponivel) {
  // Zero or a negative quantity is refused whatever the pallet holds.
  if (Oferecida > 0 && nexor::db::roundHalfEven(Oferecida, 3) <= nexor::db::roundHalfEven(Disponivel, 3)) return {};
  return MSG_QuantidadePallet + numeroTexto(Disponivel) + ")!";
}
