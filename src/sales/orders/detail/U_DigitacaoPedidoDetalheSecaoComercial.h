#pragma once
// The header terms that follow the customer or the category: the commercial section and its price
// table, the export port, the remittance customer, the return invoice and the customer's own order
// number, and which of the category's pages show.

#include <optional>
#include <string>

#include "platform/db/value.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"

extern const char* const MSG_ClienteRemessaNaoEncontrado;
extern const char* const MSG_SecaoComercialNaoEncontrada;
extern const char* const MSG_NotaDevolucaoInvalida;

// The export and remittance pages by the header's category (and the customer's state); a hidden page
// clears what it held. `LimpaObservacaoRemessa` asks the caller to clear a non-blank remittance
// observation of the observations record.
struct TAbasCategoria {
  bool ExportacaoVisivel = false;
  std::optional<bool> RemessaVisivel;  // nullopt: left as it is
  bool LimpaObservacaoRemessa = false;
};
TAbasCategoria ConfiguraAbasCategoria(ICabecalhoPedido& Cabecalho, const std::string& vUf_Cliente,
                                      const nexor::db::Value& ObservacaoRemessa);

// The section's description and price table into the header; refuses a section that is not the
// customer's, leaving the table as it was.
TRecusaRegra AplicaSecaoComercial(ICabecalhoPedido& Cabecalho);

// DESCRICAO_PORTO from the port, empty for an unknown one.
void CarregaPorto(ICabecalhoPedido& Cabecalho);

// The remittance customer must be linked to the header's agent; else both columns are emptied and
// the message is returned (the user may go on).
TRecusaRegra ValidaClienteRemessa(ICabecalhoPedido& Cabecalho);

// The return invoice must be open, of a category that demands an occurrence report, and the
// order's customer's; its description and number into the header.
TRecusaRegra ValidaNotaDevolucao(ICabecalhoPedido& Cabecalho);

// A derived order whose output invoice was not authorised.
bool notaPedidoOrigemNaoAutorizada(const ICabecalhoPedido& Cabecalho);
// Writes the customer order number at once on such an order (outside the header's save); false
// when nothing was written.
bool GravaPedidoCliente(const ICabecalhoPedido& Cabecalho);
