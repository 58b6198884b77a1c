/*
 * Rules of one item's cut, computed from values alone, with no form or database involved.
 * ValidaCorte returns the first refusal a cut meets, CalculaCorte gives the quantity and cut total
 * to write, and JustificativaCorte turns the memo into the text kept. Every quantity is rounded to
 * three decimals, half away from zero, before it is compared or written.
 */
#include "sales/orders/items/U_DigitacaoPedidoCorteProdutoRegras.h"

#include <algorithm>

#include "platform/db/rounding.h"
#include "platform/text/text.h"

namespace {

double tres(double v) { return nexor::db::roundHalfAwayFromZero(v, 3); }

}  // namespace

TRecusaRegra ValidaCorte(const TItemCorte& Item, double Quantidade, const std::string& Justificativa) {
  using nexor::ui::MessageKind;
  // A cut of 0.0004 rounds to 0.000 and is refused as zero.
  if (tres(Quantidade) <= 0) return TMensagemRegra{MSG_QuantidadeCortarZero, MessageKind::Information};
  if (JustificativaCorte(Justificativa).empty())
    return TMensagemRegra{MSG_JustificativaVazia, MessageKind::Information};
  // Without an original quantity nothing can be cut: the limit is unknown.
  if (Item.QuantidadeOriginal.isNull() ||
      tres(Quantidade) > tres(Item.QuantidadeOriginal.toFloat() - Item.QuantidadeCorte))
    return TMensagemRegra{MSG_CorteMaiorOriginal, MessageKind::Warning};
  // More than the item still holds would count as cut what was never taken off it.
  if (tres(Quantidade) > tres(Item.Quantidade)) return TMensagemRegra{MSG_CorteMaiorQuantidade, MessageKind::Warning};
  return std::nullopt;
}

// The justification's refusal is recognised by its message text.
bool RecusaJustificativa(const TRecusaRegra& Recusa) { return Recusa && Recusa->Texto == MSG_JustificativaVazia; }

TCorte CalculaCorte(const TItemCorte& Item, double Quantidade) {
  TCorte c;
  // Clamped at zero: an item of 2 cut by 2.0004 rounds to 0, never below.
  c.NovaQuantidade = std::max(0.0, tres(Item.Quantidade - Quantidade));
  c.NovoTotalCorte = tres(Item.QuantidadeCorte + Quantidade);
  return c;
}

std::string JustificativaCorte(const std::string& Texto) {
  std::string linha = Texto;
  // Tabs also become blanks, so the stored justification is a single line.
  std::replace_if(
      linha.begin(), linha.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
  return nexor::text::trim(linha);
}
