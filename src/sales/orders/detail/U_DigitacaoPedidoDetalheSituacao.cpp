/*
 * Derives an order's status display and edit state from stored data and flags. BuscaSituacao,
 * NotaPedidoSituacaoD, EspeciesPermitidasCliente and AtivaConsultaSefaz each run one query through
 * AbreConsulta, while CorSituacaoPedido and HabilitacaoPedido compute from their arguments alone.
 * HabilitacaoPedido returns ordered steps instead of touching widgets, so a later step on the same
 * control overrides an earlier one. For example, a derived closed order gets B_FecharPedido
 * enabled and then disabled.
 */
#include "sales/orders/detail/U_DigitacaoPedidoDetalheSituacao.h"

#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheSituacaoSQL.h"

using nexor::db::Value;

TSituacaoPedido BuscaSituacao(const Value& SequencialPedido) {
  TSituacaoPedido s;
  auto q = AbreConsulta(SQL_BuscaSituacao, {{"SEQUENCIAL_PEDIDO", Value(NumeroDe(SequencialPedido))}});
  // Not found leaves Encontrado false, the status values empty and ValorTotal 0.
  if (q->isEmpty()) return s;
  s.Encontrado = true;
  s.SITUACAO_PED = campo(*q, "SITUACAO_PED");
  s.SITUACAO_PEDIDO = campo(*q, "SITUACAO_PEDIDO");
  s.CONDICAO_PEDIDO = campo(*q, "CONDICAO_PEDIDO");
  s.ValorTotal = numero(campo(*q, "VALOR_TOTAL"));
  return s;
}

std::optional<TCor> CorSituacaoPedido(const std::string& SituacaoPed) {
  struct TLinha {
    const char* Situacao;
    TCor Cor;
  };
  // Exact, case-sensitive match: "Faturado" gives (128,128,128), while "faturado" gives nullopt.
  static const TLinha cores[] = {{"Pendente", {30, 144, 255}},     {"Incompleto", {255, 0, 0}},
                                 {"Em Expedição", {60, 179, 113}}, {"Expedido", {0, 128, 0}},
                                 {"Aprovado", {0, 0, 255}},        {"Cancelado", {140, 0, 140}},
                                 {"Faturado", {128, 128, 128}},    {"Reprovado", {255, 111, 40}}};
  for (const TLinha& l : cores)
    if (SituacaoPed == l.Situacao) return l.Cor;
  return std::nullopt;
}

TEstadoEdicao HabilitacaoPedido(const TDadosEdicao& d) {
  TEstadoEdicao e;
  auto passo = [&](const char* Componente, bool Habilitado) { e.Passos.push_back({Componente, Habilitado}); };
  // Outside origins CA and BO the form is locked except exit and the payment history, and no other
  // flag is looked at.
  if (d.origem != "CA" && d.origem != "BO") {
    passo(FormularioInteiro, false);
    passo("B_Sair", true);
    passo("btnSituacaoPagamento", true);
    return e;
  }
  // E.g. Fechado 0, CondicaoPedido "PENDENTE" and PedidoRefaturado 1 count as open from BO but
  // locked from CA.
  const bool aberto = d.Fechado != 1 && d.CondicaoPedido != "FATURADO" && d.CondicaoPedido != "CANCELADO" &&
                      (d.PedidoRefaturado != 1 || d.origem == "BO");
  if (aberto) {
    e.LegendaFechar = "&Fechar";
    // A derived order gets no whole-form enable, so only the controls listed below change.
    if (!d.Derivado) passo(FormularioInteiro, true);
    // Network distribution is editable when the customer query is closed, or when the customer has
    // a head office.
    passo("ckbDistribuicaoRede", !d.Derivado && (!d.ClienteAberto || d.ClienteTemMatriz));
    passo("DBEdit9", d.Inserindo);
    passo("b_secao", d.Inserindo);
    // The payment condition follows its own rule; the price table changes only while the order has
    // no items.
    e.HabilitaCondicaoPagamento = true;
    passo("DBEdit5", d.Itens == 0);
    passo("B_TabelaPreco", d.Itens == 0);
    if (d.DistribuicaoRede == 1) e.LojasEditaveis = true;
  } else {
    // An order that is not closed reaches here only as invoiced, cancelled or re-invoiced: no
    // whole-form step and no caption change.
    if (d.Fechado == 1) {
      e.LegendaFechar = "&Reabrir";
      passo(FormularioInteiro, false);
      passo("cxGridItens", true);
      passo("btnSituacaoPagamento", true);
    }
    passo("B_Sair", true);
    // A cancelled network-distribution order may still be reopened; an invoiced one never.
    const bool semReabrir =
        (d.CondicaoPedido == "CANCELADO" && d.DistribuicaoRede != 1) || d.CondicaoPedido == "FATURADO";
    passo("B_FecharPedido", !semReabrir);
    e.exibeMensagem = false;
    // An invoice sent back ('D') still takes a remark, and the remark is saved.
    if (d.NotaSituacaoD) {
      passo("MemoObservacaoPedido", true);
      passo("B_Grava", true);
      e.exibeMensagem = true;
    }
    if (d.DistribuicaoRede == 1) e.LojasEditaveis = false;
    e.AtualizaBotoesItens = true;
  }
  // Runs after either branch, but only when Fechado is exactly 0. With exactly one allowed species
  // the species stays locked; with 0 or 2 it is free if the order is not derived and the parameter
  // is 0.
  if (d.TemEspecie && d.Fechado == 0) {
    const bool livre = d.EspeciesCliente != 1 && !d.Derivado && d.BuscaEspecieCobrancaVenda == 0;
    passo("DBEdit11", livre);
    passo("B_EspecieCobranca", livre);
  }
  if (d.Derivado) {
    // Comes after the branch steps, so it overrides any B_FecharPedido enable set above.
    passo("B_FecharPedido", false);
    // The delivery date of a derived order stays editable until it is invoiced.
    if (d.CondicaoPedido != "FATURADO") {
      e.MarcaDataEntrega = d.TemDataEntrega;
      passo("pnlDataEntrega", true);
      passo("AdrockDBDateTimeEdit1", true);
    }
  }
  return e;
}

bool AtivaConsultaSefaz(double CategoriaPedido) {
  // Category 0 skips the query.
  if (CategoriaPedido == 0) return true;
  return !AbreConsulta(SQL_AtivaConsultaSefaz, {{"SEQUENCIAL_CATEGORIA_PEDIDO", Value(CategoriaPedido)}})->isEmpty();
}

bool NotaPedidoSituacaoD(const Value& SequencialPedido) {
  auto q = AbreConsulta(SQL_SituacaoNotaPedido, {{"sequencial_pedido", Value(NumeroDe(SequencialPedido))}});
  // The first 'D' in column 0 ends the scan; otherwise every row is read.
  for (q->first(); !q->eof(); q->next())
    if (q->field(0).value().toText() == "D") return true;
  return false;
}

int EspeciesPermitidasCliente(const Value& CodigoCliente, const Value& CondicaoPagamento) {
  auto q = AbreConsulta(SQL_EspeciesPermitidasCliente, {{"CODIGO_CLIENTE", Value(NumeroDe(CodigoCliente))},
                                                        {"SEQUENCIAL_CONDICAO_PAGAMENTO", CondicaoPagamento}});
  // Takes the first column of the first row as an int, 0 when there is no row; a fractional value
  // is truncated.
  return q->isEmpty() ? 0 : static_cast<int>(numero(q->field(0).value()));
}
