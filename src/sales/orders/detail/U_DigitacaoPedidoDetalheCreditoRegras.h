#pragma once
// The customer's credit as the order detail sees it: the figures of the credit panel (live from the
// finance package, or from the customer's replicated history, refreshed at most once per visit)
// and the three limit checks that the item and header save rules call before an order grows. No
// widgets: the form binds its texts to the figures and shows what the checks answer.

#include <functional>
#include <string>

#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"

inline constexpr const char* TituloAdvertenciaCredito = ".:: Advertência ::.";
// The item callers' messages.
extern const char* const MSG_UltrapassouLimiteCredito;
extern const char* const MSG_UltrapassouLimitePorPedido;
extern const char* const MSG_UltrapassouLimitePorDia;
// The header save's per-order message (its own wording).
extern const char* const MSG_UltrapassouLimitePorPedidoCabecalho;

// The limit of one order (or one day): the customer's own when positive; when exactly 0 the head
// office's when positive; a negative own limit means none. 0: no limit.
double LimitePedido(const nexor::db::Value& LimiteCliente, const nexor::db::Value& LimiteRede);

// What the credit check read of the header's category: the after-open step of the category query.
struct TCategoriaCredito {
  bool Encontrada = false;
  bool BloqueioPorLimite = false;
  nexor::db::Value InformarQtdeAuxMovEstoque;
  nexor::db::Value UtilizaCotaEstoque;
};

class TCreditoCliente {
 public:
  explicit TCreditoCliente(ICabecalhoPedido& Cabecalho);

  // The header's customer for its company (CODIGO_CLIENTE, CGC_MATRIZ, TIPO_LIMITE_PEDIDO,
  // IGNORAR_LIMITE_CREDITO_MATRIZ...).
  nexor::db::Query Q_Cliente;
  // The figures of the customer; its afterOpen belongs to the form.
  nexor::db::Query Q_Credito_Cliente;
  nexor::db::Query Q_Pedidos_Dia;

  // Sales parameter utiliza_limite_credito_rpl: 1 reads the replicated history, anything else the
  // live figures.
  nexor::db::Value vUtilizaLimiteCreditoRpl;
  // The history was refreshed in this visit: it runs again only once this is cleared.
  bool vExecutouAtualizacaoLimiteCredCliente = false;
  // The pause after a failed history refresh (milliseconds); blocks the thread by default.
  std::function<void(int)> Espera;
  // The category row each credit check reads.
  std::function<void(const TCategoriaCredito&)> AposAbrirCategoria;

  bool Replicado() const;
  // Reopens the customer and its figures; without the customer the figures stay closed.
  void AtualizaCreditoCliente();
  // True when the figures of a customer are open.
  bool FigurasAbertas() const;
  // A column of the figures; NULL while they are closed.
  nexor::db::Value Figura(const char* Coluna) const;
  // The customer's TIPO_LIMITE_PEDIDO ("D": the limit is per day).
  std::string TipoLimitePedido() const;
  // The limit of the figures as they stand (0 while they are closed).
  double LimitePedidoAtual() const;

  // Reads the header's category (Q_Categoria) and runs AposAbrirCategoria on it.
  TCategoriaCredito AbreCategoria();

  // True when the order must be refused for the credit limit. Item: the current item, whose
  // LIMITE_CREDITO_CLIENTE takes the available amount (nullptr: nothing is written).
  bool UltrapassouLimiteCredito(double valorPendente, nexor::db::Dataset* Item = nullptr);
  bool UltrapassouLimitePedido(double valorPendente);
  bool UltrapassouLimiteDia(double valorPendente);

 private:
  void atualizaHistorico();
  double totalPedido() const;

  ICabecalhoPedido& cabecalho_;
};
