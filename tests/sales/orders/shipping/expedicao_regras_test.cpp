// The shipping and export rules of an order item, without widgets: case tables.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/db/datetime.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExpedicaoRegras.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoExportacaoRegras.h"

namespace {

using nexor::db::DateTime;
using nexor::db::Value;
using F = TRecusaCriterio::TFoco;

// Wraps a day count as a date Value, so the cases give dates as day numbers such as 10 and 12.
Value data(double d) { return Value(DateTime{d}); }

// ValidaCriterio returns the message and the field to focus, an empty message with F::Nenhum being
// acceptance. A missing start is refused before a missing end, then a start after the end; equal
// days pass, and a batch of only spaces counts as unfilled.
TEST(CriterioExpedicaoRegras, TheDialogsChecksRefuseWithTheirMessageAndField) {
  struct Caso {
    bool porData;
    Value inicial, final;
    std::string lote;
    std::string mensagem;
    F foco;
  };
  const std::vector<Caso> casos = {
      {true, Value(), data(10), "", "Data Inicial Deve Ser Preenchida.", F::DataInicial},
      {true, data(10), Value(), "", "Data Final Deve Ser Preenchida.", F::DataFinal},
      {true, data(11), data(10), "", "Data Inicial Deve Ser Menor Que a Data Final", F::DataInicial},
      {true, data(10), data(10), "", "", F::Nenhum},
      // A date criterion does not need a batch, a batch one needs nothing but its number.
      {true, data(10), data(12), "  ", "", F::Nenhum},
      {false, Value(), Value(), "  ", "Número do Lote dev ser Preenchido.", F::NumeroLote},
      {false, Value(), Value(), "L-7", "", F::Nenhum},
  };
  for (const Caso& c : casos) {
    const TRecusaCriterio r = ValidaCriterio(c.porData, c.inicial, c.final, c.lote);
    // The batch and the expected message label a failing case, since the cases have no names.
    EXPECT_EQ(r.Mensagem, c.mensagem) << c.lote;
    EXPECT_EQ(r.Foco, c.foco) << c.mensagem;
  }
}

// An empty text is acceptance. The checked total is the saved amount, less the previous amount
// when changing, plus the new one: 15 + 5 = 20 of 20 passes, 15 + 6 = 21 fails, 15 - 5 + 11 = 21
// fails. In doubles 0.1 + 0.1 + 0.1 lies a hair above 0.3, yet it must pass.
TEST(CriterioExpedicaoRegras, AUnitItemsCriteriaCoverNoMoreThanItsUnitsThroughTheComposition) {
  struct Caso {
    bool unidade;
    double gravada;
    bool alterando;
    double anterior, quantidade, pedido;
    bool aceita;
  };
  const std::vector<Caso> casos = {
      // 10 units of a product made of 2 components: up to 20.
      {true, 15, false, 0, 5, 20, true},
      {true, 15, false, 0, 6, 20, false},
      // Changing a criterion of 5 to 8 counts the saved 15 less 5 plus 8.
      {true, 15, true, 5, 8, 20, true},
      {true, 15, true, 5, 11, 20, false},
      // Its fraction counts too: 4.5 changed to 5 brings 15 to 15.5.
      {true, 15, true, 4.5, 5, 15.5, true},
      // Three tenths are no more than three tenths.
      {true, 0.1 + 0.1, false, 0, 0.1, 0.3, true},
      // A weight item has no limit.
      {false, 900, false, 0, 900, 20, true},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ValidaQuantidadeCriterio(c.unidade, c.gravada, c.alterando, c.anterior, c.quantidade, c.pedido).empty(),
              c.aceita)
        << c.gravada << " " << c.quantidade;
  // The refusal quotes the computed total 21 and the order's 20.
  EXPECT_EQ(ValidaQuantidadeCriterio(true, 15, false, 0, 6, 20),
            "Quantidade do critério(21) deve ser menor ou igual a quantidade do Pedido(20)!!\r\rObs: Aqui é "
            "considerado a quantidade da composição do produto.");
}

TEST(CriterioExpedicaoRegras, ModesAndTheirLetters) {
  EXPECT_EQ(CriterioDoModo(TModoCriterio::Producao), 'P');
  EXPECT_EQ(CriterioDoModo(TModoCriterio::Validade), 'V');
  EXPECT_EQ(CriterioDoModo(TModoCriterio::Lote), 'L');
  EXPECT_EQ(ModoDoCriterio("V"), TModoCriterio::Validade);
  EXPECT_EQ(ModoDoCriterio("L"), TModoCriterio::Lote);
  // An empty letter reads as the batch mode.
  EXPECT_EQ(ModoDoCriterio(""), TModoCriterio::Lote);
}

// Texts are two digits, except that a missing of nothing is a single "0"; over-reserving 12 of 10
// also gives "0" and 0, never -2. Quantities round to whole numbers, halves to the even one.
TEST(ReservaRegras, CountersReadWholeQuantitiesAndNeverShowANegativeRest) {
  struct Caso {
    double item, reservado;
    std::string total, faltam;
    double resta;
  };
  const std::vector<Caso> casos = {
      {10, 8, "10", "02", 2},  // three boxes and a pallet of five
      {10, 10, "10", "0", 0},
      {10, 12, "10", "0", 0},
      {12, 0, "12", "12", 12},
      // Halves go to the even neighbour: 2.5 is 2, 3.5 is 4.
      {2.5, 0, "02", "02", 2},
      {3.5, 0, "04", "04", 4},
      {0, 0, "00", "0", 0},
  };
  for (const Caso& c : casos) {
    const TContadoresReserva r = ContadoresReserva(c.item, c.reservado);
    EXPECT_EQ(r.Total, c.total) << c.item;
    EXPECT_EQ(r.Faltam, c.faltam) << c.item << " " << c.reservado;
    EXPECT_EQ(r.FaltamValor, c.resta) << c.item << " " << c.reservado;
  }
}

// Offers are taken in turn until the missing amount is met: 7 over {5, 4, 3} takes 5, then 2, then
// 0. The vectors compare exactly, so the fraction case's last share must equal the literal 0.3.
TEST(ReservaRegras, SelectedPalletsCoverWhatIsMissingInTheOrderShown) {
  using V = std::vector<double>;
  EXPECT_EQ(DistribuiPallets(7, {5, 4, 3}), (V{5, 2, 0}));
  EXPECT_EQ(DistribuiPallets(0, {5, 4}), (V{0, 0}));
  EXPECT_EQ(DistribuiPallets(9, {5, 4}), (V{5, 4}));
  // The fraction reserved is the fraction that leaves the rest.
  EXPECT_EQ(DistribuiPallets(3, {1.5, 1.2, 2}), (V{1.5, 1.2, 0.3}));
}

// ValidaExcessoReserva(reserved, item) names both, the item's 2.5 shown as 2 by the counters' even
// rounding. ValidaQuantidadePallet(offer, available) wants an offer above zero and at most 5: 0,
// -1 and 5.5 fail, while 5 and 0.25 pass.
TEST(ReservaRegras, ABookingBeyondTheItemAndAPalletOfferOutOfRangeAreRefused) {
  EXPECT_EQ(ValidaExcessoReserva(10, 10), "");
  EXPECT_EQ(ValidaExcessoReserva(4, 3),
            "A reserva ultrapassa a quantidade do ítem! Quantidade reservada: 4, quantidade "
            "do ítem: 3.");
  EXPECT_EQ(ValidaExcessoReserva(3, 2.5),
            "A reserva ultrapassa a quantidade do ítem! Quantidade reservada: 3, "
            "quantidade do ítem: 2.");
  for (double oferta : {0.0, -1.0, 5.5})
    EXPECT_EQ(ValidaQuantidadePallet(oferta, 5),
              "A quantidade a reservar do pallet deve ser maior que zero e no máximo a quantidade disponível (5)!")
        << oferta;
  EXPECT_EQ(ValidaQuantidadePallet(5, 5), "");
  EXPECT_EQ(ValidaQuantidadePallet(0.25, 5), "");
}

// By the cases, the page needs sub-operation "EXP" and a first value other than 1 (0 or null); the
// invoice group also needs the indirect flag at exactly 1.
TEST(ExportacaoRegras, ThePageForExportCategoriesItsInvoicesForIndirectSales) {
  struct Caso {
    Value utiliza;
    std::string subOperacao;
    Value indireta;
    bool pagina, grupo;
  };
  const std::vector<Caso> casos = {
      {Value(1), "EXP", Value(1), false, false}, {Value(0), "EXP", Value(1), true, true},
      {Value(), "EXP", Value(1), true, true},    {Value(), "EXP", Value(0), true, false},
      {Value(), "EXP", Value(), true, false},    {Value(0), "VEN", Value(1), false, false},
      {Value(), "", Value(), false, false},
  };
  for (const Caso& c : casos) {
    const TAbaExportacao a = ConfiguracaoAbaExportacao(c.utiliza, c.subOperacao, c.indireta);
    EXPECT_EQ(a.Pagina, c.pagina) << c.subOperacao << " " << c.utiliza.toText();
    EXPECT_EQ(a.Grupo, c.grupo) << c.subOperacao << " " << c.indireta.toText();
  }
}

// The comparison is at three decimals: 100.0004 equals 100, while 100.001 is over.
// QuantidadeItemExportacao gives a kilo item's quantity itself, otherwise quantity times unit
// weight, 10 × 2.5 = 25.
TEST(ExportacaoRegras, TheLinesAddUpToTheItemAtThreeDecimals) {
  // 100 kg: 60.0004 + 40 rounds to 100.000.
  EXPECT_EQ(ValidaQuantidadeExpIndireta(100.0004, QuantidadeItemExportacao(true, 100, 0)), "");
  // Ten units of 2.5 kg need 25 kg, and three times 0.1 is 0.3.
  EXPECT_EQ(QuantidadeItemExportacao(false, 10, 2.5), 25);
  EXPECT_EQ(ValidaQuantidadeExpIndireta(25, QuantidadeItemExportacao(false, 10, 2.5)), "");
  EXPECT_EQ(ValidaQuantidadeExpIndireta(0.1 + 0.1 + 0.1, QuantidadeItemExportacao(false, 3, 0.1)), "");
  // Numbers print with a decimal comma and no trailing zeros.
  EXPECT_EQ(ValidaQuantidadeExpIndireta(99.9, 100),
            "Atenção! Na aba exportação, a quantidade informada que será exportada está menor que a quantidade do "
            "item do Pedido! Quantidade exportada:99,9, Quantidade do pedido:100.  Por Favor verifique!");
  EXPECT_NE(ValidaQuantidadeExpIndireta(100.001, 100).find("está maior que"), std::string::npos);
  EXPECT_NE(ValidaQuantidadeExpIndireta(0, 25).find("está menor que"), std::string::npos);
  // Of these units only "P" and "KG" count as kilos.
  EXPECT_TRUE(ItemEmQuilos("P"));
  EXPECT_TRUE(ItemEmQuilos("KG"));
  EXPECT_FALSE(ItemEmQuilos("UN"));
  EXPECT_FALSE(ItemEmQuilos(""));
}

// The first refusal wins, in this order: R.E. missing or blank (even beside a good quantity and
// balance), quantity not above zero, no invoice found (nullopt), then quantity over the balance at
// three decimals, where 50.0001 of 50 passes and 50.001 fails.
TEST(ExportacaoRegras, ALineNeedsItsRegistrationThenAQuantityThenAnInvoiceWithBalance) {
  using L = TRecusaLinha::TFoco;
  struct Caso {
    Value re;
    double quantidade;
    std::optional<double> saldo;
    L foco;
    std::string trecho;
  };
  const std::vector<Caso> casos = {
      {Value(), 0, std::nullopt, L::NumeroRe, "Número Registro de Exportação (R.E.)"},
      {Value("  "), 10, 50.0, L::NumeroRe, "(R.E.)"},
      {Value("RE-1"), 0, std::nullopt, L::Quantidade, "deve ser maior que zero"},
      {Value("RE-1"), 10, std::nullopt, L::Nota, "nota não encontrada no sistema"},
      {Value("RE-1"), 50.0001, 50.0, L::Nenhum, ""},
      {Value("RE-1"), 50.001, 50.0, L::Quantidade, "maior que o saldo da nota de entrada (50)"},
  };
  for (const Caso& c : casos) {
    const TRecusaLinha r = ValidaLinhaExportacao(c.re, c.quantidade, c.saldo);
    EXPECT_EQ(r.Foco, c.foco) << c.trecho;
    // An empty fragment requires an empty message.
    if (c.trecho.empty())
      EXPECT_EQ(r.Mensagem, "");
    else
      EXPECT_NE(r.Mensagem.find(c.trecho), std::string::npos) << r.Mensagem;
  }
}

}  // namespace
