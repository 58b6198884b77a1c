#pragma once
// The order's status and what it leaves editable: the status of the stored order, its colour, the
// controls the detail enables or locks for it, and the two small tests the header rules use (the
// registry check of a category, a derived order's unauthorised invoice). No widgets: the form
// applies the steps these give.

#include <optional>
#include <string>
#include <vector>

#include "platform/db/value.h"

// The status columns of one stored order.
struct TSituacaoPedido {
  bool Encontrado = false;
  nexor::db::Value SITUACAO_PED, SITUACAO_PEDIDO, CONDICAO_PEDIDO;
  double ValorTotal = 0;  // every item counts, cancelled ones too
};
TSituacaoPedido BuscaSituacao(const nexor::db::Value& SequencialPedido);

// The background of the status text; nullopt leaves it as it is.
struct TCor {
  int Vermelho = 0, Verde = 0, Azul = 0;
  friend bool operator==(const TCor&, const TCor&) = default;
};
std::optional<TCor> CorSituacaoPedido(const std::string& SituacaoPed);

// What the form's state is decided from.
struct TDadosEdicao {
  std::string origem;                    // the context's
  double Fechado = 0;                    // FECHADO
  std::string CondicaoPedido;            // CONDICAO_PEDIDO
  double PedidoRefaturado = 0;           // PEDIDO_REFATURADO
  bool Derivado = false;                 // SEQUENCIAL_PEDIDO_ORIGEM set
  double DistribuicaoRede = 0;           // DISTRIBUICAO_REDE
  bool Inserindo = false;                // the header is a new row
  bool ClienteAberto = false;            // the customer query is open
  bool ClienteTemMatriz = false;         // the customer has a head office
  int Itens = 0;                         // the order's items
  bool NotaSituacaoD = false;            // an outgoing invoice is in situation 'D'
  bool TemEspecie = false;               // ID_ESPECIE_COBRANCA set
  int EspeciesCliente = 0;               // the customer's species allowed for the condition
  double BuscaEspecieCobrancaVenda = 0;  // sales parameter busca_especie_cobranca_venda
  bool TemDataEntrega = false;           // DATA_ENTREGA set
};

// One step of the form state, applied in order: a control enabled or locked (edits and their
// colours), or, named "*", the whole form.
struct TPassoEdicao {
  std::string Componente;
  bool Habilitado = false;
  friend bool operator==(const TPassoEdicao&, const TPassoEdicao&) = default;
};
inline constexpr const char* FormularioInteiro = "*";

struct TEstadoEdicao {
  std::vector<TPassoEdicao> Passos;
  // "&Fechar" or "&Reabrir"; empty: the caption stays.
  std::string LegendaFechar;
  // The base form's "save changes?" question on closing; nullopt: unchanged.
  std::optional<bool> exibeMensagem;
  // The distribution grid's store columns: editable, read-only, or as they are.
  std::optional<bool> LojasEditaveis;
  // "Data Entrega" ticked (a derived order with a delivery date).
  bool MarcaDataEntrega = false;
  // The payment condition enabled by its own rule (an order without items).
  bool HabilitaCondicaoPagamento = false;
  // The items' buttons follow the current item again.
  bool AtualizaBotoesItens = false;
};
TEstadoEdicao HabilitacaoPedido(const TDadosEdicao& Dados);

// Whether the registry check applies to the category: always for 0, else unless the category says
// no (a category without the setting checks).
bool AtivaConsultaSefaz(double CategoriaPedido);
// Whether one of the order's outgoing invoices is in situation 'D'.
bool NotaPedidoSituacaoD(const nexor::db::Value& SequencialPedido);
// The customer's distinct species that the payment condition allows.
int EspeciesPermitidasCliente(const nexor::db::Value& CodigoCliente, const nexor::db::Value& CondicaoPagamento);
