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

// The region or sector edit looks regions up when the company segments its quota by "R", sectors
// otherwise.
bool SegmentaPorRegiao(const nexor::db::Value& CotaEstoqueSegmentar);

// What the region or sector edit shows on leaving it: `Descricao` under the edit and, for a code
// that does not exist, the message that refuses it (empty when the value is accepted). `Nome` is
// the name looked up for `Valor` (NULL when there is none); 0 stands for every one.
struct TDescricaoRegiao {
  std::string Descricao;
  std::string Mensagem;
};
TDescricaoRegiao DescricaoRegiao(double Valor, bool PorRegiao, const nexor::db::Value& Nome);
// The caption for every region or sector.
inline constexpr const char* TextoTodas = "< Todas >";

// The delivery horizon the screen opens with: the server's date plus 30 days, without the time.
nexor::db::DateTime HorizonteEntrega(nexor::db::DateTime DataServidor);

// The stock job's button and its last run, from NEXOR.CONFIG_NEXOR: the button only where the
// stock is updated by the job (estoque_automatico 1) and on the physical basis; neither when the
// stock is kept on line (estoque_on_line 1).
struct TAtualizacaoEstoque {
  bool BotaoVisivel = false;
  bool UltimaAtualizacaoVisivel = true;
};
TAtualizacaoEstoque AtualizacaoEstoque(const nexor::db::Value& EstoqueAutomatico, const nexor::db::Value& EstoqueOnLine,
                                       TBaseEstoque Base);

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

namespace nexor::db {
class Dataset;
}

// The order-item columns summed over every row shown (QUANTIDADE_PEDIDO_CAIXA_TOTAL and
// QUANTIDADE_PEDIDO_PESO_TOTAL). Rows read again for one order cover only that order, so these
// never match the screen's when the product has other orders: the comparison leaves them out.
bool CampoTotalPedido(std::string_view Campo);

// True when the rows of order `SequencialPedido` read again (`Relidas`) differ from that order's
// rows the screen shows (`Exibidas`), matched by the key CHAVE (order, item, reserved product): a
// row only one side has (an item added, or deleted, or the whole order gone from the list), or a
// field of the same name, the totals aside, with another value (numbers by value, NULL against a
// value differs, two NULLs are equal).
bool PedidoAlterado(const nexor::db::Dataset& Exibidas, const nexor::db::Dataset& Relidas,
                    const nexor::db::Value& SequencialPedido);

// True when the product row's reserved figures no longer match the order items' remaining totals:
// boxes to the unit and weights to the gram, so that sums of binary fractions that show the same
// figure are equal. NULL stands for 0.
bool LinhaProdutoDifere(const nexor::db::Value& PedidoCaixa, const nexor::db::Value& PedidoPeso,
                        const nexor::db::Value& TotalCaixa, const nexor::db::Value& TotalPeso);

// The product codes the report prints: the codes of the grid's data rows as they show them (a
// collapsed group's or a filtered-out product's code is not among them), each once, in order;
// codes that are not numbers are skipped.
std::vector<double> CodigosRelatorio(const std::vector<std::string>& CodigosExibidos);
