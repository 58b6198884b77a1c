/*
 * Closing and reopening an order are decided here, apart from the form. The form fills a plain
 * data struct, and each rule returns a yes or no, or an optional message that refuses or warns. An
 * empty optional lets the form carry on. The close checks, the rounded expected quantity and the
 * list of computed header columns are all used by the form's close sequence and by its check for
 * unsaved changes.
 */
#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoRegras.h"

#include "platform/db/rounding.h"
#include "platform/text/text.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePagamento.h"

using nexor::ui::MessageKind;

// Any one of these checks refuses on its own. For example, an order from origin "CA" that is not
// derived, not closed, not invoiced and has no seal number can be changed.
bool PodeAlterarPedido(const TDadosAlteracao& d) {
  if (d.Derivado) return false;
  if (d.Fechado == 1) return false;
  if (d.SituacaoPed == "Faturado") return false;
  if (d.PedidoRefaturado == 1) return false;
  if (d.CondicaoPedido == "FATURADO") return false;
  // A cancelled order stays changeable while the orders its distribution made can be undone.
  if (d.CondicaoPedido == "CANCELADO" && !d.PossuiPedidosDistribuicao) return false;
  if (d.origem != "CA") return false;
  return d.LacreNulo;
}

std::optional<TMensagemFechamento> RecusaFechamento(const TDadosFechamento& d) {
  if (d.RemessaVisivel && d.CodigoClienteRemessa <= 0) return TMensagemFechamento{MSG_ClienteRemessa};
  if (d.Itens == 0) return TMensagemFechamento{MSG_SemItens};
  // The items' total as it stands, not rounded: 99.6 does not reach 100.
  if (d.MixNegociado && d.QuantidadePrevista > d.TotalQuantidadeItem)
    return TMensagemFechamento{MSG_QuantidadePrevistaNaoAtingida, MessageKind::Error};
  return std::nullopt;
}

// The expected quantity stored at close is the items' total with no decimals. A total of 99.6 is
// stored as 100, so the refusal above has to compare the total before it is rounded.
double QuantidadePrevistaFechada(double TotalQuantidadeItem) {
  return nexor::db::roundHalfEven(TotalQuantidadeItem, 0);
}

// The checks run in this order, so a user without the permission sees that message even when the
// order also comes from a transfer.
std::optional<TMensagemFechamento> RecusaReabertura(const TDadosReabertura& d) {
  if (d.PermiteReabrir != 1) return TMensagemFechamento{MSG_SemPermissaoReabrir};
  // Once the acquirer was asked to pre-authorise the card, the order is what was charged.
  if (d.TipoEspecie == "CT" && !nexor::text::trim(d.CartaoSituacao).empty())
    return TMensagemFechamento{MSG_PreAutorizacaoEnviada, MessageKind::Error};
  if (d.Transferencia)
    return TMensagemFechamento{"Operação não permitida! O Pedido " + d.NumeroPedido +
                                   " é proveniente de uma transferência e não pode ser alterado nesta tela.",
                               MessageKind::Error};
  // A plate alone is a load being prepared; the seal closes it.
  if (!d.AdicionaItensBO && d.PlacaVeiculo && d.NumeroLacre)
    return TMensagemFechamento{
        "Operação não permitida! O Pedido " + d.NumeroPedido + " já teve seu romaneio encerrado ao receber o lacre.",
        MessageKind::Error};
  return std::nullopt;
}

// Any other status closes the order without a warning.
std::optional<TMensagemFechamento> AvisoDistribuicaoFechada(const std::string& SituacaoPed) {
  if (SituacaoPed == "Pendente") return TMensagemFechamento{MSG_DistribuicaoAguardaAprovacao};
  if (SituacaoPed == "Cancelado") return TMensagemFechamento{MSG_DistribuicaoGerada, MessageKind::Information};
  return std::nullopt;
}

// The match ignores case. The form's unsaved-changes check skips these columns.
bool ColunaCalculadaCabecalho(const std::string& Campo) {
  static const char* const calculadas[] = {"VALOR_TOTAL",     "SITUACAO_PED",         "SITUACAO_PEDIDO",
                                           "CONDICAO_PEDIDO", "RESTANTE_MIX_PRODUTO", "DESCRICAO_CARTAO_SITUACAO",
                                           "CARTAO_SITUACAO"};
  for (const char* c : calculadas)
    if (nexor::text::equalsIgnoreCase(Campo, c)) return true;
  return false;
}
