#pragma once
// A rule's answer checked against one row of a table of cases: no refusal, or the refusal with its
// text and kind.

#include <gtest/gtest.h>

#include <string>

#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoRegras.h"

namespace regras_testing {

// `Mensagem` nullptr: the rule lets it through.
inline void esperaRecusa(const TRecusaRegra& r, const char* Mensagem, nexor::ui::MessageKind Tipo,
                         const std::string& Caso) {
  if (!Mensagem) {
    EXPECT_FALSE(r) << Caso << ": " << r->Texto;
    return;
  }
  ASSERT_TRUE(r) << Caso;
  EXPECT_EQ(r->Texto, Mensagem) << Caso;
  EXPECT_EQ(r->Tipo, Tipo) << Caso;
}

}  // namespace regras_testing
