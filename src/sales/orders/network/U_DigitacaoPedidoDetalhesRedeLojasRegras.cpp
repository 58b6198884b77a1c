/*
 * Decides whether a tick is refused, and turns the list of ticks into the slots to free and the
 * slots to fill, with no database access.
 */
#include "sales/orders/network/U_DigitacaoPedidoDetalhesRedeLojasRegras.h"

#include <set>

#include "sales/orders/network/U_DigitacaoPedidoDetalheDistribuicaoRedeSQL.h"

std::string RecusaMarcacaoLoja(const std::string& SituacaoCliente, int QtdeAdicionada) {
  // A blocked store is refused before the limit is looked at.
  if (SituacaoCliente == "B") return MSG_LojaBloqueada;
  if (QtdeAdicionada + 1 > LIMITE_LOJAS_DISTRIBUICAO) return MSG_LimiteLojas;
  return {};
}

TGravacaoLojas PlanejaGravacaoLojas(const std::vector<TLojaRede>& Lojas, const std::map<int, double>& Slots,
                                    int QtdeAdicionada) {
  TGravacaoLojas g;
  if (QtdeAdicionada <= 0) {
    g.ExcluiTudo = true;
    return g;
  }
  std::map<double, int> slotDaLoja;
  // The map is turned into store to slot, so a store's held slot is found by its code.
  for (const auto& [slot, loja] : Slots) slotDaLoja.emplace(loja, slot);
  std::set<int> livres;
  for (int n = 1; n <= QTDE_SLOTS_DISTRIBUICAO; ++n) livres.insert(n);
  for (const auto& [slot, loja] : Slots) livres.erase(slot);
  // The freed slots first, so that a store ticked in the same choice may take one of them.
  for (const TLojaRede& l : Lojas) {
    if (l.OldSelecao != 1 || l.Selecionado != 0) continue;
    auto it = slotDaLoja.find(l.CodigoCliente);
    if (it == slotDaLoja.end()) continue;
    g.Libera.push_back(it->second);
    livres.insert(it->second);
    slotDaLoja.erase(it);
  }
  for (const TLojaRede& l : Lojas) {
    // Only stores ticked now, unticked before and holding no slot take one. Example: slots {1: A,
    // 2: B}, with B unticked and C ticked. Slot 2 is freed, and C takes slot 2, the lowest free.
    if (l.OldSelecao != 0 || l.Selecionado != 1 || slotDaLoja.count(l.CodigoCliente)) continue;
    if (livres.empty()) throw TSemSlotLivre{};
    const int slot = *livres.begin();
    livres.erase(livres.begin());
    slotDaLoja.emplace(l.CodigoCliente, slot);
    g.Ocupa.emplace_back(slot, l.CodigoCliente);
  }
  return g;
}
