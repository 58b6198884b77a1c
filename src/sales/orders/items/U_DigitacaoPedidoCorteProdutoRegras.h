#pragma once
// The rules of the cut of one order item, over values: what refuses a cut, the quantities it
// writes and the justification it stores.

#include <string>

#include "platform/db/value.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"

inline constexpr const char* MSG_QuantidadeCortarZero = "A quantidade à cortar deve ser maior que zero!";
inline constexpr const char* MSG_JustificativaVazia = "A Justificativa deve ser preenchida!";
inline constexpr const char* MSG_CorteMaiorOriginal =
    "Operação não permitida! A Quantidade de Corte não pode ser maior que a Quantidade Original do item do pedido!";
inline constexpr const char* MSG_CorteMaiorQuantidade =
    "Operação não permitida! A Quantidade de Corte não pode ser maior que a Quantidade atual do item do pedido!";

// Longest justification the item keeps.
inline constexpr int TamanhoJustificativaCorte = 100;

// The item as the cut reads it.
struct TItemCorte {
  double Quantidade = 0;                // current quantity
  nexor::db::Value QuantidadeOriginal;  // NULL for an item typed before the original was kept
  double QuantidadeCorte = 0;           // already cut (NULL as 0)
};

// What the cut writes.
struct TCorte {
  double NovaQuantidade = 0;
  double NovoTotalCorte = 0;
};

// Which refusal a cut of `Quantidade` with `Justificativa` meets, in the order the dialog checks
// them (the justification's refusal puts the focus on the memo); none when it may go ahead.
// Quantities are compared at the item's three decimals.
TRecusaRegra ValidaCorte(const TItemCorte& Item, double Quantidade, const std::string& Justificativa);
bool RecusaJustificativa(const TRecusaRegra& Recusa);

TCorte CalculaCorte(const TItemCorte& Item, double Quantidade);

// The memo's text as the item keeps it: one line (line breaks become blanks), trimmed.
std::string JustificativaCorte(const std::string& Texto);
