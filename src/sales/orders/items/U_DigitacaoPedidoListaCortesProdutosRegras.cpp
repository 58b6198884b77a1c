/*
 * Finds which ticked pending cuts a recovery can take and what they are worth, then checks that
 * value against the customer's credit limits. SelecionaCortes reads the rows by index, so the
 * dataset's cursor stays where it is. VerificaCreditoRecuperacao asks the ICreditoCortes checks in
 * a fixed order and returns the first refusal it meets.
 */
#include "sales/orders/items/U_DigitacaoPedidoListaCortesProdutosRegras.h"

#include "sales/U_ValoresCampos.h"

TSelecaoCortes SelecionaCortes(const nexor::db::Dataset& Pendentes, const std::function<bool(int Row)>& Marcado) {
  TSelecaoCortes s;
  // A closed dataset gives an empty selection: Selecionados() and SemEstoque() are both 0 and
  // ValorPendente is 0.
  if (!Pendentes.active()) return s;
  const nexor::db::Field& item = Pendentes.fieldByName("SEQUENCIAL_ITEM_PEDIDO");
  const nexor::db::Field& caixa = Pendentes.fieldByName("DISPONIVEL_CAIXA");
  const nexor::db::Field& peso = Pendentes.fieldByName("DISPONIVEL_PESO");
  const nexor::db::Field& pesoCorte = Pendentes.fieldByName("PESO_CORTE");
  const nexor::db::Field& qtdeCorte = Pendentes.fieldByName("QTDE_CORTE");
  const nexor::db::Field& valor = Pendentes.fieldByName("VALOR_TOTAL_ITEM");
  const int n = Pendentes.recordCount();
  for (int r = 0; r < n; ++r) {
    if (!Marcado(r)) continue;
    // Every ticked cut goes into Marcados before the stock test. SemEstoque() is therefore the
    // marked count minus the recoverable count: with 5 ticked and 3 recoverable it is 2.
    s.Marcados.push_back(numero(Pendentes.valueAt(r, item)));
    // A cut whose quantity cannot be converted (no average weight) cannot go into an item either.
    if (numero(Pendentes.valueAt(r, peso)) <= 0 || numero(Pendentes.valueAt(r, caixa)) <= 0 ||
        Pendentes.valueAt(r, pesoCorte).isNull() || Pendentes.valueAt(r, qtdeCorte).isNull())
      continue;
    s.Itens.push_back(s.Marcados.back());
    // Only recoverable cuts add to the value, so the credit check never counts a cut the recovery
    // will skip.
    s.ValorPendente += numero(Pendentes.valueAt(r, valor));
  }
  return s;
}

TRecusaRegra VerificaCreditoRecuperacao(ICreditoCortes& Credito, double ValorPendente) {
  // The limit type is read before the first check because it chooses the second check: "D" means a
  // daily limit, any other value a per-order limit.
  const std::string tipo = Credito.TipoLimitePedido();
  // The overall credit limit is checked first, with AtualizaItem true. If it refuses, neither the
  // per-order nor the per-day limit is asked.
  if (Credito.UltrapassouLimiteCredito(ValorPendente, true)) return TMensagemRegra{MSG_LimiteCredito};
  if (tipo != "D") {
    if (Credito.UltrapassouLimitePedido(ValorPendente)) return TMensagemRegra{MSG_LimitePorPedido};
  } else if (Credito.UltrapassouLimiteDia(ValorPendente)) {
    return TMensagemRegra{MSG_LimitePorDia};
  }
  return std::nullopt;
}
