#pragma once
// The statements of the order detail's cut and credit-request buttons.

// The item (:sequencial_item_pedido) with its product's code and description and its batch count.
extern const char* const SQL_ItemEmExpedicao;
