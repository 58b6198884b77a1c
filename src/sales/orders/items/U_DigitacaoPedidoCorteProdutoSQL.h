#pragma once
// The statements of the cut dialog.

// Cuts the item (:SEQUENCIAL_ITEM_PEDIDO): its new quantity (:QUANTIDADE) at once, then, with the
// replication mode on, the new cut total (:QUANTIDADE_CORTE), the justification
// (:JUSTIFICATIVA_CORTE), date, user and shipped flag; commits. A failure anywhere undoes the
// whole block and leaves the replication mode off.
extern const char* const SQL_CortaProduto;
