#pragma once
// The statements of the item form's shipping page: criteria, sales order and slaughter market,
// the item's reservations and the two pickers that offer free boxes and pallets.

#include <string>
#include <vector>

extern const char* const SQL_CriterioExpedicao;
extern const char* const SQL_InsereCriterioExpedicao;
extern const char* const SQL_ModificaCriterioExpedicao;
extern const char* const SQL_ExcluiCriterioExpedicao;
extern const char* const SQL_PesoComposicao;
extern const char* const SQL_SomaCriterios;
extern const char* const SQL_ReservaCaixa;
extern const char* const SQL_ReservaPallet;
extern const char* const SQL_InsereReservaCaixa;
extern const char* const SQL_ExcluiReservaCaixa;
extern const char* const SQL_InsereReservaPallet;
extern const char* const SQL_ExcluiReservaPallet;
extern const char* const SQL_SelecaoCaixa;
extern const char* const SQL_PesquisaCaixa;
extern const char* const SQL_OrdemCaixa;
extern const char* const SQL_SelecaoPallet;
extern const char* const SQL_PesquisaPallet;
extern const char* const SQL_OrdemPallet;
extern const char* const SQL_CaixaLivre;
extern const char* const SQL_PalletLivre;
extern const char* const SQL_ExcluiCriteriosItem;
extern const char* const SQL_ExcluiReservasCaixaItem;
extern const char* const SQL_ExcluiReservasPalletItem;

// The sales orders of a product, for the lookup (the product as a bound :sequencial_produto).
extern const char* const SQL_PesquisaOrdemVenda;
extern const char* const SQL_PesquisaDestinoAbate;
extern const char* const FILTRO_DestinoAbateAtivo;

// The condition that leaves out of a picker the boxes or pallets the item holds in its pending
// reservations ("T.ID_LOTE_ENTRADA NOT IN (1,2)"); the numbers are the rows' own keys, never typed
// text. Empty without keys.
std::string FiltroPendentes(const std::string& Coluna, const std::vector<double>& Chaves);
