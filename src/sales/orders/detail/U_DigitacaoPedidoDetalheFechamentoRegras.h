#pragma once
// The order detail's save, close and reopen decided over values: whether the order may still be
// changed, what refuses a close or a reopen and with which message, the expected quantity a closed
// mix order keeps, the notice after closing a distributed order, and which of the header's columns
// the form fills itself (they are no change of the user's). No widgets: the form reads its controls
// and the stored order and shows what these give.

#include <optional>
#include <string>

#include "platform/ui/messages.h"

inline constexpr const char* MSG_FecharPedido = "Fechar o pedido?";
inline constexpr const char* MSG_DistribuicaoAguardaAprovacao =
    "Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado, sendo que no momento da aprovação a "
    "distribuição será gerada automativamente!";
inline constexpr const char* MSG_DistribuicaoGerada =
    "Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado.";
inline constexpr const char* MSG_ClienteRemessa =
    "Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. Por favor verifique.";
inline constexpr const char* MSG_SemItens = "Atenção! É Necessário informar os itens do pedido.";
inline constexpr const char* MSG_QuantidadePrevistaNaoAtingida =
    "Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! Ajuste a Quantidade Prevista para realizar "
    "o Fechamento do Pedido!";
inline constexpr const char* MSG_SemPermissaoReabrir = "Atenção! Usuário sem permissão para Reabrir pedido. Verifique!";

// A message box to show: its text and kind (always with OK).
struct TMensagemFechamento {
  std::string Texto;
  nexor::ui::MessageKind Tipo = nexor::ui::MessageKind::Warning;
  friend bool operator==(const TMensagemFechamento&, const TMensagemFechamento&) = default;
};

// What decides whether the order may still be changed (the header is then saved before an item
// changes).
struct TDadosAlteracao {
  bool Derivado = false;                   // SEQUENCIAL_PEDIDO_ORIGEM set
  double Fechado = 0;                      // FECHADO
  std::string SituacaoPed;                 // SITUACAO_PED
  double PedidoRefaturado = 0;             // PEDIDO_REFATURADO
  std::string CondicaoPedido;              // CONDICAO_PEDIDO
  bool PossuiPedidosDistribuicao = false;  // the distribution made orders from it
  std::string origem;                      // the context's
  bool LacreNulo = true;                   // NUMERO_LACRE is null
};
bool PodeAlterarPedido(const TDadosAlteracao& Dados);

// What the close checks before the database validates the order.
struct TDadosFechamento {
  bool RemessaVisivel = false;      // page "Remessa por Conta e Ordem" shown
  double CodigoClienteRemessa = 0;  // CODIGO_CLIENTE_REMESSA
  int Itens = 0;                    // the order's items, read again
  bool MixNegociado = false;        // negotiated-mix mode
  double QuantidadePrevista = 0;    // QUANTIDADE_PREVISTA
  double TotalQuantidadeItem = 0;   // the items' TOTAL_QUANTIDADE_ITEM
};
std::optional<TMensagemFechamento> RecusaFechamento(const TDadosFechamento& Dados);
// The expected quantity a mix order keeps once closed: the items' total, to whole units (half to
// even).
double QuantidadePrevistaFechada(double TotalQuantidadeItem);

// What the reopen checks, in this order: the user's permission, a card payment already sent to the
// acquirer, an order of a transfer, a manifest closed with its seal.
struct TDadosReabertura {
  double PermiteReabrir = 0;     // the user's PERMITE_REABRIR_PEDIDO
  std::string TipoEspecie;       // the charging species' TIPO
  std::string CartaoSituacao;    // the stored CARTAO_SITUACAO
  bool Transferencia = false;    // the order came from a transfer order
  std::string NumeroPedido;      // NUMERO_PEDIDO, for the messages
  bool AdicionaItensBO = false;  // the return-bulletin panel is shown
  bool PlacaVeiculo = false;     // the order's manifest has a vehicle plate
  bool NumeroLacre = false;      // and a seal number
};
std::optional<TMensagemFechamento> RecusaReabertura(const TDadosReabertura& Dados);

// The notice after a distributed order was closed by the user, by the status it then has.
std::optional<TMensagemFechamento> AvisoDistribuicaoFechada(const std::string& SituacaoPed);

// Header columns the form computes for display and never writes: changing them is no change of the
// user's, and closing the form does not ask about them.
bool ColunaCalculadaCabecalho(const std::string& Campo);
