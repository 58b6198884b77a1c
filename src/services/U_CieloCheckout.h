#pragma once
// The card acquirer's checkout client: for one sales order it creates, updates, queries and
// deletes the payment link, queries the payments made through it, and captures or voids the card
// transaction. Each operation renews the bearer token when needed, makes one call through
// TBrivantaCheckoutConn and hands a successful answer to the answer handlers, which write the
// order's card status and its card-transaction history.
//
// Every operation returns "OK" or a text for a message box and never raises. The operations
// write on their own connection: callers commit the session first.

#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"

class TBrivantaCheckoutConn;

class TCieloCheckout {
 public:
  TCieloCheckout();
  ~TCieloCheckout();
  TCieloCheckout(const TCieloCheckout&) = delete;
  TCieloCheckout& operator=(const TCieloCheckout&) = delete;

  // AIdPedido is the order's SEQUENCIAL_PEDIDO as text; AJsonRetorno receives the API's reply.
  std::string CriarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string AtualizarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string ConsultarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string ExcluirLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string ConsultarPagamentoIDLink(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string ConsultarPagamentoCheckoutOrderNumber(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string CapturarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno);
  std::string CancelarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno);

  // The value of the first pair named `value` (ignoring case and blanks), searched depth first; of
  // an array only the first element. Empty when absent or when `json` is no JSON object.
  static std::string getCamposJsonString(const std::string& json, const std::string& value);

  // Answer handlers: each writes the order's card columns and one history row in one block on
  // `conexao`, and raises on failure with nothing of the block kept.
  void TrataRetornoLink(const std::string& AIdPedido, const std::string& AJson, nexor::db::Connection& conexao,
                        const std::string& ATipo);
  void TrataRetornoPagamentoLink(const std::string& AIdPedido, const std::string& AJson,
                                 nexor::db::Connection& conexao);
  void TrataRetornoPagamentoOrderNumber(const std::string& AIdPedido, const std::string& AJson,
                                        nexor::db::Connection& conexao);
  // AValor is the amount sent, in cents; ATipo "U" capture, "D" void.
  void TrataRetornoTransacao(const std::string& AIdPedido, const std::string& AJson, nexor::db::Connection& conexao,
                             const std::string& AValor, const std::string& ATipo);
  // The latest link validity (or, without one, the delivery date) has not passed.
  bool AutorizacaoVigente(const std::string& AIdPedido, nexor::db::Connection& conexao);

  nexor::db::Query TDadosAPI;
  nexor::db::Query TPedido;

 private:
  struct Operacao;
  std::string Executa(const Operacao& operacao, const std::string& AIdPedido, std::string& AJsonRetorno);
  void AtualizaPercPreAutorizacao(nexor::db::Connection& conexao, const std::string& AIdPedido);
  void ValidaToken(nexor::db::Connection& conexao, const std::string& AIdAPI, const std::string& AIdPedido);
  void GeraToken(nexor::db::Connection& conexao, const std::string& AIdAPI, const std::string& AIdPedido);
  // The products of the order as the link describes them.
  std::string DescricaoProdutos(nexor::db::Connection& conexao, const std::string& AIdPedido);
};

// The payment status number of an answer's status text; 0 for a text it does not know.
int RetornaStatusPagamento(const std::string& AStatus);
