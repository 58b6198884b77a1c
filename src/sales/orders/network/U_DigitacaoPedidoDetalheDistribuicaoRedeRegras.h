#pragma once
// The rules of the distribution grid that need no widget: a row's total with a value being typed,
// its check against the item's quantity, and the store columns laid out from the first row.

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"

inline constexpr const char* MSG_QuantidadeDistribuidaExcedida =
    "Operação não permitida! A quantidade total distribuída não pode ultrapassar a quantidade do pedido. Por favor "
    "verifique.";

// The current row's fifty quantities (NULL reads 0), slot `Coluna` taking `NovoValor` as typed
// (empty: 0). 0 when the dataset is closed or empty; none when the text is no number.
std::optional<double> calculaTotalDistribuido(const nexor::db::Dataset& Itens, const std::string& NovoValor,
                                              int Coluna);
// The current row's stored quantities.
double TotalDistribuidoLinha(const nexor::db::Dataset& Itens);
// A total the item's quantity holds: equal passes, one thousandth more does not. Sums of
// three-decimal quantities are compared at that precision, so an exact remainder is never refused
// by the binary sum's last digit.
bool TotalDistribuidoPermitido(double Total, double QuantidadeItem);

// The store columns as the first row shows them: slot n, captioned with the store's code, a
// carriage return and the first 11 characters of its trade name.
struct TColunaLoja {
  int Slot = 0;
  QString Titulo;
};
std::vector<TColunaLoja> ColunasLojas(const nexor::db::Dataset& Itens);
// The distribution band is 80 wide for every store column shown.
inline int LarguraBandaDistribuicao(int Colunas) { return 80 * Colunas; }
