// The close and reopen decided over values: whether the order may still change, what refuses a
// close or a reopen, the quantity a closed mix order keeps, the distribution notice.

#include <gtest/gtest.h>

#include <string>

#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoRegras.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhePagamento.h"

namespace {

using nexor::ui::MessageKind;

TEST(FechamentoRegras, AlterarPedidoIsFalseAtTheFirstReasonInItsOrder) {
  // The baseline is an open order that may still change. Every case below starts from a copy of
  // it.
  const TDadosAlteracao aberto{false, 0, "Incompleto", 0, "ABERTO", false, "CA", true};
  struct Caso {
    const char* nome;
    TDadosAlteracao dados;
    bool altera;
  };
  // com copies the baseline and applies the lambda, so a case differs from it only in the fields
  // the lambda sets.
  auto com = [&](auto muda) {
    TDadosAlteracao d = aberto;
    muda(d);
    return d;
  };
  const Caso casos[] = {
      {"open", aberto, true},
      {"derived", com([](auto& d) { d.Derivado = true; }), false},
      {"closed", com([](auto& d) { d.Fechado = 1; }), false},
      {"invoiced status", com([](auto& d) { d.SituacaoPed = "Faturado"; }), false},
      {"re-invoiced", com([](auto& d) { d.PedidoRefaturado = 1; }), false},
      {"invoiced condition", com([](auto& d) { d.CondicaoPedido = "FATURADO"; }), false},
      {"cancelled", com([](auto& d) { d.CondicaoPedido = "CANCELADO"; }), false},
      {"cancelled with derived orders", com([](auto& d) {
         // A cancelled condition on its own refuses the change, as the previous case shows. With
         // PossuiPedidosDistribuicao also set, the expected result turns back to true.
         d.CondicaoPedido = "CANCELADO";
         d.PossuiPedidosDistribuicao = true;
       }),
       true},
      {"another origin", com([](auto& d) { d.origem = "BO"; }), false},
      {"sealed manifest", com([](auto& d) { d.LacreNulo = false; }), false},
  };
  // The case name goes into the failure message, so a mismatch in this table-driven loop
  // identifies its row.
  for (const Caso& c : casos) EXPECT_EQ(PodeAlterarPedido(c.dados), c.altera) << c.nome;
}

TEST(FechamentoRegras, TheCloseIsRefusedWithoutRemittanceCustomerItemsOrTheExpectedMixQuantity) {
  struct Caso {
    const char* nome;
    TDadosFechamento dados;
    const char* mensagem;  // nullptr: accepted
  };
  // A remittance is refused without a customer and accepted with customer 510. Zero in the third
  // position is the no-items case. With the mix flag and an expected 100, a total of 99.6 is
  // refused, while 100.0 and 100.4 pass. The raw total is what gets compared, even though 99.6
  // would round to 100.
  const Caso casos[] = {
      {"ready", {false, 0, 1, false, 0, 0}, nullptr},
      {"remittance without customer", {true, 0, 1, false, 0, 0}, MSG_ClienteRemessa},
      {"remittance with customer", {true, 510, 1, false, 0, 0}, nullptr},
      {"no items", {false, 0, 0, false, 0, 0}, MSG_SemItens},
      {"mix short of the expected quantity", {false, 0, 3, true, 100, 99.6}, MSG_QuantidadePrevistaNaoAtingida},
      {"mix reaching it", {false, 0, 3, true, 100, 100.0}, nullptr},
      {"mix beyond it", {false, 0, 3, true, 100, 100.4}, nullptr},
  };
  for (const Caso& c : casos) {
    // An empty result means the close is accepted. A filled one carries the refusal's Texto and
    // Tipo.
    const auto r = RecusaFechamento(c.dados);
    if (!c.mensagem) {
      EXPECT_FALSE(r) << c.nome;
      continue;
    }
    // ASSERT ends the test when the refusal is missing, so the next line never dereferences an
    // empty result.
    ASSERT_TRUE(r) << c.nome;
    EXPECT_EQ(r->Texto, c.mensagem) << c.nome;
  }
  // The mix shortfall is the one case whose message kind is checked, and it must be an error.
  EXPECT_EQ(RecusaFechamento({false, 0, 3, true, 100, 99.6})->Tipo, MessageKind::Error);
  // The closed order keeps the items' total in whole units, half to even.
  EXPECT_EQ(QuantidadePrevistaFechada(100.0), 100);
  EXPECT_EQ(QuantidadePrevistaFechada(100.4), 100);
  EXPECT_EQ(QuantidadePrevistaFechada(100.5), 100);
  EXPECT_EQ(QuantidadePrevistaFechada(101.5), 102);
}

TEST(FechamentoRegras, TheReopenIsRefusedForPermissionCardTransferAndASealedManifest) {
  // The baseline allows the reopen. Its order number 4711 is the one the refusal texts below
  // embed.
  const TDadosReabertura livre{1, "BO", "", false, "4711", false, false, false};
  auto com = [&](auto muda) {
    TDadosReabertura d = livre;
    muda(d);
    return d;
  };
  struct Caso {
    const char* nome;
    TDadosReabertura dados;
    std::string mensagem;  // empty: allowed
  };
  const Caso casos[] = {
      {"allowed", livre, ""},
      {"no permission", com([](auto& d) { d.PermiteReabrir = 0; }), MSG_SemPermissaoReabrir},
      {"card sent to the acquirer", com([](auto& d) {
         d.TipoEspecie = "CT";
         d.CartaoSituacao = "P";
       }),
       MSG_PreAutorizacaoEnviada},
      {"card without status", com([](auto& d) {
         d.TipoEspecie = "CT";
         d.CartaoSituacao = " ";
       }),
       ""},
      {"status of another species", com([](auto& d) { d.CartaoSituacao = "P"; }), ""},
      {"transfer", com([](auto& d) { d.Transferencia = true; }),
       "Operação não permitida! O Pedido 4711 é proveniente de uma transferência e não pode ser alterado nesta tela."},
      {"plate only", com([](auto& d) { d.PlacaVeiculo = true; }), ""},
      {"plate and seal", com([](auto& d) {
         d.PlacaVeiculo = true;
         d.NumeroLacre = true;
       }),
       "Operação não permitida! O Pedido 4711 já teve seu romaneio encerrado ao receber o lacre."},
  };
  for (const Caso& c : casos) {
    const auto r = RecusaReabertura(c.dados);
    // A missing refusal is compared as an empty string, which is what the allowed rows expect.
    EXPECT_EQ(r ? r->Texto : std::string(), c.mensagem) << c.nome;
  }
}

TEST(FechamentoRegras, TheDistributionNoticeFollowsTheStatusTheCloseLeft) {
  // Pendente yields the awaiting-approval notice with TMensagemFechamento's default kind.
  // Cancelado yields the generated notice as Information, and Aprovado yields no notice.
  EXPECT_EQ(AvisoDistribuicaoFechada("Pendente"), (TMensagemFechamento{MSG_DistribuicaoAguardaAprovacao}));
  EXPECT_EQ(AvisoDistribuicaoFechada("Cancelado"),
            (TMensagemFechamento{MSG_DistribuicaoGerada, MessageKind::Information}));
  EXPECT_FALSE(AvisoDistribuicaoFechada("Aprovado"));
}

}  // namespace
