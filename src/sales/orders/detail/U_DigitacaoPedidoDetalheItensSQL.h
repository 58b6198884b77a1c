#pragma once
// The statements of the order detail's items: the items query and its update object, the weight
// total, the price list, and the side rows an item's post and delete touch.

extern const char* const SQL_Item_Pedido;
extern const char* const SQL_InsereItemPedido;
extern const char* const SQL_ModificaItemPedido;
extern const char* const SQL_ExcluiItemPedido;
extern const char* const SQL_Peso;
extern const char* const SQL_PPL_TABELA_PRECO;
extern const char* const SQL_DistribuicaoRedeItem;
extern const char* const SQL_ExcluiExportacaoItem;
extern const char* const SQL_ExcluiDistribuicaoRedeItem;

// --- adding and changing items ------------------------------------------------------------------
// The item's shipped flag, "code - description" and its batch count (:sequencial_item_pedido).
extern const char* const SQL_ItemEmExpedicao;
// One item's unit price, negotiated minimum weight, table and minimum prices, written directly.
extern const char* const SQL_AtualizaPrecoMixItem;
