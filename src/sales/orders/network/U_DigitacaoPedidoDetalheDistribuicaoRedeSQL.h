#pragma once
// The statements of the order's store-network distribution: the items with their fifty store
// slots, the quantities' update, the slot lookup, the rows made for items without one and the
// copy of the order's slots onto every row. The fifty-slot texts are made by loops, in the
// database's own dialect.

#include <string>

// Store slots of a distribution row: CODIGO_CLIENTE_n / QUANTIDADE_n, n = 1..50.
inline constexpr int QTDE_SLOTS_DISTRIBUICAO = 50;

// "NOME_n".
std::string CampoSlot(const char* Nome, int n);

// Q_ItemDistribuicaoRede: :SEQUENCIAL_PEDIDO. One row per item of the order, the distribution row
// and the fifty stores joined from the outside.
const std::string& SQL_ItemDistribuicaoRede();
// UPD_ItemDistribuicaoRede: the fifty quantities by :OLD_ID_PEDIDO_DISTRIBUICAO_REDE.
const std::string& SQL_ModificaItemDistribuicaoRede();
// Q_LocalizaColuna: :SEQUENCIAL_PEDIDO. (store, slot) of every slot that holds a store on a row of
// the order, taken from the first such row, in slot order.
const std::string& SQL_LocalizaColuna();
// :SEQUENCIAL_PEDIDO. An empty row for every item of the order that has none.
extern const char* const SQL_GeraLinhasDistribuicao;
// :SEQUENCIAL_PEDIDO, :CODIGO_CLIENTE. Slot n of every row of the order holds the store.
std::string SQL_CopiaSlotDistribuicao(int Slot);
