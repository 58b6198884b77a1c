#pragma once
// The quantity side of an order item without widgets: the average weight that converts between
// units and kilos, the item total, the check against what was already shipped, which stock display
// the form shows, and the notice of a quantity the stock cannot cover.

#include <optional>
#include <string>

// How the item's quantity is shown once its unit is known.
inline constexpr const char* FMT_QuantidadeItem = "###,###,##0.000";

// An item sold by weight: "P", or "KG" as the items query shows it. Every other item is sold by
// units, so an empty or unknown type counts as units everywhere.
bool ItemPorPeso(const std::string& TipoUnidadeMedida);
// The unit code that stands for the item's kind of sale ("KG" by weight, "UN" by units).
std::string UnidadeMedidaItem(const std::string& TipoUnidadeMedida);

struct TEntradaPesoMedio {
  bool Expedido = false;  // the item's EXPEDIDO_ITEM = 1
  // The item's shipped kilos and units as stored.
  double PesoExpedido = 0, QuantidadeExpedida = 0;
  bool PorPeso = false;
  std::string CodigoUnidadeMedida;  // the product's weight unit, else its unit
  double Quantidade = 0;            // the item's QUANTIDADE
  // The unit weight read for the product: its net weight, or the stock's average weight with
  // reserved stock; nullopt when no row came.
  std::optional<double> PesoUnidade;
  // The product's net weight, read when the average weight gave nothing with reserved stock.
  std::optional<double> PesoLiquido;
  bool UtilizaEstoqueReservado = false;
};

struct TPesoMedio {
  double xPeso = 0;         // the weight of one unit, kg
  double MediaPeso = 0;     // the item's weight when sold by units
  int MediaQuantidade = 0;  // the item's units when sold by weight
  std::string lbDescMedia;  // "Unidade Média :" or "Peso Médio :"
  std::string lbMedia;      // the average as shown
  double Media = 0;         // the number lbMedia shows
};

// A shipped item averages what was shipped; otherwise the unit weight converts the quantity: a
// weight sale never counts fewer than one unit, and a unit sale of a product not weighed in kilos
// shows no average.
TPesoMedio CalculaPesoMedio(const TEntradaPesoMedio& E);

struct TEntradaValorTotal {
  double Quantidade = 0, ValorUnitario = 0, Desconto = 0;
  double xPeso = 0;  // the unit weight of the last CalculaPesoMedio
  bool PorPeso = false;
  std::string CodigoUnidadeMedida;
  // Company country 5860 with the order in its foreign currency 1: the total keeps every decimal.
  bool MoedaEstrangeira = false;
};

// Quantity times price (times the unit weight for a kilo-priced product sold by units), less the
// discount percentage, in cents halves to even.
double Valor_Total(const TEntradaValorTotal& E);

// The refusal of a quantity below what the item's batches already shipped; an order opened for a
// return bulletin ("BO") accepts any quantity.
std::optional<std::string> VerificaExpedicao(double Expedido, const std::string& Origem, double Quantidade);

enum class TEstoqueExibido { Nenhum, Cota, Comercial };
// An existing item shipped by hand shows no stock; the others show the sales quota when the order's
// category validates it, else the commercial stock.
TEstoqueExibido EstoqueExibido(bool Inserindo, const std::string& ModoEmbarque, bool ValidarCota);

struct TEntradaAvisoEstoque {
  bool CorteAutomatico = false;  // the company cuts what the stock cannot cover
  std::string ModoEmbarque;
  bool FormularioAberto = false;
  bool PorPeso = false;
  // The stock display's figures (boxes and kilos); nullopt when it has no row.
  std::optional<double> DisponivelCaixa, DisponivelPeso;
  bool ModificaItem = false;
  double QuantidadeAntiga = 0, QuantidadeNova = 0;
};
// Whether the user is told that the part the stock cannot cover goes to the order cuts. A changed
// item already holds its old quantity of the stock.
bool AvisoEstoqueInsuficiente(const TEntradaAvisoEstoque& E);

extern const char* const MSG_EstoqueInsuficiente;
// A billing unit the product's material does not convert to (the billing tab and the item's save).
extern const char* const MSG_UnidadeSemConversao;
