#pragma once
// The store choice's rules that need no widget: which ticks are refused, and what confirming
// writes into the order's distribution rows.

#include <map>
#include <string>
#include <vector>

inline constexpr const char* MSG_LojaBloqueada = "ATENÇÃO! O Cliente está Bloqueado. Por favor verifique.";
inline constexpr const char* MSG_LimiteLojas =
    "ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. Por favor verifique.";
inline constexpr int LIMITE_LOJAS_DISTRIBUICAO = 50;

// The message that refuses ticking a store, empty when the tick is allowed: a blocked store, or
// one store more than the limit.
std::string RecusaMarcacaoLoja(const std::string& SituacaoCliente, int QtdeAdicionada);

// A row of the store list as confirming reads it.
struct TLojaRede {
  double CodigoCliente = 0;
  int Selecionado = 0;
  int OldSelecao = 0;
};

// What confirming writes: every row of the order goes, or the slots of the unticked stores are
// freed (with their quantities) and each newly ticked store takes the lowest slot free by then.
struct TGravacaoLojas {
  bool ExcluiTudo = false;
  std::vector<int> Libera;
  std::vector<std::pair<int, double>> Ocupa;  // slot, store
};

// `Slots`: the slots the order's rows hold, slot -> store. `QtdeAdicionada` <= 0 deletes every row.
// A newly ticked store that finds no free slot refuses the whole choice with MSG_LimiteLojas
// (thrown as Recusa would, by the caller); a store ticked that already holds a slot keeps it.
TGravacaoLojas PlanejaGravacaoLojas(const std::vector<TLojaRede>& Lojas, const std::map<int, double>& Slots,
                                    int QtdeAdicionada);
// Thrown by PlanejaGravacaoLojas when the slots run out.
struct TSemSlotLivre {};
