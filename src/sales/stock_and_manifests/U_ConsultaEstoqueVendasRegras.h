#pragma once
// The rules of the stock-and-sales screen that need no widget: the stock basis and what each one
// shows, the region or sector row, the search's parameters, the warehouse memo and the colours of
// the product grid.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

// The basis the figures are shown on: "F" physical stock, "C" the day's sales quota.
enum class TBaseEstoque { Fisico, Comercial };

// "C" for the commercial basis, "F" otherwise.
std::string LetraBaseEstoque(TBaseEstoque Base);
// The employee's base_estoque_comercial: "C" is the commercial basis, anything else (NULL too)
// the physical one.
TBaseEstoque BaseDoFuncionario(const nexor::db::Value& BaseEstoqueComercial);

// Product grid bands.
enum TBandaConsulta {
  bcProduto = 0,
  bcEstoqueFisico = 1,
  bcPedido = 2,
  bcProducaoDia = 3,
  bcBloqueado = 4,
  bcDisponivel = 5,
  bcDisponivelProducao = 6,
  bcCotaEstoque = 7,
  bcCampanhaVenda = 8,
  bcVendido = 9,
  bcSaldoCota = 10,
  bcPrecoMedio = 11,
};
inline constexpr int QuantidadeBandasConsulta = 12;

// What a basis shows. Bands missing from both lists keep their state.
struct TLayoutBase {
  std::vector<int> BandasVisiveis;
  std::vector<int> BandasOcultas;
  // The order-item band "Cortes": nullopt leaves it as it is.
  std::optional<bool> CortesVisivel;
  bool ImprimirVisivel = false;  // B_Imprimir, its divider and the delivery-date panel
  bool UsuarioDigitacaoVisivel = false;
};

// The physical basis also shows "Produção Dia", so that it looks the same whether the screen opened
// on it or the user came back to it; the commercial basis hides it.
TLayoutBase LayoutDaBase(TBaseEstoque Base, const nexor::db::Value& CorteAutomaticoPedido);

// The two "Disponível" bands as the production check box leaves them.
struct TBandasDisponivel {
  bool Disponivel = false;          // band 5: the day's production left out
  bool DisponivelProducao = false;  // band 6: the day's production counted
};
TBandasDisponivel BandasDisponivel(TBaseEstoque Base, bool DescontarProducaoDia);

// The region or sector row of the filter panel, from COTA_ESTOQUE_SEGMENTAR.
struct TLinhaRegiao {
  bool Visivel = false;
  std::string Rotulo;  // "Região Venda" or "Setor Venda"
};
TLinhaRegiao LinhaRegiao(const nexor::db::Value& CotaEstoqueSegmentar);

// What the search binds besides the delivery date.
struct TFiltroConsulta {
  std::string BaseEstoqueComercial = "F";
  double IdCampanhaFifo = 0;
  double SequencialRegiaoVenda = 0;
  double SequencialSetorVenda = 0;
};
// `Regiao` is the value of the region or sector edit; it filters by region when the company
// segments by "R", by sector when by "S", by neither otherwise.
TFiltroConsulta FiltroConsulta(TBaseEstoque Base, const nexor::db::Value& CampanhaFifo,
                               const nexor::db::Value& CotaEstoqueSegmentar, double Regiao);

// The warehouse codes of the memo's non-blank lines, in order. A line that is not a number raises
// the conversion error and nothing is returned.
std::vector<double> CodigosAlmoxarifado(const std::string& TextoMemo);

// The styles of the product grid's figures.
enum class TEstiloCelula { Padrao, Vermelho, Preto, Branco };
// The style of a cell of the column bound to `Campo` (any letter case) holding `Valor`: negative
// stock, availability and quota figures in red, zero orders and zero sales in white (hidden),
// other figures in black; NULL and other columns keep the content style.
TEstiloCelula EstiloCelulaConsulta(std::string_view Campo, const nexor::db::Value& Valor);

// Display formats of the datasets: weights ",0.000", boxes ",0", money ",0.00".
inline constexpr const char* FormatoPeso = ",0.000";
inline constexpr const char* FormatoCaixa = ",0";
inline constexpr const char* FormatoValor = ",0.00";
