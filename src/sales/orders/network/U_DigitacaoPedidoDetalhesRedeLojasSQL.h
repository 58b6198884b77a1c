#pragma once
// The statements of the store choice dialog: the chain's stores with the slot each holds in the
// order, one store's slot, and the writes of the choice.

#include <string>

// Q_RedesLojas: :SEQUENCIAL_PEDIDO. The stores of the chain of the order's customer, those holding
// a slot first in slot order, then the others by company name and code.
const std::string& SQL_RedesLojas();
// :SEQUENCIAL_PEDIDO. Every distribution row of the order.
extern const char* const SQL_ExcluiDistribuicaoPedido;
// :SEQUENCIAL_PEDIDO. A row with empty slots for every item of the order that has none.
extern const char* const SQL_MergeDistribuicaoPedido;
// :SEQUENCIAL_PEDIDO. Slot n of every row of the order is freed, with the quantity it held.
std::string SQL_LiberaSlotDistribuicao(int Slot);
