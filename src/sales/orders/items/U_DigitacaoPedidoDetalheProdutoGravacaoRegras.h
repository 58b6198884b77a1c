#pragma once
// The rules an order item must pass to be posted, in their order: the item limit, the agent's
// lines, the product, the price list's rules (release, agreement, promotion, base, minimum and
// maximum prices, FIFO campaign), the customer's credit, the shipping state, the invoicing
// criterion, grouped and invoiced orders, re-invoicing weights and the customer's purchase-order
// data. They fill the item's derived columns and give the change of the order's total, which the
// caller applies only once the item is written: a refused or failed post never counts it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/value.h"
#include "platform/ui/messages.h"
#include "sales/orders/context/U_ContextoPedido.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"

extern const char* const MSG_LinhaNaoLiberada;

// A price or value at d decimals, halves to the even neighbour.
double arredondaDecimais(int d, double x);
// x times 10^d as a double, truncated toward zero, times 1/10^d: the typed price's extra decimals
// go before a comparison.
double truncaDecimais(int d, double x);

// What the item's save reads of the item form while it is open, and the form's own checks (each
// shows its message and aborts, or raises its error).
class IFormularioItem {
 public:
  virtual ~IFormularioItem() = default;
  virtual bool Visivel() const = 0;
  // The number the average label shows (units of a weight sale, weight of a unit sale).
  virtual double MediaExibida() const = 0;
  virtual int MediaQuantidade() const = 0;
  virtual double MediaPeso() const = 0;
  virtual double xPeso() const = 0;
  // The item's quantity when an existing item was shown.
  virtual double Quantidade() const = 0;
  virtual int vVisualizaCriterioFat() const = 0;
  virtual std::string vUnidadeMedida() const = 0;
  virtual void validaTabelaPrecoItem() = 0;
  virtual void VerificaExpedicao() = 0;
  virtual bool ValidaPermissaoUsuario(double Valor) = 0;
};

// The detail's settings and the list's values the rules read.
struct TParametrosGravacaoItem {
  int limite_itens_pedido = 0;
  double v_codigo_pais_empresa = 0, v_total_itens_nota = 0;
  int vExigeInfPedidoCompraXML = 0, vExigeInfQtdeAuxiliar = 0;
  double sequencial_linha = 0;
  std::string Origem;                        // the list's origem
  bool MixNegociado = false;                 // negotiated-mix mode
  bool ExpedicaoManualSimplificada = false;  // the list's ProcessoSimplificadoExpedicaoManual
  double ItemPedidoAbaixoTabela = 0;         // the list's parameters row item_pedido_abaixo_tabela
  nexor::db::Value Empresa;                  // the list's company
};

// The detail's fields the rules write.
struct TEstadoDetalheItem {
  double old_sequencial_produto = 0;
  bool vExecutouAtualizacaoLimiteCredCliente = false;
  bool necessitaAprovacao = false;
};

// The fifteen arguments of the price list.
struct TArgumentosPreco {
  nexor::db::Value Tabela, Produto, Empresa, Cliente, Condicao, Data, Linha, Regiao, Representante, Especie, Secao;
  double Peso = 0, Quantidade = 0;
  nexor::db::Value Item, Campanha;
};
// Opens the price list and gives its row (an empty dataset when it has none).
using TAbrePrecoTabela = std::function<const nexor::db::Dataset&(const TArgumentosPreco&)>;

// Where the focus goes after a refusal.
enum class TFocoItem {
  Nenhum,
  Item,  // the code of a new item, the quantity of an existing one
  Unitario,
  Produto,
  UnidadeFaturamento,
  QtdeAuxiliar,
  ItemPedidoCliente,
  ProdutoCliente
};

struct TRecusaItem {
  std::string Texto;
  nexor::ui::MessageKind Tipo = nexor::ui::MessageKind::Warning;
  std::string Titulo;  // empty: the box's own
  TFocoItem Foco = TFocoItem::Item;
  // Raised as an error for the error form instead of a box.
  bool Excecao = false;
  // The form's check has told the user already.
  bool Silenciosa = false;
};

struct TResultadoGravacaoItem {
  std::optional<TRecusaItem> Recusa;
  // Shown before the refusal, if any; an accepted post goes on after them.
  std::vector<TMensagemRegra> Avisos;
  // The change of the order's total this post makes, rounded to cents.
  double Delta = 0;
};

// The rules over the item being posted (in edit or insert). `Formulario` is null when no item form
// is open; `Credito` answers the customer's credit checks.
TResultadoGravacaoItem ValidaGravacaoItem(nexor::db::Dataset& Item, const ICabecalhoPedido& Cabecalho,
                                          const TParametrosGravacaoItem& Parametros, TEstadoDetalheItem& Estado,
                                          IDetalhePedido& Credito, IFormularioItem* Formulario,
                                          const TAbrePrecoTabela& AbrePrecoTabela);
